#pragma once
// Machine-readable output of the commands (--json): documents built with nlohmann-json, keys in
// the order they were added, printed indented on the standard output.

#include <cstdio>

#include <nlohmann/json.hpp>

namespace velmtool {

using Json = nlohmann::ordered_json;

/** Prints `document` and a line end. Bytes that are not UTF-8 (a module's names) become U+FFFD. */
inline void PrintJson(const Json& document) {
  constexpr int kIndent = 2;
  const std::string text = document.dump(kIndent, ' ', false, Json::error_handler_t::replace);
  std::printf("%s\n", text.c_str());
}

} // namespace velmtool
