// velm render IN OUT: processes a mono or stereo audio file at its own rate, in blocks, as a
// host does, into a 32-bit float WAV with the same rate and channel count. A saved state can be
// restored first (--state; the options given apply after it) and saved afterwards (--save-state).

#include <memory>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "Commands.h"
#include "ModuleInstance.h"
#include "ModuleOption.h"
#include "ModuleStateFile.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "ParamOptions.h"

namespace velmtool {

namespace {

constexpr int kDefaultBlockFrames = 512;
// Larger blocks than any host uses would only cost memory.
constexpr int kMaxBlockFrames = 1 << 20;
constexpr int kMaxChannels = 2;

struct RenderArgs {
  std::string inPath;
  std::string outPath;
  std::string blockText = std::to_string(kDefaultBlockFrames);
  std::string modulePath;
  std::string statePath;
  std::string saveStatePath;
  ParamOptions params;
};

bool ParseBlockFrames(const std::string& text, int& blockFrames, std::string& error) {
  if (!ParseWholeNumber(text, blockFrames)) {
    error = "--block: '" + text + "' is not a whole number";
    return false;
  }
  if (blockFrames < 1 || blockFrames > kMaxBlockFrames) {
    error = "--block " + text + " is outside 1.." + std::to_string(kMaxBlockFrames);
    return false;
  }
  return true;
}

// Restores a state file. A size other than the instance's own state is restored all the same
// (the instance takes what is there), with a warning naming the file.
bool RestoreState(hostkit::ModuleInstance& host, const std::string& path, std::string& error) {
  std::vector<uint8_t> state, current;
  if (!hostkit::ReadStateFile(path, state, error) || !host.GetState(current, error)) return false;
  if (state.size() != current.size())
    PrintMessage("'" + path + "' holds " + std::to_string(state.size()) + " bytes, not the " +
                 std::to_string(current.size()) + " of a saved state; restoring what it holds");
  return host.SetState(state, error);
}

// Warnings about the input that leave the render correct: one line each, naming the file.
void WarnAboutInput(const AudioFileReader& reader, const std::string& path) {
  if (reader.IsTruncated())
    PrintMessage("'" + path + "' is truncated (its header declares more audio than it holds); " +
                 "rendered the " + std::to_string(reader.NFramesRead()) + " frames present");
  if (const long long n = reader.NNonFinite(); n > 0)
    PrintMessage("'" + path + "' holds " + std::to_string(n) + " non-finite sample" +
                 (n == 1 ? "" : "s") +
                 " (NaN or infinity); its channel's output is not finite from the first on");
}

// Reads, processes and writes block by block. Every output is checked and opened before the
// first is written, and each appears only once the run is complete.
bool RenderFile(const RenderArgs& args, int blockFrames, std::string& error) {
  // The state may be saved back to the file it came from: it is read whole before anything is
  // written.
  if (!CheckOutputsDistinct({args.inPath}, {args.outPath, args.saveStatePath}, error) ||
      !CheckOutputsDistinct({args.statePath}, {args.outPath}, error))
    return false;
  AudioFileReader reader;
  if (!reader.Open(args.inPath, error)) return false;
  const int nChannels = reader.NChannels();

  auto host = std::make_unique<hostkit::ModuleInstance>(args.modulePath);
  if (!host->Open(reader.SampleRate(), nChannels, error)) return false;
  if (!args.statePath.empty() && !RestoreState(*host, args.statePath, error)) return false;
  if (!args.params.ApplyTo(*host, true, error)) return false;

  AudioFileWriter writer;
  if (!writer.Open(args.outPath, reader.SampleRate(), nChannels, error)) return false;
  OutputFile stateFile;
  if (!args.saveStatePath.empty() && !stateFile.Open(args.saveStatePath, error, "the state file"))
    return false;
  std::vector<float> interleaved(static_cast<size_t>(blockFrames) * nChannels);
  std::vector<float> in[kMaxChannels], out[kMaxChannels];
  const float* inPtrs[kMaxChannels] = {};
  float* outPtrs[kMaxChannels] = {};
  for (int ch = 0; ch < nChannels; ++ch) {
    in[ch].resize(blockFrames);
    out[ch].resize(blockFrames);
    inPtrs[ch] = in[ch].data();
    outPtrs[ch] = out[ch].data();
  }

  for (;;) {
    const int n = reader.Read(interleaved.data(), blockFrames, error);
    if (n < 0) return false;
    if (n == 0) break;
    for (int i = 0; i < n; ++i)
      for (int ch = 0; ch < nChannels; ++ch)
        in[ch][i] = interleaved[static_cast<size_t>(i) * nChannels + ch];
    host->Render(inPtrs, outPtrs, n);
    for (int i = 0; i < n; ++i)
      for (int ch = 0; ch < nChannels; ++ch)
        interleaved[static_cast<size_t>(i) * nChannels + ch] = out[ch][i];
    if (!writer.Write(interleaved.data(), n, error)) return false;
  }
  if (!args.saveStatePath.empty()) {
    std::vector<uint8_t> state;
    if (!host->GetState(state, error) || !stateFile.WriteAll(state.data(), state.size(), error))
      return false;
  }
  if (!writer.Commit(error)) return false;
  if (!args.saveStatePath.empty() && !stateFile.Commit(error)) return false;
  WarnAboutInput(reader, args.inPath);
  return true;
}

} // namespace

void SetUpRender(CLI::App& app) {
  auto args = std::make_shared<RenderArgs>();
  CLI::App* cmd = app.add_subcommand("render", "Process an audio file (mono or stereo)");
  cmd->add_option("IN", args->inPath, "input audio file (WAV, AIFF, FLAC, ...)")->required();
  cmd->add_option("OUT", args->outPath, "output file, 32-bit float WAV")->required();
  args->params.AddTo(*cmd);
  cmd->add_option("--block", args->blockText, "frames per block (the last may be shorter)")
      ->type_name("N")
      ->default_str(args->blockText);
  cmd->add_option("--state", args->statePath, "restore this saved state before rendering")
      ->type_name("FILE");
  cmd->add_option("--save-state", args->saveStatePath, "save the state after rendering")
      ->type_name("FILE");
  AddModuleOption(*cmd, args->modulePath);
  cmd->callback([args] {
    std::string error;
    int blockFrames = 0;
    if (!ParseBlockFrames(args->blockText, blockFrames, error) || !args->params.Check(error))
      return Fail(error, kExitUsage);
    if (!RenderFile(*args, blockFrames, error)) return Fail(error);
  });
}

} // namespace velmtool
