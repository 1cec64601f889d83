/*
 * Replaces the plain, array, nothrow and aligned global operator new forms, and the matching
 * delete forms, so that each allocation through them adds one to a single process-wide atomic
 * counter, which AllocationCount reads. Plain and array requests go to Allocate, aligned ones to
 * AllocateAligned, and the nothrow forms wrap Allocate and turn its bad_alloc into a null return.
 * Every delete form calls std::free, which releases blocks from both malloc and aligned_alloc.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> gAllocations{0};

// The count is taken before malloc, so a failed request is still counted. A size of zero becomes 1
// so that new(0) still returns a distinct non-null pointer.
void* Allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t alignment = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment: 10 bytes at alignment 16 gives
  // (10 + 15) / 16 * 16 = 16, and zero becomes one whole alignment.
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment)) return p;
  throw std::bad_alloc();
}

} // namespace

namespace velmtest {
// The relaxed load orders no other memory, so a count read on one thread may trail allocations
// still in flight on another.
std::size_t AllocationCount() {
  return gAllocations.load(std::memory_order_relaxed);
}
} // namespace velmtest

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
// Forwarding to the scalar nothrow form keeps each array request counted once.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
