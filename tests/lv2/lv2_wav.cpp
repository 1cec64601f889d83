// lv2_wav: the audio side of the LV2 host tests.
//   lv2_wav make OUT CHANNELS FRAMES RATE [LEAD]   deterministic test signal, 32-bit float WAV,
//                                                  after LEAD frames of silence
//   lv2_wav compare A B [SKIP_B]                   exit 0 when every sample of A equals, bit for
//                                                  bit, the sample of B SKIP_B frames later
//   lv2_wav channel IN CH OUT                      one channel of IN as a mono file
// The signal is exact in single precision and computed with integers only, so a host-side
// script can produce the very same samples (see TestSignal).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AudioFiles.h"
#include <sndfile.h>

namespace {

using velmtest::AudioData;

/** Sample `frame` of channel `ch`: two integer sawtooth waves, in steps of 1/512. */
float TestSignal(int64_t frame, int ch) {
  const int64_t a = (frame * (37 + 6 * ch)) % 200 - 100;
  const int64_t b = (frame * 11) % 300 - 150;
  return static_cast<float>(a + b) / 512.f;
}

int Usage() {
  std::fprintf(stderr, "usage: lv2_wav make OUT CHANNELS FRAMES RATE [LEAD]\n"
                       "       lv2_wav compare A B [SKIP_B]\n"
                       "       lv2_wav channel IN CH OUT\n");
  return 2;
}

int Make(int argc, char** argv) {
  if (argc < 6) return Usage();
  AudioData data;
  data.nChannels = std::atoi(argv[3]);
  const long frames = std::atol(argv[4]);
  data.sampleRate = std::atoi(argv[5]);
  const long lead = argc > 6 ? std::atol(argv[6]) : 0;
  data.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  data.samples.assign(static_cast<size_t>(lead + frames) * data.nChannels, 0.f);
  for (long i = 0; i < frames; ++i)
    for (int ch = 0; ch < data.nChannels; ++ch)
      data.samples[static_cast<size_t>(lead + i) * data.nChannels + ch] = TestSignal(i, ch);
  if (!velmtest::WriteAudio(argv[2], data)) {
    std::fprintf(stderr, "lv2_wav: cannot write '%s'\n", argv[2]);
    return 1;
  }
  return 0;
}

int Compare(int argc, char** argv) {
  if (argc < 4) return Usage();
  AudioData a, b;
  if (!velmtest::ReadAudio(argv[2], a) || !velmtest::ReadAudio(argv[3], b)) {
    std::fprintf(stderr, "lv2_wav: cannot read '%s' or '%s'\n", argv[2], argv[3]);
    return 1;
  }
  const long skip = argc > 4 ? std::atol(argv[4]) : 0;
  if (a.nChannels != b.nChannels || a.sampleRate != b.sampleRate) {
    std::fprintf(stderr, "lv2_wav: %d ch at %d Hz against %d ch at %d Hz\n", a.nChannels,
                 a.sampleRate, b.nChannels, b.sampleRate);
    return 1;
  }
  const size_t nA = a.samples.size() / a.nChannels;
  const size_t nB = b.samples.size() / b.nChannels;
  if (nA == 0 || nB < skip + nA) {
    std::fprintf(stderr, "lv2_wav: %zu frames against %zu frames after %ld\n", nA, nB, skip);
    return 1;
  }
  size_t differing = 0;
  for (size_t i = 0; i < a.samples.size(); ++i) {
    const float x = a.samples[i];
    const float y = b.samples[i + static_cast<size_t>(skip) * b.nChannels];
    if (std::memcmp(&x, &y, sizeof x) != 0 && differing++ == 0)
      std::fprintf(stderr, "lv2_wav: first difference at frame %zu channel %zu: %.9g vs %.9g\n",
                   i / a.nChannels, i % a.nChannels, x, y);
  }
  if (differing) {
    std::fprintf(stderr, "lv2_wav: %zu of %zu samples differ\n", differing, a.samples.size());
    return 1;
  }
  std::printf("lv2_wav: %zu frames identical\n", nA);
  return 0;
}

int Channel(int argc, char** argv) {
  if (argc < 5) return Usage();
  AudioData in;
  if (!velmtest::ReadAudio(argv[2], in)) {
    std::fprintf(stderr, "lv2_wav: cannot read '%s'\n", argv[2]);
    return 1;
  }
  const int ch = std::atoi(argv[3]);
  if (ch < 0 || ch >= in.nChannels) return Usage();
  AudioData out;
  out.sampleRate = in.sampleRate;
  out.nChannels = 1;
  out.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  for (size_t i = ch; i < in.samples.size(); i += in.nChannels)
    out.samples.push_back(in.samples[i]);
  return velmtest::WriteAudio(argv[4], out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "make") return Make(argc, argv);
  if (command == "compare") return Compare(argc, argv);
  if (command == "channel") return Channel(argc, argv);
  return Usage();
}
