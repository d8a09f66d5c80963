// The reports of the records: a read of an unassigned optional field, which every get accessor
// shares, and a moved-from record handed to an operation.
#include "diaglib/diaglib.h"
#include "diagnostics.h"
#include "records/accessors.h"
#include "records/record_impl.h"

namespace zarn::iface::jobspeci::detail {

bool IsAssignedOrReport(bool assigned, const char* accessor) {
  if (!assigned) {
    diag_log("jobspecistructimpl", __LINE__, accessor, kDiagnosticsComponent,
             diag_fatal(kDiagnosticsSeverity, kDiagnosticsCode, "Optional not assigned"));
  }
  return assigned;
}

void ReportMovedFrom(std::string_view record, const char* operation) {
  const int length = static_cast<int>(record.size());
  diag_log("jobspecistructimpl", __LINE__, operation, kDiagnosticsComponent,
           diag_fatal(kDiagnosticsSeverity, kDiagnosticsCode,
                      "Moved-from %.*s used by %s; a default %.*s stands in for it", length,
                      record.data(), operation, length, record.data()));
}

}  // namespace zarn::iface::jobspeci::detail
