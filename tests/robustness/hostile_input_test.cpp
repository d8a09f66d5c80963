// Bytes from a hostile or broken peer fed to every decoder: random byte strings and damaged
// encodings of a full ticket. A decoder either returns a value or throws linkio::StreamError,
// nothing else; a value it returns occupies exactly the bytes it consumed, encodes to SizeOf
// bytes and decodes back equal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "jobspeci/internal/shown_text.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

namespace linkio = zarn::proglibs::linkio;

using Bytes = std::vector<std::uint8_t>;

// The first bytes of an input, for a failure message.
std::string Hex(const Bytes& bytes) {
  constexpr std::size_t kShown = 64;
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && i < kShown; ++i) {
    zarn::iface::jobspeci::internal::AppendHexDigits(text, bytes[i], 2);
    text += ' ';
  }
  if (bytes.size() > kShown) text += "... ";
  return text + "(" + std::to_string(bytes.size()) + " bytes)";
}

// Decodes `input` with Marshaller and checks what a decoded value must satisfy; returns the
// number of bytes the value took, or nothing when decoding threw linkio::StreamError. Anything
// else thrown is a failure.
template <class Marshaller>
std::optional<std::size_t> DecodeAndCheck(const Bytes& input) {
  auto stream = std::make_shared<ByteStream>(input);
  const auto brokers = MakeInterfaceBrokers();
  try {
    const auto value = Marshaller::Decode(stream, nullptr, brokers);
    const std::size_t consumed = input.size() - stream->Remaining();
    EXPECT_EQ(static_cast<std::size_t>(Marshaller::SizeOf(value)), consumed)
        << "the decoded value's size differs from what was consumed, input " << Hex(input);

    auto written = std::make_shared<ByteStream>();
    Marshaller::Encode(written, value, nullptr, brokers);
    EXPECT_EQ(written->Bytes().size(), consumed) << "input " << Hex(input);
    auto reader = std::make_shared<ByteStream>(written->Bytes());
    const auto again = Marshaller::Decode(reader, nullptr, brokers);
    EXPECT_TRUE(again == value) << "a decoded value does not survive re-encoding, input "
                                << Hex(input);
    EXPECT_EQ(reader->Remaining(), 0u) << "input " << Hex(input);
    return consumed;
  } catch (const linkio::StreamError&) {
    return std::nullopt;
  } catch (const std::exception& error) {
    ADD_FAILURE() << "threw " << error.what() << " on input " << Hex(input);
  } catch (...) {
    ADD_FAILURE() << "threw something that is no exception on input " << Hex(input);
  }
  return std::nullopt;
}

// --- Random inputs ------------------------------------------------------------------------

// Byte strings of length 0 to 600 in three flavours: uniform bytes; mostly zero bytes (fields
// absent or holding zero, so that decoding gets far); and mostly zero bytes mixed with presence
// bytes and small four-byte counts and lengths, so that nested records and sequence elements
// are reached.
std::vector<Bytes> RandomInputs() {
  std::mt19937 random(20240611);
  std::vector<Bytes> inputs;
  for (int i = 0; i < 3000; ++i) {
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 600)(random);
    Bytes input;
    while (input.size() < length) {
      const unsigned roll = random() % 100;
      switch (i % 3) {
        case 0:
          input.push_back(static_cast<std::uint8_t>(random()));
          break;
        case 1:
          input.push_back(roll < 90   ? 0x00
                          : roll < 97 ? 0x01
                                      : static_cast<std::uint8_t>(random()));
          break;
        default:
          if (roll < 85) {
            input.push_back(0x00);
          } else if (roll < 90) {
            input.push_back(0x01);
          } else if (roll < 98) {
            // A count or length of 1 or 2, least significant byte first.
            input.insert(input.end(), {static_cast<std::uint8_t>(1 + random() % 2), 0, 0, 0});
          } else {
            input.push_back(static_cast<std::uint8_t>(random()));
          }
          break;
      }
    }
    input.resize(length);
    inputs.push_back(std::move(input));
  }
  return inputs;
}

const std::vector<Bytes>& SharedRandomInputs() {
  static const std::vector<Bytes> inputs = RandomInputs();
  return inputs;
}

// Each marshaller with the type it carries.
template <class M, class V>
struct Codec {
  using Marshaller = M;
  using Value = V;
};

template <class List>
struct CodecsOf;
template <class... Values>
struct CodecsOf<internal::TypeList<Values...>> {
  using type = ::testing::Types<Codec<typename MarshallerOf<Values>::type, Values>...>;
};
using Codecs = CodecsOf<internal::RecordsAndSequences>::type;

struct CodecNames {
  template <class T>
  static std::string GetName(int) {
    return std::string(internal::TypeName<typename T::Value>()) + "Marshaller";
  }
};

template <class C>
class HostileInputTest : public ::testing::Test {};
TYPED_TEST_SUITE(HostileInputTest, Codecs, CodecNames);

TYPED_TEST(HostileInputTest, RandomBytesDecodeOrThrowStreamError) {
  using Marshaller = typename TypeParam::Marshaller;
  // A value that took more bytes than an empty one holds at least one field or element.
  const std::size_t bare =
      static_cast<std::size_t>(Marshaller::SizeOf(typename TypeParam::Value()));
  int decoded = 0;
  int filled = 0;
  std::size_t longest = 0;
  for (const Bytes& input : SharedRandomInputs()) {
    if (const std::optional<std::size_t> consumed = DecodeAndCheck<Marshaller>(input)) {
      ++decoded;
      if (*consumed > bare) ++filled;
      longest = std::max(longest, *consumed);
    }
    if (this->HasFailure()) break;  // one input that fails is enough to look at
  }
  // The inputs get past the first fields, and often enough into values that hold something.
  EXPECT_GT(decoded, 50);
  EXPECT_GT(filled, 10);
  std::cout << "[ inputs   ] " << decoded << " of " << SharedRandomInputs().size() << " decoded, "
            << filled << " of them not empty, the longest took " << longest << " bytes\n";
}

// A count that announces 0x7FFFFFFF elements ahead of little input fails at the stream, and a
// negative count reads as an empty sequence that consumed only its four bytes.
template <class Marshaller>
void CheckSequenceCounts() {
  const Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_THROW(Marshaller::Decode(std::make_shared<ByteStream>(huge), nullptr, nullptr),
               linkio::StreamError);
  for (const Bytes& negative : {Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xAB}, Bytes{0, 0, 0, 0x80, 0xAB}}) {
    auto stream = std::make_shared<ByteStream>(negative);
    EXPECT_TRUE(Marshaller::Decode(stream, nullptr, nullptr).empty());
    EXPECT_EQ(stream->Remaining(), 1u);
  }
}

TEST(HostileSequenceCountTest, HugeCountFailsAtTheStreamNegativeCountReadsEmpty) {
  CheckSequenceCounts<PageRangesListMarshaller>();
  CheckSequenceCounts<TraysConfigurationListMarshaller>();
}

// --- Damaged encodings of a full ticket ---------------------------------------------------

class DamagedTicketTest : public ::testing::Test {
 protected:
  static Bytes Encode(const TicketSettings& ticket) {
    auto stream = std::make_shared<ByteStream>();
    TicketSettingsMarshaller::Encode(stream, ticket, nullptr, nullptr);
    return stream->Bytes();
  }

  // Where the four count bytes of each sequence and the length of the first text lie: after
  // the encoding of the fields before it and the field's own presence byte.
  static std::vector<std::size_t> CountPositions(const TicketSettings& ticket) {
    TicketSettings head = ticket;
    head.clearPageProgram();
    head.clearTrayToMediaMapping();
    const std::size_t page_program = Encode(head).size() - 1;  // presence at size - 2
    head.setPageProgram(ticket.getPageProgram());
    const std::size_t tray_mapping = Encode(head).size();  // presence at size - 1
    return {/*hostname's length*/ 1, page_program, tray_mapping};
  }

  const TicketSettings ticket_ = FullRecord<TicketSettings>(1);
  const Bytes bytes_ = Encode(ticket_);
};

TEST_F(DamagedTicketTest, CountPositionsHoldTheCounts) {
  const std::vector<std::size_t> positions = CountPositions(ticket_);
  for (std::size_t position : positions) {
    ASSERT_LE(position + 4, bytes_.size());
    SCOPED_TRACE(position);
    EXPECT_EQ(bytes_[position - 1], 0x01);  // the presence byte before it
  }
  // The page program and the tray mapping of a full ticket hold two elements each.
  EXPECT_EQ(Bytes(bytes_.begin() + positions[1], bytes_.begin() + positions[1] + 4),
            (Bytes{2, 0, 0, 0}));
  EXPECT_EQ(Bytes(bytes_.begin() + positions[2], bytes_.begin() + positions[2] + 4),
            (Bytes{2, 0, 0, 0}));
}

TEST_F(DamagedTicketTest, EveryTruncationThrowsStreamError) {
  for (std::size_t length = 0; length < bytes_.size(); ++length) {
    const Bytes input(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(length));
    ASSERT_EQ(DecodeAndCheck<TicketSettingsMarshaller>(input), std::nullopt)
        << "decoded a ticket cut after " << length << " of " << bytes_.size() << " bytes";
  }
}

// Each byte in turn is flipped, with the masks taking turns: all bits (a presence byte 00 turns
// into FF and makes an absent field present), the lowest bit (01 turns into 00 and drops a
// field) and the highest (a count or length grows by 2^7, 2^15, 2^23 or turns negative).
TEST_F(DamagedTicketTest, EveryFlippedByteDecodesOrThrowsStreamError) {
  static const std::uint8_t kMasks[] = {0xFF, 0x01, 0x80};
  int decoded = 0;
  for (std::size_t position = 0; position < bytes_.size(); ++position) {
    const std::uint8_t mask = kMasks[position % 3];
    Bytes input = bytes_;
    input[position] ^= mask;
    if (DecodeAndCheck<TicketSettingsMarshaller>(input)) ++decoded;
    ASSERT_FALSE(HasFailure()) << "byte " << position << " flipped with " << int{mask};
  }
  // Most flips land in values and leave a decodable ticket; a few make it undecodable.
  EXPECT_GT(decoded, 0);
  EXPECT_LT(decoded, static_cast<int>(bytes_.size()));
}

TEST_F(DamagedTicketTest, HugeCountsFailAtTheStream) {
  const Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F};
  for (std::size_t position : CountPositions(ticket_)) {
    SCOPED_TRACE(position);
    Bytes overwritten = bytes_;
    std::copy(huge.begin(), huge.end(),
              overwritten.begin() + static_cast<std::ptrdiff_t>(position));
    EXPECT_EQ(DecodeAndCheck<TicketSettingsMarshaller>(overwritten), std::nullopt);

    Bytes inserted = bytes_;
    inserted.insert(inserted.begin() + static_cast<std::ptrdiff_t>(position), huge.begin(),
                    huge.end());
    EXPECT_EQ(DecodeAndCheck<TicketSettingsMarshaller>(inserted), std::nullopt);
  }
}

}  // namespace
}  // namespace jobspeci_test
