// The wire form of the six records: presence bytes in declared order, required fields bare,
// nested records inline, values through the outside components' marshallers.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "support/field_list.h"
#include "wire_reference.h"

namespace wire_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The parentheses matter: Bytes{count, 0x00} would be a list of two bytes, not count zero bytes.
// An unassigned optional field is one such zero, so the count is also a number of unassigned
// fields.
Bytes Zeros(std::size_t count) { return Bytes(count, 0x00); }

// Each braced part is read as a list of bytes, so {0x00} is a single zero byte and {0x01, 0x01}
// two bytes. Parts are joined in the order given, with nothing between them.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) Append(out, part);
  return out;
}

// The bytes from first up to but not including last; equal positions give no bytes. Nothing is
// checked, so callers must keep first <= last <= bytes.size().
Bytes Slice(const Bytes& bytes, std::size_t first, std::size_t last) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(first),
               bytes.begin() + static_cast<std::ptrdiff_t>(last));
}

// Encodes, checks SizeOf against the bytes written, decodes and checks that the stream ends
// where the record does and that the result is equal and encodes to the same bytes (the last
// check holds even if equality itself were at fault).
template <class Value>
void ExpectRoundTrip(const Value& value) {
  const Bytes bytes = Encode(value);
  EXPECT_EQ(Marshaller<Value>::SizeOf(value), static_cast<int>(bytes.size()));
  // Starts at a value the check below refuses, so that a Decode that never set it would fail the
  // test.
  std::size_t remaining = 1;
  const Value decoded = Decode<Value>(bytes, &remaining);
  EXPECT_EQ(remaining, 0u);
  EXPECT_TRUE(decoded == value);
  EXPECT_EQ(Encode(decoded), bytes);
}

// The number of presence bytes of a record: its optional fields, as the independent list of
// the fields counts them.
std::size_t PresenceBytes(const char* record) {
  // The name must be spelt as the field list has it, since it is passed as text and the compiler
  // can't check it.
  return jobspeci_test::ListedOptionalFields(record);
}

TEST(RecordWireTest, DefaultRecordsAreTheirPresenceBytesAndRequiredDefaults) {
  const std::size_t media = PresenceBytes("MediaSettings");
  EXPECT_EQ(Encode(MediaSettings()), Zeros(media));
  EXPECT_EQ(Encode(FinishingSettings()), Zeros(PresenceBytes("FinishingSettings")));
  EXPECT_EQ(Encode(UncategorizedSettings()), Zeros(PresenceBytes("UncategorizedSettings")));
  EXPECT_EQ(Encode(TicketSettings()), Zeros(PresenceBytes("TicketSettings")));
  // page_range_type (SUBSETFLAG_NONE) bare, then the presence bytes.
  EXPECT_EQ(Encode(PageRangeSettings()), Zeros(4 + PresenceBytes("PageRangeSettings")));
  // tray_id 0 as linkio writes an int, then the media's presence bytes.
  EXPECT_EQ(Encode(TrayConfiguration()), Concat({Through<linkio::IntMarshaller>(0), Zeros(media)}));

  // SizeOf is compared as an int, while the counts are std::size_t; the cast keeps signed and
  // unsigned values out of one comparison.
  const auto size = [](std::size_t bytes) { return static_cast<int>(bytes); };
  EXPECT_EQ(MediaSettingsMarshaller::SizeOf(MediaSettings()), size(media));
  EXPECT_EQ(FinishingSettingsMarshaller::SizeOf(FinishingSettings()),
            size(PresenceBytes("FinishingSettings")));
  EXPECT_EQ(UncategorizedSettingsMarshaller::SizeOf(UncategorizedSettings()),
            size(PresenceBytes("UncategorizedSettings")));
  EXPECT_EQ(TicketSettingsMarshaller::SizeOf(TicketSettings()),
            size(PresenceBytes("TicketSettings")));
  EXPECT_EQ(PageRangeSettingsMarshaller::SizeOf(PageRangeSettings()),
            size(4 + PresenceBytes("PageRangeSettings")));
  EXPECT_EQ(TrayConfigurationMarshaller::SizeOf(TrayConfiguration()), size(4 + media));
}

TEST(RecordWireTest, RequiredFieldsHaveNoPresenceByte) {
  PageRangeSettings range;
  range.setPageRangeType(SUBSETFLAG_BUNDLE);
  // The enumeration value 3 takes four bytes, lowest first, with no 01 before it. The eight zeros
  // are the optional fields of the range, so this record has 12 bytes, as many as a default one.
  EXPECT_EQ(Encode(range), Concat({{0x03, 0x00, 0x00, 0x00}, Zeros(8)}));

  MediaSettings media;
  media.setOriented(true);
  TrayConfiguration tray(7, media);
  // The media follows the tray number directly, with no presence byte of its own. Its 16 optional
  // fields are 7 unassigned, then oriented as 01 (present) and 01 (true), then 8 unassigned. These
  // counts are written out, so a field added to MediaSettings changes them.
  EXPECT_EQ(Encode(tray), Concat({{0x07, 0x00, 0x00, 0x00}, Zeros(7), {0x01, 0x01}, Zeros(8)}));
}

TEST(RecordWireTest, WorkedMediaExample) {
  MediaSettings media;
  media.setMediaWeight(80);
  media.setPreferredFeedEdge(FEEDEDGE_SHORT);
  // Three absent fields, then media_weight as 01 and 80 (0x50) in four bytes, eleven absent
  // fields, and preferred_feed_edge as 01 and the value 1 in four bytes: 3 + 5 + 11 + 5 = 24
  // bytes.
  const Bytes expected = Concat({{0x00, 0x00, 0x00, 0x01, 0x50, 0x00, 0x00, 0x00},
                                 Zeros(11),
                                 {0x01, 0x01, 0x00, 0x00, 0x00}});
  EXPECT_EQ(Encode(media), expected);
  EXPECT_EQ(MediaSettingsMarshaller::SizeOf(media), 24);
  // The same 24 counted by kind: 16 presence bytes, 4 for the enumeration value and what linkio
  // takes for the int.
  EXPECT_EQ(MediaSettingsMarshaller::SizeOf(media), 16 + 4 + linkio::IntMarshaller::SizeOf(80));

  std::size_t remaining = 1;
  const MediaSettings decoded = Decode<MediaSettings>(expected, &remaining);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(decoded, media);
  // The fallbacks here and in the next line differ from the assigned values, so a field lost in
  // decoding can't pass for one that came back.
  EXPECT_EQ(decoded.getOrDefaultMediaWeight(0), 80);
  EXPECT_EQ(decoded.getOrDefaultPreferredFeedEdge(FEEDEDGE_LONG), FEEDEDGE_SHORT);
  EXPECT_FALSE(decoded.hasMediaType());
  EXPECT_FALSE(decoded.hasMediaPosition());
}

TEST(RecordWireTest, DecodeLeavesWhatFollowsTheRecordUnread) {
  // The first byte after the record is 01, which would read as a presence byte if Decode went one
  // field too far.
  const Bytes bytes =
      Concat({Zeros(PresenceBytes("MediaSettings")), {0x01, 0xAB, 0xFF, 0x00, 0x07}});
  std::size_t remaining = 0;
  EXPECT_EQ(Decode<MediaSettings>(bytes, &remaining), MediaSettings());
  EXPECT_EQ(remaining, 5u);
}

TEST(RecordWireTest, PageProgramAbsentEmptyOrFilled) {
  TicketSettings absent;
  EXPECT_EQ(Encode(absent), Zeros(18));

  TicketSettings empty;
  empty.setPageProgram({});
  // page_program is the 17th of 18 optional fields. Assigned but empty, it is 01 and a count of 0
  // in four bytes, so the ticket has 16 + 5 + 1 = 22 bytes against 18 when it is unassigned.
  const Bytes empty_bytes = Concat({Zeros(16), {0x01, 0x00, 0x00, 0x00, 0x00}, {0x00}});
  EXPECT_EQ(Encode(empty), empty_bytes);
  EXPECT_EQ(TicketSettingsMarshaller::SizeOf(empty), 22);

  TicketSettings filled;
  filled.setPageProgram({PageRangeSettings()});
  // The count is now 1, and the default range follows inline with its 12 bytes: 4 for its type and
  // 8 presence bytes. The last zero is the unassigned tray mapping.
  const Bytes filled_bytes = Concat({Zeros(16), {0x01, 0x01, 0x00, 0x00, 0x00}, Zeros(12), {0x00}});
  EXPECT_EQ(Encode(filled), filled_bytes);

  const TicketSettings absent_back = Decode<TicketSettings>(Zeros(18));
  EXPECT_FALSE(absent_back.hasPageProgram());
  const TicketSettings empty_back = Decode<TicketSettings>(empty_bytes);
  // An empty program must come back as assigned, not as absent; the presence byte alone tells the
  // two apart.
  ASSERT_TRUE(empty_back.hasPageProgram());
  EXPECT_THAT(empty_back.getPageProgram(), IsEmpty());
  EXPECT_FALSE(empty_back.hasTrayToMediaMapping());
  const TicketSettings filled_back = Decode<TicketSettings>(filled_bytes);
  ASSERT_TRUE(filled_back.hasPageProgram());
  EXPECT_THAT(filled_back.getPageProgram(), ElementsAre(PageRangeSettings()));
}

TEST(RecordWireTest, TextsAreWrittenAsLinkioWritesThem) {
  // The library writes texts itself; its bytes must be those of linkio's StringMarshaller,
  // whose Decode reads them back.
  for (const std::string& text : {std::string(), std::string("Plain"),
                                  std::string("\0\0\xff\xfe", 4), std::string(70000, '\x80')}) {
    // The sizes 0, 5, 4 and 70000 tell the samples apart without printing their raw bytes. 70000
    // is past 65535, so a length kept in 16 bits would fail here.
    SCOPED_TRACE(text.size());
    TicketSettings ticket;
    ticket.setJobName(text);
    // job_name is the fourth field: 3 absent before it, its own 01, and 14 absent after it make up
    // the ticket's 18 presence bytes.
    EXPECT_EQ(Encode(ticket),
              Concat({Zeros(3), {0x01}, Through<linkio::StringMarshaller>(text), Zeros(14)}));
    EXPECT_EQ(TicketSettingsMarshaller::SizeOf(ticket),
              18 + linkio::StringMarshaller::SizeOf(text));
    const TicketSettings back = Decode<TicketSettings>(Encode(ticket));
    // No sample reads "unset", so an empty text that came back as absent would show.
    EXPECT_EQ(back.getOrDefaultJobName("unset"), text);
  }
}

TEST(RecordWireTest, AnyEnumerationValueAndAnyTextBytesComeBackUnchanged) {
  for (std::int32_t value : {INT_MIN, -1, 2, 4711, INT_MAX}) {
    SCOPED_TRACE(value);
    MediaSettings media;
    media.setMediaFormat(static_cast<Format>(value));
    // The explicit length 4 keeps the bytes after the NUL; built from the literal alone, the
    // string would end at "a".
    media.setMediaName(std::string("a\0b\xff", 4));
    UncategorizedSettings misc;
    misc.setCmykRenderingIntent(static_cast<colorprefs::RenderingIntent>(value));
    misc.setRotate180(static_cast<Rotate180>(value));
    const MediaSettings media_back = Decode<MediaSettings>(Encode(media));
    EXPECT_EQ(static_cast<std::int32_t>(media_back.getOrDefaultMediaFormat(FORMAT_SIZE_A4)), value);
    EXPECT_EQ(media_back.getOrDefaultMediaName(""), std::string("a\0b\xff", 4));
    const UncategorizedSettings misc_back = Decode<UncategorizedSettings>(Encode(misc));
    EXPECT_EQ(static_cast<std::int32_t>(
                  misc_back.getOrDefaultCmykRenderingIntent(colorprefs::RENDERINGINTENT_UNKNOWN)),
              value);
    EXPECT_EQ(static_cast<std::int32_t>(misc_back.getOrDefaultRotate180(ROTATE180_TRUE)), value);
  }
}

template <class Record>
class RecordWireTypedTest : public ::testing::Test {};
TYPED_TEST_SUITE(RecordWireTypedTest, RecordTypes, TypeNames);

TYPED_TEST(RecordWireTypedTest, EachFieldAloneStandsAtItsPlaceAndComesBack) {
  using Record = TypeParam;
  // The baseline for every case: each expected encoding is this one with a single field's bytes
  // replaced.
  const Bytes unassigned = Encode(Record());
  for (const FieldCase<Record>& c : FieldCases<Record>()) {
    SCOPED_TRACE(c.field + ", sample " + std::to_string(c.sample));
    Record record;
    c.assign(record);
    const Bytes bytes = Encode(record);
    // Everything before and after the field as in the default record; the field itself a 01
    // (optional) and the value's bytes, as the outside components and the nested
    // marshallers write them.
    const Bytes presence = c.required ? Bytes{} : Bytes{0x01};
    // default_size is what the field takes in the default record: one zero byte if optional, its
    // whole default value if required. With media_weight alone set to 80, that one byte at offset
    // 3 gives way to 01 50 00 00 00, and 16 bytes become 20.
    EXPECT_EQ(bytes, Concat({Slice(unassigned, 0, c.offset), presence, c.value_bytes,
                             Slice(unassigned, c.offset + c.default_size, unassigned.size())}));
    EXPECT_EQ(bytes, Expected(record));
    ExpectRoundTrip(record);
    // A required field has no presence byte, so the markers below would overwrite the first byte
    // of its value.
    if (c.required) continue;

    // Any non-zero presence byte means present.
    for (std::uint8_t marker : {0x02, 0x80, 0xFF}) {
      // 0x02 has its lowest bit clear and 0x80 has only its highest set, so a decoder that
      // compared with 1 or tested one bit would miss some of the markers.
      Bytes marked = bytes;
      marked[c.offset] = marker;
      std::size_t remaining = 1;
      const Record decoded = Decode<Record>(marked, &remaining);
      EXPECT_EQ(remaining, 0u) << int{marker};
      // Compared with bytes, not marked: the marker isn't kept, and encoding again writes 01. The
      // int in the message keeps the marker from being printed as a character.
      EXPECT_EQ(Encode(decoded), bytes) << int{marker};
    }
  }
}

TYPED_TEST(RecordWireTypedTest, FullRecordComesBackEqual) {
  using Record = TypeParam;
  for (int seed : {1, 2, 40}) {
    SCOPED_TRACE(seed);
    const Record record = FullRecord<Record>(seed);
    EXPECT_EQ(Encode(record), Expected(record));
    ExpectRoundTrip(record);
  }
}

TYPED_TEST(RecordWireTypedTest, RandomRecordsComeBackEqual) {
  using Record = TypeParam;
  // The fixed seed gives the same records on every run. The generator carries its state from one
  // round to the next, so record i can be made again only by drawing those before it.
  std::mt19937 random(20240611);
  // A ticket holds sequences of page ranges and trays, which hold records themselves, so each
  // round costs more than for the other types.
  const int count = std::is_same_v<Record, TicketSettings> ? 60 : 300;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const Record record = RandomRecord<Record>(random);
    EXPECT_EQ(Encode(record), Expected(record));
    ExpectRoundTrip(record);
    // The checks above don't end the test when they fail, so this stops at the first bad record
    // instead of reporting up to 300.
    if (::testing::Test::HasFailure()) break;
  }
}

TYPED_TEST(RecordWireTypedTest, DecodeStopsAtTheEndOfTheRecord) {
  using Record = TypeParam;
  const Bytes record_bytes = Encode(FullRecord<Record>());
  // The second copy is a valid record, so a decoder that ran on would find plausible data rather
  // than an error.
  const Bytes bytes = Concat({record_bytes, {0x00, 0x01, 0xFF}, record_bytes});
  auto stream = std::make_shared<ByteStream>(bytes);
  const Record first = Marshaller<Record>::Decode(stream, nullptr, nullptr);
  // Of 2n + 3 bytes, exactly the first n are taken.
  EXPECT_EQ(stream->Remaining(), record_bytes.size() + 3);
  EXPECT_EQ(first, FullRecord<Record>());
}

TYPED_TEST(RecordWireTypedTest, EveryTruncationThrowsStreamError) {
  using Record = TypeParam;
  const Bytes bytes = Encode(FullRecord<Record>());
  std::vector<std::size_t> accepted;
  // Starts with no bytes at all and stops one short of the whole record, which would decode.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    try {
      Decode<Record>(Slice(bytes, 0, length));
      // Reached only when Decode did not throw. The lengths are collected so that one failure
      // lists them all; an exception of another type isn't caught and fails the test.
      accepted.push_back(length);
    } catch (const linkio::StreamError&) {
    }
  }
  EXPECT_THAT(accepted, IsEmpty()) << "of " << bytes.size() << " bytes";
}

TYPED_TEST(RecordWireTypedTest, MarshallingReportsNothing) {
  using Record = TypeParam;
  // Must be made before the first marshaller call and still exist when the reports are read below.
  diaglib::ScopedCapture capture;
  for (const Record& record : {Record(), FullRecord<Record>()}) {
    const Bytes bytes = Encode(record);
    // The results here and in the next line are dropped on purpose, as only the reports count in
    // this test.
    Marshaller<Record>::SizeOf(record);
    Decode<Record>(bytes);
  }
  EXPECT_THAT(capture.reports(), IsEmpty());
}

}  // namespace
}  // namespace wire_test
