// What every report of the library hands the diagnostics log, besides its own text.
#ifndef JOBSPECI_SRC_DIAGNOSTICS_H
#define JOBSPECI_SRC_DIAGNOSTICS_H

namespace zarn::iface::jobspeci::detail {

// The severity and code given to diag_fatal, the same at every call.
inline constexpr int kDiagnosticsSeverity = 1;
inline constexpr int kDiagnosticsCode = 11504;
// The component tag given to diag_log.
inline constexpr const char* kDiagnosticsComponent = "JOBSPECI";

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_DIAGNOSTICS_H
