#include "InlineDisplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace velmlv2 {

namespace {
// How often the display's thread looks for changed settings: a picture follows a knob within
// this, and an idle plug-in costs a wake-up this often.
constexpr std::chrono::milliseconds kPollInterval{50};
constexpr int kBytesPerPixel = 4;
constexpr uint32_t kMaxSidePx = 4096; // bounds the picture whatever a host asks for
} // namespace

InlineDisplay::InlineDisplay(MeasureFunc measure, const ResponseImageStyle& style,
                             std::vector<double> freqsHz, double aspect)
    : mMeasure(std::move(measure)), mStyle(style), mFreqsHz(std::move(freqsHz)), mAspect(aspect) {}

InlineDisplay::~InlineDisplay() {
  {
    std::lock_guard lock(mMutex);
    mStop = true;
  }
  mWake.notify_all();
  if (mThread.joinable()) mThread.join();
}

LV2InlineDisplayImage* InlineDisplay::Render(uint32_t maxWidth, uint32_t maxHeight) {
  const int width = static_cast<int>(std::min(maxWidth, kMaxSidePx));
  const int height = std::min(static_cast<int>(std::min(maxHeight, kMaxSidePx)),
                              std::max(1, static_cast<int>(std::lround(width * mAspect))));
  if (width <= 0 || height <= 0) return nullptr;
  {
    std::lock_guard lock(mMutex);
    if (width != mWantedWidth || height != mWantedHeight) {
      mWantedWidth = width;
      mWantedHeight = height;
      mWake.notify_all();
    }
    if (!mThread.joinable()) mThread = std::thread(&InlineDisplay::Run, this);
    if (!mFinished.pixels.empty()) mShown = mFinished;
  }
  if (mShown.pixels.empty()) {
    // Mixer strips size the display by its first picture, and one that got none keeps no room
    // and asks no more: until the first measurement is drawn, the panel and its grid stand in.
    mShown.width = width;
    mShown.height = height;
    mShown.pixels.assign(static_cast<size_t>(width) * height, 0u);
    DrawResponseImage(mFreqsHz, {}, mStyle, mShown.pixels.data(), width, height, width);
  }
  mShownImage.data = reinterpret_cast<unsigned char*>(mShown.pixels.data());
  mShownImage.width = mShown.width;
  mShownImage.height = mShown.height;
  mShownImage.stride = mShown.width * kBytesPerPixel;
  return &mShownImage;
}

bool InlineDisplay::WaitUntilCurrent(int timeoutMs) {
  std::unique_lock lock(mMutex);
  return mWake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
    return mFinishedGeneration == mGeneration.load(std::memory_order_relaxed) &&
           mFinished.width == mWantedWidth && mFinished.height == mWantedHeight;
  });
}

void InlineDisplay::Run() {
  std::vector<double> gainsDb(mFreqsHz.size());
  uint64_t measured = 0;
  Picture drawing;
  std::unique_lock lock(mMutex);
  while (!mStop) {
    const uint64_t generation = mGeneration.load(std::memory_order_relaxed);
    const int width = mWantedWidth, height = mWantedHeight;
    const bool stale = generation != measured;
    if (!stale && width == mFinished.width && height == mFinished.height) {
      mWake.wait_for(lock, kPollInterval);
      continue;
    }
    lock.unlock();
    if (stale) {
      mMeasure(mFreqsHz, gainsDb);
      measured = generation;
    }
    drawing.width = width;
    drawing.height = height;
    drawing.pixels.assign(static_cast<size_t>(width) * height, 0u);
    DrawResponseImage(mFreqsHz, gainsDb, mStyle, drawing.pixels.data(), width, height, width);
    lock.lock();
    std::swap(mFinished, drawing);
    mFinishedGeneration = measured;
    mWake.notify_all();
    lock.unlock(); // the host may render at once
    if (mQueue && mQueue->queue_draw) mQueue->queue_draw(mQueue->handle);
    lock.lock();
  }
}

} // namespace velmlv2
