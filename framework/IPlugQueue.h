#pragma once
// Fixed-capacity lock-free ring that never allocates after construction. Any number of threads
// may push (a host may deliver parameter changes from more than one thread); one thread pops.
// Each slot carries a sequence number, so a pusher claims a slot with one compare-and-swap and
// publishes it with one release store, and the reader never sees a half-written entry.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace iplug {

template <typename T, size_t Capacity>
class IPlugQueue {
  static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0,
                "capacity must be a power of two");

public:
  IPlugQueue() {
    for (size_t i = 0; i < Capacity; ++i)
      mSlots[i].sequence.store(i, std::memory_order_relaxed);
  }

  /** Any thread. False (and the item dropped) when the queue already holds Capacity items. */
  bool Push(const T& item) {
    size_t pos = mWrite.load(std::memory_order_relaxed);
    for (;;) {
      Slot& slot = mSlots[pos & kMask];
      const size_t seq = slot.sequence.load(std::memory_order_acquire);
      const intptr_t diff = static_cast<intptr_t>(seq) - static_cast<intptr_t>(pos);
      if (diff == 0) {
        if (mWrite.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) break;
      } else if (diff < 0) {
        return false; // full
      } else {
        pos = mWrite.load(std::memory_order_relaxed);
      }
    }
    Slot& slot = mSlots[pos & kMask];
    slot.item = item;
    slot.sequence.store(pos + 1, std::memory_order_release);
    return true;
  }

  /** The reading thread only. False when empty. */
  bool Pop(T& item) {
    const size_t pos = mRead.load(std::memory_order_relaxed);
    Slot& slot = mSlots[pos & kMask];
    const size_t seq = slot.sequence.load(std::memory_order_acquire);
    if (seq != pos + 1) return false; // empty, or the next entry is still being written
    item = slot.item;
    slot.sequence.store(pos + Capacity, std::memory_order_release);
    mRead.store(pos + 1, std::memory_order_relaxed);
    return true;
  }

  /** Entries claimed and not yet popped (approximate while pushes are in flight). */
  size_t ElementsAvailable() const {
    return mWrite.load(std::memory_order_acquire) - mRead.load(std::memory_order_acquire);
  }

  static constexpr size_t GetCapacity() { return Capacity; }

private:
  static constexpr size_t kMask = Capacity - 1;

  struct Slot {
    std::atomic<size_t> sequence{0};
    T item{};
  };

  std::array<Slot, Capacity> mSlots;
  std::atomic<size_t> mWrite{0};
  std::atomic<size_t> mRead{0};
};

} // namespace iplug
