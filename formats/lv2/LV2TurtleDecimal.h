#pragma once
// Numbers in the bundle's Turtle files.

#include <charconv>
#include <string>

namespace velmlv2 {

/** A Turtle decimal: the shortest text that reads back as the same double, with a point. */
inline std::string TurtleDecimal(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  std::string s(text, result.ptr);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

} // namespace velmlv2
