#pragma once
// Rendering many files with the same settings: each input into <dir>/<input's name>.<extension>,
// several at a time. A file that fails is reported in one line and the others still run.

#include <string>
#include <vector>

#include "RenderJob.h"

namespace velmtool {

struct BatchSettings {
  std::string outDir;
  Container container = Container::kWav;
  int nJobs = 1;      // files rendered at once
  bool force = false; // replace outputs that exist already
};

/** Where the batch writes the output of `inPath`: its name without extension, new extension. */
std::string BatchOutputPath(const std::string& inPath, const BatchSettings& batch);

/** One input of a batch: where its output goes, or why it is not rendered at all. */
struct BatchFile {
  std::string inPath;
  std::string outPath;
  std::string refusal; // empty when the file is rendered
};

/**
 * The batch's plan, before anything renders: outputs that are inputs, outputs that exist (unless
 * --force) and every input after the first that would write the same output are refused. An
 * output that appears later is kept when the file is committed.
 */
std::vector<BatchFile> PlanBatch(const std::vector<std::string>& inputs,
                                 const BatchSettings& batch);

/**
 * Renders every input. Prints one line per failed file through `progress` and returns the number
 * of failures. `state` receives the instance state of the first file rendered, if kept.
 */
int RenderBatch(const RenderSettings& settings, const BatchSettings& batch,
                const std::vector<std::string>& inputs, ProgressMeter& progress,
                std::vector<uint8_t>& state);

} // namespace velmtool
