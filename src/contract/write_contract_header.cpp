// Writes jobspeci/contract_fingerprints.h, the fingerprints of the contract that this build's
// tables define, as constants for the headers: the library made at build time says them, so that
// they are its runtime fingerprints exactly. The file is written only when it changes.
//
//   jobspeci-contract-header <path of contract_fingerprints.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "jobspeci/descriptor.h"
#include "jobspeci/internal/shown_text.h"

namespace {

std::string Hex(std::uint64_t value) {
  return "0x" + zarn::iface::jobspeci::internal::HexDigits(value, 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: jobspeci-contract-header <contract_fingerprints.h>\n");
    return 2;
  }
  const zarn::iface::jobspeci::ContractFingerprints fingerprints =
      zarn::iface::jobspeci::LibraryFingerprints();
  std::ostringstream header;
  header
      << "// The fingerprints of the contract that these headers describe, written at build time "
         "from\n"
         "// the library's own (jobspeci/contract.h says how to use them). Generated: do not "
         "edit.\n"
         "#ifndef JOBSPECI_CONTRACT_FINGERPRINTS_H\n"
         "#define JOBSPECI_CONTRACT_FINGERPRINTS_H\n\n"
         "#include <cstdint>\n\n"
         "namespace zarn::iface::jobspeci {\n\n"
         "// What the bytes depend on.\n"
         "inline constexpr std::uint64_t kWireFingerprint = "
      << Hex(fingerprints.wire)
      << "u;\n"
         "// What the bytes, the text and the JSON depend on.\n"
         "inline constexpr std::uint64_t kNamesFingerprint = "
      << Hex(fingerprints.names)
      << "u;\n\n"
         "}  // namespace zarn::iface::jobspeci\n\n"
         "#endif  // JOBSPECI_CONTRACT_FINGERPRINTS_H\n";
  const std::string text = header.str();
  {
    std::ifstream existing(argv[1], std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(existing)),
                             std::istreambuf_iterator<char>());
    if (before == text) return 0;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  return out ? 0 : 1;
}
