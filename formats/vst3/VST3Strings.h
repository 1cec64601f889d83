#pragma once
// Text between the binding (UTF-8) and the interfaces (UTF-16).

#include <string>

#include "pluginterfaces/base/ftypes.h"

namespace velmvst3 {

/**
 * Copies `text` into a UTF-16 field of `capacity` units, cut to fit and terminated. The
 * binding's texts are ASCII; any other byte becomes '?'.
 */
void CopyToUTF16(const char* text, Steinberg::char16* out, int capacity);
/** Copies `text` into a char field of `capacity` bytes, cut to fit and terminated. */
void CopyToChars(const char* text, Steinberg::char8* out, int capacity);
/** A terminated UTF-16 text as UTF-8, read up to `maxUnits` units; non-ASCII becomes '?'. */
std::string FromUTF16(const Steinberg::char16* text, int maxUnits);

} // namespace velmvst3
