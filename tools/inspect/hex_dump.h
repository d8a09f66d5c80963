// Bytes shown as xxd shows them, for people to read and for tools to read back.
#ifndef JOBSPECI_TOOLS_INSPECT_HEX_DUMP_H
#define JOBSPECI_TOOLS_INSPECT_HEX_DUMP_H

#include <cstdint>
#include <string>
#include <vector>

namespace zarn::iface::jobspeci::inspect {

// xxd's layout, byte for byte: per line of sixteen bytes an eight-digit hexadecimal offset and
// ": ", the bytes in groups of two, and after two spaces the bytes as characters, '.' for those
// that are not printable ASCII. `xxd -r` and `jobspeci-inspect decode --hex` read it back.
// Nothing for no bytes.
std::string HexDump(const std::vector<std::uint8_t>& bytes);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_HEX_DUMP_H
