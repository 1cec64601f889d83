#pragma once
// The progress line of a render on a terminal: one line on stderr, rewritten in place, with the
// share done, the time taken, the speed as a multiple of real time and the time left; then a
// final line with the total. Safe to feed from several render threads at once.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace velmtool {

class ProgressMeter {
public:
  /**
   * `enabled` false makes the meter silent except for Message. `totalSeconds` is the duration of
   * all the audio to render, `nFiles` the number of files (shown when more than one).
   */
  ProgressMeter(bool enabled, double totalSeconds, int nFiles);

  /** True when stderr is a terminal: a progress line would only clutter a log or a pipe. */
  static bool StderrIsTerminal();

  /** Counts `audioSeconds` more audio rendered; redraws at most every kRedrawSeconds. */
  void Advance(double audioSeconds);
  /** Counts one more file finished (rendered or failed). */
  void FileDone();
  /** Prints "velm: <message>" on its own line without garbling the progress line. */
  void Message(const std::string& message);
  /** Replaces the progress line with the total: audio duration, time taken, speed. */
  void Finish();

  /** "1:02.5" (m:ss.s), or "1:02:03" from an hour on. */
  static std::string FormatDuration(double seconds);

private:
  using Clock = std::chrono::steady_clock;

  double ElapsedSeconds() const;
  std::string Line(double doneSeconds) const;
  void Draw(const std::string& line); // under mMutex
  void ClearLine();                   // under mMutex

  const bool mEnabled;
  const double mTotalSeconds;
  const int mNFiles;
  const Clock::time_point mStart;

  std::atomic<double> mDoneSeconds{0.0};
  std::atomic<int> mFilesDone{0};
  std::mutex mMutex;
  double mLastDrawSeconds = -1.0; // elapsed time of the last drawing; negative before the first
  size_t mShownWidth = 0;         // characters of the line on screen
};

} // namespace velmtool
