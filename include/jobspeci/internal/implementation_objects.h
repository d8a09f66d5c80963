// The implementation objects of the six records.
//
// Each has one member per row of its record's table, in declared order, named as the field:
// for an optional or secret field a PackedOptional<T> (packed_optional.h) where T is bool, int
// or an enumeration and a std::optional<T> otherwise, a plain T for a required one
// (FieldMember, value_types.h). It has nothing else but a virtual destructor; the record handle
// (record_pattern.h) owns it, and reflection.h describes its members for code. Heavy to compile:
// include it only where the fields are walked.
#ifndef JOBSPECI_INTERNAL_IMPLEMENTATION_OBJECTS_H
#define JOBSPECI_INTERNAL_IMPLEMENTATION_OBJECTS_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jobspeci/internal/value_types.h"
#include "jobspeci/ticket_settings.h"

#define JOBSPECI_IMPLEMENTATION_MEMBER(kind, name, Stem, T) \
  internal::FieldMember<detail::FieldKind::kind, T> name{};
#define JOBSPECI_RECORD_ROW(Record, FIELDS)                \
  class Record##Impl {                                     \
   public:                                                 \
    Record##Impl() = default;                              \
    Record##Impl(const Record##Impl&) = default;           \
    Record##Impl& operator=(const Record##Impl&) = delete; \
    virtual ~Record##Impl() = default;                     \
    FIELDS(JOBSPECI_IMPLEMENTATION_MEMBER)                 \
  };

namespace zarn::iface::jobspeci {
#include "jobspeci/internal/record_list.def"
}  // namespace zarn::iface::jobspeci

#undef JOBSPECI_IMPLEMENTATION_MEMBER

namespace zarn::iface::jobspeci::internal {

// The implementation object type of the record type Record: MediaSettingsImpl for MediaSettings.
template <class Impl>
Impl* ImplTypeTest(const detail::RecordHandle<Impl>*);
template <class Record>
using ImplType = std::remove_pointer_t<decltype(ImplTypeTest(static_cast<const Record*>(nullptr)))>;

// The clone function of every record: a deep copy, made in one allocation with its control
// block. Nested records copy themselves through their own clone functions.
template <class Impl>
std::shared_ptr<Impl> CloneImpl(const Impl& source) {
  return std::make_shared<Impl>(source);
}

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_IMPLEMENTATION_OBJECTS_H
