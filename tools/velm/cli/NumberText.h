#pragma once
// Numbers typed on the command line: decimal, an optional leading '+', nothing after the number.

#include <string>

namespace velmtool {

/** Reads a finite number. False for anything else (empty, trailing text, "nan", "inf"). */
bool ParseNumber(const std::string& text, double& value);

/** Reads a whole number that fits an int. */
bool ParseWholeNumber(const std::string& text, int& value);

/** The shortest text that reads back as `value` ("%g" with up to 17 digits). */
std::string FormatNumber(double value);

} // namespace velmtool
