// The reports of the records: a read of an unassigned optional field, which every get accessor
// shares, and a moved-from record handed to an operation.
#include "records/accessors.h"

#include "diaglib/diaglib.h"
#include "diagnostics.h"
#include "jobspeci/internal/moved_from.h"

namespace zarn::iface::jobspeci {
namespace detail {

bool IsAssignedOrReport(bool assigned, const char* accessor) {
  if (!assigned) {
    diag_log("jobspecistructimpl", __LINE__, accessor, kDiagnosticsComponent,
             diag_fatal(kDiagnosticsSeverity, kDiagnosticsCode, "Optional not assigned"));
  }
  return assigned;
}

}  // namespace detail

namespace internal {

void ReportMovedFrom(std::string_view record, const char* operation) {
  const int length = static_cast<int>(record.size());
  diag_log("jobspecistructimpl", __LINE__, operation, detail::kDiagnosticsComponent,
           diag_fatal(detail::kDiagnosticsSeverity, detail::kDiagnosticsCode,
                      "Moved-from %.*s used by %s; a default %.*s stands in for it", length,
                      record.data(), operation, length, record.data()));
}

}  // namespace internal
}  // namespace zarn::iface::jobspeci
