// What the wire operations allocate, counted by the global operator new of this binary.
//
// - SizeOf allocates nothing.
// - Encode allocates at most one block of its own, the one its bytes are written into, and none
//   for a value small enough for the block on its stack: into a stream whose buffer already has
//   room for the encoding nothing else, and into an empty stream no more than the buffer's
//   geometric growth needs besides. What pagemarks' marshaller allocates for itself is allowed
//   for.
// - Decode allocates at most one block for each record it builds (the implementation object),
//   one for each text and each PageNumberSettings value (the text's buffer), and the growth
//   steps of each sequence; it leaves nothing behind, also when it fails.
#include <cstdint>
#include <random>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/allocation_counter.h"
#include "wire_reference.h"

namespace wire_test {
namespace {

using jobspeci_test::AllocationCounter;

// Calls visit(v) for `value` and for every value inside it: every assigned field at every
// depth, every sequence element.
template <class T, class Visitor>
void VisitAll(const T& value, Visitor& visit);

#define ALLOCATION_TEST_VISIT_Optional(Stem) \
  if (record.has##Stem()) VisitAll(record.get##Stem(), visit);
#define ALLOCATION_TEST_VISIT_Secret ALLOCATION_TEST_VISIT_Optional
#define ALLOCATION_TEST_VISIT_Required(Stem) VisitAll(record.get##Stem(), visit);
#define ALLOCATION_TEST_VISIT(kind, name, Stem, T) ALLOCATION_TEST_VISIT_##kind(Stem)
#define ALLOCATION_TEST_DECLARE_VISIT(Record, FIELDS) \
  template <class Visitor>                            \
  void VisitFields(const Record& record, Visitor& visit);
#define ALLOCATION_TEST_DEFINE_VISIT(Record, FIELDS)       \
  template <class Visitor>                                 \
  void VisitFields(const Record& record, Visitor& visit) { \
    FIELDS(ALLOCATION_TEST_VISIT)                          \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) ALLOCATION_TEST_DECLARE_VISIT(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#define JOBSPECI_RECORD_ROW(Record, FIELDS) ALLOCATION_TEST_DEFINE_VISIT(Record, FIELDS)
#include "jobspeci/internal/record_list.def"

template <class T, class Visitor>
void VisitAll(const T& value, Visitor& visit) {
  visit(value);
  if constexpr (kIsSequence<T>) {
    for (const auto& element : value) VisitAll(element, visit);
  } else if constexpr (kIsRecord<T>) {
    VisitFields(value, visit);
  }
}

// Growth steps of a vector that is appended to one element at a time, up to `size` elements,
// with a growth factor of at least 1.5: generous for doubling.
std::size_t GrowthSteps(std::size_t size) {
  std::size_t steps = 0;
  for (std::size_t capacity = 0; capacity < size; capacity = capacity + capacity / 2 + 1) ++steps;
  return steps;
}

// The allocations that Decode may make to build `value`, by the rule above.
template <class Value>
std::size_t DecodeBudget(const Value& value) {
  std::size_t budget = 0;
  auto add = [&budget](const auto& inner) {
    using T = std::decay_t<decltype(inner)>;
    if constexpr (std::is_same_v<T, std::string> ||
                  std::is_same_v<T, pagemarks::PageNumberSettings>) {
      budget += 1;
    } else if constexpr (kIsSequence<T>) {
      budget += GrowthSteps(inner.size());
    } else if constexpr (kIsRecord<T>) {
      budget += 1;  // the implementation object
    }
  };
  VisitAll(value, add);
  return budget;
}

// The allocations that pagemarks' own marshaller makes when it encodes the PageNumberSettings
// values inside `value` into a stream with room (it takes texts by value, as linkio's
// StringMarshaller does, and may copy them). They belong to that component, not to this
// library, and are allowed for.
template <class Value>
std::size_t PagemarksEncodeAllocations(const Value& value) {
  std::size_t allocations = 0;
  auto add = [&allocations](const auto& inner) {
    using T = std::decay_t<decltype(inner)>;
    if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
      std::vector<std::uint8_t> buffer;
      buffer.reserve(
          static_cast<std::size_t>(pagemarks::PageNumberSettingsMarshaller::SizeOf(inner)));
      const auto stream = std::make_shared<ByteStream>(std::move(buffer));
      AllocationCounter counter;
      pagemarks::PageNumberSettingsMarshaller::Encode(stream, inner, nullptr, nullptr);
      allocations += counter.allocations();
    }
  };
  VisitAll(value, add);
  return allocations;
}

std::vector<TicketSettings> Tickets() {
  std::vector<TicketSettings> tickets{FullRecord<TicketSettings>(1), TicketSettings()};
  std::mt19937 random(99);
  for (int i = 0; i < 20; ++i) tickets.push_back(RandomRecord<TicketSettings>(random));
  return tickets;
}

// An empty stream whose buffer already holds `capacity` bytes: the vector's buffer moves into
// the stream with it.
std::shared_ptr<ByteStream> PresizedStream(std::size_t capacity) {
  std::vector<std::uint8_t> buffer;
  buffer.reserve(capacity);
  return std::make_shared<ByteStream>(std::move(buffer));
}

TEST(WireAllocationTest, SizeOfAllocatesNothing) {
  for (const TicketSettings& ticket : Tickets()) {
    std::size_t allocations = 0;
    int size = 0;
    {
      AllocationCounter counter;
      size = TicketSettingsMarshaller::SizeOf(ticket);
      allocations = counter.allocations();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(size, 0);
  }
}

// The allocations of Encode into a stream that has room for the bytes, less pagemarks' own.
template <class Value>
std::size_t OwnAllocationsIntoARoomyStream(const Value& value, const Bytes& expected) {
  const auto brokers = MakeInterfaceBrokers();
  const auto handler = std::make_shared<ConnectionHandler>();
  const auto stream = PresizedStream(expected.size());
  std::size_t allocations = 0;
  {
    AllocationCounter counter;
    MarshallerOf<Value>::type::Encode(stream, value, handler, brokers);
    allocations = counter.allocations();
  }
  EXPECT_EQ(stream->Bytes(), expected);
  return allocations - PagemarksEncodeAllocations(value);
}

TEST(WireAllocationTest, EncodeIntoARoomyStreamAllocatesAtMostItsBlock) {
  // The measure holds: plain writes into such a stream allocate nothing.
  const Bytes largest = Encode(FullRecord<TicketSettings>(1));
  const auto probe = PresizedStream(largest.size());
  std::size_t probe_allocations = 0;
  {
    AllocationCounter counter;
    for (std::uint8_t byte : largest) probe->Write(&byte, 1);
    probe_allocations = counter.allocations();
  }
  ASSERT_EQ(probe_allocations, 0u);

  for (const TicketSettings& ticket : Tickets()) {
    EXPECT_LE(OwnAllocationsIntoARoomyStream(ticket, Encode(ticket)), 1u);
  }
  // A ticket of hundreds of page ranges takes one block, however long.
  const std::vector<PageRangeSettings> ranges(300, FullRecord<PageRangeSettings>(1));
  EXPECT_EQ(OwnAllocationsIntoARoomyStream(ranges, Encode(ranges)), 1u);
}

TEST(WireAllocationTest, EncodeOfASmallValueAllocatesNothingOfItsOwn) {
  EXPECT_EQ(OwnAllocationsIntoARoomyStream(TicketSettings(), Encode(TicketSettings())), 0u);
  internal::ForEachType(internal::Records{}, [](auto* tag) {
    using Record = std::remove_pointer_t<decltype(tag)>;
    if constexpr (!std::is_same_v<Record, TicketSettings>) {
      const Record record = FullRecord<Record>(1);
      EXPECT_EQ(OwnAllocationsIntoARoomyStream(record, Encode(record)), 0u)
          << internal::TypeName<Record>();
    }
  });
}

TEST(WireAllocationTest, EncodeIntoAnEmptyStreamAllocatesOnlyItsGrowth) {
  const auto brokers = MakeInterfaceBrokers();
  for (const TicketSettings& ticket : Tickets()) {
    const std::size_t size = Encode(ticket).size();
    const auto stream = std::make_shared<ByteStream>();
    std::size_t allocations = 0;
    {
      AllocationCounter counter;
      TicketSettingsMarshaller::Encode(stream, ticket, nullptr, brokers);
      allocations = counter.allocations();
    }
    // Each time the stream's buffer grows it makes room for at least twice the bytes it holds
    // (the vector's growth rule), so the growth steps are logarithmic in the size: about
    // log2(size) + 1. The bound doubles that to leave room for the steps that a piece written
    // just short of the capacity forces; a copy per field would cost hundreds.
    std::size_t log2_size = 0;
    while ((std::size_t{1} << log2_size) < size) ++log2_size;
    const std::size_t bound = 2 * log2_size + 2 + PagemarksEncodeAllocations(ticket);
    EXPECT_LE(allocations, bound) << size << " bytes";
  }
}

TEST(WireAllocationTest, DecodeAllocatesAtMostItsBudgetAndLeavesNothingBehind) {
  const auto brokers = MakeInterfaceBrokers();
  const auto handler = std::make_shared<ConnectionHandler>();
  for (const TicketSettings& ticket : Tickets()) {
    const Bytes bytes = Encode(ticket);
    const std::size_t budget = DecodeBudget(ticket);
    const auto stream = std::make_shared<ByteStream>(bytes);
    std::size_t allocations = 0;
    long live = 0;
    bool equal = false;
    {
      AllocationCounter counter;
      {
        const TicketSettings back = TicketSettingsMarshaller::Decode(stream, handler, brokers);
        allocations = counter.allocations();
        equal = back == ticket;
      }
      live = counter.live();
    }
    EXPECT_TRUE(equal);
    EXPECT_LE(allocations, budget);
    EXPECT_EQ(live, 0);
  }
}

TEST(WireAllocationTest, FailedDecodeLeavesNothingBehind) {
  const Bytes bytes = Encode(FullRecord<TicketSettings>());
  for (std::size_t length :
       {std::size_t{1}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
    const auto stream = std::make_shared<ByteStream>(
        Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    bool threw = false;
    long live = 0;
    {
      AllocationCounter counter;
      try {
        TicketSettingsMarshaller::Decode(stream, nullptr, nullptr);
      } catch (const linkio::StreamError&) {
        threw = true;
      }
      live = counter.live();
    }
    EXPECT_TRUE(threw) << length;
    // The exception object itself has been released by now, and so has everything built.
    EXPECT_EQ(live, 0) << length;
  }
}

TEST(WireAllocationTest, MakeInterfaceBrokersAllocatesOnce) {
  std::size_t allocations = 0;
  {
    AllocationCounter counter;
    const auto brokers = MakeInterfaceBrokers();
    allocations = counter.allocations();
  }
  EXPECT_EQ(allocations, 1u);
}

}  // namespace
}  // namespace wire_test
