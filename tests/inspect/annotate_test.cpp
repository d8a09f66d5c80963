// The inspector's annotated view, drawn from the library's decoder: offsets, lengths, paths and
// values against hand-made dumps of known layout, what it shows where a dump is cut short, and
// how its lines tile the bytes; and the dump types by name.
#include "annotate.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "dump_types.h"
#include "support/known_dumps.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

namespace inspect = zarn::iface::jobspeci::inspect;

using Bytes = std::vector<std::uint8_t>;

// A line of the view, owning its texts.
struct Line {
  std::size_t offset;
  std::size_t length;
  // True where the bytes ended while the walk was still inside this item; its length then runs to
  // the end of the input.
  bool cut_short;
  // 0 for the dump itself, one more for each record or element inside it.
  int depth;
  // Names the item from the top, as in "media.media_name" or "[0].page_range_end"; the top line
  // carries the type name instead.
  std::string path;
  std::string value;
};

struct View {
  std::vector<Line> lines;
  // What Annotate returns: the error, if decoding failed, and the size, which is how far the
  // reading got.
  inspect::Annotation end;
};

// Runs Annotate and gathers its lines in the order they are reported, a parent ahead of its
// children, together with the final result.
View Annotated(const std::string& type, const Bytes& bytes) {
  View view;
  view.end =
      inspect::Annotate(type, bytes.data(), bytes.size(), [&](const inspect::AnnotationLine& line) {
        // Copies path and value into strings of the View, so the lines stay usable after the
        // callback returns.
        view.lines.push_back({line.offset, line.length, line.cut_short, line.depth,
                              std::string(line.path), std::string(line.value)});
      });
  return view;
}

// Has no cut_short member; the tests that care about that flag check it themselves.
struct ExpectedLine {
  std::size_t offset;
  std::size_t length;
  int depth;
  const char* path;
  std::string value;
};

// Compares only the first expected.size() lines, so a test can spell out the start of a long view.
// A test that wants no further lines must check the count itself.
void ExpectLines(const std::vector<Line>& lines, const std::vector<ExpectedLine>& expected) {
  // Keeps the indexing below in range. A failed ASSERT leaves only this helper, and the calling
  // test goes on.
  ASSERT_GE(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Adds the line's number and expected path to each failure message from the loop body.
    SCOPED_TRACE("line " + std::to_string(i) + ", " + expected[i].path);
    EXPECT_EQ(lines[i].offset, expected[i].offset);
    EXPECT_EQ(lines[i].length, expected[i].length);
    EXPECT_EQ(lines[i].depth, expected[i].depth);
    EXPECT_EQ(lines[i].path, expected[i].path);
    EXPECT_EQ(lines[i].value, expected[i].value);
  }
}

TEST(AnnotateLayoutTest, RecordFieldsNestedRecordAndAbsentFields) {
  const Bytes bytes = TrayDump();
  ASSERT_EQ(bytes.size(), 30u);
  const View view = Annotated("TrayConfiguration", bytes);
  ASSERT_FALSE(view.end.error) << view.end.error->what();
  EXPECT_EQ(view.end.size, 30u);
  // An absent optional field takes one byte, its presence byte. A present one adds its value:
  // media_weight is 1 + 4 = 5 bytes, and media_name is 1 + 4 for the length + 2 for "A4" = 7. The
  // record media has no bytes of its own, so its first field also starts at 4.
  ExpectLines(view.lines, {{0, 30, 0, "TrayConfiguration", ""},
                           {0, 4, 1, "tray_id", "2"},
                           {4, 26, 1, "media", "MediaSettings"},
                           {4, 1, 2, "media.media_type", "'none'"},
                           {5, 7, 2, "media.media_name", "\"A4\""},
                           {12, 1, 2, "media.media_color", "'none'"},
                           {13, 5, 2, "media.media_weight", "80"},
                           {18, 1, 2, "media.media_punch_count", "'none'"}});
  // One line for the top, two for the fields, sixteen for media's.
  ASSERT_EQ(view.lines.size(), 19u);
  EXPECT_EQ(view.lines.back().path, "media.preferred_feed_edge");
  // The last field is absent, so its single presence byte is the last of the 30, at offset 29.
  EXPECT_EQ(view.lines.back().offset, 29u);
  for (const Line& line : view.lines) EXPECT_FALSE(line.cut_short) << line.path;
}

TEST(AnnotateLayoutTest, SequenceCountAndElements) {
  const View view = Annotated("PageRangesList", PageRangesDump());
  ASSERT_FALSE(view.end.error) << view.end.error->what();
  EXPECT_EQ(view.end.size, 32u);
  // The count takes the first four bytes, so element [0] starts at 4. page_range_type has no
  // presence byte and takes 4 bytes, while the optional page_range_start takes 1 + 4.
  ExpectLines(view.lines, {{0, 32, 0, "PageRangesList", "2 elements"},
                           {4, 16, 1, "[0]", "PageRangeSettings"},
                           {4, 4, 2, "[0].page_range_type", "SUBSETFLAG_BODY"},
                           {8, 5, 2, "[0].page_range_start", "5"},
                           {13, 1, 2, "[0].page_range_end", "'none'"}});
  // Looked up by path, because the lines of the fields in [0] come between the two elements.
  const auto second = std::find_if(view.lines.begin(), view.lines.end(),
                                   [](const Line& line) { return line.path == "[1]"; });
  ASSERT_NE(second, view.lines.end());
  // The first element ends at 4 + 16 = 20, and 20 + 12 reaches the end of the dump at 32.
  EXPECT_EQ(second->offset, 20u);
  EXPECT_EQ(second->length, 12u);
}

TEST(AnnotateLayoutTest, NegativeCountIsAnEmptySequence) {
  // Four 0xff bytes are the count -1. It is read as no elements and not as an error, and the view
  // shows the count as found.
  const View view = Annotated("TraysConfigurationList", {0xff, 0xff, 0xff, 0xff});
  ASSERT_FALSE(view.end.error);
  ExpectLines(view.lines, {{0, 4, 0, "TraysConfigurationList", "empty (count -1)"}});
  EXPECT_EQ(view.lines.size(), 1u);
}

// The line of `path` in the view of `bytes` as `type`.
Line LineAt(const std::string& type, const Bytes& bytes, const std::string& path) {
  // The loop binds to a member of the temporary View, which keeps the whole View alive until the
  // loop ends. The line is returned as a copy.
  for (const Line& line : Annotated(type, bytes).lines) {
    if (line.path == path) return line;
  }
  // Marks the test as failed without stopping it; the caller then gets a Line of zeros and empty
  // strings.
  ADD_FAILURE() << "no line " << path;
  return {};
}

TEST(AnnotateLayoutTest, SiblingValuesTakeWhatTheirMarshallersRead) {
  const Bytes bytes = EncodeBytes(MiscWithSiblings());
  const Line intent = LineAt("UncategorizedSettings", bytes, "cmyk_rendering_intent");
  // One presence byte and four for the enumeration's value.
  EXPECT_EQ(intent.length, 5u);
  EXPECT_EQ(intent.value, "RENDERINGINTENT_PERCEPTUAL");
  const Line numbers = LineAt("UncategorizedSettings", bytes, "page_numbers");
  // In order: the presence byte, the byte for enabled, first_number, the length of the prefix, and
  // the two characters of "p-".
  EXPECT_EQ(numbers.length, 1u + 1 + 4 + 4 + 2);
  EXPECT_EQ(numbers.value, "PageNumberSettings{enabled=1, first_number=3, prefix=p-}");
  // The view masks the PIN, so its digits do not show in the output.
  EXPECT_EQ(LineAt("UncategorizedSettings", bytes, "pincode").value, "****");
}

TEST(AnnotateLayoutTest, OddBytesAndNamelessValuesShowInTheValue) {
  MediaSettings media;
  // Eight bytes that need care in a quoted text: a quote, a backslash, a line feed, a control byte
  // and two bytes above 0x7f. The view must escape them all and leave the letters a and b as they
  // are.
  media.setMediaName(std::string("a\"b\\\n\x01\xc3\xa9", 8));
  media.setOriented(true);
  media.setPreferredFeedEdge(static_cast<FeedEdge>(7));
  Bytes bytes = EncodeBytes(media);
  // The view itself tells where the field lies: its offset is the presence byte, and the byte
  // after it is the bool. Both are then overwritten in the encoded dump.
  const Line oriented = LineAt("MediaSettings", bytes, "oriented");
  bytes[oriented.offset] = 0x07;      // any presence byte but 0x00 is present
  bytes[oriented.offset + 1] = 0x02;  // any bool byte but 0x00 is true
  EXPECT_EQ(LineAt("MediaSettings", bytes, "oriented").value, "1 (byte 0x02) (presence byte 0x07)");
  EXPECT_EQ(LineAt("MediaSettings", bytes, "media_name").value, R"("a\"b\\\n\x01\xc3\xa9")");
  EXPECT_EQ(LineAt("MediaSettings", bytes, "preferred_feed_edge").value, "unknown FeedEdge (7)");
}

TEST(AnnotateCutShortTest, WhatTheWalkWasInsideOfRunsToTheEnd) {
  Bytes bytes = TrayDump();
  // media_name starts at offset 5 with its presence byte, its length 2 fills 6 to 9 and its text
  // starts at 10. Cutting to 11 bytes leaves one of the two characters.
  bytes.resize(11);
  const View view = Annotated("TrayConfiguration", bytes);
  ExpectLines(view.lines, {{0, 11, 0, "TrayConfiguration", ""},
                           {0, 4, 1, "tray_id", "2"},
                           {4, 7, 1, "media", "MediaSettings"},
                           {4, 1, 2, "media.media_type", "'none'"},
                           {5, 6, 2, "media.media_name", "(cut short)"}});
  ASSERT_EQ(view.lines.size(), 5u);
  // Only the unfinished text and the two items around it, media and the top line, are marked.
  // tray_id and media_type were read whole before the end.
  const bool cut_short[] = {true, false, true, false, true};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(view.lines[i].cut_short, cut_short[i]) << i;
  ASSERT_TRUE(view.end.error);
  EXPECT_STREQ(view.end.error->what(),
               "truncated at offset 10 in media.media_name (text): 2 bytes needed, 1 remains");
  // The reading stopped in front of the text that did not fit, at 10, although the input has 11
  // bytes.
  EXPECT_EQ(view.end.size, 10u);
}

TEST(AnnotateCutShortTest, ErrorIsTheLibrarysDecodeError) {
  const Bytes full = EncodeBytes(FullValue<TicketSettings>());
  // Nothing at all, an early cut, the middle, and a dump that lacks only its last byte.
  for (const std::size_t cut :
       {std::size_t{0}, std::size_t{17}, full.size() / 2, full.size() - 1}) {
    const Bytes bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    const View view = Annotated("TicketSettings", bytes);
    ASSERT_TRUE(view.end.error) << cut;
    try {
      // Must throw; getting past it means the cut dump was accepted, which the next line reports
      // as a failure.
      DecodeBytes<TicketSettings>(bytes);
      ADD_FAILURE() << "DecodeBytes read a ticket cut at " << cut;
    } catch (const DecodeError& error) {
      EXPECT_STREQ(view.end.error->what(), error.what());
    }
  }
}

// Every line's children, the lines one level deeper up to its next sibling, lie one after the
// other and fill it, after its presence byte or count.
void ExpectChildrenTileTheirParent(const std::vector<Line>& lines) {
  // Takes each line in turn as the parent. Lines come parent first, so its descendants are the
  // lines that follow until one is no deeper than itself.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t next = lines[i].offset;
    bool first = true;
    for (std::size_t j = i + 1; j < lines.size() && lines[j].depth > lines[i].depth; ++j) {
      // Skips deeper descendants; they are checked when their own parent's turn comes.
      if (lines[j].depth != lines[i].depth + 1) continue;
      if (first) {
        // A presence byte, a count, or both before the first child.
        const std::size_t header = lines[j].offset - lines[i].offset;
        // The first child need not start where its parent does. The gap is 0 for a plain record, 1
        // after a presence byte, 4 after a count and 5 after both.
        EXPECT_TRUE(header == 0 || header == 1 || header == 4 || header == 5) << lines[j].path;
        next = lines[j].offset;
        first = false;
      }
      // Each later child must start exactly where the one before ended; a gap or an overlap fails
      // here.
      EXPECT_EQ(lines[j].offset, next) << lines[j].path;
      next = lines[j].offset + lines[j].length;
    }
    // A line without children has nothing to fill. With children, the last one must end exactly
    // where the parent ends.
    if (!first) {
      EXPECT_EQ(next, lines[i].offset + lines[i].length) << lines[i].path;
    }
  }
}

// Carries no state; it exists so that the tests below run once for every type in the list.
template <class Value>
class AnnotateEveryTypeTest : public ::testing::Test {};

TYPED_TEST_SUITE(AnnotateEveryTypeTest, AllRecordsAndSequences, RecordTypeNames);

// Encodes a full value of the type and annotates it under the type's name. Without an error, the
// top line must span all the bytes and the lines below it must fill their parents.
TYPED_TEST(AnnotateEveryTypeTest, LinesTileTheBytesOfAFullValue) {
  const Bytes bytes = EncodeBytes(FullValue<TypeParam>());
  const View view = Annotated(std::string(internal::TypeName<TypeParam>()), bytes);
  ASSERT_FALSE(view.end.error) << view.end.error->what();
  EXPECT_EQ(view.end.size, bytes.size());
  ASSERT_FALSE(view.lines.empty());
  EXPECT_EQ(view.lines.front().length, bytes.size());
  ExpectChildrenTileTheirParent(view.lines);
}

TYPED_TEST(AnnotateEveryTypeTest, RandomBytesEndAsDecodeBytesEnds) {
  // A fixed seed gives each type the same inputs on every run, so a failure can be repeated.
  std::mt19937 random(11);
  const std::string type(internal::TypeName<TypeParam>());
  for (int i = 0; i < 200; ++i) {
    // Mostly small bytes, so that presence bytes, lengths and counts stay in reach.
    Bytes bytes(random() % 400);
    // About one byte in eight may take any value; the others are 0, 1 or 2.
    for (auto& byte : bytes)
      byte = static_cast<std::uint8_t>(random() % 8 == 0 ? random() : random() % 3);
    const View view = Annotated(type, bytes);
    try {
      // Reads one value from the front and allows bytes after it, since random input rarely ends
      // where a value does. Annotate must agree on success or failure, and on either the size or
      // the error text.
      const auto decoded = DecodeBytesPrefix<TypeParam>(bytes.data(), bytes.size());
      ASSERT_FALSE(view.end.error) << view.end.error->what();
      EXPECT_EQ(view.end.size, decoded.size);
    } catch (const DecodeError& error) {
      ASSERT_TRUE(view.end.error) << error.what();
      EXPECT_STREQ(view.end.error->what(), error.what());
    }
  }
}

TEST(DumpTypesTest, NamesTheRecordsAndSequencesOfTheRecordList) {
  const std::vector<std::string_view> expected = {
      "MediaSettings",     "FinishingSettings", "UncategorizedSettings", "PageRangeSettings",
      "TrayConfiguration", "TicketSettings",    "PageRangesList",        "TraysConfigurationList"};
  // Compares whole vectors, so the order of the names counts too.
  EXPECT_EQ(inspect::DumpTypeNames(), expected);
  // Names must match in case, and the empty name is no type.
  EXPECT_FALSE(inspect::IsDumpType("ticketsettings"));
  EXPECT_FALSE(inspect::IsDumpType(""));
}

// The text of a value as WriteTextOf hands it out, joined.
std::string JoinedText(const inspect::DumpValue& value, bool compact) {
  std::string text;
  // The text may arrive in several pieces, so they are appended in the order given.
  inspect::WriteTextOf(value, compact, [&](std::string_view piece) { text += piece; });
  return text;
}

TEST(DumpTypesTest, ValueTextsAndDifferences) {
  const TrayConfiguration tray = FullRecord<TrayConfiguration>(3);
  TrayConfiguration other = tray;
  MediaSettings media = other.getMedia();
  // One nested field is changed by one on a copy of the record, so the comparison has exactly one
  // difference to find.
  media.setMediaWeight(media.getMediaWeight() + 1);
  other.setMedia(media);
  const Bytes bytes = EncodeBytes(tray);
  const Bytes other_bytes = EncodeBytes(other);
  const auto a = inspect::DecodeDump("TrayConfiguration", bytes.data(), bytes.size());
  const auto b = inspect::DecodeDump("TrayConfiguration", other_bytes.data(), other_bytes.size());
  // The decoded value is a variant that must hold the very record type named in the call.
  ASSERT_TRUE(std::holds_alternative<TrayConfiguration>(a.value));
  EXPECT_EQ(a.size, bytes.size());
  EXPECT_EQ(JoinedText(a.value, false), tray.toString());
  EXPECT_EQ(JoinedText(a.value, true), ToCompactString(tray));
  std::vector<FieldDifference> differences;
  // Collects copies of the differences so that they can be compared with those of the library's
  // Diff on the original records.
  inspect::ForEachDifferenceOf(a.value, b.value, [&](const FieldDifference& difference) {
    differences.push_back(difference);
  });
  EXPECT_EQ(differences, Diff(tray, other));
  EXPECT_EQ(differences.size(), 1u);
  // Encoding the decoded value again must give back the same bytes.
  EXPECT_EQ(inspect::EncodedBytes(a.value), bytes);
}

}  // namespace
}  // namespace jobspeci_test
