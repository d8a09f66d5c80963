// The packet-analyser dissector of the contract (`jobspeci-inspect dissector`): a Lua 5.2 script
// for Wireshark's Lua, made from the descriptor, that dissects the tickets of a TCP stream as the
// library's decoder reads them and names each field jobspeci.<Record>.<field>. The descriptor
// goes into it as Lua tables; the code that walks them (dissector_runtime.lua) is the same for
// every contract.
#ifndef JOBSPECI_TOOLS_INSPECT_DISSECTOR_H
#define JOBSPECI_TOOLS_INSPECT_DISSECTOR_H

#include <string>

#include "jobspeci/descriptor.h"

namespace zarn::iface::jobspeci::inspect {

// The dissector of `descriptor`'s contract, as the text of a Lua script.
std::string DissectorOf(const Descriptor& descriptor);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_DISSECTOR_H
