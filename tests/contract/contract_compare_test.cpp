// CompareContracts against a table of changes, each made on a copy of the first released
// contract's descriptor (contract/jobspeci-0.1.0.json, which is kept as it is, so that a change
// of the tables leaves these tests be): every class, with the record or enumeration, the field or
// enumerator, the position or value and the words it reports.
#include "jobspeci/contract_compare.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "jobspeci/descriptor.h"
#include "jobspeci/descriptor_json.h"

namespace jobspeci_test {
namespace {

using namespace zarn::iface::jobspeci;

// Works on a vector whose elements have a `name`: records, fields or enumerations. The result
// refers into that vector, so an insert or erase there can leave it dangling, and the helpers
// below copy an element before they do either. An unknown name throws, which fails the test with
// the name in the message.
template <class Types>
auto& Named(Types& types, const std::string& name) {
  const auto found =
      std::find_if(types.begin(), types.end(), [&](const auto& type) { return type.name == name; });
  if (found == types.end()) throw std::logic_error("no type " + name);
  return *found;
}

RecordDescription& Record(Descriptor& d, const std::string& name) { return Named(d.records, name); }
FieldDescription& Field(Descriptor& d, const std::string& record, const std::string& field) {
  return Named(Record(d, record).fields, field);
}
EnumerationDescription& Enumeration(Descriptor& d, const std::string& name) {
  return Named(d.enumerations, name);
}

// The positions as the descriptor numbers them, after an edit of a record's fields.
void Renumber(RecordDescription& record) {
  // Insert and erase leave the shifted fields with their old numbers. After a field goes in at 1,
  // the former field 1 still says 1 until this loop makes it 2.
  for (std::size_t i = 0; i < record.fields.size(); ++i) record.fields[i].position = i;
}

// A field like `like` of `record`, under another name, inserted at `position`.
void Insert(Descriptor& d, const std::string& record, std::size_t position, const std::string& like,
            const std::string& name) {
  RecordDescription& r = Record(d, record);
  // Copied by value, because the insert below may reallocate the vector or shift the element that
  // a reference would point at. The copy keeps its model's type, wire form and `required`, so one
  // made from media_weight is an optional int as well.
  FieldDescription field = Named(r.fields, like);
  field.name = name;
  r.fields.insert(r.fields.begin() + static_cast<std::ptrdiff_t>(position), field);
  Renumber(r);
}

void Remove(Descriptor& d, const std::string& record, const std::string& field) {
  RecordDescription& r = Record(d, record);
  r.fields.erase(std::find_if(r.fields.begin(), r.fields.end(),
                              [&](const FieldDescription& f) { return f.name == field; }));
  Renumber(r);
}

// Moves a field to `position`.
void Move(Descriptor& d, const std::string& record, const std::string& field,
          std::size_t position) {
  RecordDescription& r = Record(d, record);
  const FieldDescription moved = Named(r.fields, field);
  Remove(d, record, field);
  // `position` is the index the field ends up at, counted after its removal. Moving media_name
  // from 1 to 3: with it gone, media_color is 1 and media_weight 2, so inserting at 3 puts it
  // right after media_weight.
  r.fields.insert(r.fields.begin() + static_cast<std::ptrdiff_t>(position), moved);
  Renumber(r);
}

// Gives `field` the value type and wire form of `like`.
void Retype(FieldDescription& field, const FieldDescription& like) {
  // Name, position, `required` and `secret` stay, while `wire` brings the presence byte of `like`
  // along. Both fields must therefore agree on being optional; media_name and media_weight, the
  // pair used here, do.
  field.kind = like.kind;
  field.type = like.type;
  field.wire = like.wire;
}

// The first released contract.
const Descriptor& Released() {
  // Read and parsed on the first call and shared from then on. It is const, so tests edit copies
  // and cannot affect one another through it.
  static const Descriptor released = [] {
    std::ifstream file(JOBSPECI_FIRST_RELEASED_CONTRACT, std::ios::binary);
    const std::string json{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return DescriptorFromJson(json);
  }();
  return released;
}

// A field of the released contract, as a model for an edit.
FieldDescription ReleasedField(const std::string& record, const std::string& field) {
  Descriptor d = Released();
  return Field(d, record, field);
}

// Flattens a change into one line, so that lists compare as strings and a failure prints readable
// differences. A missing position or value shows as `-`, which keeps it apart from 0, as in
// `breaking FeedEdge.FEEDEDGE_LONG position - value 0`. For a change of a whole type the member is
// empty, and the type is followed by a bare dot.
std::string Shown(const ContractChange& change) {
  return std::string(ChangeClassName(change.change_class)) + " " + change.type + "." +
         change.member + " position " + (change.position ? std::to_string(*change.position) : "-") +
         " value " + (change.value ? std::to_string(*change.value) : "-") + ": " + change.message;
}
// One row of the table: `edit` changes a fresh copy of the released descriptor, and `changes`
// lists what must be reported, in that order. The classes in `changes` also decide what the test
// expects of OnlyExtends and of both fingerprints, so a new row needs no further columns.
struct Case {
  const char* name;
  std::function<void(Descriptor&)> edit;
  std::vector<ContractChange> changes;
};

constexpr auto kExtends = ChangeClass::kExtends;
constexpr auto kNames = ChangeClass::kNames;
constexpr auto kBreaking = ChangeClass::kBreaking;
constexpr auto kTheirs = ChangeClass::kTheirs;
constexpr std::nullopt_t kNone = std::nullopt;

// True for an empty list, which the `unchanged` row relies on: with no changes, OnlyExtends must
// hold and both fingerprints must stay equal.
bool AllOf(const std::vector<ContractChange>& changes, std::initializer_list<ChangeClass> classes) {
  return std::all_of(changes.begin(), changes.end(), [&](const ContractChange& change) {
    return std::find(classes.begin(), classes.end(), change.change_class) != classes.end();
  });
}

// Each class of change made on a copy of the released descriptor, and what CompareContracts says
// of it; and the fingerprints agree: the wire fingerprint stays where the changes are only of
// names or theirs, the names fingerprint only where they are theirs.
TEST(CompareContracts, ClassesEachChange) {
  const Descriptor& released = Released();
  const FieldDescription an_int = ReleasedField("MediaSettings", "media_weight");
  const std::string holders = "PageRangeSettings, TrayConfiguration and TicketSettings";
  const Case cases[] = {
      {"unchanged", [](Descriptor&) {}, {}},
      // extends
      {"enumerator_appended",
       [](Descriptor& d) {
         // FeedEdge has the values 0 and 1, so 2 is the next one. Although this counts as an
         // extension, the loop below expects the wire fingerprint to differ, since that covers the
         // enumerators' values too.
         Enumeration(d, "FeedEdge").enumerators.push_back({"FEEDEDGE_BOTH", 2});
       },
       {{kExtends, "FeedEdge", "FEEDEDGE_BOTH", kNone, 2,
         "FeedEdge: enumerator FEEDEDGE_BOTH (2) is appended: every old byte reads the same, and "
         "an old peer shows the new value as unknown FeedEdge (2)"}}},
      {"types_added",
       [](Descriptor& d) {
         // The new record goes in before the last one, and the new enumeration at index 3, so
         // existing types shift. The additions alone are to be reported, which means types have to
         // be matched by name and not by index.
         RecordDescription stacker = Record(d, "TrayConfiguration");
         stacker.name = "StackerConfiguration";
         d.records.insert(d.records.end() - 1, stacker);
         d.sequences.push_back({"StackersConfigurationList", "StackerConfiguration"});
         EnumerationDescription side = Enumeration(d, "Side");
         side.name = "StackerSide";
         d.enumerations.insert(d.enumerations.begin() + 3, side);
       },
       {{kExtends, "StackerConfiguration", "", kNone, kNone,
         "StackerConfiguration: the record is added: no byte of the old contract changes by it"},
        {kExtends, "StackersConfigurationList", "", kNone, kNone,
         "StackersConfigurationList: the sequence is added: no byte of the old contract changes "
         "by it"},
        {kExtends, "StackerSide", "", kNone, kNone,
         "StackerSide: the enumeration is added: no byte of the old contract changes by it"}}},
      // names
      {"field_renamed",
       [](Descriptor& d) { Field(d, "MediaSettings", "media_name").name = "media_title"; },
       {{kNames, "MediaSettings", "media_title", 1, kNone,
         "MediaSettings: field 1 is named media_name in the old contract and media_title in the "
         "new: the same bytes, another name in the text and the JSON"}}},
      {"secret_or_not",
       [](Descriptor& d) {
         // UncategorizedSettings is edited first but reported second: the report follows the
         // contract's order, not that of the edits. Masking changes no byte, so the wire
         // fingerprint must hold while the names fingerprint moves.
         Field(d, "UncategorizedSettings", "pincode").secret = false;
         Field(d, "MediaSettings", "media_name").secret = true;
       },
       {{kNames, "MediaSettings", "media_name", 1, kNone,
         "MediaSettings: field 1 (media_name) is secret in the new contract and not in the old: "
         "the text and the JSON mask its value"},
        {kNames, "UncategorizedSettings", "pincode", 77, kNone,
         "UncategorizedSettings: field 77 (pincode) is secret in the old contract and not in the "
         "new: the text and the JSON show its value"}}},
      {"enumerator_renamed",
       [](Descriptor& d) { Enumeration(d, "FeedEdge").enumerators[1].name = "FEEDEDGE_NARROW"; },
       {{kNames, "FeedEdge", "FEEDEDGE_NARROW", kNone, 1,
         "FeedEdge: enumerator 1 is named FEEDEDGE_SHORT in the old contract and FEEDEDGE_NARROW "
         "in the new: the same bytes, another name in the text and the JSON"}}},
      // breaking: fields
      {"field_inserted",
       [](Descriptor& d) { Insert(d, "MediaSettings", 1, "media_weight", "media_grain"); },
       {{kBreaking, "MediaSettings", "media_grain", 1, kNone,
         "MediaSettings: field 1 (media_grain, an optional int) is inserted before media_name: "
         "every byte from that field on moves"}}},
      {"field_appended",
       [](Descriptor& d) { Insert(d, "MediaSettings", 16, "media_weight", "media_grain"); },
       {{kBreaking, "MediaSettings", "media_grain", 16, kNone,
         "MediaSettings: field 16 (media_grain, an optional int) is appended: an old peer finds "
         "its bytes left over, and every byte after a MediaSettings moves in " +
             holders}}},
      {"field_removed",
       [](Descriptor& d) { Remove(d, "MediaSettings", "media_color"); },
       {{kBreaking, "MediaSettings", "media_color", 2, kNone,
         "MediaSettings: field 2 (media_color, an optional text) is removed: every byte from "
         "that field on moves"}}},
      {"last_field_removed",
       [](Descriptor& d) { Remove(d, "TicketSettings", "tray_to_media_mapping"); },
       {{kBreaking, "TicketSettings", "tray_to_media_mapping", 17, kNone,
         "TicketSettings: field 17 (tray_to_media_mapping, an optional TraysConfigurationList) is "
         "removed from the end: an old peer finds the record cut short"}}},
      {"field_retyped",
       [&](Descriptor& d) { Retype(Field(d, "MediaSettings", "media_name"), an_int); },
       {{kBreaking, "MediaSettings", "media_name", 1, kNone,
         "MediaSettings: field 1 (media_name) is a text in the old contract and an int in the "
         "new: every byte from that field on moves"}}},
      {"field_made_required",
       [](Descriptor& d) {
         // An optional field has a presence byte and a required one has none, so both members
         // change together; otherwise the descriptor would contradict itself.
         FieldDescription& weight = Field(d, "MediaSettings", "media_weight");
         weight.required = true;
         weight.wire.presence_byte = false;
       },
       {{kBreaking, "MediaSettings", "media_weight", 3, kNone,
         "MediaSettings: field 3 (media_weight) is an optional int in the old contract and a "
         "required int in the new: every byte from that field on moves"}}},
      {"field_retyped_in_the_same_bytes",
       [](Descriptor& d) { Field(d, "MediaSettings", "media_type").type = "TabType"; },
       {{kBreaking, "MediaSettings", "media_type", 0, kNone,
         "MediaSettings: field 0 (media_type) is a MediaType in the old contract and a TabType in "
         "the new: the same 4 bytes, read as another type"}}},
      {"field_of_another_kind_of_one_name",
       [](Descriptor& d) { Field(d, "MediaSettings", "media_type").kind = "record"; },
       {{kBreaking, "MediaSettings", "media_type", 0, kNone,
         "MediaSettings: field 0 (media_type) is a MediaType (enumeration, in_place, 4 bytes, "
         "jobspeci's) in the old contract and a MediaType (record, in_place, 4 bytes, jobspeci's) "
         "in the new: the same 4 bytes, read as another type"}}},
      {"field_moved",
       [](Descriptor& d) { Move(d, "MediaSettings", "media_name", 3); },
       {{kBreaking, "MediaSettings", "media_name", 1, kNone,
         "MediaSettings: field media_name moves from position 1 to 3: every byte from field 1 on "
         "moves"}}},
      {"field_renamed_and_retyped",
       [&](Descriptor& d) {
         // Name and type change at the same position. The expected report is a single breaking
         // change that gives both names, not a removal and an insertion.
         FieldDescription& field = Field(d, "MediaSettings", "media_name");
         field.name = "media_grain";
         Retype(field, an_int);
       },
       {{kBreaking, "MediaSettings", "media_grain", 1, kNone,
         "MediaSettings: field 1 is media_name, a text, in the old contract and media_grain, an "
         "int, in the new: every byte from that field on moves"}}},
      {"field_inserted_and_one_renamed_after_it",
       [](Descriptor& d) {
         // The insertion pushes tab_type from 8 to 9, and the rename comes on top. The field must
         // still be matched with old field 8 and reported as a mere rename, not as a further
         // breaking change.
         Insert(d, "MediaSettings", 1, "media_weight", "media_grain");
         Field(d, "MediaSettings", "tab_type").name = "tab_kind";
       },
       {{kBreaking, "MediaSettings", "media_grain", 1, kNone,
         "MediaSettings: field 1 (media_grain, an optional int) is inserted before media_name: "
         "every byte from that field on moves"},
        {kNames, "MediaSettings", "tab_kind", 9, kNone,
         "MediaSettings: field 9 (field 8 in the old contract) is named tab_type in the old "
         "contract and tab_kind in the new: the same bytes, another name in the text and the "
         "JSON"}}},
      // breaking: enumerators
      {"enumerator_removed",
       [](Descriptor& d) { Enumeration(d, "FeedEdge").enumerators.pop_back(); },
       {{kBreaking, "FeedEdge", "FEEDEDGE_SHORT", kNone, 1,
         "FeedEdge: enumerator FEEDEDGE_SHORT (1) is removed: a new peer reads it as unknown "
         "FeedEdge (1)"}}},
      {"enumerator_inserted",
       [](Descriptor& d) {
         // FeedEdge goes from LONG 0, SHORT 1 to LONG 0, BOTH 1, SHORT 2. Raising the last value
         // keeps the values distinct and in order. Both reports carry value 1: for FEEDEDGE_BOTH
         // it is the new value, for FEEDEDGE_SHORT the old one.
         std::vector<EnumeratorDescription>& e = Enumeration(d, "FeedEdge").enumerators;
         e.insert(e.begin() + 1, {"FEEDEDGE_BOTH", 1});
         e.back().value = 2;
       },
       {{kBreaking, "FeedEdge", "FEEDEDGE_BOTH", kNone, 1,
         "FeedEdge: enumerator FEEDEDGE_BOTH is inserted at 1, where the old contract has "
         "FEEDEDGE_SHORT: an old peer reads it as FEEDEDGE_SHORT"},
        {kBreaking, "FeedEdge", "FEEDEDGE_SHORT", kNone, 1,
         "FeedEdge: enumerator FEEDEDGE_SHORT is 1 in the old contract and 2 in the new: an old "
         "peer reads it as unknown FeedEdge (2)"}}},
      // breaking: whole types
      {"record_removed",
       [](Descriptor& d) {
         d.records.erase(d.records.begin() + 4);  // TrayConfiguration
       },
       {{kBreaking, "TrayConfiguration", "", kNone, kNone,
         "TrayConfiguration: the record is removed: a new peer has no reader for it"}}},
      {"sequences_changed",
       [](Descriptor& d) {
         // Two separate edits: PageRangesList, the first sequence, gets another element type, and
         // TraysConfigurationList, the last, is dropped. The first keeps its name, so it is
         // reported as one changed sequence and not as a removal with an addition.
         d.sequences.front().element = "TrayConfiguration";
         d.sequences.pop_back();
       },
       {{kBreaking, "PageRangesList", "", kNone, kNone,
         "PageRangesList: its elements are PageRangeSettings in the old contract and "
         "TrayConfiguration in the new: from its first element on, the bytes are read as another "
         "record's"},
        {kBreaking, "TraysConfigurationList", "", kNone, kNone,
         "TraysConfigurationList: the sequence is removed: a new peer has no reader for it"}}},
      {"enumeration_removed",
       [](Descriptor& d) { d.enumerations.erase(d.enumerations.begin()); },
       {{kBreaking, "ActionPoint", "", kNone, kNone,
         "ActionPoint: the enumeration is removed: a new peer has no reader for it"}}},
      {"owner_changed",
       [](Descriptor& d) { Enumeration(d, "Side").owner = "colorprefs"; },
       {{kBreaking, "Side", "", kNone, kNone,
         "Side: the enumeration is jobspeci's in the old contract and colorprefs' in the new: "
         "another library writes its bytes"}}},
      // theirs
      {"outside_components_changed",
       [](Descriptor& d) {
         // Removing an enumerator is breaking in FeedEdge, and renaming a field is a names change
         // in MediaSettings. Here both count as kTheirs, because colorprefs and pagemarks own the
         // types: OnlyExtends must stay true and neither fingerprint may move.
         Enumeration(d, "RenderingIntent").enumerators.pop_back();
         Record(d, "PageNumberSettings").fields[1].name = "first";
       },
       {{kTheirs, "PageNumberSettings", "first", 1, kNone,
         "PageNumberSettings: field 1 is named first_number in the old contract and first in the "
         "new: the same bytes, another name in the text and the JSON; pagemarks' to change, and "
         "not this contract's"},
        {kTheirs, "RenderingIntent", "RENDERINGINTENT_ABSOLUTE_COLORIMETRIC", kNone, 4,
         "RenderingIntent: enumerator RENDERINGINTENT_ABSOLUTE_COLORIMETRIC (4) is removed: a new "
         "peer reads it as unknown RenderingIntent (4); colorprefs' to change, and not this "
         "contract's"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Descriptor changed = released;
    c.edit(changed);
    std::vector<std::string> expected;
    for (const ContractChange& change : c.changes) expected.push_back(Shown(change));
    std::vector<std::string> found;
    for (const ContractChange& change : CompareContracts(released, changed)) {
      found.push_back(Shown(change));
    }
    EXPECT_EQ(found, expected);
    // One kNames or kBreaking change in a row is enough to make OnlyExtends false, even for a
    // plain rename that leaves the bytes alone.
    EXPECT_EQ(OnlyExtends(CompareContracts(released, changed)),
              AllOf(c.changes, {kExtends, kTheirs}));
    // Computed afresh for both sides: the copy's stored `fingerprints` still hold the released
    // values, because the edits leave that member alone.
    const ContractFingerprints before = FingerprintsOf(released);
    const ContractFingerprints after = FingerprintsOf(changed);
    // Renaming media_name is kNames: wire equal, names different. Appending FEEDEDGE_BOTH is
    // kExtends: both different. Renaming a field of PageNumberSettings is kTheirs: both equal.
    EXPECT_EQ(before.wire == after.wire, AllOf(c.changes, {kNames, kTheirs}));
    EXPECT_EQ(before.names == after.names, AllOf(c.changes, {kTheirs}));
  }
}

// Two fields of one form, or two enumerators, that trade places keep every byte's form, and the
// wire fingerprint with them; an old peer would still read each one's value as the other's.
TEST(CompareContracts, TellsWhatTradesPlacesFromRenames) {
  const Descriptor& released = Released();
  Descriptor swapped = released;
  // media_punch_count takes position 3 and media_weight goes from there to 4. The two have the
  // same form, so the series of forms in the record is unchanged.
  Move(swapped, "MediaSettings", "media_punch_count", 3);
  std::vector<EnumeratorDescription>& feed_edges = Enumeration(swapped, "FeedEdge").enumerators;
  // Swapping the names and not the whole enumerators keeps the values in the order 0, 1.
  // FEEDEDGE_LONG is now 1 and FEEDEDGE_SHORT 0.
  std::swap(feed_edges[0].name, feed_edges[1].name);
  // The wire fingerprint leaves names out, so it sees neither swap. Equal wire fingerprints alone
  // therefore don't prove that an old peer understands the values, and CompareContracts has to
  // look at names as well.
  EXPECT_EQ(FingerprintsOf(swapped).wire, FingerprintsOf(released).wire);
  std::vector<std::string> found;
  for (const ContractChange& change : CompareContracts(released, swapped)) {
    found.push_back(Shown(change));
  }
  // The fields' trade gives one report, under media_weight at its old position 3. The enumerators'
  // trade gives two, one per name, at the old values 0 and 1.
  EXPECT_EQ(found,
            (std::vector<std::string>{
                "breaking MediaSettings.media_weight position 3 value -: MediaSettings: field "
                "media_weight moves from position 3 to 4: the bytes keep their forms, but from "
                "field 3 on they hold other fields, and an old peer reads one field's value as "
                "another's",
                "breaking FeedEdge.FEEDEDGE_LONG position - value 0: FeedEdge: enumerator "
                "FEEDEDGE_LONG is 0 in the old contract and 1 in the new: an old peer reads it as "
                "FEEDEDGE_SHORT",
                "breaking FeedEdge.FEEDEDGE_SHORT position - value 1: FeedEdge: enumerator "
                "FEEDEDGE_SHORT is 1 in the old contract and 0 in the new: an old peer reads it as "
                "FEEDEDGE_LONG"}));
}

// Changes in several types come in the order of the types, a record's by position.
TEST(CompareContracts, ListsChangesInTheContractsOrder) {
  const Descriptor& released = Released();
  Descriptor changed = released;
  // The enumeration is edited first and MediaSettings last, so a report in the order of the edits
  // would fail.
  Enumeration(changed, "ActionPoint").enumerators.back().name = "ACTIONPOINT_LAST";
  Field(changed, "TicketSettings", "hostname").name = "host";
  Remove(changed, "MediaSettings", "preferred_feed_edge");
  Field(changed, "MediaSettings", "media_name").name = "media_title";
  std::vector<std::string> order;
  for (const ContractChange& change : CompareContracts(released, changed)) {
    order.push_back(change.type + "." + change.member);
  }
  // Records come before enumerations, and within MediaSettings the rename at position 1 comes
  // before the removed field, which stood further on.
  EXPECT_EQ(order, (std::vector<std::string>{
                       "MediaSettings.media_title", "MediaSettings.preferred_feed_edge",
                       "TicketSettings.host", "ActionPoint.ACTIONPOINT_LAST"}));
}

}  // namespace
}  // namespace jobspeci_test
