// Which contract a component was compiled against, and whether the library it runs with speaks
// the same: the fingerprints of the headers (constants, written when the library was built) and
// those of the library (computed at run time from its tables), as descriptor.h describes them.
//
// @code
//   // At start: log the contract, and refuse a library whose bytes differ from the headers'.
//   std::clog << "jobspeci contract " << std::hex << kWireFingerprint << '/' << kNamesFingerprint
//             << '\n';
//   if (!LibrarySpeaksTheHeadersContract()) std::abort();
// @endcode
//
// The library itself logs nothing and checks nothing: what to do with a mismatch is the
// component's to choose.
#ifndef JOBSPECI_CONTRACT_H
#define JOBSPECI_CONTRACT_H

#include "jobspeci/contract_fingerprints.h"
#include "jobspeci/descriptor.h"

namespace zarn::iface::jobspeci {

// The fingerprints of the headers being compiled.
inline constexpr ContractFingerprints kHeaderFingerprints = {kWireFingerprint, kNamesFingerprint};

// Whether the library linked at run time speaks the contract of the headers the caller was
// compiled against: the same bytes (`wire`) and the same texts (`names`).
inline bool LibrarySpeaksTheHeadersContract() {
  return LibraryFingerprints() == kHeaderFingerprints;
}

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_CONTRACT_H
