#pragma once
// The drawing library, loaded by the first command that draws.

#include <string>

#include "DrawingInterface.h"

namespace velmtool {

/**
 * The drawing library beside this program (the build's <bin>/../lib/velm/velm-drawing.so, else
 * the installed one), loaded once and kept. Null with `error` set when it is missing, cannot be
 * loaded or is of another version.
 */
const DrawingInterface* LoadDrawing(std::string& error);

} // namespace velmtool
