// The program's global allocation functions: malloc and free, plus a per-thread count that is
// kept only while counting is on. The count lives in thread-local storage, so counting on one
// thread ignores every other thread.

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Off by default, so allocations made before StartCountingAllocations, including those during
// static initialisation, are not counted.
thread_local bool tCounting = false;
// Only ever incremented. Frees are not subtracted, so this is the number of allocations made, not
// the number of blocks still alive.
thread_local long tAllocations = 0;

void* Allocate(std::size_t size) {
  if (tCounting) ++tAllocations;
  // A zero-byte request asks malloc for one byte, so operator new gets a distinct pointer instead
  // of whatever malloc(0) returns.
  return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (tCounting) ++tAllocations;
  const std::size_t align = static_cast<std::size_t>(alignment);
  // Rounds up to a multiple of the alignment: size 10 with alignment 32 gives 32, and size 40
  // gives 64.
  const std::size_t rounded = (size + align - 1) / align * align; // aligned_alloc's rule
  // A zero size rounds to zero and is replaced by one alignment unit, for the same reason as the
  // one-byte request above.
  return std::aligned_alloc(align, rounded ? rounded : align);
}

} // namespace

namespace hostkit {

void StartCountingAllocations() {
  // Reset before switching on, so a new start ignores counts left from an earlier run.
  tAllocations = 0;
  tCounting = true;
}

long StopCountingAllocations() {
  // The count is left as it is; only the next start clears it.
  tCounting = false;
  return tAllocations;
}

} // namespace hostkit

// The throwing forms turn a null result into bad_alloc, while the nothrow forms below hand the
// null to the caller.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
// Array forms forward to the scalar ones, so each new[] counts as a single allocation.
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}

// Every delete form releases with free, whether the block came from malloc or aligned_alloc; size
// and alignment arguments are ignored.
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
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
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
