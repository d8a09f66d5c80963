// The descriptor (descriptor.h) as JSON, for tools outside C++, and read back, for tools that
// compare two contracts (jobspeci-inspect compat). Link jobspeci::json. The format is documented
// in docs/descriptor.md:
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

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_DESCRIPTOR_JSON_H
