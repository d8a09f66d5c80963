// jobspeci-inspect compat: the changes from one contract's descriptor to another's, as the
// program prints them, and its exit status.
#ifndef JOBSPECI_TOOLS_INSPECT_COMPAT_H
#define JOBSPECI_TOOLS_INSPECT_COMPAT_H

#include <string>
#include <string_view>
#include <vector>

#include "jobspeci/contract_compare.h"
#include "jobspeci/descriptor.h"

namespace zarn::iface::jobspeci::inspect {

// The descriptor that `json`, read from `source` ("old.json", "standard input"), holds. Throws
// std::invalid_argument, its message naming the source and the path of the fault in it, for what
// is not JSON or no descriptor.
Descriptor ReadDescriptor(std::string_view json, const std::string& source);

// One line a change, its class first and its words escaped, each line ending in "\n":
//   breaking: MediaSettings: field 1 (media_name) is a text in the old contract and ...
std::string CompatLines(const std::vector<ContractChange>& changes);

// 0 when the changes only extend the old contract (or are an outside component's), 1 otherwise.
int CompatStatus(const std::vector<ContractChange>& changes);

// What `compat --help` says after the options: the classes, how fields are told apart, the exit
// status.
extern const char* const kCompatHelp;

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_COMPAT_H
