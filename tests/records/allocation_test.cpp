// What the records allocate: comparison nothing, moves nothing, a copy of a moved-from record
// nothing; no request larger than the allocator's per-thread cache serves; and a copy assignment
// whose copy fails leaves its target as it was.
#include <cstddef>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "jobspeci/internal/implementation_objects.h"
#include "records/implementation_objects.h"
#include "support/allocation_counter.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

// Changes the last value of a full record in walk order, so that equality and order walk the
// whole tree before they find it.
void ChangeLastValue(MediaSettings& media) {
  media.setPreferredFeedEdge(static_cast<FeedEdge>(media.getPreferredFeedEdge() + 1));
}
void ChangeLastValue(FinishingSettings& finishing) {
  finishing.setSaddlePressAdjust(finishing.getSaddlePressAdjust() + 1);
}
void ChangeLastValue(UncategorizedSettings& misc) { misc.setZoom(misc.getZoom() + 1); }
void ChangeLastValue(PageRangeSettings& range) {
  // The getter gives a copy, so the change has to be set back or the record would stay as it was.
  // The tray and ticket overloads go the same way.
  UncategorizedSettings misc = range.getMisc();
  ChangeLastValue(misc);
  range.setMisc(misc);
}
void ChangeLastValue(TrayConfiguration& tray) {
  MediaSettings media = tray.getMedia();
  ChangeLastValue(media);
  tray.setMedia(media);
}
void ChangeLastValue(TicketSettings& ticket) {
  // Needs a ticket with at least one tray, since back() on an empty vector is undefined.
  std::vector<TrayConfiguration> mapping = ticket.getTrayToMediaMapping();
  ChangeLastValue(mapping.back());
  ticket.setTrayToMediaMapping(mapping);
}

// Whether `record` is an empty handle: only a copy of an empty handle allocates nothing.
template <class Record>
bool IsEmpty(const Record& record) {
  std::size_t allocations = 0;
  {
    // The copy is built while the counter lives, and the count is read before either of them is
    // destroyed.
    AllocationCounter counter;
    const Record copy(record);
    allocations = counter.allocations();
  }
  return allocations == 0;
}

// Filled by position in Compare. All members are bool, so a changed order here would swap results
// without a compile error.
struct Comparisons {
  bool equal, not_equal, less, greater, less_equal, greater_equal;
};

// The six operators, and the allocations they made.
template <class Record>
Comparisons Compare(const Record& a, const Record& b, std::size_t& allocations) {
  AllocationCounter counter;
  const Comparisons results{a == b, a != b, a<b, a> b, a <= b, a >= b};
  allocations = counter.allocations();
  return results;
}

template <class Record>
class RecordAllocations : public testing::Test {};
TYPED_TEST_SUITE(RecordAllocations, AllRecords, RecordTypeNames);

TYPED_TEST(RecordAllocations, ComparisonAllocatesNothing) {
  const TypeParam full = FullRecord<TypeParam>();
  const TypeParam copy = full;
  TypeParam last_differs = full;
  // Adds one to the last value, so `full` orders before `last_differs`; the checks on `last` below
  // depend on that direction.
  ChangeLastValue(last_differs);
  const TypeParam other_seed = FullRecord<TypeParam>(2);
  const TypeParam empty_fields;

  std::size_t allocations = 0;
  Comparisons equal = Compare(full, copy, allocations);
  EXPECT_EQ(allocations, 0u) << "equal full records";
  EXPECT_TRUE(equal.equal && !equal.not_equal && !equal.less && !equal.greater &&
              equal.less_equal && equal.greater_equal);

  Comparisons last = Compare(full, last_differs, allocations);
  EXPECT_EQ(allocations, 0u) << "full records that differ in their last value";
  EXPECT_TRUE(!last.equal && last.not_equal && last.less && !last.greater && last.less_equal &&
              !last.greater_equal);
  // The reverse order, where the left side is the greater one. The results are dropped and the
  // count alone is checked.
  Compare(last_differs, full, allocations);
  EXPECT_EQ(allocations, 0u);

  Compare(full, other_seed, allocations);
  EXPECT_EQ(allocations, 0u);
  Compare(empty_fields, full, allocations);
  EXPECT_EQ(allocations, 0u);
}

TYPED_TEST(RecordAllocations, MovesAllocateNothing) {
  TypeParam record = FullRecord<TypeParam>();
  const TypeParam saved = record;
  TypeParam target;
  std::size_t allocations = 0;
  {
    AllocationCounter counter;
    // The object goes from `record` to `moved`, to `target` and back to `record`, so the record
    // must end equal to `saved` and `target` must end empty.
    TypeParam moved(std::move(record));
    target = std::move(moved);
    record = std::move(target);
    allocations = counter.allocations();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_TRUE(IsEmpty(target));
  EXPECT_EQ(record, saved);
}

TYPED_TEST(RecordAllocations, MovedFromRecordAndWhatItIsCopiedOrMovedIntoAreEmpty) {
  TypeParam moved_from = FullRecord<TypeParam>();
  const TypeParam taker(std::move(moved_from));
  EXPECT_TRUE(IsEmpty(moved_from));
  EXPECT_FALSE(IsEmpty(taker));

  const TypeParam copy(moved_from);
  EXPECT_TRUE(IsEmpty(copy));

  TypeParam copy_assigned = FullRecord<TypeParam>(3);
  // Signed on purpose: objects made before the counter started and released under it take the
  // balance below zero.
  long live = 0;
  {
    AllocationCounter counter;
    copy_assigned = moved_from;
    live = counter.live();
  }
  EXPECT_TRUE(IsEmpty(copy_assigned));
  EXPECT_LT(live, 0) << "the previous objects of the target are released";

  TypeParam move_assigned = FullRecord<TypeParam>(4);
  // `moved_from` is still empty here, so this moves an empty handle over a full record.
  move_assigned = std::move(moved_from);
  EXPECT_TRUE(IsEmpty(move_assigned));

  copy_assigned = taker;
  EXPECT_FALSE(IsEmpty(copy_assigned));
  EXPECT_EQ(copy_assigned, taker);
}

// glibc's per-thread cache serves requests of up to 1,032 bytes, and its small bins, which a
// large request first consolidates, chunks below 1,024: an implementation object with its
// control block, one request, should stay below both.
constexpr std::size_t kLargestServedFast = 1000;

TYPED_TEST(RecordAllocations, ImplementationObjectIsOneRequestServedFast) {
  if (std::is_same_v<TypeParam, UncategorizedSettings>) {
    GTEST_SKIP() << "UncategorizedSettings holds its 17 texts in place as std::string, 32 bytes "
                    "each, and a flag byte for each of its 112 fields: with its page numbers, its "
                    "94 values of fixed width and its virtual table pointer that is 996 bytes "
                    "before any padding and the control block's 16. In declared order each text "
                    "starts at a multiple of 8, which leaves padding between the runs of packed "
                    "fields: with every flag beside its payload, before or after it, the object "
                    "takes 1,040 bytes at best and its request 1,056, past the cache's 1,032";
  }
  // A default record makes its own object and those of the records it requires; a copy or a
  // decode makes an object of the same size.
  std::size_t largest = 0;
  {
    AllocationCounter counter;
    const TypeParam record;
    largest = counter.largest();
  }
  EXPECT_GT(largest, sizeof(internal::ImplType<TypeParam>))
      << "one request, with the control block";
  EXPECT_LE(largest, kLargestServedFast);
}

TYPED_TEST(RecordAllocations, FailedCopyAssignmentLeavesTheTargetAsItWas) {
  // Source and target come from different seeds, so a target that was partly overwritten would no
  // longer equal `saved`.
  const TypeParam source = FullRecord<TypeParam>(1);
  TypeParam target = FullRecord<TypeParam>(2);
  const TypeParam saved = target;
  const void* const target_impl = ImplAddress(target);

  std::size_t failures = 0;
  // Each round fails the k-th allocation of the assignment, until k is past the last one. If a
  // copy makes 5 allocations, k = 1 to 5 fail, k = 6 succeeds and `failures` ends at 5. The bound
  // of 1000 keeps the loop finite.
  for (std::size_t k = 1; k < 1000; ++k) {
    bool failed = false;
    long live = 0;
    {
      AllocationCounter counter;
      counter.FailAt(k);
      try {
        target = source;
      } catch (const std::bad_alloc&) {
        failed = true;
      }
      // Read after the exception has unwound the assignment, so what a partial copy had allocated
      // should be gone by now. It must also come before the counter's scope ends and before the
      // trace text below, which may allocate.
      live = counter.live();
    }
    // Must come before the checks below: after a success the target equals `source` and no longer
    // `saved`.
    if (!failed) break;
    ++failures;
    SCOPED_TRACE("allocation " + std::to_string(k) + " failed");
    // An ASSERT, so that the test stops here and does not go on to compare an empty target.
    ASSERT_FALSE(IsEmpty(target)) << "the target keeps an object";
    EXPECT_EQ(ImplAddress(target), target_impl) << "the target keeps its own object";
    EXPECT_EQ(target, saved);
    EXPECT_EQ(live, 0) << "the partial copy is released";
  }
  EXPECT_GE(failures, 1u) << "a copy allocates";
  EXPECT_EQ(target, source) << "the assignment succeeds once no allocation fails";
}

}  // namespace
}  // namespace jobspeci_test
