// The broker object: made fresh by MakeInterfaceBrokers, a pagemarks broker as well, handed
// through every marshaller call and given back with the reference count it had.
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "wire_reference.h"

namespace wire_test {
namespace {

// Both pointers stay alive while their addresses are compared, so the allocator cannot hand the
// second object the memory of the first. A count of 1 on each also shows that the factory keeps no
// owning pointer of its own, as a cache or a singleton would.
TEST(BrokersTest, EachCallMakesADistinctObject) {
  const std::shared_ptr<InterfaceBrokers> first = MakeInterfaceBrokers();
  const std::shared_ptr<InterfaceBrokers> second = MakeInterfaceBrokers();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first.use_count(), 1);
  EXPECT_EQ(second.use_count(), 1);
}

// Converting to the base pointer copies the shared_ptr, so the count goes from 1 to 2, and
// resetting the derived pointer brings it back to 1 without destroying the object.
TEST(BrokersTest, IsAPagemarksBrokerSharingOwnership) {
  std::shared_ptr<InterfaceBrokers> brokers = MakeInterfaceBrokers();
  InterfaceBrokers* const object = brokers.get();
  std::shared_ptr<pagemarks::InterfaceBrokers> base = brokers;
  EXPECT_EQ(base.get(), static_cast<pagemarks::InterfaceBrokers*>(object));
  EXPECT_EQ(brokers.use_count(), 2);
  // When neither pointer orders before the other, both use the same control block. Equal addresses
  // alone would not show that, since two separate owners can point at one object.
  EXPECT_FALSE(base.owner_before(brokers) || brokers.owner_before(base));
  EXPECT_EQ(dynamic_cast<InterfaceBrokers*>(base.get()), object);

  brokers.reset();
  EXPECT_EQ(base.use_count(), 1);  // the object lives on through its base

  // Converting an empty derived pointer must give a null base pointer, not an adjusted address.
  const std::shared_ptr<pagemarks::InterfaceBrokers> from_empty =
      std::shared_ptr<InterfaceBrokers>();
  EXPECT_EQ(from_empty, nullptr);
}

template <class Record>
class BrokersTypedTest : public ::testing::Test {};
TYPED_TEST_SUITE(BrokersTypedTest, RecordTypes, TypeNames);

// The caller's three pointers have the counts they had before, after each call.
TYPED_TEST(BrokersTypedTest, EncodeAndDecodeGiveBackEveryReference) {
  using Record = TypeParam;
  const Record record = FullRecord<Record>();
  const auto brokers = MakeInterfaceBrokers();
  const auto handler = std::make_shared<ConnectionHandler>();
  const auto stream = std::make_shared<ByteStream>();
  // The extra owner makes the expected count 2 rather than 1, so a call that drops a reference too
  // many shows up as well as one that keeps a reference.
  const std::shared_ptr<pagemarks::InterfaceBrokers> second_owner = brokers;  // count 2

  Marshaller<Record>::Encode(stream, record, handler, brokers);
  EXPECT_EQ(brokers.use_count(), 2);
  EXPECT_EQ(handler.use_count(), 1);
  EXPECT_EQ(stream.use_count(), 1);

  const auto reader = std::make_shared<ByteStream>(stream->Bytes());
  const Record back = Marshaller<Record>::Decode(reader, handler, brokers);
  EXPECT_EQ(back, record);
  EXPECT_EQ(brokers.use_count(), 2);
  EXPECT_EQ(handler.use_count(), 1);
  EXPECT_EQ(reader.use_count(), 1);

  // A Decode that fails midway.
  Bytes truncated = stream->Bytes();
  // Losing just the last byte lets Decode read nearly the whole record before it throws, so
  // references taken on the way must be released by unwinding. The encoding must not be empty, or
  // size() - 1 would wrap around.
  truncated.resize(truncated.size() - 1);
  const auto short_reader = std::make_shared<ByteStream>(truncated);
  EXPECT_THROW(Marshaller<Record>::Decode(short_reader, handler, brokers), linkio::StreamError);
  EXPECT_EQ(brokers.use_count(), 2);
  EXPECT_EQ(handler.use_count(), 1);
  EXPECT_EQ(short_reader.use_count(), 1);
}

TYPED_TEST(BrokersTypedTest, EmptyBrokersAndHandlerWork) {
  using Record = TypeParam;
  const Record record = FullRecord<Record>();
  const Bytes bytes = Encode(record, nullptr, nullptr);
  EXPECT_EQ(bytes, Expected(record));

  const auto stream = std::make_shared<ByteStream>(bytes);
  EXPECT_EQ(Marshaller<Record>::Decode(stream, nullptr, nullptr), record);
  // Equal records alone would not reveal unread bytes at the end, so the stream must also be used
  // up.
  EXPECT_EQ(stream->Remaining(), 0u);
}

TEST(BrokersTest, SequencesGiveBackEveryReference) {
  const std::vector<PageRangeSettings> program{FullRecord<PageRangeSettings>(1),
                                               FullRecord<PageRangeSettings>(2)};
  const auto brokers = MakeInterfaceBrokers();
  const auto handler = std::make_shared<ConnectionHandler>();
  const auto stream = std::make_shared<ByteStream>();
  // Both lists go into one stream, so the reader below has to decode them in this same order.
  PageRangesListMarshaller::Encode(stream, program, handler, brokers);
  TraysConfigurationListMarshaller::Encode(stream, {FullRecord<TrayConfiguration>()}, handler,
                                           brokers);
  EXPECT_EQ(brokers.use_count(), 1);
  EXPECT_EQ(handler.use_count(), 1);
  EXPECT_EQ(stream.use_count(), 1);

  const auto reader = std::make_shared<ByteStream>(stream->Bytes());
  EXPECT_EQ(PageRangesListMarshaller::Decode(reader, handler, brokers), program);
  EXPECT_EQ(TraysConfigurationListMarshaller::Decode(reader, handler, brokers).size(), 1u);
  // The two decodes above have taken every byte, so a third finds none left for its count and
  // throws. The counts checked next therefore cover a failed call too.
  EXPECT_THROW(PageRangesListMarshaller::Decode(reader, handler, brokers), linkio::StreamError);
  EXPECT_EQ(brokers.use_count(), 1);
  EXPECT_EQ(handler.use_count(), 1);
  EXPECT_EQ(reader.use_count(), 1);
}

TEST(BrokersTest, BytesDoNotDependOnTheBrokers) {
  // A ticket with no page_numbers anywhere inside it.
  PageRangeSettings range = FullRecord<PageRangeSettings>();
  range.clearMisc();
  TicketSettings ticket = FullRecord<TicketSettings>();
  ticket.clearMisc();
  // This replaces the program that the full ticket came with, whose ranges could still carry the
  // misc settings cleared above.
  ticket.setPageProgram({range, PageRangeSettings()});

  // This helper takes the brokers as its second argument, while the marshallers take the handler
  // before the brokers.
  const Bytes with_brokers = Encode(ticket, MakeInterfaceBrokers());
  EXPECT_EQ(Encode(ticket, nullptr), with_brokers);
  EXPECT_EQ(with_brokers, Expected(ticket));
  for (const auto& media : {MediaSettings(), FullRecord<MediaSettings>()}) {
    EXPECT_EQ(Encode(media, nullptr), Encode(media, MakeInterfaceBrokers()));
  }
  EXPECT_EQ(Encode(FullRecord<FinishingSettings>(), nullptr),
            Encode(FullRecord<FinishingSettings>(), MakeInterfaceBrokers()));
}

}  // namespace
}  // namespace wire_test
