#include "RenderJob.h"

#include <algorithm>
#include <memory>

#include "AudioFile.h"
#include "ModuleInstance.h"
#include "ModuleStateFile.h"
#include "ProgressMeter.h"

namespace velmtool {

namespace {

constexpr int kMaxChannels = 2;
// Frames read and written per file access; rounded down to whole blocks so that the plug-in
// sees the same blocks whatever this size.
constexpr int kIoChunkFrames = 65536;

} // namespace

bool RenderFile(const RenderSettings& settings, const std::string& inPath,
                const std::string& outPath, Container container, bool warn, ProgressMeter* progress,
                RenderResult& result, std::string& error) {
  AudioFileReader reader;
  if (!reader.Open(inPath, error)) return false;
  const int nChannels = reader.NChannels();
  OutputFormat format;
  format.container = container;
  format.dither = settings.dither;
  if (!CompleteOutputFormat(settings.bitsText, reader.NFrames(), nChannels, format, error)) {
    error = "'" + outPath + "': " + error;
    return false;
  }

  auto host = std::make_unique<hostkit::ModuleInstance>(settings.modulePath);
  if (!host->Open(reader.SampleRate(), nChannels, error)) return false;
  if (!settings.statePath.empty()) {
    std::vector<uint8_t> state;
    if (!hostkit::ReadStateFile(settings.statePath, state, error) || !host->SetState(state, error))
      return false;
  }
  if (!settings.params->ApplyTo(*host, warn, error)) return false;

  AudioFileWriter writer;
  if (!writer.Open(outPath, reader.SampleRate(), nChannels, format, error)) return false;

  const int blockFrames = settings.blockFrames;
  const int chunkFrames = std::max(1, kIoChunkFrames / blockFrames) * blockFrames;
  std::vector<float> interleaved(static_cast<size_t>(chunkFrames) * nChannels);
  std::vector<float> in[kMaxChannels], out[kMaxChannels];
  for (int ch = 0; ch < nChannels; ++ch) {
    in[ch].resize(chunkFrames);
    out[ch].resize(chunkFrames);
  }

  for (;;) {
    const int n = reader.Read(interleaved.data(), chunkFrames, error);
    if (n < 0) return false;
    if (n == 0) break;
    for (int i = 0; i < n; ++i)
      for (int ch = 0; ch < nChannels; ++ch)
        in[ch][i] = interleaved[static_cast<size_t>(i) * nChannels + ch];
    for (int start = 0; start < n; start += blockFrames) {
      const float* inPtrs[kMaxChannels] = {};
      float* outPtrs[kMaxChannels] = {};
      for (int ch = 0; ch < nChannels; ++ch) {
        inPtrs[ch] = in[ch].data() + start;
        outPtrs[ch] = out[ch].data() + start;
      }
      host->Render(inPtrs, outPtrs, std::min(blockFrames, n - start));
    }
    for (int i = 0; i < n; ++i)
      for (int ch = 0; ch < nChannels; ++ch)
        interleaved[static_cast<size_t>(i) * nChannels + ch] = out[ch][i];
    if (!writer.Write(interleaved.data(), n, error)) return false;
    if (progress) progress->Advance(static_cast<double>(n) / reader.SampleRate());
  }
  if (!writer.Commit(error)) return false;
  result.nClipped = writer.NClipped();
  return !settings.keepState || host->GetState(result.state, error);
}

double AudioFileSeconds(const std::string& path) {
  AudioFileReader reader;
  std::string error;
  if (!reader.Open(path, error)) return 0.0;
  return static_cast<double>(reader.NFrames()) / reader.SampleRate();
}

} // namespace velmtool
