// Equality and the total order of the six records: table-driven over the field tables at every
// position, the order of each value type (signed numbers, unsigned bytes, sequences), the
// required fields, the operators' identities, and a strict weak order over random records.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/field_cases.h"

namespace jobspeci_test {
namespace {

// `a` orders strictly before `b`, by every member and operator.
template <class Record>
testing::AssertionResult OrdersBefore(const Record& a, const Record& b) {
  // Each comparison is asked in both directions, so an operator with swapped operands, or a <=
  // written as <, fails here even when operator< itself is right.
  const bool holds = a.lessThan(b) && !b.lessThan(a) && !a.equals(b) && !b.equals(a) && a < b &&
                     !(b < a) && a != b && !(a == b) && b > a && !(a > b) && a <= b && !(b <= a) &&
                     b >= a && !(a >= b);
  if (holds) return testing::AssertionSuccess();
  // Only three operators are printed. When the text reads "a<b 1, b<a 0, a==b 0" and the check
  // still failed, the disagreement lies in a member function or in one of the other operators.
  return testing::AssertionFailure() << "a<b " << (a < b) << ", b<a " << (b < a) << ", a==b "
                                     << (a == b) << "\n  a: " << a << "\n  b: " << b;
}

// The counterpart of OrdersBefore: neither record may come first, so <= and >= must both hold in
// both directions. `a` and `b` may be the same object.
template <class Record>
testing::AssertionResult AreEqual(const Record& a, const Record& b) {
  const bool holds = a.equals(b) && b.equals(a) && !a.lessThan(b) && !b.lessThan(a) && a == b &&
                     !(a != b) && !(a < b) && !(b < a) && !(a > b) && !(b > a) && a <= b &&
                     b <= a && a >= b && b >= a;
  if (holds) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "a<b " << (a < b) << ", b<a " << (b < a) << ", a==b "
                                     << (a == b) << "\n  a: " << a << "\n  b: " << b;
}

// Sets the fields at positions [from, to) of `record` to `sample`.
template <class Record>
void SetFields(Record& record, int from, int to, Sample sample) {
  // The range is half-open and positions count from 1, so SetFields(r, 1, 1, s) sets nothing. The
  // callers rely on that when the field under test is the first or the last one.
  for (const auto& field : FieldCases<Record>()) {
    if (field.position >= from && field.position < to) field.set(record, sample);
  }
}

// RandomPopulation draws an index into this array with a literal % 3, so the two must change
// together.
constexpr Sample kSamples[] = {Sample::kInitial, Sample::kLow, Sample::kHigh};

// The fixture holds no state. Every test body runs once for each type in AllRecords and builds its
// own records.
template <class Record>
class RecordOrdering : public testing::Test {};
TYPED_TEST_SUITE(RecordOrdering, AllRecords, RecordTypeNames);

TYPED_TEST(RecordOrdering, DefaultRecordsAreEqual) {
  // Equality is reached by three routes: two records built separately, a record and its copy, and
  // one object compared with itself.
  EXPECT_TRUE(AreEqual(TypeParam(), TypeParam()));
  const TypeParam full = FullRecord<TypeParam>();
  EXPECT_TRUE(AreEqual(full, TypeParam(full)));
  EXPECT_TRUE(AreEqual(full, full));
}

TYPED_TEST(RecordOrdering, EachFieldOrdersItsValues) {
  // With positions counting from 1, `count` is also the last position, which is why count + 1
  // serves as the exclusive end in SetFields.
  const int count = static_cast<int>(FieldCases<TypeParam>().size());
  for (const auto& field : FieldCases<TypeParam>()) {
    SCOPED_TRACE(field.field);
    for (const bool others_assigned : {false, true}) {
      SCOPED_TRACE(others_assigned ? "every other field assigned alike" : "alone");
      TypeParam base;
      // This assigns the field under test as well, but the set calls below overwrite it in all
      // three records, so only the other fields keep this value.
      if (others_assigned) SetFields(base, 1, count + 1, Sample::kHigh);
      TypeParam initial = base, low = base, high = base;
      field.set(initial, Sample::kInitial);
      field.set(low, Sample::kLow);
      field.set(high, Sample::kHigh);
      // The initial and low samples are not compared with each other: a bool has only two values,
      // so three samples cannot all differ for every field.
      EXPECT_TRUE(OrdersBefore(low, high));
      EXPECT_TRUE(OrdersBefore(initial, high));
      // Set up separately instead of copied from `high`, so the equality must come from the values
      // and not from a shared origin.
      TypeParam high_again = base;
      field.set(high_again, Sample::kHigh);
      EXPECT_TRUE(AreEqual(high, high_again));
    }
  }
}

TYPED_TEST(RecordOrdering, AssignedFieldOrdersAfterUnassignedWhateverFollows) {
  const int count = static_cast<int>(FieldCases<TypeParam>().size());
  for (const auto& field : FieldCases<TypeParam>()) {
    // A required field has no unassigned state to compare with.
    if (field.required) continue;
    SCOPED_TRACE(field.field);
    for (const Sample earlier : kSamples) {
      for (const Sample value : kSamples) {  // 0, false, empty text and sequence included
        TypeParam unassigned, assigned;
        SetFields(unassigned, 1, field.position, earlier);
        SetFields(assigned, 1, field.position, earlier);
        // The later fields are filled only in the record that must come first. For position 3 of
        // 5, positions 1 and 2 are alike, 3 is assigned only in `assigned`, and 4 and 5 only in
        // `unassigned`; a comparison that let 4 or 5 outweigh 3 would reverse the result.
        SetFields(unassigned, field.position + 1, count + 1, Sample::kHigh);
        field.set(assigned, value);
        EXPECT_TRUE(OrdersBefore(unassigned, assigned));
      }
    }
  }
}

TYPED_TEST(RecordOrdering, FirstDifferingFieldDecidesWhateverFollows) {
  const int count = static_cast<int>(FieldCases<TypeParam>().size());
  for (const auto& field : FieldCases<TypeParam>()) {
    SCOPED_TRACE(field.field);
    // The earlier fields are equal in both records, so the comparison has to walk past them,
    // whatever they hold, to reach the field that differs.
    for (const Sample earlier : kSamples) {
      TypeParam before, after;
      SetFields(before, 1, field.position, earlier);
      SetFields(after, 1, field.position, earlier);
      field.set(before, Sample::kLow);
      field.set(after, Sample::kHigh);
      // From here the later fields favour the wrong answer: `before` has them high while `after`
      // has its optional ones unassigned, and then low. For the last field the range is empty, and
      // both checks see the same pair.
      SetFields(before, field.position + 1, count + 1, Sample::kHigh);
      EXPECT_TRUE(OrdersBefore(before, after)) << "later fields unassigned in the second";
      SetFields(after, field.position + 1, count + 1, Sample::kLow);
      EXPECT_TRUE(OrdersBefore(before, after)) << "later fields ordering the other way";
    }
  }
}

TYPED_TEST(RecordOrdering, EveryFieldTakesPart) {
  const TypeParam full = FullRecord<TypeParam>();
  for (const auto& field : FieldCases<TypeParam>()) {
    SCOPED_TRACE(field.field);
    TypeParam changed = full;
    field.mutate(changed);
    EXPECT_FALSE(changed == full);
    // The direction in which mutate moves a value is not fixed here, so this compares the two
    // answers as bools: exactly one of them must be true.
    EXPECT_NE(changed < full, full < changed);
    if (!field.required) {
      TypeParam cleared = full;
      field.clear(cleared);
      EXPECT_TRUE(OrdersBefore(cleared, full));
    }
  }
}

// --- Random records -----------------------------------------------------------------------------

// Random records, records that differ from one of them in one field, and exact copies.
template <class Record>
std::vector<Record> RandomPopulation(std::mt19937& random) {
  // The result is laid out by index: 0 to 399 random, 400 to 799 near, 800 to 899 copies. The
  // strict weak order test uses the bounds 400 and 800 and the count 100 as literals, so a change
  // here must be repeated there.
  constexpr std::size_t kRandom = 400, kNear = 400, kCopies = 100;
  std::vector<Record> records;
  for (std::size_t i = 0; i < kRandom; ++i) records.push_back(RandomRecord<Record>(random));
  const auto& fields = FieldCases<Record>();
  for (std::size_t i = 0; i < kNear; ++i) {
    // The source is drawn from the random part only, so a near record differs from a random one by
    // at most a single step. It may also stay equal, for example when a field that is already
    // unassigned is cleared.
    Record near = records[random() % kRandom];
    const auto& field = fields[random() % fields.size()];
    switch (random() % 3) {
      case 0:
        // A required field cannot be cleared, so it goes back to its initial sample instead.
        if (field.required) {
          field.set(near, Sample::kInitial);
        } else {
          field.clear(near);
        }
        break;
      case 1:
        // mutate is called only on an assigned field; an unassigned one is given the low sample,
        // which changes its presence instead of its value.
        if (field.has(near)) {
          field.mutate(near);
        } else {
          field.set(near, Sample::kLow);
        }
        break;
      default:
        field.set(near, kSamples[random() % 3]);
        break;
    }
    records.push_back(near);
  }
  // The size is read anew each time, so a copy may itself be copied. Pushing an element of the
  // same vector is allowed: push_back must cope with a reference that its own reallocation would
  // invalidate.
  for (std::size_t i = 0; i < kCopies; ++i) records.push_back(records[random() % records.size()]);
  return records;
}

// Exactly one of a < b, b < a, a == b holds, and the operators agree with equals and lessThan.
template <class Record>
bool Consistent(const Record& a, const Record& b) {
  const bool less = a.lessThan(b), greater = b.lessThan(a), equal = a.equals(b);
  // The bools add up as ints: 0 would mean that the records cannot be ordered, 2 or more that the
  // answers contradict each other.
  return less + greater + equal == 1 && equal == b.equals(a) && (a == b) == equal &&
         (a != b) == !equal && (a < b) == less && (a > b) == greater && (a <= b) == !greater &&
         (a >= b) == !less;
}

// Triples that do not meet a premise count as true. One strict step is enough to require a < c:
// with a == b and b < c, a result of a == c would be a failure.
template <class Record>
bool Transitive(const Record& a, const Record& b, const Record& c) {
  const bool ab_le = a < b || a == b, bc_le = b < c || b == c;
  if (a < b && bc_le && !(a < c)) return false;
  if (ab_le && b < c && !(a < c)) return false;
  if (a == b && b == c && !(a == c)) return false;
  return true;
}

TYPED_TEST(RecordOrdering, RandomRecordsFormAStrictWeakOrderThatAgreesWithEquality) {
  // The fixed seed makes every run draw the same numbers, so a failure can be repeated.
  std::mt19937 random(20240611);
  std::vector<TypeParam> records = RandomPopulation<TypeParam>(random);
  const std::size_t n = records.size();

  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_TRUE(!(records[i] < records[i]) && records[i] == records[i]) << i;
  }
  std::size_t inconsistent = 0, intransitive = 0;
  // Violations are counted and asserted once after the loops, so a broken comparison gives one
  // number instead of thousands of messages.
  for (int k = 0; k < 20000; ++k) {
    const TypeParam& a = records[random() % n];
    const TypeParam& b = records[random() % n];
    const TypeParam& c = records[random() % n];
    inconsistent += !Consistent(a, b);
    intransitive += !Transitive(a, b, c);
  }
  // Near records share most of their fields: they stress the walk past equal fields.
  for (std::size_t i = 400; i < 800; ++i) {
    // The step of 37 thins out the pairs: for i = 400, j takes 400, 437 and so on up to 770, 11
    // values, and the whole loop makes 2365 comparisons instead of 80200. It starts at j = i, so
    // each near record also meets itself.
    for (std::size_t j = i; j < 800; j += 37) inconsistent += !Consistent(records[i], records[j]);
  }
  // These must stop the test before the sort: std::sort has undefined behaviour when operator< is
  // not a strict weak order.
  ASSERT_EQ(inconsistent, 0u);
  ASSERT_EQ(intransitive, 0u);

  std::sort(records.begin(), records.end());
  std::size_t equal_neighbours = 0, out_of_order = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const TypeParam& a = records[i];
    const TypeParam& b = records[i + 1];
    // The whole condition is one bool, so a pair adds at most 1 however many of its parts fail.
    out_of_order += !(a < b || a == b) || b < a || !Consistent(a, b);
    equal_neighbours += a == b;
  }
  EXPECT_EQ(out_of_order, 0u);
  // A group of m equal records gives m - 1 equal neighbours. Of the 900 records at most 800 are
  // distinct, so at least 100 such pairs must appear; random or near records that happen to be
  // equal add more.
  EXPECT_GE(equal_neighbours, 100u) << "every copy sorts next to its equal";
  std::size_t inversions = 0;
  for (int k = 0; k < 20000; ++k) {
    // Neighbours alone would not show an inversion between distant records, so arbitrary positions
    // are compared too. When i equals j the record meets itself and adds nothing.
    std::size_t i = random() % n, j = random() % n;
    if (i > j) std::swap(i, j);
    inversions += records[j] < records[i];
  }
  EXPECT_EQ(inversions, 0u);
}

// --- Value types --------------------------------------------------------------------------------

template <class Record, class T>
void ExpectValueOrder(void (Record::*set)(T), const T& low, const T& high) {
  // Only the one field is set, so nothing else can decide the order. T is deduced from the setter
  // and from both values, and all three must agree exactly.
  Record a, b;
  (a.*set)(low);
  (b.*set)(high);
  EXPECT_TRUE(OrdersBefore(a, b)) << testing::PrintToString(low) << " before "
                                  << testing::PrintToString(high) << " in " << RecordName<Record>();
}

TEST(ValueOrder, IntsCompareAsSignedNumbers) {
  // Compared as unsigned numbers, -1 would come after 0 and 1. INT_MIN against INT_MAX catches a
  // comparison by subtraction, whose result does not fit an int.
  const std::pair<int, int> pairs[] = {{-1, 0},       {-2, -1}, {0, 1}, {INT_MIN, INT_MAX},
                                       {INT_MIN, -1}, {-1, 1}};
  for (const auto& [low, high] : pairs) {
    ExpectValueOrder(&MediaSettings::setMediaWeight, low, high);
    ExpectValueOrder(&FinishingSettings::setSaddlePressAdjust, low, high);
    ExpectValueOrder(&UncategorizedSettings::setPincode, low, high);
    ExpectValueOrder(&UncategorizedSettings::setZoom, low, high);
    ExpectValueOrder(&PageRangeSettings::setPageRangeStart, low, high);
    ExpectValueOrder(&TrayConfiguration::setTrayId, low, high);
    ExpectValueOrder(&TicketSettings::setRunLength, low, high);
  }
}

TEST(ValueOrder, EnumerationsCompareAsSignedNumbers) {
  const std::pair<int, int> pairs[] = {{-1, 0}, {0, 1}, {INT_MIN, INT_MAX}, {1, 1000}};
  for (const auto& [low, high] : pairs) {
    // The casts give both values the setter's own parameter type, which the deduction of T
    // requires.
    ExpectValueOrder(&PageRangeSettings::setPageRangeType, static_cast<SubsetFlag>(low),
                     static_cast<SubsetFlag>(high));
    ExpectValueOrder(&MediaSettings::setMediaType, static_cast<MediaType>(low),
                     static_cast<MediaType>(high));
    ExpectValueOrder(&FinishingSettings::setTrimming, static_cast<TrimType>(low),
                     static_cast<TrimType>(high));
    ExpectValueOrder(&UncategorizedSettings::setCmykRenderingIntent,
                     static_cast<colorprefs::RenderingIntent>(low),
                     static_cast<colorprefs::RenderingIntent>(high));
    ExpectValueOrder(&TicketSettings::setDestination, static_cast<Destination>(low),
                     static_cast<Destination>(high));
  }
  // By value, not by name: BUNDLE (3) follows INSERT (2).
  ExpectValueOrder(&PageRangeSettings::setPageRangeType, SUBSETFLAG_INSERT, SUBSETFLAG_BUNDLE);
}

TEST(ValueOrder, BoolsOrderFalseFirst) {
  // The field is assigned in both records, so this orders false against true and not unassigned
  // against assigned.
  ExpectValueOrder(&MediaSettings::setOriented, false, true);
  ExpectValueOrder(&FinishingSettings::setCollate, false, true);
  ExpectValueOrder(&UncategorizedSettings::setBlackEnhancement, false, true);
}

TEST(ValueOrder, TextsCompareUnsignedBytes) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL bytes: without it "\0" would become an empty string. Where char is
  // signed, 0x80 is -128 and a signed comparison would put it before "z" (0x7a). In the last pair
  // the second byte decides, 0x00 before 0x01, although the first text is longer.
  const std::pair<std::string, std::string> pairs[] = {
      {"B", "a"},       // 0x42 before 0x61
      {"abc", "abcd"},  // a prefix first
      {"", "\0"s},      // the empty text before any other
      {"ab", "b"},      // the first differing byte, not the length
      {"z", "\x80"},    // bytes of 128 and more after ASCII
      {"\x7f", "\x80"}, {"\x80", "\xff"}, {"a\0b"s, "a\x01"},  // NUL is a byte like any other
  };
  for (const auto& [low, high] : pairs) {
    ExpectValueOrder(&MediaSettings::setMediaName, low, high);
    ExpectValueOrder(&UncategorizedSettings::setCustom, low, high);
    ExpectValueOrder(&TicketSettings::setHostname, low, high);
    ExpectValueOrder(&TicketSettings::setAgentVersion, low, high);
  }
  // Read as C strings, both texts would end after "a" and be equal.
  MediaSettings a, b;
  a.setMediaName("a\0b"s);
  b.setMediaName("a\0c"s);
  EXPECT_NE(a, b) << "bytes after a NUL count";
}

template <class Element>
void ExpectSequenceOrder(void (TicketSettings::*set)(std::vector<Element>)) {
  const Element x = Samples<Element>::Low();
  const Element y = Samples<Element>::High();
  // Every expectation below depends on x coming before y, so a failure here leaves the function at
  // once.
  ASSERT_TRUE(OrdersBefore(x, y));
  using Sequence = std::vector<Element>;
  const TicketSettings unassigned;
  // Builds a ticket with this one sequence assigned and nothing else. with({}) passes an empty
  // sequence, so the field is assigned but empty, which must differ from `unassigned`.
  auto with = [&](const Sequence& sequence) {
    TicketSettings ticket;
    (ticket.*set)(sequence);
    return ticket;
  };
  EXPECT_TRUE(OrdersBefore(unassigned, with({})));
  EXPECT_TRUE(OrdersBefore(with({}), with({x})));
  EXPECT_TRUE(OrdersBefore(with({x}), with({x, x})));  // a prefix first
  EXPECT_TRUE(OrdersBefore(with({y}), with({y, x})));
  EXPECT_TRUE(OrdersBefore(with({x, y}), with({y, x})));  // element order counts
  EXPECT_TRUE(OrdersBefore(with({x, x}), with({x, y})));  // equal elements, walk goes on
  EXPECT_TRUE(OrdersBefore(with({x, y, y}), with({y})));  // not by length
  // The elements on the right are copies made one by one, so equality has to hold element by
  // element.
  EXPECT_TRUE(AreEqual(with({x, y, x}), with({Element(x), Element(y), Element(x)})));
}

TEST(ValueOrder, SequencesCompareLexicographically) {
  {
    SCOPED_TRACE("page_program");
    ExpectSequenceOrder(&TicketSettings::setPageProgram);
  }
  {
    SCOPED_TRACE("tray_to_media_mapping");
    ExpectSequenceOrder(&TicketSettings::setTrayToMediaMapping);
  }
}

// --- Records with required fields ---------------------------------------------------------------

TEST(RequiredFieldOrder, TrayIdFirstThenMedia) {
  const MediaSettings plain = Samples<MediaSettings>::Low();
  const MediaSettings full = Samples<MediaSettings>::High();
  // The media would order these two the other way, full against default, so the result shows that
  // the tray id is compared first.
  EXPECT_TRUE(OrdersBefore(TrayConfiguration(1, full), TrayConfiguration(2, MediaSettings())));
  EXPECT_TRUE(OrdersBefore(TrayConfiguration(-1, full), TrayConfiguration(0, plain)));
  // With equal tray ids the media decides, first low against high and then default against low.
  EXPECT_TRUE(OrdersBefore(TrayConfiguration(2, plain), TrayConfiguration(2, full)));
  EXPECT_TRUE(OrdersBefore(TrayConfiguration(2, MediaSettings()), TrayConfiguration(2, plain)));
  EXPECT_TRUE(AreEqual(TrayConfiguration(2, full), TrayConfiguration(2, MediaSettings(full))));
}

TEST(RequiredFieldOrder, PageRangeTypeFirst) {
  PageRangeSettings everything_else = FullRecord<PageRangeSettings>();
  everything_else.setPageRangeType(SUBSETFLAG_NONE);
  PageRangeSettings body;
  body.setPageRangeType(SUBSETFLAG_BODY);
  // `body` has only its type set. If any other field were compared before the type, the unassigned
  // one in `body` would put it first.
  EXPECT_TRUE(OrdersBefore(everything_else, body));
  // This also requires that the type of a default record does not order after SUBSETFLAG_NONE.
  EXPECT_TRUE(OrdersBefore(PageRangeSettings(), everything_else));
}

}  // namespace
}  // namespace jobspeci_test
