/*
 * Keeps render progress in atomics that render threads update without locking. The line on stderr
 * is drawn under a mutex, and only when no other thread is drawing and the redraw interval has
 * passed. Message and Finish take the same mutex and clear the line first, so a report never lands
 * in the middle of it. The percentage and the time left need a known length from every file
 * through AddInput; until then the line shows only the audio done.
 */
#include "ProgressMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace velmtool {

namespace {

// Often enough to look alive, rarely enough to cost nothing.
constexpr double kRedrawSeconds = 0.1;
constexpr double kSecondsPerHour = 3600.0;
constexpr long long kSecondsPerHourWhole = 3600;
constexpr long long kSecondsPerMinuteWhole = 60;

} // namespace

ProgressMeter::ProgressMeter(bool enabled, int nFiles)
    : mEnabled(enabled), mNFiles(nFiles), mStart(Clock::now()) {}

void ProgressMeter::AddInput(double audioSeconds) {
  // An unknown length also leaves mInputsSized short of the file count, so the share and the time
  // left stay hidden for the whole run.
  if (audioSeconds < 0.0) return; // the total stays unknown
  mTotalSeconds.fetch_add(audioSeconds);
  ++mInputsSized;
}

bool ProgressMeter::StderrIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

double ProgressMeter::ElapsedSeconds() const {
  return std::chrono::duration<double>(Clock::now() - mStart).count();
}

std::string ProgressMeter::FormatDuration(double seconds) {
  char text[32];
  seconds = std::max(0.0, seconds);
  if (seconds >= kSecondsPerHour) {
    // Example: 3723.4 s rounds to 3723 and prints as "1:02:03".
    const long long whole = std::llround(seconds);
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / kSecondsPerHourWhole,
                  whole / kSecondsPerMinuteWhole % kSecondsPerMinuteWhole,
                  whole % kSecondsPerMinuteWhole);
  } else {
    // Below an hour the tenths are kept: 62.5 s is 625 tenths, printed as "1:02.5".
    const long long tenths = std::llround(seconds * 10.0);
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / (10 * kSecondsPerMinuteWhole),
                  tenths / 10 % kSecondsPerMinuteWhole, tenths % 10);
  }
  return text;
}

std::string ProgressMeter::Line(double doneSeconds) const {
  const double elapsed = ElapsedSeconds();
  const double total = mTotalSeconds.load();
  // Every file must have reported a length, and a total of 0 would make the share a division by
  // zero.
  const bool totalKnown = mInputsSized.load() == mNFiles && total > 0.0;
  char text[160];
  int n = 0;
  // The share is floored and capped at 100, so it reads 100% only once all the audio is done.
  if (totalKnown)
    n += std::snprintf(text, sizeof text, "%3d%%  ",
                       static_cast<int>(std::floor(std::min(1.0, doneSeconds / total) * 100.0)));
  else
    n += std::snprintf(text, sizeof text, "%s done  ", FormatDuration(doneSeconds).c_str());
  if (mNFiles > 1)
    n += std::snprintf(text + n, sizeof text - n, "%d/%d files  ", mFilesDone.load(), mNFiles);
  n += std::snprintf(text + n, sizeof text - n, "%s elapsed", FormatDuration(elapsed).c_str());
  if (doneSeconds > 0.0 && elapsed > 0.0) {
    // Example: 30 s of audio in 10 s is 3.0x real time; with 120 s in all, the 90 s remaining take
    // 30 s more.
    const double speed = doneSeconds / elapsed;
    n += std::snprintf(text + n, sizeof text - n, "  %.1fx real time", speed);
    if (totalKnown)
      std::snprintf(text + n, sizeof text - n, "  %s left",
                    FormatDuration(std::max(0.0, total - doneSeconds) / speed).c_str());
  }
  return text;
}

void ProgressMeter::ClearLine() {
  if (mShownWidth == 0) return;
  // Spaces cover the whole shown width, and the second carriage return leaves the cursor at the
  // start of the blank line.
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(mShownWidth), "");
  mShownWidth = 0;
}

void ProgressMeter::Draw(const std::string& line) {
  // Pad over whatever the previous, longer line left behind.
  const int pad = mShownWidth > line.size() ? static_cast<int>(mShownWidth - line.size()) : 0;
  std::fprintf(stderr, "\r%s%*s", line.c_str(), pad, "");
  std::fflush(stderr);
  mShownWidth = line.size();
}

void ProgressMeter::Advance(double audioSeconds) {
  // The audio is counted before any early return, so audio rendered while the meter is silent, or
  // while another thread draws, still counts.
  const double done = mDoneSeconds.fetch_add(audioSeconds) + audioSeconds;
  if (!mEnabled) return;
  // try_to_lock lets a render thread skip the drawing rather than wait for a thread that is
  // already drawing.
  std::unique_lock<std::mutex> lock(mMutex, std::try_to_lock);
  if (!lock.owns_lock()) return; // another thread is drawing
  const double now = ElapsedSeconds();
  // A negative last time, at the start or after a Message, draws at once.
  if (mLastDrawSeconds >= 0.0 && now - mLastDrawSeconds < kRedrawSeconds) return;
  mLastDrawSeconds = now;
  Draw(Line(done));
}

void ProgressMeter::FileDone() {
  ++mFilesDone;
}

void ProgressMeter::Message(const std::string& message) {
  std::lock_guard<std::mutex> lock(mMutex);
  ClearLine();
  std::fprintf(stderr, "velm: %s\n", message.c_str());
  mLastDrawSeconds = -1.0; // the next Advance redraws at once
}

void ProgressMeter::Finish() {
  if (!mEnabled) return;
  std::lock_guard<std::mutex> lock(mMutex);
  ClearLine();
  const double elapsed = ElapsedSeconds();
  const double done = mDoneSeconds.load();
  std::string files = mNFiles > 1 ? std::to_string(mNFiles) + " files, " : "";
  // The speed is given as 0 when no time has elapsed, which avoids dividing by zero.
  std::fprintf(stderr, "rendered %s%s of audio in %.2f s (%.1fx real time)\n", files.c_str(),
               FormatDuration(done).c_str(), elapsed, elapsed > 0.0 ? done / elapsed : 0.0);
}

} // namespace velmtool
