#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace jobspeci_test {
namespace {

// Per thread, so that gtest's or another thread's allocations never count.
struct ThreadCounts {
  bool active = false;
  std::size_t allocations = 0;
  long live = 0;
  std::size_t fail_at = 0;  // the allocation number that fails; 0 for none
  std::size_t largest = 0;
};

thread_local ThreadCounts counts;

void* Allocate(std::size_t size) {
  if (counts.active) {
    ++counts.allocations;
    if (counts.fail_at != 0 && counts.allocations == counts.fail_at) {
      counts.fail_at = 0;
      throw std::bad_alloc();
    }
    ++counts.live;
    if (size > counts.largest) counts.largest = size;
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void Release(void* memory) noexcept {
  if (memory == nullptr) return;
  if (counts.active) --counts.live;
  std::free(memory);
}

}  // namespace

AllocationCounter::AllocationCounter() { counts = ThreadCounts{true, 0, 0, 0, 0}; }
AllocationCounter::~AllocationCounter() { counts = ThreadCounts{}; }
std::size_t AllocationCounter::allocations() const { return counts.allocations; }
long AllocationCounter::live() const { return counts.live; }
std::size_t AllocationCounter::largest() const { return counts.largest; }
void AllocationCounter::FailAt(std::size_t k) {
  counts.fail_at = k == 0 ? 0 : counts.allocations + k;
}

}  // namespace jobspeci_test

void* operator new(std::size_t size) { return jobspeci_test::Allocate(size); }
void* operator new[](std::size_t size) { return jobspeci_test::Allocate(size); }
void operator delete(void* memory) noexcept { jobspeci_test::Release(memory); }
void operator delete[](void* memory) noexcept { jobspeci_test::Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { jobspeci_test::Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { jobspeci_test::Release(memory); }
// The nothrow forms, which a library may call (simdjson's parser does): through the same count,
// so that the operator delete above releases what they hand out.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return jobspeci_test::Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  jobspeci_test::Release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  jobspeci_test::Release(memory);
}
