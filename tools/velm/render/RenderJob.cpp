#include "RenderJob.h"

#include <algorithm>
#include <memory>

#include "AudioFile.h"
#include "Commands.h"
#include "ModuleInstance.h"
#include "ModuleStateFile.h"
#include "OutputFile.h"
#include "ProgressMeter.h"

namespace velmtool {

namespace {

constexpr int kMaxChannels = 2;
// Frames read and written per file access; rounded down to whole blocks so that the plug-in
// sees the same blocks whatever this size. Large enough that file access costs little per
// frame, small enough that the chunk's buffers stay in the processor's cache from reading
// through processing to writing.
constexpr int kIoChunkFrames = 8192;
// Bypass is a switch: this value and above process.
constexpr double kBypassOnFrom = 0.5;

// Restores a state file. A size other than the instance's own state is restored all the same
// (the instance takes what is there), with a warning naming the file.
bool RestoreState(hostkit::ModuleInstance& host, const std::string& path, bool warn,
                  std::string& error) {
  std::vector<uint8_t> state, current;
  if (!hostkit::ReadStateFile(path, state, error) || !host.GetState(current, error)) return false;
  if (warn && state.size() != current.size())
    PrintMessage("'" + path + "' holds " + std::to_string(state.size()) + " bytes, not the " +
                 std::to_string(current.size()) + " of a saved state; restoring what it holds");
  return host.SetState(state, error);
}

// Warnings about the input that leave the render correct: one line each, naming the file.
// `processing` is false when Bypass passes the input through unchanged.
void WarnAboutInput(const AudioFileReader& reader, bool processing) {
  if (reader.IsTruncated())
    PrintMessage(reader.Name() + " is truncated (its header declares more audio than it holds); " +
                 "rendered the " + std::to_string(reader.NFramesRead()) + " frames present");
  if (const long long n = reader.NNonFinite(); n > 0)
    PrintMessage(reader.Name() + " holds " + std::to_string(n) + " non-finite sample" +
                 (n == 1 ? "" : "s") + " (NaN or infinity); " +
                 (processing ? "its channel's output is not finite from the first on"
                             : "passed through as they are (Bypass is 0)"));
}

} // namespace

bool RenderFile(const RenderSettings& settings, const std::string& inPath,
                const std::string& outPath, Container container, bool warn, ProgressMeter* progress,
                RenderResult& result, std::string& error) {
  if (!CheckOutputsDistinct({inPath}, {outPath}, error)) return false;
  AudioFileReader reader;
  if (!reader.Open(inPath, error)) return false;
  if (progress)
    progress->AddInput(reader.NFrames() == kUnknownFrames
                           ? ProgressMeter::kUnknownSeconds
                           : static_cast<double>(reader.NFrames()) / reader.SampleRate());
  const int nChannels = reader.NChannels();
  OutputFormat format;
  format.container = container;
  format.dither = settings.dither;
  // Only a length the file measures chooses the container; otherwise what is written does.
  if (!CompleteOutputFormat(settings.bitsText, reader.NFramesMeasured(), nChannels, format,
                            error)) {
    error = "'" + outPath + "': " + error;
    return false;
  }

  auto host = std::make_unique<hostkit::ModuleInstance>(settings.modulePath);
  if (!host->Open(reader.SampleRate(), nChannels, error)) return false;
  if (!settings.statePath.empty() && !RestoreState(*host, settings.statePath, warn, error))
    return false;
  if (!settings.params->ApplyTo(*host, warn, error)) return false;

  AudioFileWriter writer;
  if (!writer.Open(outPath, reader.SampleRate(), nChannels, format, settings.existing, error))
    return false;

  const int blockFrames = settings.blockFrames;
  // Whole blocks per chunk; a short file gets buffers no longer than itself (untouched buffer
  // pages still cost a short job their faults). Blocks start at the same frames either way.
  int chunkBlocks = std::max(1, kIoChunkFrames / blockFrames);
  if (const long long declared = reader.NFrames(); declared != kUnknownFrames)
    chunkBlocks = static_cast<int>(
        std::clamp<long long>((declared + blockFrames - 1) / blockFrames, 1, chunkBlocks));
  const int chunkFrames = chunkBlocks * blockFrames;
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
  if (reader.NFramesRead() == 0) {
    error = reader.Name() + " holds no audio";
    return false;
  }
  if (!writer.Commit(error)) return false;
  WarnAboutInput(reader, host->GetParamValue(kBypass) >= kBypassOnFrom);
  result.nClipped = writer.NClipped();
  return !settings.keepState || host->GetState(result.state, error);
}

} // namespace velmtool
