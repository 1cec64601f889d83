// A straightforward file-to-file implementation of VELM's audio path, to measure `velm render`
// against: libsndfile reads 512-frame blocks of a stereo file, the plainly written model
// processes them frame by frame (library exp and tanh, no vectors, no reuse), and libsndfile
// writes 32-bit float WAV, at Amount 5 and Area 60 %. With --copy the processing is skipped: what
// file I/O alone costs.
//   velm_render_baseline IN OUT [--copy]
//   velm_render_baseline --make-input OUT SECONDS   (48 kHz stereo float test material)

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ReferenceModel.h"

namespace {

constexpr int kBlockFrames = 512;
constexpr int kChannels = 2;
constexpr int kMakeRate = 48000; // Hz
// The settings the comparison gives `velm render`: Amount 5, Area 60 %, Mix 100 %, 0 dB, engaged.
constexpr velmtest::ReferenceControls kSettings{5.0 / 10.5, 0.6, 1.0, 1.0, 1};

int Fail(const std::string& message) {
  std::fprintf(stderr, "velm_render_baseline: %s\n", message.c_str());
  return 1;
}

int MakeInput(const char* path, double seconds) {
  SF_INFO info{};
  info.samplerate = kMakeRate;
  info.channels = kChannels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* out = sf_open(path, SFM_WRITE, &info);
  if (!out) return Fail(std::string(path) + ": " + sf_strerror(nullptr));
  std::mt19937 engine(1);
  std::vector<float> block(kBlockFrames * kChannels);
  const long total = static_cast<long>(seconds * kMakeRate);
  for (long start = 0; start < total; start += kBlockFrames) {
    for (int i = 0; i < kBlockFrames; ++i) {
      const double t = static_cast<double>(start + i) / kMakeRate;
      const double noise = static_cast<double>(engine()) / engine.max() - 0.5;
      block[2 * i] = static_cast<float>(0.4 * std::sin(2 * M_PI * 220 * t) + 0.1 * noise);
      block[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 3100 * t) - 0.1 * noise);
    }
    sf_writef_float(out, block.data(), kBlockFrames);
  }
  sf_close(out);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--make-input")
    return MakeInput(argv[2], std::atof(argv[3]));
  if (argc < 3) return Fail("usage: velm_render_baseline IN OUT [--copy]");
  const bool copyOnly = argc > 3 && std::string(argv[3]) == "--copy";

  SF_INFO inInfo{};
  SNDFILE* in = sf_open(argv[1], SFM_READ, &inInfo);
  if (!in) return Fail(std::string(argv[1]) + ": " + sf_strerror(nullptr));
  if (inInfo.channels != kChannels) return Fail(std::string(argv[1]) + ": not stereo");
  SF_INFO outInfo{};
  outInfo.samplerate = inInfo.samplerate;
  outInfo.channels = kChannels;
  outInfo.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* out = sf_open(argv[2], SFM_WRITE, &outInfo);
  if (!out) return Fail(std::string(argv[2]) + ": " + sf_strerror(nullptr));

  velmtest::ReferenceAudioPath path(inInfo.samplerate, kSettings.amountTarget);
  std::vector<float> block(kBlockFrames * kChannels);
  for (;;) {
    const sf_count_t n = sf_readf_float(in, block.data(), kBlockFrames);
    if (n <= 0) break;
    if (!copyOnly)
      for (sf_count_t i = 0; i < n; ++i) {
        double left = 0.0, right = 0.0;
        path.Process(kSettings, block[2 * i], block[2 * i + 1], left, right);
        block[2 * i] = static_cast<float>(left);
        block[2 * i + 1] = static_cast<float>(right);
      }
    sf_writef_float(out, block.data(), n);
  }
  sf_close(in);
  return sf_close(out) == 0 ? 0 : Fail(std::string(argv[2]) + ": could not be completed");
}
