// Counts the allocations of the test binary that links this file, whose global operator new it
// replaces, and can make a chosen allocation fail.
//
//   AllocationCounter counter;
//   record_a == record_b;
//   EXPECT_EQ(counter.allocations(), 0u);
//
// Only the thread that created the counter is counted.
#ifndef JOBSPECI_TESTS_SUPPORT_ALLOCATION_COUNTER_H
#define JOBSPECI_TESTS_SUPPORT_ALLOCATION_COUNTER_H

#include <cstddef>

namespace jobspeci_test {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations made on this thread since the counter was created.
  std::size_t allocations() const;
  // Allocations made and not yet released on this thread since the counter was created; goes
  // below zero when older memory is released.
  long live() const;
  // The largest request among those allocations, in bytes; 0 for none.
  std::size_t largest() const;
  // Makes the k-th allocation from now (1 for the next one) throw std::bad_alloc; 0 for none.
  void FailAt(std::size_t k);
};

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_ALLOCATION_COUNTER_H
