// ToString of every record and of both sequences, with each of its allocations made to fail in
// turn: the failure reaches the caller as std::bad_alloc and nothing leaks. A string stream left
// to itself swallows the failure and returns what it had written so far, a text cut short that
// would pass for the whole one.
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/allocation_counter.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

template <class Value>
class ToStringAllocationFailure : public testing::Test {};
TYPED_TEST_SUITE(ToStringAllocationFailure, AllRecordsAndSequences, RecordTypeNames);

TYPED_TEST(ToStringAllocationFailure, EveryFailedAllocationReachesTheCaller) {
  const TypeParam value = FullValue<TypeParam>(3);
  const std::string whole = ToString(value);
  if constexpr (!kIsSequence<TypeParam>) {
    ASSERT_EQ(whole, value.toString());
  }

  AllocationCounter counter;
  std::size_t points = 0;
  {
    const std::size_t start = counter.allocations();
    EXPECT_EQ(ToString(value), whole);
    points = counter.allocations() - start;
  }
  ASSERT_GT(points, 1u);
  for (std::size_t k = 1; k <= points; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(points));
    const long before = counter.live();
    counter.FailAt(k);
    try {
      const std::string text = ToString(value);
      ADD_FAILURE() << "returned " << text.size() << " of " << whole.size() << " characters";
    } catch (const std::bad_alloc&) {
    }
    counter.FailAt(0);
    EXPECT_EQ(counter.live(), before) << "memory leaked";
  }
}

}  // namespace
}  // namespace jobspeci_test
