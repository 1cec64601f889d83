#pragma once
// Fixed-capacity single-producer single-consumer ring. Lock-free, never allocates after
// construction. One thread pushes, one other thread pops.

#include <array>
#include <atomic>
#include <cstddef>

namespace iplug {

template <typename T, size_t Capacity>
class IPlugQueue {
public:
  /** Producer side. False (and the item dropped) when the queue already holds Capacity items. */
  bool Push(const T& item) {
    const size_t write = mWrite.load(std::memory_order_relaxed);
    const size_t next = Next(write);
    if (next == mRead.load(std::memory_order_acquire))
      return false;
    mSlots[write] = item;
    mWrite.store(next, std::memory_order_release);
    return true;
  }

  /** Consumer side. False when empty. */
  bool Pop(T& item) {
    const size_t read = mRead.load(std::memory_order_relaxed);
    if (read == mWrite.load(std::memory_order_acquire))
      return false;
    item = mSlots[read];
    mRead.store(Next(read), std::memory_order_release);
    return true;
  }

  size_t ElementsAvailable() const {
    const size_t w = mWrite.load(std::memory_order_acquire);
    const size_t r = mRead.load(std::memory_order_acquire);
    return (w + kSlots - r) % kSlots;
  }

  static constexpr size_t GetCapacity() { return Capacity; }

private:
  static constexpr size_t kSlots = Capacity + 1; // one slot stays free to tell full from empty
  static size_t Next(size_t i) { return (i + 1) % kSlots; }

  std::array<T, kSlots> mSlots{};
  std::atomic<size_t> mWrite{0};
  std::atomic<size_t> mRead{0};
};

} // namespace iplug
