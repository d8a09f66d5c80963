// The hash of the records: equal records hash alike (across copies, after a round trip on the
// wire), so records serve as keys of unordered containers, and hashing allocates nothing.
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <gtest/gtest.h>

#include "support/allocation_counter.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

template <class Record>
Record RoundTrip(const Record& record) {
  using Marshaller = typename MarshallerOf<Record>::type;
  auto stream = std::make_shared<ByteStream>();
  Marshaller::Encode(stream, record, nullptr, nullptr);
  return Marshaller::Decode(std::make_shared<ByteStream>(stream->Bytes()), nullptr, nullptr);
}

template <class Record>
class RecordHash : public testing::Test {};
TYPED_TEST_SUITE(RecordHash, AllRecords, RecordTypeNames);

TYPED_TEST(RecordHash, EqualRecordsHashAlike) {
  std::mt19937 random(20261223);
  const std::hash<TypeParam> hash;
  for (int i = 0; i < 100; ++i) {
    const TypeParam record = RandomRecord<TypeParam>(random);
    const TypeParam copy = record;
    TypeParam assigned;
    assigned = record;
    EXPECT_EQ(hash(copy), hash(record));
    EXPECT_EQ(hash(assigned), record.hash());
    const TypeParam received = RoundTrip(record);
    ASSERT_TRUE(received == record);
    EXPECT_EQ(hash(received), hash(record)) << "after a round trip on the wire";
  }
  EXPECT_EQ(hash(TypeParam()), hash(TypeParam()));
}

// Not a promise of the hash, but a broken one (a field left out, the presence ignored) shows as
// many records sharing a hash.
TYPED_TEST(RecordHash, DistinctRecordsRarelyShareAHash) {
  std::mt19937 random(7);
  std::set<std::string> texts;
  std::unordered_set<std::size_t> hashes;
  for (int i = 0; i < 400; ++i) {
    const TypeParam record = RandomRecord<TypeParam>(random);
    if (texts.insert(record.toString()).second) hashes.insert(record.hash());
  }
  EXPECT_GE(hashes.size() + 2, texts.size());
  EXPECT_NE(FullRecord<TypeParam>().hash(), TypeParam().hash());
}

TYPED_TEST(RecordHash, AllocatesNothing) {
  const TypeParam full = FullRecord<TypeParam>();
  std::size_t allocations = 0;
  std::size_t value = 0;
  {
    AllocationCounter counter;
    value = std::hash<TypeParam>()(full);
    allocations = counter.allocations();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(value, full.hash());
}

TEST(RecordHash, RecordsAreKeysOfUnorderedContainers) {
  std::unordered_map<TicketSettings, int> count;
  std::mt19937 random(3);
  std::vector<TicketSettings> tickets;
  for (int i = 0; i < 50; ++i) tickets.push_back(RandomRecord<TicketSettings>(random));
  for (const TicketSettings& ticket : tickets) ++count[ticket];
  for (const TicketSettings& ticket : tickets) ++count[RoundTrip(ticket)];
  std::set<std::string> distinct;
  for (const TicketSettings& ticket : tickets) distinct.insert(ticket.toString());
  EXPECT_EQ(count.size(), distinct.size());
  for (const TicketSettings& ticket : tickets) EXPECT_GE(count.at(ticket), 2);
}

}  // namespace
}  // namespace jobspeci_test
