// Two descriptors compared. A record's fields are aligned by name (the longest run of names in
// the same order in both stays in place; a name in both outside it is moved), and the fields
// between two aligned ones, in one contract only, are paired in order: renamed or retyped where
// paired, inserted or removed where not. Enumerators are compared by value and by name.
#include "jobspeci/contract_compare.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

constexpr std::string_view kOwnContract = "jobspeci";

// Whether two fields take the same bytes: all but their names and whether they are secret.
bool SameWireForm(const FieldDescription& a, const FieldDescription& b) {
  return a.required == b.required && a.kind == b.kind && a.type == b.type &&
         a.wire.presence_byte == b.wire.presence_byte && a.wire.form == b.wire.form &&
         a.wire.width == b.wire.width && a.wire.owner == b.wire.owner &&
         a.wire.element == b.wire.element;
}

// The pieces, one after another: a message.
std::string Words(std::initializer_list<std::string_view> pieces) {
  std::string words;
  for (const std::string_view piece : pieces) words += piece;
  return words;
}

// "colorprefs'", "linkio's".
std::string Possessive(std::string_view owner) {
  return std::string(owner) + (!owner.empty() && owner.back() == 's' ? "'" : "'s");
}

// "a text", "an int", "an UncategorizedSettings".
std::string WithArticle(std::string_view words) {
  const bool vowel = !words.empty() &&
                     std::string_view("aeiouAEIOU").find(words.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(words);
}

std::string_view Presence(const FieldDescription& field) {
  return field.required ? "required" : field.secret ? "secret" : "optional";
}

// How the wire form of a field reads in a message, where its value type alone would not tell
// two fields apart.
std::string WireDetails(const FieldDescription& field) {
  std::string details = field.kind + ", " + field.wire.form;
  if (field.wire.width != 0) details += ", " + std::to_string(field.wire.width) + " bytes";
  details += ", " + Possessive(field.wire.owner);
  if (!field.wire.element.empty()) details += ", of " + field.wire.element;
  return details;
}

// A field as a message names its value: "a text"; with `presence`, "an optional text"; with
// `details`, its wire form too.
std::string Described(const FieldDescription& field, bool presence, bool details) {
  std::string words = presence ? std::string(Presence(field)) + " " + field.type : field.type;
  if (details) words += " (" + WireDetails(field) + ")";
  return WithArticle(words);
}

// "TicketSettings", "FinishingSettings and TicketSettings".
std::string ListOf(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

// The contract's own records that hold a `record` directly, as a field or as a sequence's
// elements.
std::vector<std::string> HoldersOf(const Descriptor& contract, const std::string& record) {
  std::vector<std::string> holders;
  for (const RecordDescription& holder : contract.records) {
    if (holder.owner != kOwnContract) continue;
    const bool holds =
        std::any_of(holder.fields.begin(), holder.fields.end(), [&](const FieldDescription& field) {
          return field.wire.owner == kOwnContract &&
                 (field.type == record || field.wire.element == record);
        });
    if (holds) holders.push_back(holder.name);
  }
  return holders;
}

// The pairs of positions (old, new) of the longest run of names that both lists hold in the same
// order. The names of a list are distinct.
std::vector<std::pair<std::size_t, std::size_t>> CommonOrder(
    const std::vector<FieldDescription>& a, const std::vector<FieldDescription>& b) {
  const std::size_t m = a.size();
  const std::size_t n = b.size();
  // longest[i][j]: the length of the longest common run of a[i..] and b[j..].
  std::vector<std::vector<std::size_t>> longest(m + 1, std::vector<std::size_t>(n + 1, 0));
  for (std::size_t i = m; i-- > 0;) {
    for (std::size_t j = n; j-- > 0;) {
      longest[i][j] = a[i].name == b[j].name ? longest[i + 1][j + 1] + 1
                                             : std::max(longest[i + 1][j], longest[i][j + 1]);
    }
  }
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0, j = 0; i < m && j < n;) {
    if (a[i].name == b[j].name) {
      pairs.emplace_back(i++, j++);
    } else if (longest[i + 1][j] >= longest[i][j + 1]) {
      ++i;
    } else {
      ++j;
    }
  }
  return pairs;
}

// The changes between two versions of one record, in the order of their positions.
class RecordComparison {
 public:
  RecordComparison(const RecordDescription& old_record, const RecordDescription& new_record,
                   const Descriptor& new_contract)
      : old_(old_record.fields),
        new_(new_record.fields),
        record_(new_record.name),
        new_contract_(new_contract) {}

  std::vector<ContractChange> Changes() {
    const std::vector<std::pair<std::size_t, std::size_t>> kept = CommonOrder(old_, new_);
    std::vector<bool> old_matched(old_.size(), false);
    std::vector<bool> new_matched(new_.size(), false);
    for (const auto& [i, j] : kept) {
      old_matched[i] = new_matched[j] = true;
      SameField(i, j);
    }
    // A name in both contracts but out of the common order.
    for (std::size_t i = 0; i < old_.size(); ++i) {
      if (old_matched[i]) continue;
      for (std::size_t j = 0; j < new_.size(); ++j) {
        if (new_[j].name != old_[i].name) continue;
        old_matched[i] = new_matched[j] = true;
        Moved(i, j);
      }
    }
    // Between two kept fields (and before the first, after the last), the fields of one contract
    // only, paired in order.
    std::size_t old_from = 0;
    std::size_t new_from = 0;
    for (std::size_t k = 0; k <= kept.size(); ++k) {
      const std::size_t old_to = k < kept.size() ? kept[k].first : old_.size();
      const std::size_t new_to = k < kept.size() ? kept[k].second : new_.size();
      std::vector<std::size_t> old_only;
      std::vector<std::size_t> new_only;
      for (std::size_t i = old_from; i < old_to; ++i) {
        if (!old_matched[i]) old_only.push_back(i);
      }
      for (std::size_t j = new_from; j < new_to; ++j) {
        if (!new_matched[j]) new_only.push_back(j);
      }
      const std::size_t paired = std::min(old_only.size(), new_only.size());
      for (std::size_t p = 0; p < paired; ++p) {
        old_matched[old_only[p]] = new_matched[new_only[p]] = true;
        Paired(old_only[p], new_only[p]);
      }
      for (std::size_t p = paired; p < old_only.size(); ++p) Removed(old_only[p], old_matched);
      for (std::size_t p = paired; p < new_only.size(); ++p) Inserted(new_only[p], new_matched);
      old_from = old_to + 1;
      new_from = new_to + 1;
    }
    std::stable_sort(
        changes_.begin(), changes_.end(),
        [](const ContractChange& a, const ContractChange& b) { return a.position < b.position; });
    return std::move(changes_);
  }

 private:
  void Add(ChangeClass change_class, const std::string& field, std::size_t position,
           std::string message) {
    ContractChange change;
    change.change_class = change_class;
    change.type = record_;
    change.member = field;
    change.position = position;
    change.message = record_ + ": " + std::move(message);
    changes_.push_back(std::move(change));
  }

  // "field 1 (media_name)", and where the field stood elsewhere in the old contract, "field 2
  // (media_name, field 1 in the old contract)".
  static std::string FieldAt(std::size_t old_position, std::size_t new_position,
                             const std::string& name) {
    std::string words = "field " + std::to_string(new_position) + " (" + name;
    if (old_position != new_position) {
      words += ", field " + std::to_string(old_position) + " in the old contract";
    }
    return words + ")";
  }

  // What a field's change of wire form does to the bytes.
  static std::string WireConsequence(const FieldDescription& a, const FieldDescription& b) {
    if (a.wire.presence_byte != b.wire.presence_byte || a.wire.form != b.wire.form ||
        a.wire.width != b.wire.width) {
      return "every byte from that field on moves";
    }
    if (a.wire.form == "in_place") {
      return a.wire.width == 1
                 ? "the same byte, read as another type"
                 : "the same " + std::to_string(a.wire.width) + " bytes, read as another type";
    }
    return "from that field on, the bytes are read as another type's";
  }

  // "an optional int in the old contract and a required int in the new"
  static std::string BothForms(const FieldDescription& a, const FieldDescription& b) {
    const bool presence = a.required != b.required;
    const bool details = Described(a, presence, false) == Described(b, presence, false);
    return Described(a, presence, details) + " in the old contract and " +
           Described(b, presence, details) + " in the new";
  }

  void Secrecy(std::size_t i, std::size_t j) {
    if (old_[i].secret == new_[j].secret) return;
    Add(ChangeClass::kNames, new_[j].name, j,
        FieldAt(i, j, new_[j].name) +
            (new_[j].secret ? " is secret in the new contract and not in the old: the text and "
                              "the JSON mask its value"
                            : " is secret in the old contract and not in the new: the text and "
                              "the JSON show its value"));
  }

  // The same name, in the common order.
  void SameField(std::size_t i, std::size_t j) {
    const FieldDescription& a = old_[i];
    const FieldDescription& b = new_[j];
    if (!SameWireForm(a, b)) {
      Add(ChangeClass::kBreaking, b.name, j,
          FieldAt(i, j, b.name) + " is " + BothForms(a, b) + ": " + WireConsequence(a, b));
    }
    Secrecy(i, j);
  }

  // Two names at one place between the same neighbours.
  void Paired(std::size_t i, std::size_t j) {
    const FieldDescription& a = old_[i];
    const FieldDescription& b = new_[j];
    const std::string at = "field " + std::to_string(j) +
                           (i == j ? "" : " (field " + std::to_string(i) + " in the old contract)");
    if (SameWireForm(a, b)) {
      Add(ChangeClass::kNames, b.name, j,
          at + " is named " + a.name + " in the old contract and " + b.name +
              " in the new: the same bytes, another name in the text and the JSON");
    } else {
      const bool presence = a.required != b.required;
      const bool details = Described(a, presence, false) == Described(b, presence, false);
      Add(ChangeClass::kBreaking, b.name, j,
          at + " is " + a.name + ", " + Described(a, presence, details) +
              ", in the old contract and " + b.name + ", " + Described(b, presence, details) +
              ", in the new: " + WireConsequence(a, b));
    }
    Secrecy(i, j);
  }

  void Moved(std::size_t i, std::size_t j) {
    const std::size_t from = std::min(i, j);
    const std::size_t to = std::max(i, j);
    bool same_forms = to < old_.size() && to < new_.size();
    for (std::size_t k = from; same_forms && k <= to; ++k) {
      same_forms = SameWireForm(old_[k], new_[k]);
    }
    std::string message = "field " + new_[j].name + " moves from position " + std::to_string(i) +
                          " to " + std::to_string(j) + ": ";
    message += same_forms ? "the bytes keep their forms, but from field " + std::to_string(from) +
                                " on they hold other fields, and an old peer reads one field's "
                                "value as another's"
                          : "every byte from field " + std::to_string(from) + " on moves";
    if (!SameWireForm(old_[i], new_[j])) {
      message += ", and it is " + BothForms(old_[i], new_[j]);
    }
    Add(ChangeClass::kBreaking, new_[j].name, from, std::move(message));
    Secrecy(i, j);
  }

  // Where a record's end moves: an old peer finds its last bytes missing or left over, and what
  // holds the record reads every byte after it elsewhere.
  std::string EndConsequence(const char* old_peer_finds) const {
    std::string words = std::string("an old peer finds ") + old_peer_finds;
    const std::vector<std::string> holders = HoldersOf(new_contract_, record_);
    if (!holders.empty()) {
      words += ", and every byte after " + WithArticle(record_) + " moves in " + ListOf(holders);
    }
    return words;
  }

  void Removed(std::size_t i, const std::vector<bool>& old_matched) {
    const FieldDescription& a = old_[i];
    const bool last = std::none_of(old_matched.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                   old_matched.end(), [](bool matched) { return matched; });
    Add(ChangeClass::kBreaking, a.name, i,
        "field " + std::to_string(i) + " (" + a.name + ", " + Described(a, true, false) + ") is " +
            (last ? "removed from the end: " + EndConsequence("the record cut short")
                  : "removed: every byte from that field on moves"));
  }

  void Inserted(std::size_t j, const std::vector<bool>& new_matched) {
    const FieldDescription& b = new_[j];
    const bool last = std::none_of(new_matched.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                                   new_matched.end(), [](bool matched) { return matched; });
    Add(ChangeClass::kBreaking, b.name, j,
        "field " + std::to_string(j) + " (" + b.name + ", " + Described(b, true, false) + ") is " +
            (last ? "appended: " + EndConsequence("its bytes left over")
                  : "inserted before " + new_[j + 1].name +
                        ": every byte from that field on moves"));
  }

  const std::vector<FieldDescription>& old_;
  const std::vector<FieldDescription>& new_;
  const std::string& record_;
  const Descriptor& new_contract_;
  std::vector<ContractChange> changes_;
};

// The changes between two versions of one enumeration, in the order of their values.
std::vector<ContractChange> EnumeratorChanges(const EnumerationDescription& old_enumeration,
                                              const EnumerationDescription& new_enumeration) {
  const std::string& type = new_enumeration.name;
  std::map<std::int32_t, std::string> old_names;
  std::map<std::int32_t, std::string> new_names;
  std::map<std::string, std::int32_t> old_values;
  std::map<std::string, std::int32_t> new_values;
  for (const EnumeratorDescription& e : old_enumeration.enumerators) {
    old_names[e.value] = e.name;
    old_values[e.name] = e.value;
  }
  for (const EnumeratorDescription& e : new_enumeration.enumerators) {
    new_names[e.value] = e.name;
    new_values[e.name] = e.value;
  }
  // What a peer shows for `value`: its enumerator's name, or "unknown T (n)".
  const auto shown = [&](const std::map<std::int32_t, std::string>& names, std::int32_t value) {
    const auto found = names.find(value);
    return found != names.end() ? found->second
                                : "unknown " + type + " (" + std::to_string(value) + ")";
  };
  std::vector<ContractChange> changes;
  const auto add = [&](ChangeClass change_class, const std::string& name, std::int32_t value,
                       std::string message) {
    ContractChange change;
    change.change_class = change_class;
    change.type = type;
    change.member = name;
    change.value = value;
    change.message = type + ": " + std::move(message);
    changes.push_back(std::move(change));
  };
  // The same value under a name that neither contract gives another value.
  const auto renamed = [&](std::int32_t value) {
    const auto a = old_names.find(value);
    const auto b = new_names.find(value);
    return a != old_names.end() && b != new_names.end() && a->second != b->second &&
           new_values.count(a->second) == 0 && old_values.count(b->second) == 0;
  };
  for (const auto& [value, name] : new_names) {
    const std::string number = std::to_string(value);
    if (renamed(value)) {
      add(ChangeClass::kNames, name, value,
          Words({"enumerator ", number, " is named ", old_names[value], " in the old contract and ",
                 name, " in the new: the same bytes, another name in the text and the JSON"}));
    } else if (const auto old = old_values.find(name); old != old_values.end()) {
      if (old->second != value) {
        add(ChangeClass::kBreaking, name, old->second,
            Words({"enumerator ", name, " is ", std::to_string(old->second),
                   " in the old contract and ", number, " in the new: an old peer reads it as ",
                   shown(old_names, value)}));
      }
    } else if (old_names.count(value) == 0) {
      const bool appended = old_names.empty() || value > old_names.rbegin()->first;
      add(ChangeClass::kExtends, name, value,
          Words({"enumerator ", name, " (", number, ") is ", appended ? "appended" : "added",
                 ": every old byte reads the same, and an old peer shows the new value as ",
                 shown(old_names, value)}));
    } else {
      add(ChangeClass::kBreaking, name, value,
          Words({"enumerator ", name, " is inserted at ", number, ", where the old contract has ",
                 old_names[value], ": an old peer reads it as ", old_names[value]}));
    }
  }
  for (const auto& [value, name] : old_names) {
    if (new_values.count(name) != 0 || renamed(value)) continue;
    add(ChangeClass::kBreaking, name, value,
        Words({"enumerator ", name, " (", std::to_string(value),
               ") is removed: a new peer reads it as ", shown(new_names, value)}));
  }
  std::stable_sort(
      changes.begin(), changes.end(),
      [](const ContractChange& a, const ContractChange& b) { return a.value < b.value; });
  return changes;
}

// A change as its type's owner has it: a change inside a type that an outside component owns,
// or of the whole of it, is theirs.
ContractChange Owned(ContractChange change, const std::string& owner) {
  if (owner != kOwnContract) {
    change.change_class = ChangeClass::kTheirs;
    change.message += "; " + Possessive(owner) + " to change, and not this contract's";
  }
  return change;
}

void Append(std::vector<ContractChange>& changes, std::vector<ContractChange> more,
            const std::string& owner) {
  for (ContractChange& change : more) changes.push_back(Owned(std::move(change), owner));
}

// A change of a whole type: its removal, its addition, its owner or its element.
ContractChange TypeChange(ChangeClass change_class, const std::string& type, std::string message) {
  ContractChange change;
  change.change_class = change_class;
  change.type = type;
  change.message = type + ": " + std::move(message);
  return change;
}

template <class Types>
auto Find(const Types& types, const std::string& name) {
  return std::find_if(types.begin(), types.end(),
                      [&](const auto& type) { return type.name == name; });
}

// The types of one list (records, sequences or enumerations) in both contracts: those of the old
// in its order, each compared by `compare` where the new one holds it too, then those added.
template <class Type, class Compare>
void CompareTypes(const std::vector<Type>& old_types, const std::vector<Type>& new_types,
                  const char* what, std::vector<ContractChange>& changes, Compare compare) {
  for (const Type& a : old_types) {
    const auto b = Find(new_types, a.name);
    if (b == new_types.end()) {
      changes.push_back(Owned(
          TypeChange(ChangeClass::kBreaking, a.name,
                     std::string("the ") + what + " is removed: a new peer has no reader for it"),
          a.owner));
    } else if (a.owner != b->owner) {
      changes.push_back(TypeChange(ChangeClass::kBreaking, a.name,
                                   std::string("the ") + what + " is " + Possessive(a.owner) +
                                       " in the old contract and " + Possessive(b->owner) +
                                       " in the new: another library writes its bytes"));
    } else {
      compare(a, *b);
    }
  }
  for (const Type& b : new_types) {
    if (Find(old_types, b.name) != old_types.end()) continue;
    changes.push_back(Owned(TypeChange(ChangeClass::kExtends, b.name,
                                       std::string("the ") + what +
                                           " is added: no byte of the old contract changes by it"),
                            b.owner));
  }
}

// Sequences have no owner of their own: this contract's.
struct OwnedSequence {
  std::string name;
  std::string element;
  std::string owner = std::string(kOwnContract);
};

}  // namespace
}  // namespace detail

std::string_view ChangeClassName(ChangeClass change_class) {
  switch (change_class) {
    case ChangeClass::kExtends:
      return "extends";
    case ChangeClass::kNames:
      return "names";
    case ChangeClass::kBreaking:
      return "breaking";
    case ChangeClass::kTheirs:
      return "theirs";
  }
  return "breaking";
}

std::vector<ContractChange> CompareContracts(const Descriptor& old_contract,
                                             const Descriptor& new_contract) {
  using namespace detail;
  std::vector<ContractChange> changes;
  CompareTypes(old_contract.records, new_contract.records, "record", changes,
               [&](const RecordDescription& a, const RecordDescription& b) {
                 Append(changes, RecordComparison(a, b, new_contract).Changes(), a.owner);
               });
  const auto owned = [](const std::vector<SequenceDescription>& sequences) {
    std::vector<OwnedSequence> list;
    list.reserve(sequences.size());
    for (const SequenceDescription& sequence : sequences) {
      list.push_back({sequence.name, sequence.element});
    }
    return list;
  };
  CompareTypes(owned(old_contract.sequences), owned(new_contract.sequences), "sequence", changes,
               [&](const OwnedSequence& a, const OwnedSequence& b) {
                 if (a.element == b.element) return;
                 changes.push_back(TypeChange(
                     ChangeClass::kBreaking, a.name,
                     "its elements are " + a.element + " in the old contract and " + b.element +
                         " in the new: from its first element on, the bytes are read as another "
                         "record's"));
               });
  CompareTypes(old_contract.enumerations, new_contract.enumerations, "enumeration", changes,
               [&](const EnumerationDescription& a, const EnumerationDescription& b) {
                 Append(changes, EnumeratorChanges(a, b), a.owner);
               });
  return changes;
}

bool OnlyExtends(const std::vector<ContractChange>& changes) {
  return std::all_of(changes.begin(), changes.end(), [](const ContractChange& change) {
    return change.change_class == ChangeClass::kExtends ||
           change.change_class == ChangeClass::kTheirs;
  });
}

}  // namespace zarn::iface::jobspeci
