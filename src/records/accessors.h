// The get accessor's one rule: the value if the field is assigned; otherwise one report and the
// value-initialized value.
#ifndef JOBSPECI_SRC_RECORDS_ACCESSORS_H
#define JOBSPECI_SRC_RECORDS_ACCESSORS_H

#include <optional>

namespace zarn::iface::jobspeci::detail {

// Returns `assigned`; when it is false, first reports "Optional not assigned" for `accessor`,
// the full name of the get accessor.
bool IsAssignedOrReport(bool assigned, const char* accessor);

template <class T>
T ValueOrReport(const std::optional<T>& field, const char* accessor) {
  if (IsAssignedOrReport(field.has_value(), accessor)) return *field;
  return T();
}

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_RECORDS_ACCESSORS_H
