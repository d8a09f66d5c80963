// ToCompactString: the text of toString with every unassigned optional field left out, at every
// depth; required fields, nested records, sequences and the masked pincode as toString writes
// them.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diaglib/diaglib.h"
#include "support/field_list.h"
#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

// toString's text with every "; name='none'" of every listed field name taken out. The random
// texts below cannot spell a field name, so nothing inside a value is taken out with them.
std::string WithoutUnassigned(std::string text) {
  // The text is flat, so one pass per name reaches nested records and sequence elements too. The
  // leading "; " keeps a name from matching the tail of a longer one.
  for (const ListedField& field : ListedFields()) {
    const std::string unassigned = "; " + field.name + "='none'";
    for (std::size_t at = text.find(unassigned); at != std::string::npos;
         at = text.find(unassigned, at)) {
      // The search resumes at the same position, because the erase has moved the following entry
      // there.
      text.erase(at, unassigned.size());
    }
  }
  return text;
}

// The actual text is already rendered when the case is built, so the test body just compares two
// strings. The name becomes part of the test's name, for which GoogleTest wants letters and digits
// and no repeats.
struct CompactCase {
  std::string name;
  std::string text;
  std::string expected;
};

std::vector<CompactCase> CompactCases() {
  TicketSettings ticket;
  ticket.setJobName("Annual report");
  ticket.setDestination(DESTINATION_IP);

  TicketSettings nested;
  UncategorizedSettings misc;
  // Zoom is set before the pincode, yet the expected text has the pincode first: the order is that
  // of the declaration, not of the calls.
  misc.setZoom(-5);
  misc.setPincode(4711);
  nested.setMisc(misc);
  // An empty program is still an assigned one, so it shows as [] and is not left out.
  nested.setPageProgram({});

  TicketSettings with_sequences;
  PageRangeSettings insert;
  insert.setPageRangeType(SUBSETFLAG_INSERT);
  insert.setPageRangeStart(3);
  MediaSettings plain;
  plain.setMediaName("");  // assigned, and empty
  // The default range in front has no optional field assigned and still shows its required type.
  with_sequences.setPageProgram({PageRangeSettings(), insert});
  with_sequences.setTrayToMediaMapping({TrayConfiguration(1, plain)});

  FinishingSettings last_only;
  last_only.setSaddlePressAdjust(0);

  // A nested record has no closing mark: in the nested case "; page_program=[]" follows zoom
  // directly, although it belongs to the ticket.
  return {
      {"DefaultRecordIsItsName", ToCompactString(MediaSettings()), "MediaSettings"},
      {"RequiredFieldsStay", ToCompactString(PageRangeSettings()),
       "PageRangeSettings; page_range_type=SUBSETFLAG_NONE"},
      {"RequiredRecordStays", ToCompactString(TrayConfiguration()),
       "TrayConfiguration; tray_id=0; media=MediaSettings"},
      {"AssignedFieldsInDeclaredOrder", ToCompactString(ticket),
       "TicketSettings; job_name=Annual report; destination=DESTINATION_IP"},
      {"NestedRecordsCompactAndPincodeMasked", ToCompactString(nested),
       "TicketSettings; misc=UncategorizedSettings; pincode=****; zoom=-5; page_program=[]"},
      {"SequenceElementsCompact", ToCompactString(with_sequences),
       "TicketSettings; page_program=[PageRangeSettings; page_range_type=SUBSETFLAG_NONE, "
       "PageRangeSettings; page_range_type=SUBSETFLAG_INSERT; page_range_start=3]; "
       "tray_to_media_mapping=[TrayConfiguration; tray_id=1; media=MediaSettings; "
       "media_name=]"},
      {"ZeroIsAssigned", ToCompactString(last_only), "FinishingSettings; saddle_press_adjust=0"},
      {"EmptySequence", ToCompactString(std::vector<TrayConfiguration>()), "[]"},
  };
}

class CompactTextTest : public testing::TestWithParam<CompactCase> {};
INSTANTIATE_TEST_SUITE_P(Cases, CompactTextTest, testing::ValuesIn(CompactCases()),
                         [](const testing::TestParamInfo<CompactCase>& param_info) {
                           return param_info.param.name;
                         });

TEST_P(CompactTextTest, ListsOnlyTheAssignedFields) {
  EXPECT_EQ(GetParam().text, GetParam().expected);
}

template <class Record>
class CompactTextOfRecords : public testing::Test {};
TYPED_TEST_SUITE(CompactTextOfRecords, AllRecords, RecordTypeNames);

TYPED_TEST(CompactTextOfRecords, IsTheFullTextWithoutItsUnassignedFields) {
  std::mt19937 random(20261223);
  // Opened before the loop, so a report raised while a record is built or rendered fails the test
  // at its end.
  diaglib::ScopedCapture capture;
  for (int i = 0; i < 200; ++i) {
    const TypeParam record = RandomRecord<TypeParam>(random);
    ASSERT_EQ(ToCompactString(record), WithoutUnassigned(record.toString())) << i;
  }
  const TypeParam full = FullRecord<TypeParam>();
  EXPECT_EQ(ToCompactString(full), full.toString()) << "nothing to leave out";
  EXPECT_TRUE(capture.reports().empty());
}

TEST(CompactTextOfSequences, IsTheFullTextWithoutItsUnassignedFields) {
  std::mt19937 random(7);
  for (int i = 0; i < 50; ++i) {
    const TicketSettings ticket = RandomRecord<TicketSettings>(random);
    // An unassigned sequence becomes an empty one here, so "[]" gets compared as well.
    const auto program = ticket.getOrDefaultPageProgram({});
    EXPECT_EQ(ToCompactString(program), WithoutUnassigned(ToString(program)));
    const auto mapping = ticket.getOrDefaultTrayToMediaMapping({});
    EXPECT_EQ(ToCompactString(mapping), WithoutUnassigned(ToString(mapping)));
  }
}

TEST(CompactTextOfMovedFrom, ReportsOnceAndReadsAsADefaultRecord) {
  // The source starts with every field assigned, so the bare record name expected below shows that
  // none of the old values is still rendered.
  MediaSettings moved = FullRecord<MediaSettings>();
  const MediaSettings taker = std::move(moved);
  // The capture starts after the move, so the single report counted below comes from
  // ToCompactString.
  diaglib::ScopedCapture capture;
  EXPECT_EQ(ToCompactString(moved), "MediaSettings");
  // An ASSERT, because the next line reads the first report and must not run when there is none.
  ASSERT_EQ(capture.reports().size(), 1u);
  EXPECT_EQ(capture.reports()[0].function, "zarn::iface::jobspeci::ToCompactString(MediaSettings)");
}

}  // namespace
}  // namespace jobspeci_test
