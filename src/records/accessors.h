// The get accessor's one rule: the value if the field is assigned; otherwise one report and the
// value-initialized value.
#ifndef JOBSPECI_SRC_RECORDS_ACCESSORS_H
#define JOBSPECI_SRC_RECORDS_ACCESSORS_H

#include "jobspeci/internal/value_types.h"

namespace zarn::iface::jobspeci::detail {

// Returns `assigned`; when it is false, first reports "Optional not assigned" for `accessor`,
// the full name of the get accessor.
bool IsAssignedOrReport(bool assigned, const char* accessor);

// `field` is an optional field's member: a std::optional or a PackedOptional.
template <class Storage>
internal::ValueOf<Storage> ValueOrReport(const Storage& field, const char* accessor) {
  if (IsAssignedOrReport(field.has_value(), accessor)) return *field;
  return internal::ValueOf<Storage>();
}

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_RECORDS_ACCESSORS_H
