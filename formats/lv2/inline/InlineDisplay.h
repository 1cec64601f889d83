#pragma once
// The plug-in's picture for a host's mixer strip: its response curve at the current settings.
// Measuring takes tens of milliseconds, so it runs on a thread of the display's own, started at
// the host's first render call: a parameter change (marked from any thread, the audio thread
// included, by one atomic increment) is measured there, drawn at the size the host last asked
// for, and the host asked to render again. The render call only copies the finished picture.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "LV2InlineDisplayAPI.h"
#include "ResponseImage.h"

namespace velmlv2 {

class InlineDisplay {
public:
  /** The gains in dB at `freqsHz` of the plug-in at the current settings. Display's thread. */
  using MeasureFunc =
      std::function<void(std::span<const double> freqsHz, std::span<double> gainsDb)>;

  /** Pictures are `aspect` times as tall as wide (at most the height a host allows). */
  InlineDisplay(MeasureFunc measure, const ResponseImageStyle& style, std::vector<double> freqsHz,
                double aspect);
  /** Stops the display's thread. */
  ~InlineDisplay();
  InlineDisplay(const InlineDisplay&) = delete;
  InlineDisplay& operator=(const InlineDisplay&) = delete;

  /** The host's queue_draw, or null; set before the first render. */
  void SetQueue(const LV2InlineDisplayQueue* queue) { mQueue = queue; }

  /** The settings changed: measure again. Any thread; never blocks, never allocates. */
  void Invalidate() noexcept { mGeneration.fetch_add(1, std::memory_order_relaxed); }

  /**
   * The host's render call: the finished picture (the previous one while a new size or setting
   * is being drawn), valid until the next call; null before the first is finished.
   */
  LV2InlineDisplayImage* Render(uint32_t maxWidth, uint32_t maxHeight);

  /** Waits until the picture shows the latest settings at the last size asked for (tests). */
  bool WaitUntilCurrent(int timeoutMs);

private:
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
  };

  void Run();

  MeasureFunc mMeasure;
  ResponseImageStyle mStyle;
  std::vector<double> mFreqsHz;
  double mAspect;
  const LV2InlineDisplayQueue* mQueue = nullptr;
  std::atomic<uint64_t> mGeneration{1}; // the settings' version; the display starts at 0

  std::mutex mMutex; // guards everything below
  std::condition_variable mWake;
  bool mStop = false;
  int mWantedWidth = 0, mWantedHeight = 0;
  Picture mFinished;
  uint64_t mFinishedGeneration = 0;
  std::thread mThread;

  // The render call's copy, what the host reads: the host's thread only.
  Picture mShown;
  LV2InlineDisplayImage mShownImage{};
};

} // namespace velmlv2
