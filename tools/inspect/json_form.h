// The inspector's JSON: the JSON form of a decoded value (jobspeci::json), a value read back
// from JSON, and the wire bytes of a value, for the types a dump may hold.
#ifndef JOBSPECI_TOOLS_INSPECT_JSON_FORM_H
#define JOBSPECI_TOOLS_INSPECT_JSON_FORM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dump_types.h"
#include "jobspeci/json.h"

namespace zarn::iface::jobspeci::inspect {

// The JSON form of `value`, pincode masked unless `reveal_pincode`; one line, or indented by
// two spaces a level.
std::string JsonOf(const DumpValue& value, bool reveal_pincode, bool indented);

// The value of the type named `type` (one of DumpTypeNames) that `json` describes, a UTF-8 byte
// order mark before it skipped, read when it is at most `max_bytes` long; throws JsonError.
DumpValue ValueOfJson(std::string_view type, std::string_view json, std::size_t max_bytes);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_JSON_FORM_H
