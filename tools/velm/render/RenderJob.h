#pragma once
// One render of an audio file through a fresh plug-in instance, as a host processes a file
// offline: restore a saved state, apply the parameter options, read the input in large chunks,
// hand the plug-in blocks of the requested size, and write the output in the chosen format.

#include <cstdint>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "OutputFormat.h"
#include "ParamOptions.h"

namespace velmtool {

class ProgressMeter;

/** What every file of a run shares. */
struct RenderSettings {
  const ParamOptions* params = nullptr;
  std::string modulePath;
  std::string statePath; // empty: no state restored
  int blockFrames = 512;
  std::string bitsText; // "16", "24", "32f" or empty for the container's default
  bool dither = true;
  bool keepState = false;                 // hand back the instance's state after rendering
  Existing existing = Existing::kReplace; // what becomes of a file already at the output path
  Container container = Container::kWav;  // of the single-file form's OUT
};

struct RenderResult {
  long long nClipped = 0;     // samples clipped by an integer output format
  std::vector<uint8_t> state; // the instance's state after rendering, if kept
};

/**
 * Renders `inPath` into `outPath`, whose container `container` is. `warn` lets the parameter
 * options say how they clamped values. `progress` (may be null) learns the input's length and
 * counts the audio rendered. False with `error`, one line naming the file, when anything fails; no
 * output is left then.
 */
bool RenderFile(const RenderSettings& settings, const std::string& inPath,
                const std::string& outPath, Container container, bool warn, ProgressMeter* progress,
                RenderResult& result, std::string& error);

} // namespace velmtool
