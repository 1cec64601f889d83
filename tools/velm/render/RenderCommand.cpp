// velm render IN OUT, or velm render --out-dir DIR IN...: processes mono or stereo audio files
// at their own rates, in blocks, as a host does. The output's extension chooses WAV, FLAC or
// AIFF, --bits the sample format. A saved state can be restored first (--state; the options
// given apply after it) and saved afterwards (--save-state).
//
// The single-file form replaces an existing OUT, as cp and sox do: naming the output is the
// request to write it, and rebuild rules rely on it. The batch form writes names the user did
// not type one by one, so it keeps existing files unless --force.

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BatchRender.h"
#include "Commands.h"
#include "ModuleOption.h"
#include "ModuleStateFile.h"
#include "NumberText.h"
#include "OutputFile.h"
#include "ParamOptions.h"
#include "ProgressMeter.h"
#include "RenderJob.h"

namespace velmtool {

namespace {

constexpr int kDefaultBlockFrames = 512;
// Larger blocks than any host uses would only cost memory.
constexpr int kMaxBlockFrames = 1 << 20;
constexpr int kMaxJobs = 256;

constexpr const char* kRenderFooter = R"(Forms:
  velm render IN OUT               OUT's extension (.wav, .flac, .aiff) chooses its format;
                                   an existing OUT is replaced; IN - reads the standard input,
                                   OUT - writes the standard output (--format, default wav)
  velm render --out-dir DIR IN...  each input into DIR/<name>.<--format>, --jobs at once;
                                   existing outputs are kept unless --force
Sample formats: --bits 16, 24 or 32f (float); default 32f for WAV and AIFF, 24 for FLAC.
16 and 24 bits are TPDF-dithered unless --no-dither; samples above full scale are clipped and
counted. WAV outputs over 4 GiB are written as RF64. A progress line appears on stderr when it
is a terminal (--quiet hides it).

Example:
  velm render --out-dir mastered --bits 24 --format flac --amount 6 --area 40 takes/*.wav
  sox take.wav -t wav - | velm render - - --amount 6 | aplay)";

struct RenderArgs {
  std::vector<std::string> files;
  std::string outDir;
  std::string formatText;
  std::string jobsText = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
  bool force = false;
  bool quiet = false;
  bool noDither = false;
  std::string bitsText;
  std::string blockText = std::to_string(kDefaultBlockFrames);
  std::string modulePath;
  std::string statePath;
  std::string saveStatePath;
  ParamOptions params;
  CLI::Option* formatOption = nullptr;
  CLI::Option* jobsOption = nullptr;
};

bool ParseRange(const std::string& option, const std::string& text, int maxValue, int& value,
                std::string& error) {
  if (!ParseWholeNumber(text, value)) {
    error = option + ": '" + text + "' is not a whole number";
    return false;
  }
  if (value < 1 || value > maxValue) {
    error = option + " " + text + " is outside 1.." + std::to_string(maxValue);
    return false;
  }
  return true;
}

// Checks the command line as a whole before any file is touched.
bool ParseArgs(const RenderArgs& args, RenderSettings& settings, BatchSettings& batch,
               std::string& error) {
  if (!ParseRange("--block", args.blockText, kMaxBlockFrames, settings.blockFrames, error) ||
      !args.params.Check(error))
    return false;
  OutputFormat probe; // the combination of --bits with the container, size aside
  if (!args.outDir.empty()) {
    if (args.files.empty()) {
      error = "--out-dir " + args.outDir + ": give the input files to render into it";
      return false;
    }
    const std::string ext = args.formatText.empty() ? "wav" : args.formatText;
    if (!ContainerForExtension(ext, batch.container)) {
      error = "--format: '" + args.formatText + "' is not one of " + kOutputExtensions;
      return false;
    }
    if (!ParseRange("--jobs", args.jobsText, kMaxJobs, batch.nJobs, error)) return false;
    for (const std::string& in : args.files)
      if (in == kStdioPath) {
        error = "--out-dir: the standard input ('-') has no name to render into; render it with "
                "velm render - OUT";
        return false;
      }
    std::error_code ec;
    if (!std::filesystem::is_directory(args.outDir, ec)) {
      error = "--out-dir: '" + args.outDir + "' is not a folder";
      return false;
    }
    batch.outDir = args.outDir;
    batch.force = args.force;
    probe.container = batch.container;
  } else {
    if (args.files.size() != 2) {
      error = args.files.size() < 2 ? "render: give IN and OUT (or --out-dir DIR and the inputs)"
                                    : "render: more than IN and OUT given; several inputs need "
                                      "--out-dir DIR";
      return false;
    }
    const bool toStdout = args.files[1] == kStdioPath;
    if ((args.formatOption->count() > 0 && !toStdout) || args.jobsOption->count() > 0) {
      error = "--format applies with --out-dir or OUT '-', --jobs with --out-dir; OUT's "
              "extension chooses its format";
      return false;
    }
    if (toStdout ? !ContainerForExtension(args.formatText.empty() ? "wav" : args.formatText,
                                          probe.container)
                 : !ContainerForPath(args.files[1], probe.container, error)) {
      if (toStdout)
        error = "--format: '" + args.formatText + "' is not one of " + kOutputExtensions;
      return false;
    }
    settings.container = probe.container;
  }
  if (!CompleteOutputFormat(args.bitsText, 0, 1, probe, error)) return false;
  settings.params = &args.params;
  settings.modulePath = args.modulePath;
  settings.statePath = args.statePath;
  settings.bitsText = args.bitsText;
  settings.dither = !args.noDither;
  settings.keepState = !args.saveStatePath.empty();
  return true;
}

void RunSingle(const RenderArgs& args, const RenderSettings& settings, std::string& error) {
  const std::string& inPath = args.files[0];
  const std::string& outPath = args.files[1];
  // The state may be saved back to the file it came from: it is read whole before anything is
  // written. Every output is checked and opened before the first is written.
  if (!CheckOutputsDistinct({inPath}, {outPath, args.saveStatePath}, error) ||
      !CheckOutputsDistinct({args.statePath}, {outPath}, error))
    return Fail(error);
  OutputFile stateFile;
  if (settings.keepState && !stateFile.Open(args.saveStatePath, error, "the state file"))
    return Fail(error);
  // The input is opened once, by the render: a pipe cannot be read twice.
  ProgressMeter progress(!args.quiet && ProgressMeter::StderrIsTerminal(), 1);
  RenderResult result;
  const ScopedMessageSink messages([&progress](const std::string& m) { progress.Message(m); });
  if (!RenderFile(settings, inPath, outPath, settings.container, true, &progress, result, error))
    return Fail(error);
  progress.Finish();
  if (result.nClipped > 0)
    PrintMessage("'" + outPath + "': " + std::to_string(result.nClipped) +
                 " samples above full scale were clipped");
  if (settings.keepState && (!stateFile.WriteAll(result.state.data(), result.state.size(), error) ||
                             !stateFile.Commit(error)))
    return Fail(error);
}

void RunBatch(const RenderArgs& args, const RenderSettings& settings, const BatchSettings& batch) {
  std::string error;
  OutputFile stateFile;
  if (!CheckOutputsDistinct(args.files, {args.saveStatePath}, error)) return Fail(error);
  // The state file must not take the place of a rendered file, nor the other way round.
  for (const std::string& in : args.files)
    if (!CheckOutputsDistinct({}, {BatchOutputPath(in, batch), args.saveStatePath}, error))
      return Fail("--save-state '" + args.saveStatePath + "' is the output of '" + in +
                  "': choose another state file");
  if (settings.keepState && !stateFile.Open(args.saveStatePath, error, "the state file"))
    return Fail(error);
  const bool show = !args.quiet && ProgressMeter::StderrIsTerminal();
  ProgressMeter progress(show, static_cast<int>(args.files.size()));
  std::vector<uint8_t> state;
  int nFailed = 0;
  {
    const ScopedMessageSink messages([&progress](const std::string& m) { progress.Message(m); });
    nFailed = RenderBatch(settings, batch, args.files, progress, state);
  }
  progress.Finish();
  if (settings.keepState && !state.empty() &&
      (!stateFile.WriteAll(state.data(), state.size(), error) || !stateFile.Commit(error)))
    return Fail(error);
  if (nFailed > 0)
    Fail(std::to_string(nFailed) + " of " + std::to_string(args.files.size()) + " files failed");
}

} // namespace

void SetUpRender(CLI::App& app) {
  auto args = std::make_shared<RenderArgs>();
  CLI::App* cmd = app.add_subcommand("render", "Process audio files (mono or stereo)");
  cmd->add_option("FILES", args->files,
                  "IN OUT ('-': standard input, output), or the inputs with --out-dir")
      ->type_name("");
  cmd->add_option("--out-dir", args->outDir, "render every input into this folder")
      ->type_name("DIR");
  args->formatOption = cmd->add_option("--format", args->formatText,
                                       "container with --out-dir or OUT '-': wav, flac, aiff")
                           ->type_name("EXT")
                           ->default_str("wav");
  args->jobsOption = cmd->add_option("--jobs", args->jobsText, "files rendered at once")
                         ->type_name("N")
                         ->default_str("cores");
  cmd->add_flag("--force", args->force, "replace outputs of --out-dir that exist");
  cmd->add_option("--bits", args->bitsText, "sample format: 16, 24 or 32f")->type_name("B");
  cmd->add_flag("--no-dither", args->noDither, "round to 16 or 24 bits without dither");
  cmd->add_flag("--quiet,-q", args->quiet, "no progress line");
  args->params.AddTo(*cmd);
  cmd->add_option("--block", args->blockText, "frames per block (the last may be shorter)")
      ->type_name("N")
      ->default_str(args->blockText);
  cmd->add_option("--state", args->statePath, "restore this saved state before rendering")
      ->type_name("FILE");
  cmd->add_option("--save-state", args->saveStatePath, "save the state after rendering")
      ->type_name("FILE");
  AddModuleOption(*cmd, args->modulePath);
  cmd->footer(kRenderFooter);
  cmd->callback([args] {
    std::string error;
    RenderSettings settings;
    BatchSettings batch;
    if (!ParseArgs(*args, settings, batch, error)) return Fail(error, kExitUsage);
    if (args->outDir.empty()) return RunSingle(*args, settings, error);
    RunBatch(*args, settings, batch);
  });
}

} // namespace velmtool
