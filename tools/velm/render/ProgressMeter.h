#pragma once
// The progress line of a render on a terminal: one line on stderr, rewritten in place, with the
// share done, the time taken, the speed as a multiple of real time and the time left; then a
// final line with the total. The share and the time left appear once every input's length is
// known (none for a pipe). Safe to feed from several render threads at once.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace velmtool {

class ProgressMeter {
public:
  /** A length that is not known before the audio was read. */
  static constexpr double kUnknownSeconds = -1.0;

  /**
   * `enabled` false makes the meter silent except for Message. `nFiles` is the number of files
   * (shown when more than one); each reports its length through AddInput as it is opened.
   */
  ProgressMeter(bool enabled, int nFiles);

  /** True when stderr is a terminal: a progress line would only clutter a log or a pipe. */
  static bool StderrIsTerminal();

  /** One more input opened, holding `audioSeconds` of audio or kUnknownSeconds. */
  void AddInput(double audioSeconds);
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
  const int mNFiles;
  const Clock::time_point mStart;

  std::atomic<double> mDoneSeconds{0.0};
  std::atomic<int> mFilesDone{0};
  std::atomic<double> mTotalSeconds{0.0}; // of the inputs opened so far
  std::atomic<int> mInputsSized{0};       // inputs opened whose length is known
  std::mutex mMutex;
  double mLastDrawSeconds = -1.0; // elapsed time of the last drawing; negative before the first
  size_t mShownWidth = 0;         // characters of the line on screen
};

} // namespace velmtool
