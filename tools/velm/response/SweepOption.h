#pragma once
// --sweep NAME=V1,V2,...: one parameter (by its option name) and the values to measure it at.

#include <string>
#include <vector>

namespace velmtool {

struct Sweep {
  int paramIdx = -1;               // -1: no sweep
  std::vector<std::string> values; // as typed, each a number
};

/** Most values one sweep may have: beyond this the curves cannot be told apart. */
inline constexpr int kMaxSweepValues = 8;

/** Reads "amount=0,2.5,5". False with `error` naming the option and the fault. */
bool ParseSweep(const std::string& text, Sweep& sweep, std::string& error);

/** Says on stderr, one line each, which values lie outside the range and what is used instead. */
void WarnAboutSweepRange(const Sweep& sweep);

} // namespace velmtool
