// Two contracts compared: what a peer of the old contract meets in a peer of the new, one change
// at a time, each classed by what it does to the bytes and the texts. `jobspeci-inspect compat`
// prints it; CI holds the built contract against the released one with it.
//
// @code
//   const Descriptor released = Describe();  // in practice: DescriptorFromJson of a kept file
//   for (const ContractChange& change : CompareContracts(released, Describe())) {
//     std::cout << ChangeClassName(change.change_class) << ": " << change.message << '\n';
//   }
//   // breaking: MediaSettings: field 1 (media_name) is a text in the old contract and an int in
//   //   the new: every byte from that field on moves
// @endcode
//
// The classes:
//   - extends: every byte of the old contract reads the same in the new. An enumerator added at
//     a value the old contract does not use (an old peer shows it as "unknown T (n)"); a record,
//     sequence or enumeration added, since no existing record's bytes change by it (a field that
//     comes to hold it is a change of its own, and breaking).
//   - names: the same bytes, another text and JSON, which log readers and JSON peers read: a
//     field or enumerator renamed, a field made secret or no longer secret.
//   - breaking: the bytes differ, or stand for other fields or values. A field inserted (at the
//     end too), removed, retyped (another value type, kind or wire form, or required against
//     optional) or moved; an enumerator removed, given another value or inserted before others; a
//     record, sequence or enumeration removed, a sequence's element changed, a type handed to
//     another owner.
//   - theirs: a change inside a type that an outside component owns (colorprefs' enumerations,
//     pagemarks' PageNumberSettings). Their library writes those bytes and keeps them; listed for
//     information, and not a change of this contract.
//
// What a field is across the two contracts follows from its name and its place. A field whose
// name is in both is the same field: at another place relative to the others, it is moved, even
// where the bytes at each position keep their form (an old peer would read one field's value as
// another's). A field at the same place between the same neighbours under another name is
// renamed when its wire form is the same, and a field retyped under a new name when it is not.
// An enumerator is its value: the same value under a name that neither contract gives another
// value is renamed; a name at another value is a changed value.
//
// Only what the descriptors hold is compared: the fingerprints and versions they state are not
// read, and a type renamed reads as one removed and one added.
//
// Threads: free of state, safe to call from any thread.
#ifndef JOBSPECI_CONTRACT_COMPARE_H
#define JOBSPECI_CONTRACT_COMPARE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobspeci/descriptor.h"
#include "jobspeci/jobspeci_export.h"

namespace zarn::iface::jobspeci {

// What a change does to a peer of the old contract, as the classes above say.
enum class ChangeClass { kExtends, kNames, kBreaking, kTheirs };

// "extends", "names", "breaking" or "theirs".
JOBSPECI_EXPORT std::string_view ChangeClassName(ChangeClass change_class);

// One change from one contract to another.
struct ContractChange {
  ChangeClass change_class = ChangeClass::kBreaking;  // what it does to a peer of the old contract
  std::string type;                                   // the record, sequence or enumeration
  std::string member;  // the field or enumerator; empty for a change of the type itself
  // A change of a record's fields: the position, from 0, at which the record's two forms first
  // differ by it: an inserted field's position in the new contract, a removed field's in the old,
  // a moved field's lower one, the field's own for the rest.
  std::optional<std::size_t> position;
  // A change of an enumerator: its value (in the old contract, for one removed or given another).
  std::optional<std::int32_t> value;
  // Words a person reads, naming the type, the field or enumerator and, for a breaking change,
  // the position and what moves: "MediaSettings: field 1 (media_name) is a text in the old
  // contract and an int in the new: every byte from that field on moves".
  std::string message;
};

// The changes from `old_contract` to `new_contract`: the records' first (in the old contract's
// order, then those added), each record's changes by position; then the sequences; then the
// enumerations, each one's changes by value. None when the two describe the same contract.
JOBSPECI_EXPORT std::vector<ContractChange> CompareContracts(const Descriptor& old_contract,
                                                             const Descriptor& new_contract);

// Whether the new contract keeps the old one: every change extends it or is an outside
// component's (what `jobspeci-inspect compat` exits 0 for).
JOBSPECI_EXPORT bool OnlyExtends(const std::vector<ContractChange>& changes);

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_CONTRACT_COMPARE_H
