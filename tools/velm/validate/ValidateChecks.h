#pragma once
// The validator's checks, grouped by area. Each group adds its lines to the report; a check that
// cannot run (no instance, a missing entry point) is reported as failed, never as a crash.

#include <memory>
#include <string>

#include "ModuleConnection.h"
#include "ValidateReport.h"

namespace velmtool {

struct ValidateContext {
  std::string modulePath;
  std::shared_ptr<hostkit::ModuleConnection> connection;
  ValidateReport& report;
};

/** Entry points, the description against the expected values, create procedures. */
void ValidateModuleDescription(ValidateContext& context);
/** The parameter list, traversal of every parameter, text shown and typed, refused IDs. */
void ValidateParameters(ValidateContext& context);
/** Chunk identity, round trip, short, long, empty, foreign, garbage and negative-size chunks. */
void ValidateChunks(ValidateContext& context);
/** Rates and block sizes, the host's master bypass, allocation-free rendering. */
void ValidateRendering(ValidateContext& context);
/** Parameter changes and restores from other threads while rendering; live-object counting. */
void ValidateConcurrency(ValidateContext& context);

} // namespace velmtool
