// The descriptor (descriptor.h) as JSON, for tools outside C++, and read back, for tools that
// compare two contracts (jobspeci-inspect compat); and the JSON Schema of the records' JSON form
// made from it (jobspeci-inspect schema). Link jobspeci::json. The format is documented in
// docs/descriptor.md:
//
//   {"format": 1, "library_version": "0.1.0",
//    "fingerprints": {"wire": "704e1912c326a948", "names": "7722de76b321789e"},
//    "records": [{"name": "MediaSettings", "owner": "jobspeci", "fields": [
//      {"name": "media_type", "position": 0, "kind": "enumeration", "type": "MediaType",
//       "required": false, "secret": false,
//       "wire": {"presence_byte": true, "form": "in_place", "width": 4, "owner": "jobspeci"}},
//      ...]}, ...],
//    "sequences": [{"name": "PageRangesList", "element": "PageRangeSettings"}, ...],
//    "enumerations": [{"name": "ActionPoint", "owner": "jobspeci",
//      "enumerators": [{"name": "ACTIONPOINT_UNKNOWN", "value": 0}, ...]}, ...]}
//
// @code
//   std::cout << DescriptorToJson(Describe()) << '\n';
// @endcode
#ifndef JOBSPECI_DESCRIPTOR_JSON_H
#define JOBSPECI_DESCRIPTOR_JSON_H

#include <string>
#include <string_view>

#include "jobspeci/descriptor.h"
#include "jobspeci/jobspeci_json_export.h"
#include "jobspeci/json.h"

namespace zarn::iface::jobspeci {

// The descriptor as JSON, its members in the order above; indented by `indent` spaces a level, or
// on one line for a negative `indent`.
JOBSPECI_JSON_EXPORT std::string DescriptorToJson(const Descriptor& descriptor, int indent = 2);

// The descriptor that `json` holds. Throws JsonError, with the path of the fault, for what is no
// descriptor: not JSON, another format, a member missing or of the wrong type, a field whose
// position is not its place, a name given twice, a kind, form or owner it does not know.
JOBSPECI_JSON_EXPORT Descriptor DescriptorFromJson(std::string_view json);

// The JSON Schema (draft 2020-12) of the JSON form (json.h) of the contract that `descriptor`
// describes, for editors and validators of tickets written by hand: a TicketSettings at the root,
// and in $defs one schema for each kind, record, sequence and enumeration, named by its type
// ("#/$defs/MediaSettings"), to check the JSON of the other value types against. It holds what
// FromJson reads: each record's field names and no others, its required fields, null where an
// optional field may be unassigned, enumerators by name or values as integers in 32 bits, ints in
// 32 bits, texts as strings or {"base64": ...} in canonical base64, the pincode not masked. What
// no schema says, FromJson checks besides: a key given twice, a string holding a lone surrogate,
// the length of the input, an integer written with a fraction or an exponent (1.0). Its
// descriptions give each field's kind and type, and the owner of an outside component's type.
// Indented by `indent` spaces a level, or on one line for a negative `indent`.
//
// @code
//   std::cout << JsonFormSchema(Describe()) << '\n';  // what jobspeci-inspect schema prints
// @endcode
JOBSPECI_JSON_EXPORT std::string JsonFormSchema(const Descriptor& descriptor, int indent = 2);

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_DESCRIPTOR_JSON_H
