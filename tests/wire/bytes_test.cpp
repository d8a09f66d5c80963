// EncodeBytes and DecodeBytes: the marshallers' bytes in one call, and a decode that names the
// offset, the path and the part where bytes ran out, refuses bytes left over, and agrees with
// the marshallers on any bytes.
#include "jobspeci/bytes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/known_dumps.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

namespace linkio = zarn::proglibs::linkio;

using Bytes = std::vector<std::uint8_t>;

template <class Value>
std::optional<DecodeError> ErrorOf(const Bytes& bytes, const DecodeOptions& options = {}) {
  try {
    DecodeBytes<Value>(bytes, options);
  } catch (const DecodeError& error) {
    return error;
  }
  return std::nullopt;
}

struct Truncation {
  std::size_t cut;  // the bytes kept
  std::size_t offset;
  const char* path;
  const char* part;
  std::size_t needed;
  std::size_t remaining;
};

void ExpectTruncation(const std::optional<DecodeError>& error, const Truncation& expected) {
  SCOPED_TRACE("cut at " + std::to_string(expected.cut));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), DecodeError::Kind::kTruncated);
  EXPECT_EQ(error->offset(), expected.offset);
  EXPECT_EQ(error->path(), expected.path);
  EXPECT_EQ(error->part(), expected.part);
  EXPECT_EQ(error->needed(), expected.needed);
  EXPECT_EQ(error->remaining(), expected.remaining);
}

TEST(DecodeBytesTruncationTest, RecordStopsAtTheFieldAndPartThatLacksBytes) {
  const Truncation cases[] = {
      {0, 0, "tray_id", "value", 4, 0},
      {2, 0, "tray_id", "value", 4, 2},
      {4, 4, "media.media_type", "presence byte", 1, 0},
      {7, 6, "media.media_name", "length", 4, 1},
      {11, 10, "media.media_name", "text", 2, 1},
      {15, 14, "media.media_weight", "value", 4, 1},
      {29, 29, "media.preferred_feed_edge", "presence byte", 1, 0},
  };
  for (const Truncation& cut : cases) {
    Bytes bytes = TrayDump();
    bytes.resize(cut.cut);
    ExpectTruncation(ErrorOf<TrayConfiguration>(bytes), cut);
  }
}

TEST(DecodeBytesTruncationTest, SequenceStopsAtItsCountOrInAnElement) {
  for (const Truncation& cut : {Truncation{2, 0, "PageRangesList", "count", 4, 2},
                                Truncation{20, 20, "[1].page_range_type", "value", 4, 0}}) {
    Bytes bytes = PageRangesDump();
    bytes.resize(cut.cut);
    ExpectTruncation(ErrorOf<std::vector<PageRangeSettings>>(bytes), cut);
  }
}

TEST(DecodeBytesTruncationTest, SiblingValueStopsWhereItsMarshallerDid) {
  const Bytes full = EncodeBytes(MiscWithSiblings());
  const std::size_t intent = 10;
  const std::size_t page_numbers = intent + 5 + 6;
  ASSERT_EQ(full[intent], 0x01);
  ASSERT_EQ(full[page_numbers], 0x01);
  // colorprefs reads its four bytes at once; what pagemarks' marshaller asked for is known only
  // to be more than what remained: one more, the fewest that could have done.
  for (const Truncation& cut :
       {Truncation{intent + 3, intent + 1, "cmyk_rendering_intent", "colorprefs value", 4, 2},
        Truncation{page_numbers + 3, page_numbers + 2, "page_numbers", "pagemarks value", 2, 1},
        Truncation{page_numbers + 11, page_numbers + 10, "page_numbers", "pagemarks value", 2,
                   1}}) {
    Bytes bytes = full;
    bytes.resize(cut.cut);
    ExpectTruncation(ErrorOf<UncategorizedSettings>(bytes), cut);
  }
  Bytes bytes = full;
  bytes.resize(page_numbers + 3);
  EXPECT_STREQ(ErrorOf<UncategorizedSettings>(bytes)->what(),
               "truncated at offset 23 in page_numbers (pagemarks value): more than 1 byte "
               "needed, 1 remains");
}

TEST(DecodeBytesTruncationTest, MessageNamesOffsetPathPartAndCounts) {
  Bytes bytes = TrayDump();
  bytes.resize(11);
  EXPECT_STREQ(ErrorOf<TrayConfiguration>(bytes)->what(),
               "truncated at offset 10 in media.media_name (text): 2 bytes needed, 1 remains");
  bytes = TrayDump();
  bytes.resize(29);
  EXPECT_STREQ(ErrorOf<TrayConfiguration>(bytes)->what(),
               "truncated at offset 29 in media.preferred_feed_edge (presence byte): 1 byte "
               "needed, 0 remain");
}

TEST(DecodeBytesHostileTest, AnnouncedLengthIsHeldAgainstTheBytesLeft) {
  // media_type absent, media_name present with a length of 4 GiB less 16, then one byte.
  ExpectTruncation(ErrorOf<MediaSettings>({0x00, 0x01, 0xf0, 0xff, 0xff, 0xff, 'a'}),
                   {7, 6, "media_name", "text", 0xfffffff0u, 1});
}

TEST(DecodeBytesHostileTest, AnnouncedCountReadsOnlyTheElementsThatAreThere) {
  ExpectTruncation(ErrorOf<std::vector<PageRangeSettings>>({0xff, 0xff, 0xff, 0x7f, 1, 2, 3}),
                   {7, 4, "[0].page_range_type", "value", 4, 3});
}

TEST(DecodeBytesLeftOverTest, RefusedUnlessAllowedAndTheirStartIsNamed) {
  Bytes bytes = TrayDump();
  bytes.insert(bytes.end(), {'x', 'y'});
  const auto error = ErrorOf<TrayConfiguration>(bytes);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), DecodeError::Kind::kLeftOver);
  EXPECT_EQ(error->offset(), 30u);
  EXPECT_EQ(error->needed(), 2u);
  EXPECT_STREQ(error->what(),
               "2 bytes left over after the TrayConfiguration, from offset 30 (allow_trailing "
               "accepts them)");

  DecodeOptions allow;
  allow.allow_trailing = true;
  EXPECT_EQ(DecodeBytes<TrayConfiguration>(bytes, allow).getTrayId(), 2);
  const auto prefix = DecodeBytesPrefix<TrayConfiguration>(bytes.data(), bytes.size());
  EXPECT_EQ(prefix.size, 30u);
  EXPECT_EQ(prefix.value.getMedia().getMediaName(), "A4");
}

// Where bytes are more likely something else than a dump of the type (another type's whole
// dump, JSON, hex text), the message says so first; where a length or count asks for more than
// all the bytes, it says that too. A dump merely cut short is told nothing more.
TEST(DecodeBytesHintTest, TheMessageSaysWhatTheBytesMoreLikelyAre) {
  TicketSettings ticket;
  ticket.setHostname("prepress-07");
  ticket.setUsername("mvandijk");
  const Bytes ticket_bytes = EncodeBytes(ticket);
  const auto text = [](std::string_view written) { return Bytes(written.begin(), written.end()); };
  struct Case {
    const char* name;
    Bytes bytes;
    DecodeHint::Mistake mistake;
    std::string message;
  };
  using Mistake = DecodeHint::Mistake;
  const auto media = [](const Case& c) { return ErrorOf<MediaSettings>(c.bytes); };
  const auto as_ticket = [](const Case& c) { return ErrorOf<TicketSettings>(c.bytes); };
  const std::pair<Case, std::optional<DecodeError> (*)(const Case&)> cases[] = {
      {{"another_type", ticket_bytes, Mistake::kOtherTypes,
        "it is a whole TicketSettings dump; as a MediaSettings: truncated at offset 10 in "
        "media_name (text): 1919968626 bytes needed, 35 remain; the whole input is only 45 bytes"},
       +media},
      {{"json", text(R"({"hostname": "prepress-07"})"), Mistake::kJson,
        "it looks like JSON; as a TicketSettings: truncated at offset 5 in hostname (text): "
        "1936680994 bytes needed, 22 remain; the whole input is only 27 bytes"},
       +as_ticket},
      {{"hex_text", text("00000000: 010b 0000 0070 7265 7072 6573 732d 3037  .....prepress-07\n"),
        Mistake::kHexText,
        "it looks like hex text; as a TicketSettings: truncated at offset 5 in hostname (text): "
        "808464432 bytes needed, 63 remain; the whole input is only 68 bytes"},
       +as_ticket},
      {{"no_dump", text("this is no dump of anything"), Mistake::kNoDump,
        "truncated at offset 5 in hostname (text): 544434536 bytes needed, 22 remain; the "
        "whole input is only 27 bytes: it is likely no TicketSettings dump"},
       +as_ticket},
      {{"cut_short", Bytes(ticket_bytes.begin(), ticket_bytes.end() - 2), Mistake::kNone,
        "truncated at offset 43 in page_program (presence byte): 1 byte needed, 0 remain"},
       +as_ticket},
  };
  for (const auto& [c, decode] : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<DecodeError> error = decode(c);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->what(), c.message);
  }
  // The hint in parts, for tools that word the mend themselves.
  const std::optional<DecodeError> error = ErrorOf<MediaSettings>(ticket_bytes);
  ASSERT_TRUE(error);
  const DecodeHint hint = HintFor<MediaSettings>(*error, ticket_bytes.data(), ticket_bytes.size());
  EXPECT_EQ(hint.mistake, DecodeHint::Mistake::kOtherTypes);
  EXPECT_EQ(hint.types, std::vector<std::string>{"TicketSettings"});
  EXPECT_TRUE(hint.ComesFirst());
}

// The marshaller's Decode of `bytes`: the value and the bytes it took, or nothing where it threw
// StreamError.
template <class Value>
std::optional<std::pair<Value, std::size_t>> MarshallerDecode(const Bytes& bytes) {
  auto stream = std::make_shared<ByteStream>(bytes);
  try {
    Value value = MarshallerOf<Value>::type::Decode(stream, nullptr, nullptr);
    return std::make_pair(std::move(value), bytes.size() - stream->Remaining());
  } catch (const linkio::StreamError&) {
    return std::nullopt;
  }
}

// DecodeBytesPrefix and the marshaller on the same bytes: the same success, the same bytes
// taken, equal values; where the marshaller fails, an error at the stream's position.
template <class Value>
void ExpectAgreement(const Bytes& bytes) {
  const auto expected = MarshallerDecode<Value>(bytes);
  try {
    const DecodedPrefix<Value> decoded = DecodeBytesPrefix<Value>(bytes.data(), bytes.size());
    ASSERT_TRUE(expected) << "the marshaller failed where DecodeBytes did not, " << bytes.size()
                          << " bytes";
    EXPECT_EQ(decoded.size, expected->second);
    EXPECT_TRUE(decoded.value == expected->first);
  } catch (const DecodeError& error) {
    ASSERT_FALSE(expected) << error.what();
    EXPECT_LE(error.offset(), bytes.size());
    EXPECT_EQ(error.remaining(), bytes.size() - error.offset());
    EXPECT_GT(error.needed(), error.remaining()) << error.what();
  }
}

template <class Value>
class DecodeBytesEveryTypeTest : public ::testing::Test {};

TYPED_TEST_SUITE(DecodeBytesEveryTypeTest, AllRecordsAndSequences, RecordTypeNames);

TYPED_TEST(DecodeBytesEveryTypeTest, EncodeBytesIsTheMarshallersBytesAndDecodesBack) {
  std::mt19937 random(7);
  for (int i = 0; i < 30; ++i) {
    const TypeParam value = RandomValue<TypeParam>(random);
    auto stream = std::make_shared<ByteStream>();
    MarshallerOf<TypeParam>::type::Encode(stream, value, nullptr, nullptr);
    const Bytes bytes = EncodeBytes(value);
    EXPECT_EQ(bytes, stream->Bytes());
    EXPECT_TRUE(DecodeBytes<TypeParam>(bytes) == value);
  }
}

TYPED_TEST(DecodeBytesEveryTypeTest, EveryCutOfAFullValueFailsLikeTheMarshaller) {
  const Bytes full = EncodeBytes(FullValue<TypeParam>());
  // At most about two hundred cut points, spread over the whole value.
  const std::size_t step = full.size() / 200 + 1;
  for (std::size_t cut = 0; cut < full.size(); cut += step) {
    const Bytes bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    ASSERT_TRUE(ErrorOf<TypeParam>(bytes)) << "cut at " << cut;
    ExpectAgreement<TypeParam>(bytes);
  }
}

TYPED_TEST(DecodeBytesEveryTypeTest, RandomBytesDecodeLikeTheMarshaller) {
  std::mt19937 random(11);
  for (int i = 0; i < 300; ++i) {
    // Mostly small bytes, so that presence bytes, lengths and counts stay in reach.
    Bytes bytes(random() % 400);
    for (auto& byte : bytes)
      byte = static_cast<std::uint8_t>(random() % 8 == 0 ? random() : random() % 3);
    ExpectAgreement<TypeParam>(bytes);
  }
}

}  // namespace
}  // namespace jobspeci_test
