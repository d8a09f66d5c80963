/*
 * Turns JSON text into a Descriptor, and a finished list of contract changes into the output lines
 * and exit status of `compat`. The comparison happens between the two steps and outside these
 * functions. CompatLines and CompatStatus each take the same change list and share no state, so
 * either can be called alone and in any order.
 */
#include "compat.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "jobspeci/descriptor_json.h"
#include "jobspeci/internal/shown_text.h"
#include "jobspeci/json.h"

namespace zarn::iface::jobspeci::inspect {

Descriptor ReadDescriptor(std::string_view json, const std::string& source) {
  try {
    // Only a JsonError is translated below; an exception of another type leaves this function
    // unchanged.
    return DescriptorFromJson(json);
  } catch (const JsonError& error) {
    // JSON that does not parse says so itself; JSON of another shape is no descriptor, at a path.
    const bool parsed = error.problem().rfind("not JSON", 0) != 0;
    // The case is chosen by the wording of problem(): a text that begins with "not JSON" gives
    // "old.json: " and the error's own words, any other gives "old.json: not a descriptor: " and
    // those words. Rewording that prefix where the error is made would change this message without
    // a compile error.
    throw std::invalid_argument(source + ": " + (parsed ? "not a descriptor: " : "") +
                                error.what());
  }
}

std::string CompatLines(const std::vector<ContractChange>& changes) {
  std::string lines;
  for (const ContractChange& change : changes) {
    lines += ChangeClassName(change.change_class);
    lines += ": ";
    // The names come from the files: none of their bytes acts on a terminal.
    internal::AppendEscaped(lines, change.message);
    // Added after the escaping, so that it stays a real line end; an empty list leaves the text
    // empty.
    lines += '\n';
  }
  return lines;
}

int CompatStatus(const std::vector<ContractChange>& changes) {
  // Trouble has no status here: ReadDescriptor reports it by throwing, before there are changes to
  // judge.
  return OnlyExtends(changes) ? kExitSuccess : kExitDifferent;
}

// The header's extern declaration gives this constant external linkage, which a const at namespace
// scope would otherwise lack. The statuses described must stay in step with CompatStatus.
const char* const kCompatHelp =
    "OLD and NEW are descriptors as `describe` prints them; contract/ keeps the\n"
    "released ones. Each change is one line, its class first, nothing at all\n"
    "when the two are the same contract:\n"
    "  extends   every byte of OLD reads the same in NEW: an enumerator added at\n"
    "            a new value (a peer of OLD shows it as \"unknown T (n)\"); a\n"
    "            record, sequence or enumeration added\n"
    "  names     the same bytes, another text and JSON: a field or enumerator\n"
    "            renamed, a field made secret or no longer secret\n"
    "  breaking  the bytes differ: a field inserted, removed, retyped or moved,\n"
    "            required against optional; an enumerator removed or given\n"
    "            another value; a record, sequence or enumeration removed, a\n"
    "            sequence's element changed. The line names the record and the\n"
    "            field, and the first position whose form differs.\n"
    "  theirs    a change inside a type that an outside component owns\n"
    "            (colorprefs' enumerations, PageNumberSettings): theirs to make,\n"
    "            and not this contract's; for information\n"
    "A field keeps its name across the two: one whose place among the others\n"
    "changes is moved, even where every byte keeps its form, since a peer of OLD\n"
    "would read its value as another field's; one of another name at the same\n"
    "place with the same wire form is renamed. An enumerator is its value.\n"
    "\n"
    "Exit status: 0 when nothing changed or the changes only extend OLD (or are\n"
    "theirs), 1 for a change of names or a breaking one, 2 for trouble: a file\n"
    "that cannot be read, is not JSON or is no descriptor (the message gives\n"
    "the path of the fault in it: records[0].fields[3].kind).";

}  // namespace zarn::iface::jobspeci::inspect
