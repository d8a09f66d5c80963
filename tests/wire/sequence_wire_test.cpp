// The wire form of the two sequences: a four-byte signed count, least significant first, then
// the elements in order.
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/field_list.h"
#include "wire_reference.h"

namespace wire_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PagePrograms = std::vector<PageRangeSettings>;
using TrayMappings = std::vector<TrayConfiguration>;

// The presence bytes of a default media, one per optional field of the independent list.
const std::size_t kMediaPresenceBytes = jobspeci_test::ListedOptionalFields("MediaSettings");

// Going through AppendInt32 keeps the prefix independent of the host's byte order: 6 gives 06 00
// 00 00, and -1 gives FF FF FF FF.
Bytes CountBytes(std::int32_t count) {
  Bytes out;
  AppendInt32(out, count);
  return out;
}

// The fixture holds no state. It exists so that each typed test below runs once per sequence type,
// with TypeParam as the sequence.
template <class Sequence>
class SequenceWireTest : public ::testing::Test {};
using SequenceTypes = ::testing::Types<PagePrograms, TrayMappings>;
TYPED_TEST_SUITE(SequenceWireTest, SequenceTypes, TypeNames);

TYPED_TEST(SequenceWireTest, EmptySequenceIsAZeroCount) {
  using Sequence = TypeParam;
  EXPECT_THAT(Encode(Sequence()), ElementsAre(0x00, 0x00, 0x00, 0x00));
  EXPECT_EQ(Marshaller<Sequence>::SizeOf(Sequence()), 4);
  std::size_t remaining = 1;
  // The fifth byte lies outside the sequence, so a correct decoder reads four bytes and leaves
  // that one in the stream.
  EXPECT_THAT(Decode<Sequence>({0x00, 0x00, 0x00, 0x00, 0x09}, &remaining), IsEmpty());
  EXPECT_EQ(remaining, 1u);
}

TYPED_TEST(SequenceWireTest, NegativeCountReadsAsEmptyAndConsumesOnlyTheCount) {
  using Sequence = TypeParam;
  const Bytes element = Encode(typename Sequence::value_type());
  // INT_MIN is included because it has no positive counterpart in 32 bits, so code that negated
  // the count would go wrong there.
  for (std::int32_t count : {-1, -2, INT_MIN}) {
    SCOPED_TRACE(count);
    Bytes bytes = CountBytes(count);
    // A whole valid element follows the count. A decoder that took -1 for one element could read
    // it without an error, and only the bytes left over would tell.
    Append(bytes, element);
    std::size_t remaining = 0;
    EXPECT_THAT(Decode<Sequence>(bytes, &remaining), IsEmpty());
    EXPECT_EQ(remaining, element.size());
  }
  std::size_t remaining = 1;
  EXPECT_THAT(Decode<Sequence>({0xFF, 0xFF, 0xFF, 0xFF}, &remaining), IsEmpty());
  EXPECT_EQ(remaining, 0u);
}

TYPED_TEST(SequenceWireTest, CountBeyondTheInputFailsAtTheStreamNotAtAnAllocation) {
  using Sequence = TypeParam;
  // Only count 1 matches the single element that follows. Reserving memory for the two huge counts
  // before reading could end in an allocation or length error, which the StreamError expectation
  // would not accept.
  for (std::int32_t count : {1, 3, 0x10000000, INT_MAX}) {
    SCOPED_TRACE(count);
    Bytes bytes = CountBytes(count);
    Append(bytes, Encode(typename Sequence::value_type()));  // one element only
    if (count == 1) {
      EXPECT_THAT(Decode<Sequence>(bytes), ::testing::SizeIs(1));
    } else {
      EXPECT_THROW(Decode<Sequence>(bytes), linkio::StreamError);
    }
  }
  EXPECT_THROW(Decode<Sequence>({0xFF, 0xFF, 0xFF, 0x7F}), linkio::StreamError);
  // Three bytes cannot hold the count itself, so this read fails before any element is tried.
  EXPECT_THROW(Decode<Sequence>({0x01, 0x00, 0x00}), linkio::StreamError);
}

TYPED_TEST(SequenceWireTest, ElementsComeBackInOrderWithDuplicates) {
  using Sequence = TypeParam;
  using Element = typename Sequence::value_type;
  const Element a = FullRecord<Element>(1);
  const Element b = FullRecord<Element>(2);
  const Sequence sequence{a, b, a, a, Element(), b};
  const Bytes bytes = Encode(sequence);

  // The expected bytes are joined from separately encoded elements, which shows that the sequence
  // adds nothing but its count: no separators, no merging of equal neighbours. The element bytes
  // themselves are checked against the plain encoder in the random test.
  Bytes expected = CountBytes(6);
  int size = 4;
  for (const Element& element : sequence) {
    Append(expected, Encode(element));
    size += Marshaller<Element>::SizeOf(element);
  }
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(Marshaller<Sequence>::SizeOf(sequence), size);
  EXPECT_EQ(Marshaller<Sequence>::SizeOf(sequence), static_cast<int>(bytes.size()));

  std::size_t remaining = 1;
  const Sequence back = Decode<Sequence>(bytes, &remaining);
  EXPECT_EQ(remaining, 0u);
  EXPECT_THAT(back, ElementsAre(a, b, a, a, Element(), b));
  EXPECT_EQ(Encode(back), bytes);
}

TYPED_TEST(SequenceWireTest, RandomSequencesComeBackEqual) {
  using Sequence = TypeParam;
  using Element = typename Sequence::value_type;
  // The fixed seed repeats the same values on every run, so a failure reported with its round
  // number can be reproduced.
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) {
    // Lengths run from 0 to 5, so empty sequences can occur too.
    Sequence sequence(random() % 6);
    for (Element& element : sequence) element = RandomRecord<Element>(random);
    const Bytes bytes = Encode(sequence);
    EXPECT_EQ(bytes, Expected(sequence)) << i;
    EXPECT_EQ(Marshaller<Sequence>::SizeOf(sequence), static_cast<int>(bytes.size())) << i;
    EXPECT_EQ(Decode<Sequence>(bytes), sequence) << i;
  }
}

TYPED_TEST(SequenceWireTest, EveryTruncationThrowsStreamError) {
  using Sequence = TypeParam;
  using Element = typename Sequence::value_type;
  const Bytes bytes = Encode(Sequence{FullRecord<Element>(1), Element()});
  std::vector<std::size_t> accepted;
  // The full length is left out because it is the one valid input. Lengths 0 to 3 cut the count,
  // and longer ones cut an element or drop it whole.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    try {
      Decode<Sequence>(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
      // Collecting the lengths makes a failure list every prefix that was wrongly accepted. An
      // exception of another type is not caught and fails the test.
      accepted.push_back(length);
    } catch (const linkio::StreamError&) {
    }
  }
  EXPECT_THAT(accepted, IsEmpty());
}

TEST(SequenceWireTest, TwoDefaultPageRanges) {
  const PagePrograms program{PageRangeSettings(), PageRangeSettings()};
  Bytes expected{0x02, 0x00, 0x00, 0x00};
  // Each default page range takes 12 zero bytes, so the total is 4 + 2 * 12 = 28. The parentheses
  // matter: with braces this would be a vector of two bytes, 24 and 0.
  Append(expected, Bytes(24, 0x00));
  EXPECT_EQ(Encode(program), expected);
  EXPECT_EQ(PageRangesListMarshaller::SizeOf(program), 28);
  EXPECT_EQ(Decode<PagePrograms>(expected), program);
}

TEST(SequenceWireTest, TwoTrays) {
  const TrayMappings trays{TrayConfiguration(1, MediaSettings()),
                           TrayConfiguration(-2, MediaSettings())};
  // The tray id follows the count directly, with no presence byte of its own. The second id, -2,
  // is FE FF FF FF in two's complement.
  Bytes expected{0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
  Append(expected, Bytes(kMediaPresenceBytes, 0x00));
  Append(expected, {0xFE, 0xFF, 0xFF, 0xFF});
  Append(expected, Bytes(kMediaPresenceBytes, 0x00));
  EXPECT_EQ(Encode(trays), expected);
  EXPECT_EQ(static_cast<std::size_t>(TraysConfigurationListMarshaller::SizeOf(trays)),
            expected.size());
  const TrayMappings back = Decode<TrayMappings>(expected);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].getTrayId(), 1);
  EXPECT_EQ(back[1].getTrayId(), -2);
}

TEST(SequenceWireTest, TicketSequencesStandBehindTheirPresenceBytes) {
  TicketSettings ticket;
  ticket.setTrayToMediaMapping({TrayConfiguration(3, MediaSettings())});
  Bytes expected(17, 0x00);
  // At offset 17 come the mapping's presence byte 01, then the count 1, then the tray id 3. The
  // media's presence bytes end the encoding.
  Append(expected, {0x01, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00});
  Append(expected, Bytes(kMediaPresenceBytes, 0x00));
  EXPECT_EQ(Encode(ticket), expected);
  const TicketSettings back = Decode<TicketSettings>(expected);
  // An unassigned sequence must come back unassigned, not as an assigned empty one.
  EXPECT_FALSE(back.hasPageProgram());
  ASSERT_TRUE(back.hasTrayToMediaMapping());
  EXPECT_THAT(back.getTrayToMediaMapping(), ElementsAre(TrayConfiguration(3, MediaSettings())));
}

}  // namespace
}  // namespace wire_test
