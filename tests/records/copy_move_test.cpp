// Copies are deep at every depth and share nothing with their source; moves hand the
// implementation object over; moved-from handles can be assigned to again; the all-fields
// constructors store the fields in declared order, as independent copies.
#include <cctype>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "jobspeci/internal/source_macros.inc"
#include "records/field_cases.h"
#include "records/implementation_objects.h"

namespace jobspeci_test {
namespace {

// Both hold as many implementation objects, and none is held by both.
template <class A, class B>
testing::AssertionResult ShareNothing(const A& a, const B& b) {
  const std::vector<const void*> impls_a = ImplsOf(a);
  const std::vector<const void*> impls_b = ImplsOf(b);
  // Comparing the counts first keeps the last loop from passing for the wrong reason: a copy that
  // had dropped its nested records would offer fewer addresses to look up, and so nothing to find
  // shared.
  if (impls_a.size() != impls_b.size()) {
    return testing::AssertionFailure()
           << impls_a.size() << " implementation objects against " << impls_b.size();
  }
  // A set collapses equal addresses, so it comes out smaller than the vector when `a` holds one
  // object in two places, such as two page ranges with the same media object.
  const std::set<const void*> all_a(impls_a.begin(), impls_a.end());
  if (all_a.size() != impls_a.size()) {
    return testing::AssertionFailure() << "one implementation object held twice";
  }
  for (const void* impl : impls_b) {
    if (all_a.count(impl) != 0) return testing::AssertionFailure() << "an object is shared";
  }
  return testing::AssertionSuccess();
}

// The fixture holds no state; a TYPED_TEST on it is instantiated once per type in AllRecords, with
// the record as TypeParam.
template <class Record>
class RecordCopies : public testing::Test {};
TYPED_TEST_SUITE(RecordCopies, AllRecords, RecordTypeNames);

TYPED_TEST(RecordCopies, CopyEqualsTheSourceAndSharesNothingWithIt) {
  const TypeParam source = FullRecord<TypeParam>();
  const TypeParam constructed(source);
  EXPECT_EQ(constructed, source);
  EXPECT_TRUE(ShareNothing(source, constructed));

  // The target is already filled, so the assignment has to replace existing values, which the copy
  // constructor above does not have to do.
  TypeParam assigned = FullRecord<TypeParam>(7);
  assigned = source;
  EXPECT_EQ(assigned, source);
  EXPECT_TRUE(ShareNothing(source, assigned));
}

TYPED_TEST(RecordCopies, ChangingAFieldOfACopyLeavesTheSourceAsItWas) {
  const TypeParam source = FullRecord<TypeParam>();
  // `saved` is itself a copy, so if copies shared their object it would change together with the
  // source and still compare equal. The EXPECT_NE checks below catch that case: a shared object
  // would leave the copy equal to the source after the mutation.
  const TypeParam saved = source;
  for (const auto& field : FieldCases<TypeParam>()) {
    SCOPED_TRACE(field.field);
    // A new copy per field keeps the field under test the one difference from the source; changes
    // do not add up over the loop.
    TypeParam copy = source;
    field.mutate(copy);
    EXPECT_NE(copy, source);
    EXPECT_EQ(source, saved);

    // Here the target starts as a default record, so whatever it holds has come in through the
    // assignment.
    TypeParam assigned;
    assigned = source;
    field.mutate(assigned);
    EXPECT_NE(assigned, source);
    EXPECT_EQ(source, saved);

    // And the other way round.
    TypeParam changed_source = source;
    const TypeParam copy_of_it = changed_source;
    field.mutate(changed_source);
    EXPECT_EQ(copy_of_it, saved);
  }
}

// --- A ticket, at every depth -------------------------------------------------------------------

struct DeepEdit {
  // The path of the edited field. The instantiation below also derives the test name from it, so
  // two edits must still differ once the punctuation is removed.
  std::string where;
  std::function<void(TicketSettings&)> edit;  // changes the ticket through get and set
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const DeepEdit& edit) { return os << edit.where; }

template <class T>
void Change(T& value) {
  Samples<T>::Mutate(value);
}

// Getters return copies, so an edit must write each changed value back, innermost first, until it
// reaches the ticket; leave out one set call and the edit is lost. The indexes 0 and 1 need a
// ticket with at least two page ranges and two trays, which FullRecord supplies.
std::vector<DeepEdit> DeepEdits() {
  return {
      {"media",
       [](TicketSettings& ticket) {
         MediaSettings media = ticket.getMedia();
         Change(media);
         ticket.setMedia(media);
       }},
      {"misc.page_numbers",
       [](TicketSettings& ticket) {
         UncategorizedSettings misc = ticket.getMisc();
         pagemarks::PageNumberSettings numbers = misc.getPageNumbers();
         Change(numbers);
         misc.setPageNumbers(numbers);
         ticket.setMisc(misc);
       }},
      {"page_program[0].page_range_type",
       [](TicketSettings& ticket) {
         std::vector<PageRangeSettings> program = ticket.getPageProgram();
         // Adding 1 gives an integer, hence the cast back to the enumeration. The result need not
         // be a named enumerator; it only has to differ from the old value.
         program[0].setPageRangeType(static_cast<SubsetFlag>(program[0].getPageRangeType() + 1));
         ticket.setPageProgram(program);
       }},
      {"page_program[0].media",
       [](TicketSettings& ticket) {
         std::vector<PageRangeSettings> program = ticket.getPageProgram();
         MediaSettings media = program[0].getMedia();
         Change(media);
         program[0].setMedia(media);
         ticket.setPageProgram(program);
       }},
      {"page_program[1].finishing",
       [](TicketSettings& ticket) {
         std::vector<PageRangeSettings> program = ticket.getPageProgram();
         FinishingSettings finishing = program[1].getFinishing();
         Change(finishing);
         program[1].setFinishing(finishing);
         ticket.setPageProgram(program);
       }},
      {"page_program[1].misc.page_numbers",
       [](TicketSettings& ticket) {
         // The deepest path: ticket, sequence element, misc, page numbers. Three set calls carry
         // the change back up, in the reverse order of the gets.
         std::vector<PageRangeSettings> program = ticket.getPageProgram();
         UncategorizedSettings misc = program[1].getMisc();
         pagemarks::PageNumberSettings numbers = misc.getPageNumbers();
         Change(numbers);
         misc.setPageNumbers(numbers);
         program[1].setMisc(misc);
         ticket.setPageProgram(program);
       }},
      {"tray_to_media_mapping[1].media",
       [](TicketSettings& ticket) {
         std::vector<TrayConfiguration> mapping = ticket.getTrayToMediaMapping();
         MediaSettings media = mapping[1].getMedia();
         Change(media);
         mapping[1].setMedia(media);
         ticket.setTrayToMediaMapping(mapping);
       }},
      {"tray_to_media_mapping[0].tray_id",
       [](TicketSettings& ticket) {
         std::vector<TrayConfiguration> mapping = ticket.getTrayToMediaMapping();
         mapping[0].setTrayId(mapping[0].getTrayId() + 1);
         ticket.setTrayToMediaMapping(mapping);
       }},
  };
}

class TicketDeepCopy : public testing::TestWithParam<DeepEdit> {};
// GoogleTest accepts only letters, digits and underscores in a parameter name, so the generator
// keeps just the alphanumeric characters: "page_program[0].media" becomes "pageprogram0media".
// Keeping the index digits helps to keep the names distinct, which GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(AtDepth, TicketDeepCopy, testing::ValuesIn(DeepEdits()),
                         [](const testing::TestParamInfo<DeepEdit>& param_info) {
                           std::string name;
                           for (char c : param_info.param.where) {
                             // isalnum is undefined for negative arguments other than EOF, and a
                             // plain char may be negative, hence the cast.
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

TEST_P(TicketDeepCopy, ChangingTheCopyLeavesTheSourceAsItWas) {
  const TicketSettings source = FullRecord<TicketSettings>();
  const TicketSettings saved = source;

  TicketSettings constructed(source);
  GetParam().edit(constructed);
  EXPECT_NE(constructed, source) << "the edit changes something";
  EXPECT_EQ(source, saved);

  TicketSettings assigned;
  assigned = source;
  GetParam().edit(assigned);
  EXPECT_NE(assigned, source);
  EXPECT_EQ(source, saved);
}

// The reverse direction needs its own test because here the edit replaces objects in the original,
// while the copy must go on holding the old ones.
TEST_P(TicketDeepCopy, ChangingTheSourceLeavesTheCopyAsItWas) {
  TicketSettings source = FullRecord<TicketSettings>();
  const TicketSettings saved = source;
  const TicketSettings copy = source;
  GetParam().edit(source);
  EXPECT_NE(source, saved);
  EXPECT_EQ(copy, saved);
}

// A plain TEST, registered under TicketDeepCopy and not under AtDepth/TicketDeepCopy, so it runs
// once and not per edit. The count adds up as 1 + 3 + 2 * (1 + 3) + 2 * (1 + 1) = 16; a new nested
// record in the full ticket changes it.
TEST(TicketDeepCopy, FullTicketCopySharesNoObjectAtAnyDepth) {
  const TicketSettings source = FullRecord<TicketSettings>();
  // The ticket, its three records, two page ranges with three records each, two trays with
  // their media.
  EXPECT_EQ(ImplsOf(source).size(), 16u);
  // The temporary copy lives until the end of the full expression, so the objects of both tickets
  // exist while their addresses are compared.
  EXPECT_TRUE(ShareNothing(source, TicketSettings(source)));
}

TEST(TicketDeepCopy, GettersGiveCopiesThatShareNothing) {
  const TicketSettings ticket = FullRecord<TicketSettings>();
  const TicketSettings saved = ticket;

  std::vector<PageRangeSettings> program = ticket.getPageProgram();
  // Compares two results of the same getter, to show that one call does not hand out what another
  // gave. The comparison with the ticket's own objects follows at the end of the test.
  EXPECT_TRUE(ShareNothing(program, ticket.getPageProgram()));
  UncategorizedSettings misc = program[0].getMisc();
  misc.setZoom(misc.getZoom() + 1);
  program[0].setMisc(misc);  // set on the copy only, not back into the ticket
  program[1].clearMedia();
  EXPECT_EQ(ticket, saved);

  std::vector<TrayConfiguration> mapping = ticket.getTrayToMediaMapping();
  EXPECT_TRUE(ShareNothing(mapping, ticket.getTrayToMediaMapping()));
  mapping[0].setMedia(MediaSettings());
  EXPECT_EQ(ticket, saved);

  // The ticket keeps these objects alive to the end of the test, so an address found among them
  // below means that a getter gave out one of the ticket's own. The full ticket has a page
  // program, so the empty fallback is not what gets returned.
  const std::vector<const void*> ticket_impls = ImplsOf(ticket);
  const std::set<const void*> held(ticket_impls.begin(), ticket_impls.end());
  for (const void* impl : ImplsOf(ticket.getOrDefaultPageProgram({}))) {
    EXPECT_EQ(held.count(impl), 0u);
  }
  for (const void* impl : ImplsOf(ticket.getMisc())) EXPECT_EQ(held.count(impl), 0u);
}

TEST(TrayDeepCopy, CopiesTheMedia) {
  // The tray is built through its constructor and not by FullRecord, so its media is known to be a
  // filled record before the copy is made.
  const TrayConfiguration source(3, FullRecord<MediaSettings>());
  const TrayConfiguration saved = source;
  TrayConfiguration copy = source;
  EXPECT_TRUE(ShareNothing(source, copy));
  MediaSettings media = copy.getMedia();
  EXPECT_TRUE(ShareNothing(media, source.getMedia()));
  media.setMediaName("changed");
  EXPECT_EQ(copy, saved) << "changing what getMedia gave changes nothing";
  copy.setMedia(media);
  EXPECT_NE(copy, saved);
  EXPECT_EQ(source, saved);
}

// --- Moves --------------------------------------------------------------------------------------

template <class Record>
class RecordMoves : public testing::Test {};
TYPED_TEST_SUITE(RecordMoves, AllRecords, RecordTypeNames);

TYPED_TEST(RecordMoves, MoveHandsTheImplementationObjectOver) {
  // The source cannot be compared after the move, so its value is saved as a copy and its address
  // noted beforehand. Equal values alone would not prove a move, since a copy would pass too; the
  // unchanged address does.
  TypeParam source = FullRecord<TypeParam>();
  const TypeParam saved = source;
  const void* impl = ImplAddress(source);

  TypeParam constructed(std::move(source));
  EXPECT_EQ(ImplAddress(constructed), impl);
  EXPECT_EQ(constructed, saved);

  // `assigned` starts with an object of its own, so the move assignment has to replace that object
  // and not merely fill an empty handle.
  TypeParam assigned;
  assigned = std::move(constructed);
  EXPECT_EQ(ImplAddress(assigned), impl);
  EXPECT_EQ(assigned, saved);
}

TYPED_TEST(RecordMoves, MovedFromRecordCanBeAssignedAndUsedAgain) {
  const TypeParam saved = FullRecord<TypeParam>();
  // FieldCases returns a reference to a table that is built once, so a reference to one of its
  // elements stays valid.
  const auto& first = FieldCases<TypeParam>().front();

  TypeParam copied_into = saved;
  TypeParam taker(std::move(copied_into));
  copied_into = saved;  // copy assignment into a moved-from record
  EXPECT_EQ(copied_into, saved);
  // Writing a field after the assignment shows that the handle has a usable object again, beyond
  // comparing equal.
  first.set(copied_into, Sample::kLow);
  EXPECT_TRUE(first.get_is(copied_into, Sample::kLow));

  TypeParam moved_into = saved;
  TypeParam other_taker = std::move(moved_into);
  // `taker` still holds the object that `copied_into` gave up, so this passes on its second move.
  moved_into = std::move(taker);  // move assignment into a moved-from record
  EXPECT_EQ(moved_into, saved);
  first.set(moved_into, Sample::kLow);
  EXPECT_TRUE(first.get_is(moved_into, Sample::kLow));
  // Checked last, after the write to `moved_into`, so that a link left between the two handles by
  // the earlier move could show here.
  EXPECT_EQ(other_taker, saved);
}

TYPED_TEST(RecordMoves, CopiesOfAMovedFromRecordAreAssignable) {
  const TypeParam saved = FullRecord<TypeParam>();
  TypeParam moved_from = saved;
  const TypeParam taker(std::move(moved_from));

  TypeParam copy(moved_from);  // a copy of an empty handle
  copy = saved;
  EXPECT_EQ(copy, saved);

  // `assigned` goes from full to empty by copy assignment, is then moved from while already empty,
  // and is finally filled again. Both empty handles must accept a new value, as must `moved_from`,
  // which has served as the source of copies in between.
  TypeParam assigned = FullRecord<TypeParam>(5);
  assigned = moved_from;  // now empty too
  TypeParam moved_empty(std::move(assigned));
  assigned = taker;
  EXPECT_EQ(assigned, saved);
  moved_empty = saved;
  EXPECT_EQ(moved_empty, saved);

  moved_from = taker;
  EXPECT_EQ(moved_from, saved);
}

TYPED_TEST(RecordMoves, SelfAssignmentChangesNothing) {
  TypeParam record = FullRecord<TypeParam>();
  const TypeParam saved = record;
  // Writing `record = record` directly can draw a compiler warning; the alias makes the same
  // self-assignment without it.
  TypeParam& alias = record;

  record = alias;
  EXPECT_EQ(record, saved);

  // The address is taken after the self-copy, which is checked by value only. For the self-move
  // the address matters: releasing the old object before taking the new one would destroy the very
  // object being kept.
  const void* impl = ImplAddress(record);
  record = std::move(alias);
  EXPECT_EQ(ImplAddress(record), impl) << "a move into itself keeps the object";
  EXPECT_EQ(record, saved);

  const auto& last = FieldCases<TypeParam>().back();
  last.set(record, Sample::kLow);
  EXPECT_TRUE(last.get_is(record, Sample::kLow));
}

// --- The all-fields constructor -----------------------------------------------------------------

template <detail::FieldKind Kind, class T>
detail::FieldStorage<Kind, T> EmptyArgument() {
  // Value-initializes the storage type. The test of the empty constructor expects this to mean no
  // value for an optional field and the initial value for a required one.
  return {};
}

// A value of type T that depends on the field's name, so that neighbouring fields of one type
// receive different values.
template <class T>
T ValueFor(std::string_view field) {
  // std::hash values differ between standard libraries but are stable within one run, which is
  // enough here: the constructor and the setters are compared in the same process.
  const std::size_t hash = std::hash<std::string_view>()(field);
  // The chain has to be `if constexpr`, because the branches not taken would fail to compile; int,
  // for instance, has no value_type.
  if constexpr (std::is_same_v<T, bool>) {
    return field.size() % 2 == 0;
  } else if constexpr (std::is_same_v<T, int>) {
    // The remainder is 0 to 20000, so the result runs from -10000 to 10000 and covers both signs.
    // Taking the remainder before the cast keeps a large hash from overflowing int.
    return static_cast<int>(hash % 20001) - 10000;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(hash % 1000);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::string(field);
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    pagemarks::PageNumberSettings value;
    value.setPrefix(std::string(field));
    return value;
  } else if constexpr (kIsSequence<T>) {
    // A sequence of exactly one element, filled from a number between 0 and 49.
    return T{FullRecord<typename T::value_type>(static_cast<int>(hash % 50))};
  } else {
    return FullRecord<T>(static_cast<int>(hash % 50));
  }
}

// These three templates are only declared; the macros below define a specialization per row of the
// record list. The specializations must come before the tests that use them.
template <class Record>
Record AllFieldsEmpty();
template <class Record>
Record AllFieldsGiven();
template <class Record>
Record AllFieldsSet();

// Every row starts with its comma, so the expanded table reads ", a, b". JOBSPECI_DROP_FIRST takes
// off the empty item before the first comma, which leaves a valid argument list.
#define JOBSPECI_TEST_EMPTY_ARGUMENT(kind, name, Stem, T) \
  , EmptyArgument<detail::FieldKind::kind, T>()
#define JOBSPECI_TEST_GIVEN_ARGUMENT(kind, name, Stem, T) \
  , detail::FieldStorage<detail::FieldKind::kind, T>(ValueFor<T>(#name))
// Uses the same key, the field's name, as the constructor argument above, so both routes give a
// field the same value.
#define JOBSPECI_TEST_SET_VALUE(kind, name, Stem, T) record.set##Stem(ValueFor<T>(#name));
#define JOBSPECI_TEST_DEFINE_CONSTRUCTIONS(Record, FIELDS)                    \
  template <>                                                                 \
  Record AllFieldsEmpty<Record>() {                                           \
    return Record(JOBSPECI_DROP_FIRST(FIELDS(JOBSPECI_TEST_EMPTY_ARGUMENT))); \
  }                                                                           \
  template <>                                                                 \
  Record AllFieldsGiven<Record>() {                                           \
    return Record(JOBSPECI_DROP_FIRST(FIELDS(JOBSPECI_TEST_GIVEN_ARGUMENT))); \
  }                                                                           \
  template <>                                                                 \
  Record AllFieldsSet<Record>() {                                             \
    Record record;                                                            \
    FIELDS(JOBSPECI_TEST_SET_VALUE)                                           \
    return record;                                                            \
  }
// Macros expand where they are used, so the helpers must stay defined until the list has been
// included and may be undefined only after it.
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DEFINE_CONSTRUCTIONS(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_DEFINE_CONSTRUCTIONS
#undef JOBSPECI_TEST_SET_VALUE
#undef JOBSPECI_TEST_GIVEN_ARGUMENT
#undef JOBSPECI_TEST_EMPTY_ARGUMENT

template <class Record>
class AllFieldsConstructor : public testing::Test {};
TYPED_TEST_SUITE(AllFieldsConstructor, AllRecords, RecordTypeNames);

TYPED_TEST(AllFieldsConstructor, WithNoValuesEqualsTheDefaultRecord) {
  const TypeParam constructed = AllFieldsEmpty<TypeParam>();
  EXPECT_EQ(constructed, TypeParam());
  for (const auto& field : FieldCases<TypeParam>()) {
    if (field.required) {
      EXPECT_TRUE(field.get_is(constructed, Sample::kInitial)) << field.field;
    } else {
      EXPECT_FALSE(field.has(constructed)) << field.field;
    }
  }
}

TYPED_TEST(AllFieldsConstructor, StoresEachArgumentInItsField) {
  const TypeParam constructed = AllFieldsGiven<TypeParam>();
  // The setters go by name and the constructor by position, so two exchanged arguments with
  // different values make the records unequal.
  EXPECT_EQ(constructed, AllFieldsSet<TypeParam>());
  for (const auto& field : FieldCases<TypeParam>()) {
    // Equality would also hold if both routes left a field empty; this rules that out.
    EXPECT_TRUE(field.has(constructed)) << field.field;
  }
}

TEST(AllFieldsConstructor, TrayStoresACopyOfTheNamedMedia) {
  MediaSettings media = FullRecord<MediaSettings>();
  const MediaSettings saved = media;
  // `media` is passed as a named object and changed afterwards, so a tray that kept its object
  // would show the change.
  const TrayConfiguration tray(3, media);
  media.setMediaName("changed");
  media.clearMediaType();
  EXPECT_EQ(tray.getTrayId(), 3);
  EXPECT_EQ(tray.getMedia(), saved);
  EXPECT_TRUE(ShareNothing(tray.getMedia(), media));
}

TEST(AllFieldsConstructor, PageRangeStoresCopiesOfTheNamedRecords) {
  std::optional<MediaSettings> media = FullRecord<MediaSettings>();
  std::optional<FinishingSettings> finishing = FullRecord<FinishingSettings>();
  std::optional<UncategorizedSettings> misc = FullRecord<UncategorizedSettings>();
  const MediaSettings saved_media = *media;
  const FinishingSettings saved_finishing = *finishing;
  const UncategorizedSettings saved_misc = *misc;
  // The arguments are positional. The two nullopt values are the page count and the bundle index,
  // which must then read as absent.
  const PageRangeSettings range(SUBSETFLAG_INSERT, 1, 2, std::nullopt, std::nullopt, -4, media,
                                finishing, misc);
  // Changes the record inside the optional, which stays engaged, so a shared object would show up
  // in `range`.
  Change(*media);
  Change(*finishing);
  Change(*misc);
  EXPECT_EQ(range.getPageRangeType(), SUBSETFLAG_INSERT);
  EXPECT_EQ(range.getPageRangeStart(), 1);
  EXPECT_EQ(range.getPageRangeEnd(), 2);
  EXPECT_FALSE(range.hasPageCount());
  EXPECT_FALSE(range.hasBundleIndex());
  EXPECT_EQ(range.getInsertPosition(), -4);
  EXPECT_EQ(range.getMedia(), saved_media);
  EXPECT_EQ(range.getFinishing(), saved_finishing);
  EXPECT_EQ(range.getMisc(), saved_misc);
}

TEST(AllFieldsConstructor, TicketStoresCopiesOfTheNamedSequences) {
  std::optional<std::vector<PageRangeSettings>> program = std::vector<PageRangeSettings>{
      FullRecord<PageRangeSettings>(1), FullRecord<PageRangeSettings>(2)};
  std::optional<std::vector<TrayConfiguration>> mapping =
      std::vector<TrayConfiguration>{FullRecord<TrayConfiguration>(3)};
  // Copying the vector copies its record handles, so the saved elements stay as they were when the
  // originals are changed below.
  const std::vector<PageRangeSettings> saved_program = *program;
  const std::vector<TrayConfiguration> saved_mapping = *mapping;
  // "job" is the fourth argument and the two sequences are the last two; a field added to the
  // ticket's table shifts this list.
  const TicketSettings ticket(std::nullopt, std::nullopt, std::nullopt, "job", std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, program, mapping);
  Change((*program)[0]);  // the element handles, changed in place
  (*mapping)[0].setTrayId(99);
  EXPECT_EQ(ticket.getJobName(), "job");
  EXPECT_EQ(ticket.getPageProgram(), saved_program);
  EXPECT_EQ(ticket.getTrayToMediaMapping(), saved_mapping);
}

}  // namespace
}  // namespace jobspeci_test
