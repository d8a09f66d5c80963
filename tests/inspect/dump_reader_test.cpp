// The dump reader as a library: offsets, lengths, paths and values against hand-made dumps of
// known layout, where and why it stops on dumps cut short, hostile lengths and counts, and its
// agreement with the library's Decode on encoded and on random bytes.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "dump_reader.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

namespace inspect = zarn::iface::jobspeci::inspect;
namespace linkio = zarn::proglibs::linkio;

using Bytes = std::vector<std::uint8_t>;

// Picks the marshaller at compile time from the type of the value. A sequence goes to one of the
// two list marshallers, any other type to the branch the macro writes for its record. The result
// is the stream's whole content, so a test can hold its size against the bytes a reading consumed.
template <class Value>
Bytes Encoded(const Value& value) {
  auto stream = std::make_shared<ByteStream>();
  if constexpr (kIsSequence<Value>) {
    // Every sequence that is not a list of page ranges falls to the tray marshaller, so a third
    // sequence type would need its own branch here.
    if constexpr (std::is_same_v<Value, std::vector<PageRangeSettings>>) {
      PageRangesListMarshaller::Encode(stream, value, nullptr, nullptr);
    } else {
      TraysConfigurationListMarshaller::Encode(stream, value, nullptr, nullptr);
    }
  } else {
// Expands to one separate `if constexpr` per record in the list. The record types differ, so at
// most one branch is compiled for a given Value; a type outside the list would match none and give
// empty bytes.
#define JOBSPECI_TEST_ENCODE(Record, FIELDS)   \
  if constexpr (std::is_same_v<Value, Record>) \
    Record##Marshaller::Encode(stream, value, nullptr, nullptr);
    JOBSPECI_FOR_EACH_RECORD(JOBSPECI_TEST_ENCODE)
#undef JOBSPECI_TEST_ENCODE
  }
  return stream->Bytes();
}

// The library's Decode of `bytes`: the value and the bytes it took, or nothing where it threw
// StreamError.
template <class Value>
std::optional<std::pair<Value, std::size_t>> LibraryDecode(const Bytes& bytes) {
  // The stream gets the bytes up front, and its Remaining() after the decode tells how many were
  // taken: 30 bytes with 0 remaining means 30 consumed.
  auto stream = std::make_shared<ByteStream>(bytes);
  // Only StreamError counts as a refusal of the bytes. Any other exception leaves this function
  // and fails the test that called it.
  try {
    Value value;
    if constexpr (std::is_same_v<Value, std::vector<PageRangeSettings>>) {
      value = PageRangesListMarshaller::Decode(stream, nullptr, nullptr);
    } else if constexpr (std::is_same_v<Value, std::vector<TrayConfiguration>>) {
      value = TraysConfigurationListMarshaller::Decode(stream, nullptr, nullptr);
    }
// Each expansion begins with `else`, so the list must directly follow the two sequence branches
// above: together they form one chain. A statement put between them would break the build.
#define JOBSPECI_TEST_DECODE(Record, FIELDS)                      \
  else if constexpr (std::is_same_v<Value, Record>) {             \
    value = Record##Marshaller::Decode(stream, nullptr, nullptr); \
  }
    JOBSPECI_FOR_EACH_RECORD(JOBSPECI_TEST_DECODE)
#undef JOBSPECI_TEST_DECODE
    return std::make_pair(std::move(value), bytes.size() - stream->Remaining());
  } catch (const linkio::StreamError&) {
    return std::nullopt;
  }
}

// Passes pointer and length on to the reader under test. For an empty vector data() may be null,
// with a size of 0, as when a random dump comes out with no bytes.
template <class Value>
inspect::TypedDumpReading<Value> Read(const Bytes& bytes) {
  return inspect::ReadDumpAs<Value>(bytes.data(), bytes.size());
}

// One row of an expected listing. The offset counts from the start of the dump, and the length
// takes in the presence byte where the field has one: a present four-byte number is 5 long, an
// absent field 1.
struct ExpectedEntry {
  std::size_t offset;
  std::size_t length;
  int depth;
  const char* path;
  std::string value;
};

// Compares only the first expected.size() entries, in the order of the walk, where a parent comes
// before its children. Further entries are not an error, so a test that cares about the total
// checks the size itself.
void ExpectEntries(const std::vector<inspect::DumpEntry>& entries,
                   const std::vector<ExpectedEntry>& expected) {
  // Keeps the indexing below within range. A failed ASSERT leaves only this helper; the calling
  // test goes on.
  ASSERT_GE(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i) + ", " + expected[i].path);
    EXPECT_EQ(entries[i].offset, expected[i].offset);
    EXPECT_EQ(entries[i].length, expected[i].length);
    EXPECT_EQ(entries[i].depth, expected[i].depth);
    EXPECT_EQ(entries[i].path, expected[i].path);
    EXPECT_EQ(entries[i].value, expected[i].value);
  }
}

// tray_id 2, and media with media_name "A4" and media_weight 80 and its other fourteen fields
// absent.
Bytes TrayDump() {
  Bytes bytes = {0x02, 0x00, 0x00, 0x00,                  // tray_id, required: bare
                 0x00,                                    // media.media_type: absent
                 0x01, 0x02, 0x00, 0x00, 0x00, 'A', '4',  // media.media_name
                 0x00,                                    // media.media_color: absent
                 0x01, 0x50, 0x00, 0x00, 0x00};           // media.media_weight
  // The bytes so far are 4 + 1 + 7 + 1 + 5 = 18; twelve absent fields of one zero byte each bring
  // the dump to 30.
  bytes.resize(bytes.size() + 12, 0x00);                  // the twelve fields after it
  return bytes;
}

// Two page ranges: the body with page_range_start 5, and one with every optional field absent.
Bytes PageRangesDump() {
  Bytes bytes = {0x02, 0x00, 0x00, 0x00,                // the count
                 0x01, 0x00, 0x00, 0x00,                // [0].page_range_type: BODY
                 0x01, 0x05, 0x00, 0x00, 0x00};         // [0].page_range_start
  // Element [0] is 4 + 5 + 7 = 16 bytes long and follows the 4-byte count, so it covers offsets 4
  // to 19 and [1] starts at 20.
  bytes.resize(bytes.size() + 7, 0x00);                 // [0]'s other fields
  // The type is required and so has no presence byte: even its zero value takes four bytes. With
  // the eight absent fields after it, [1] is 12 bytes long and the dump 32.
  bytes.insert(bytes.end(), {0x00, 0x00, 0x00, 0x00});  // [1].page_range_type: NONE
  bytes.resize(bytes.size() + 8, 0x00);                 // [1]'s eight optional fields
  return bytes;
}

TEST(DumpReaderLayoutTest, RecordFieldsNestedRecordAndAbsentFields) {
  const Bytes bytes = TrayDump();
  ASSERT_EQ(bytes.size(), 30u);
  const auto reading = Read<TrayConfiguration>(bytes);
  // The streamed message is evaluated only when the assertion fails, that is, when there is an
  // error to dereference. The same holds for the like assertions below.
  ASSERT_FALSE(reading.error) << reading.error->Message();
  EXPECT_EQ(reading.consumed, 30u);
  // A nested record has an entry of its own, which spans its fields: media starts at 4 and is 26
  // long, up to the end at 30. An absent field still gets an entry, one byte long, with the text
  // 'none'.
  ExpectEntries(reading.entries, {{0, 30, 0, "TrayConfiguration", "TrayConfiguration"},
                                  {0, 4, 1, "tray_id", "2"},
                                  {4, 26, 1, "media", "MediaSettings"},
                                  {4, 1, 2, "media.media_type", "'none'"},
                                  {5, 7, 2, "media.media_name", "\"A4\""},
                                  {12, 1, 2, "media.media_color", "'none'"},
                                  {13, 5, 2, "media.media_weight", "80"},
                                  {18, 1, 2, "media.media_punch_count", "'none'"}});
  // One entry for the top, two for the fields, sixteen for media's.
  ASSERT_EQ(reading.entries.size(), 19u);
  // The last field is absent, so its single presence byte is the last of the 30 bytes, at offset
  // 29.
  EXPECT_EQ(reading.entries.back().path, "media.preferred_feed_edge");
  EXPECT_EQ(reading.entries.back().offset, 29u);
  for (const auto& entry : reading.entries) EXPECT_TRUE(entry.complete) << entry.path;
}

TEST(DumpReaderLayoutTest, SequenceCountAndElements) {
  const auto reading = Read<std::vector<PageRangeSettings>>(PageRangesDump());
  ASSERT_FALSE(reading.error) << reading.error->Message();
  EXPECT_EQ(reading.consumed, 32u);
  // The entry of the sequence starts at its count, and the first element four bytes later.
  // Elements are named by index in brackets, and their fields are joined to that with a dot.
  ExpectEntries(reading.entries, {{0, 32, 0, "PageRangesList", "2 elements"},
                                  {4, 16, 1, "[0]", "PageRangeSettings"},
                                  {4, 4, 2, "[0].page_range_type", "SUBSETFLAG_BODY"},
                                  {8, 5, 2, "[0].page_range_start", "5"},
                                  {13, 1, 2, "[0].page_range_end", "'none'"}});
  const auto second = std::find_if(reading.entries.begin(), reading.entries.end(),
                                   [](const auto& entry) { return entry.path == "[1]"; });
  // Must stop the test when [1] was not found, because the lines below dereference the iterator.
  ASSERT_NE(second, reading.entries.end());
  EXPECT_EQ(second->offset, 20u);
  EXPECT_EQ(second->length, 12u);
  EXPECT_EQ(reading.value.size(), 2u);
}

TEST(DumpReaderLayoutTest, NegativeCountIsAnEmptySequence) {
  // The count is a signed 32-bit number with the low byte first, so four bytes of 0xff are -1. The
  // reading succeeds, and the only entry covers just the count.
  const auto reading = Read<std::vector<TrayConfiguration>>({0xff, 0xff, 0xff, 0xff});
  ASSERT_FALSE(reading.error);
  ExpectEntries(reading.entries, {{0, 4, 0, "TraysConfigurationList", "empty (count -1)"}});
  EXPECT_EQ(reading.entries.size(), 1u);
}

// The entry of `path` in the reading of `bytes` as Value.
template <class Value>
inspect::DumpEntry EntryAt(const Bytes& bytes, const std::string& path) {
  // The loop names the data member of the temporary reading directly, which keeps the whole
  // reading alive until the loop ends. The entry is returned by value, since it has to outlive
  // that reading.
  for (const auto& entry : Read<Value>(bytes).entries) {
    if (entry.path == path) return entry;
  }
  // ADD_FAILURE records the failure but does not return, so an empty entry is handed back and the
  // caller runs on with it.
  ADD_FAILURE() << "no entry " << path;
  return {};
}

// Sets three fields that the tests below look up by path: an enum from colorprefs, a record from
// pagemarks and a number whose value the listing masks.
UncategorizedSettings MiscWithSiblings() {
  UncategorizedSettings misc;
  misc.setCmykRenderingIntent(colorprefs::RENDERINGINTENT_PERCEPTUAL);
  pagemarks::PageNumberSettings numbers;
  numbers.setEnabled(true);
  numbers.setFirstNumber(3);
  numbers.setPrefix("p-");
  misc.setPageNumbers(numbers);
  misc.setPincode(4711);
  return misc;
}

TEST(DumpReaderLayoutTest, SiblingValuesTakeWhatTheirMarshallersRead) {
  const Bytes bytes = Encoded(MiscWithSiblings());
  const auto intent = EntryAt<UncategorizedSettings>(bytes, "cmyk_rendering_intent");
  // The presence byte and a four-byte enum value.
  EXPECT_EQ(intent.length, 5u);
  EXPECT_EQ(intent.value, "RENDERINGINTENT_PERCEPTUAL");
  const auto numbers = EntryAt<UncategorizedSettings>(bytes, "page_numbers");
  // The presence byte, one byte for enabled, four for first_number, four for the length of the
  // prefix and two for "p-": 12 in all. The record is one entry, with its fields listed inside the
  // value text.
  EXPECT_EQ(numbers.length, 1u + 1 + 4 + 4 + 2);
  EXPECT_EQ(numbers.value, "PageNumberSettings{enabled=1, first_number=3, prefix=p-}");
  // The text of the pincode is masked: the 4711 that was encoded must not show in the listing.
  EXPECT_EQ(EntryAt<UncategorizedSettings>(bytes, "pincode").value, "****");
}

TEST(DumpReaderLayoutTest, OddBytesShowInTheValue) {
  MediaSettings media;
  media.setMediaName(std::string("a\"b\\\n\x01\xc3\xa9", 8));
  media.setOriented(true);
  Bytes bytes = Encoded(media);
  // A first reading finds the field. Its offset is that of the presence byte, and the bool follows
  // one byte later; both are then overwritten in place, so the layout stays the same.
  const auto oriented = EntryAt<MediaSettings>(bytes, "oriented");
  bytes[oriented.offset] = 0x07;      // any presence byte but 0x00 is present
  bytes[oriented.offset + 1] = 0x02;  // any bool byte but 0x00 is true
  // Bytes other than the usual 0x00 and 0x01 are reported after the value, the one of the bool
  // first, then the presence byte.
  EXPECT_EQ(EntryAt<MediaSettings>(bytes, "oriented").value, "1 (byte 0x02) (presence byte 0x07)");
  // Quote and backslash are escaped, the newline is written as \n, and other bytes outside
  // printable ASCII as \x with two digits. The two bytes 0xc3 0xa9 therefore show as two escapes,
  // not as one character.
  EXPECT_EQ(EntryAt<MediaSettings>(bytes, "media_name").value, R"("a\"b\\\n\x01\xc3\xa9")");
}

// A dump kept to `cut` bytes and the error it must give. The offset is where the part that lacks
// bytes begins, not where the bytes run out, so offset + remaining equals cut in each case: 6 + 1
// = 7 for the length of media_name.
struct CutCase {
  std::size_t cut;  // the bytes kept
  std::size_t offset;
  const char* path;
  const char* part;
  std::size_t needed;
  std::size_t remaining;
};

void ExpectError(const std::optional<inspect::DumpError>& error, const CutCase& expected) {
  SCOPED_TRACE("cut at " + std::to_string(expected.cut));
  // Ends the helper when there is no error, before the lines below dereference it.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->offset, expected.offset);
  EXPECT_EQ(error->path, expected.path);
  EXPECT_EQ(error->part, expected.part);
  EXPECT_EQ(error->needed, expected.needed);
  EXPECT_EQ(error->remaining, expected.remaining);
}

TEST(DumpReaderCutShortTest, RecordStopsAtTheFieldAndPartThatLacksBytes) {
  // The cases stop in each kind of part. With 11 bytes, for example, media_name has its presence
  // byte at 5 and its length at 6 to 9; the text starts at 10 and needs two bytes, of which one is
  // left.
  const CutCase cases[] = {
      {0, 0, "tray_id", "value", 4, 0},
      {2, 0, "tray_id", "value", 4, 2},
      {4, 4, "media.media_type", "presence byte", 1, 0},
      {7, 6, "media.media_name", "length", 4, 1},
      {11, 10, "media.media_name", "text", 2, 1},
      {15, 14, "media.media_weight", "value", 4, 1},
      {29, 29, "media.preferred_feed_edge", "presence byte", 1, 0},
  };
  for (const CutCase& cut : cases) {
    Bytes bytes = TrayDump();
    bytes.resize(cut.cut);
    const auto reading = Read<TrayConfiguration>(bytes);
    ExpectError(reading.error, cut);
    // Parts read in full count as consumed and the one that failed does not: a cut at 7 consumes
    // 6, with the presence byte of media_name but not the single byte of its length.
    EXPECT_EQ(reading.consumed, cut.offset);
  }
}

TEST(DumpReaderCutShortTest, SequenceStopsAtItsCountOrInAnElement) {
  // At 20 bytes the first element is whole and the second has none, though the count promised it.
  // The error then names the first field of [1], not the list.
  for (const CutCase& cut : {CutCase{2, 0, "PageRangesList", "count", 4, 2},
                             CutCase{20, 20, "[1].page_range_type", "value", 4, 0}}) {
    Bytes bytes = PageRangesDump();
    bytes.resize(cut.cut);
    ExpectError(Read<std::vector<PageRangeSettings>>(bytes).error, cut);
  }
}

// Offsets are taken from a reading of the whole dump, as the two fields lie behind others. The
// error keeps the path of the field in the record and names the part after the sibling's
// namespace, but its offset is that of the inner value: with numbers + 3 bytes kept, first_number
// at numbers + 2 needs four and has one.
TEST(DumpReaderCutShortTest, SiblingValueStopsWhereItsMarshallerDid) {
  const Bytes full = Encoded(MiscWithSiblings());
  const std::size_t intent = EntryAt<UncategorizedSettings>(full, "cmyk_rendering_intent").offset;
  const std::size_t numbers = EntryAt<UncategorizedSettings>(full, "page_numbers").offset;
  // The presence byte, then enabled, first_number, the prefix's length and the prefix.
  for (const CutCase& cut :
       {CutCase{intent + 3, intent + 1, "cmyk_rendering_intent", "colorprefs value", 4, 2},
        CutCase{numbers + 3, numbers + 2, "page_numbers", "pagemarks value", 4, 1},
        CutCase{numbers + 11, numbers + 10, "page_numbers", "pagemarks value", 2, 1}}) {
    Bytes bytes = full;
    bytes.resize(cut.cut);
    ExpectError(Read<UncategorizedSettings>(bytes).error, cut);
  }
}

// With 11 bytes kept, entries still open at the error are closed at the end of the dump: media
// gets 11 - 4 = 7 bytes and media_name 11 - 5 = 6.
TEST(DumpReaderCutShortTest, WhatTheWalkWasInsideOfRunsToTheEnd) {
  Bytes bytes = TrayDump();
  bytes.resize(11);
  const auto reading = Read<TrayConfiguration>(bytes);
  ExpectEntries(reading.entries, {{0, 11, 0, "TrayConfiguration", "TrayConfiguration"},
                                  {0, 4, 1, "tray_id", "2"},
                                  {4, 7, 1, "media", "MediaSettings"},
                                  {4, 1, 2, "media.media_type", "'none'"},
                                  {5, 6, 2, "media.media_name", "(cut short)"}});
  ASSERT_EQ(reading.entries.size(), 5u);
  // The top record, media and media_name were open when the bytes ran out. The two fields read
  // before that stay complete.
  const bool complete[] = {false, true, false, true, false};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(reading.entries[i].complete, complete[i]) << i;
}

TEST(DumpReaderCutShortTest, MessageNamesOffsetPathPartAndCounts) {
  // The extra parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_EQ((inspect::DumpError{1843, "page_program[3].misc.job_key", "text", 12, 5}.Message()),
            "truncated at offset 1843 in page_program[3].misc.job_key (text): 12 bytes needed, 5 "
            "remain");
  // Checks the singular forms "1 byte" and "1 remains". The counts serve the wording only; a real
  // shortage has fewer bytes left than needed.
  EXPECT_EQ((inspect::DumpError{7, "collate", "value", 1, 1}.Message()),
            "truncated at offset 7 in collate (value): 1 byte needed, 1 remains");
}

TEST(DumpReaderHostileTest, AnnouncedLengthIsHeldAgainstTheBytesLeft) {
  // media_type absent, media_name present with a length of 4 GiB less 16, then one byte.
  const auto reading = Read<MediaSettings>({0x00, 0x01, 0xf0, 0xff, 0xff, 0xff, 'a'});
  // The text would start at 1 + 1 + 4 = 6, where one byte is left. The announced length is
  // reported in full as an unsigned number.
  ExpectError(reading.error, {7, 6, "media_name", "text", 0xfffffff0u, 1});
}

TEST(DumpReaderHostileTest, AnnouncedCountReadsOnlyTheElementsThatAreThere) {
  // The count is 0x7fffffff, or 2147483647 elements, and three bytes follow it, too few even for
  // the first field of [0].
  const auto reading = Read<std::vector<PageRangeSettings>>({0xff, 0xff, 0xff, 0x7f, 1, 2, 3});
  ExpectError(reading.error, {7, 4, "[0].page_range_type", "value", 4, 3});
  // The list, [0] and its page_range_type: no entries for elements the dump does not reach.
  EXPECT_EQ(reading.entries.size(), 3u);
  // The vector must grow with the elements read. Reserving room for the announced count would ask
  // for memory for two billion records because of a seven-byte dump.
  EXPECT_LE(reading.value.capacity(), 1u);
}

// The walk and the library's Decode, on the same bytes: the same success, the same bytes
// taken, equal values, the same text.
template <class Value>
void ExpectAgreement(const Bytes& bytes) {
  const auto reading = Read<Value>(bytes);
  const auto library = LibraryDecode<Value>(bytes);
  ASSERT_EQ(!reading.error, library.has_value())
      << (reading.error ? reading.error->Message() : "the walk read it whole") << ", "
      << bytes.size() << " bytes";
  // Both refused the bytes, so there is no library value to compare with. What the walk had read
  // up to its error is not looked at.
  if (!library) return;
  EXPECT_EQ(reading.consumed, library->second);
  EXPECT_TRUE(reading.value == library->first);
  EXPECT_EQ(ToString(reading.value), ToString(library->first));
}

// Has no state; it only carries the type that each test below is run with.
template <class Value>
class DumpReaderAgreementTest : public ::testing::Test {};

TYPED_TEST_SUITE(DumpReaderAgreementTest, AllRecordsAndSequences, RecordTypeNames);

TYPED_TEST(DumpReaderAgreementTest, EncodedValuesReadBackWhole) {
  // A fixed seed gives the same engine sequence on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 30; ++i) {
    const TypeParam value = RandomValue<TypeParam>(random);
    const Bytes bytes = Encoded(value);
    const auto reading = Read<TypeParam>(bytes);
    ASSERT_FALSE(reading.error) << reading.error->Message();
    EXPECT_EQ(reading.consumed, bytes.size());
    EXPECT_TRUE(reading.value == value);
    ExpectAgreement<TypeParam>(bytes);
  }
}

TYPED_TEST(DumpReaderAgreementTest, EveryCutOfAFullValueFailsLikeDecode) {
  // No proper prefix of an encoding may read as a whole value, so the loop stops short of the full
  // size, where the reading would succeed.
  const Bytes full = Encoded(FullValue<TypeParam>());
  // At most about two hundred cut points, spread over the whole dump.
  const std::size_t step = full.size() / 200 + 1;
  // The + 1 in the step keeps it from being 0 for dumps under 200 bytes, which would loop forever.
  // A dump of 1000 bytes has a step of 6 and 167 cuts; one of 150 bytes is cut at every offset.
  for (std::size_t cut = 0; cut < full.size(); cut += step) {
    Bytes bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    // Checked on its own because ExpectAgreement would also accept two successes.
    ASSERT_TRUE(Read<TypeParam>(bytes).error) << "cut at " << cut;
    ExpectAgreement<TypeParam>(bytes);
  }
}

TYPED_TEST(DumpReaderAgreementTest, RandomBytesDecodeLikeDecode) {
  std::mt19937 random(11);
  for (int i = 0; i < 300; ++i) {
    // Mostly small bytes, so that presence bytes, lengths and counts stay in reach.
    Bytes bytes(random() % 400);
    // One byte in eight, on average, takes any value; the others are 0, 1 or 2, so about a third
    // of those mark a field as absent.
    for (auto& byte : bytes)
      byte = static_cast<std::uint8_t>(random() % 8 == 0 ? random() : random() % 3);
    ExpectAgreement<TypeParam>(bytes);
  }
}

TYPED_TEST(DumpReaderAgreementTest, ChildrenTileTheirParent) {
  const auto reading = Read<TypeParam>(Encoded(FullValue<TypeParam>()));
  const auto& entries = reading.entries;
  // Entries are in walk order, so the descendants of entry i follow it directly, up to the first
  // entry that is no deeper than i.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::size_t next = entries[i].offset;
    bool first = true;
    for (std::size_t j = i + 1; j < entries.size() && entries[j].depth > entries[i].depth; ++j) {
      // Deeper descendants are skipped here; they are checked when the outer loop reaches their
      // own parent.
      if (entries[j].depth != entries[i].depth + 1) continue;
      if (first) {
        // A presence byte, a count, or both before the first child.
        const std::size_t header = entries[j].offset - entries[i].offset;
        EXPECT_TRUE(header == 0 || header == 1 || header == 4 || header == 5) << entries[j].path;
        next = entries[j].offset;
        first = false;
      }
      // Each child must start where the one before it ended, with no gap and no overlap. For the
      // first child this holds by the assignment above.
      EXPECT_EQ(entries[j].offset, next) << entries[j].path;
      next = entries[j].offset + entries[j].length;
    }
    // An entry without children, such as a plain field or an empty sequence, has nothing to tile.
    if (!first) {
      // The last child must end where its parent does, as media.preferred_feed_edge and media both
      // end at 30 in TrayDump().
      EXPECT_EQ(next, entries[i].offset + entries[i].length) << entries[i].path;
    }
  }
}

TEST(DumpReaderByNameTest, NamesTheRecordsAndSequencesOfTheRecordList) {
  const std::vector<std::string_view> expected = {
      "MediaSettings",     "FinishingSettings", "UncategorizedSettings", "PageRangeSettings",
      "TrayConfiguration", "TicketSettings",    "PageRangesList",        "TraysConfigurationList"};
  EXPECT_EQ(inspect::DumpTypeNames(), expected);
  // Names are matched with their case. An unknown name gives no reading at all, which differs from
  // a reading that carries an error.
  EXPECT_FALSE(inspect::ReadDump("ticketsettings", nullptr, 0));
  EXPECT_FALSE(inspect::ReadDump("", nullptr, 0));
}

TEST(DumpReaderByNameTest, ValueTextsAndDifferences) {
  const TrayConfiguration tray = FullRecord<TrayConfiguration>(3);
  TrayConfiguration other = tray;
  // The nested record is changed in a copy and set back, so that `other` differs from `tray` in
  // media_weight alone.
  MediaSettings media = other.getMedia();
  media.setMediaWeight(media.getMediaWeight() + 1);
  other.setMedia(media);
  const Bytes bytes = Encoded(tray);
  const Bytes other_bytes = Encoded(other);
  const auto a = inspect::ReadDump("TrayConfiguration", bytes.data(), bytes.size());
  const auto b = inspect::ReadDump("TrayConfiguration", other_bytes.data(), other_bytes.size());
  ASSERT_TRUE(a && b);
  // ReadDump takes the type as a name at run time, so the value comes back in a variant. The name
  // must have selected the matching record.
  ASSERT_TRUE(std::holds_alternative<TrayConfiguration>(a->value));
  EXPECT_EQ(inspect::TextOf(a->value), tray.toString());
  EXPECT_EQ(inspect::CompactTextOf(a->value), ToCompactString(tray));
  EXPECT_EQ(inspect::DiffOf(a->value, b->value), Diff(tray, other));
  // One changed field inside media is one difference; the records around it do not add their own.
  EXPECT_EQ(inspect::DiffOf(a->value, b->value).size(), 1u);
}

}  // namespace
}  // namespace jobspeci_test
