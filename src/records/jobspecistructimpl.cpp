// The report of a read of an unassigned optional field, which every get accessor shares.
#include "diaglib/diaglib.h"
#include "diagnostics.h"
#include "records/accessors.h"

namespace zarn::iface::jobspeci::detail {

bool IsAssignedOrReport(bool assigned, const char* accessor) {
  if (!assigned) {
    diag_log("jobspecistructimpl", __LINE__, accessor, kDiagnosticsComponent,
             diag_fatal(kDiagnosticsSeverity, kDiagnosticsCode, "Optional not assigned"));
  }
  return assigned;
}

}  // namespace zarn::iface::jobspeci::detail
