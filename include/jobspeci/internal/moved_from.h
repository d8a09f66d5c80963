// The one way in to a record's implementation object, and what a moved-from record does there.
//
// A moved-from record has no implementation object. Handed to an operation, it is reported once
// through the diagnostics log and then acts as a default record; handed in to be stored, it is
// stored as a default record. Copies, moves, assignment and destruction of it are ordinary and
// report nothing. Each of the four ways in says in its name what it does with a moved-from
// record: whether it reports it, and whether it reads a shared default object in its place or
// revives it with a default object of its own, which it may then change:
//
//   ImplOrReportAndReadDefault(record, operation)  an entry point that reads: reports the record
//                                                  to `operation` (its full name)
//   ImplOrReportAndRevive(record, operation)       an entry point that changes the record
//   ImplOrSilentlyReadDefault(record)              the walks inside an entry point, which has
//   ImplOrSilentlyRevive(record)                   reported already
#ifndef JOBSPECI_INTERNAL_MOVED_FROM_H
#define JOBSPECI_INTERNAL_MOVED_FROM_H

#include <memory>
#include <optional>
#include <string_view>

#include "jobspeci/internal/implementation_objects.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/value_types.h"
#include "jobspeci/jobspeci_export.h"

namespace zarn::iface::jobspeci::internal {

// Reports, once, that `operation` (the full name of the function, as the diagnostics log shows
// it: "zarn::iface::jobspeci::ToJson(MediaSettings)") was handed a moved-from `record` (its
// type's name), which then stands in as a default record. The library's own shared libraries
// (the JSON library, the Python module) report through it.
JOBSPECI_EXPORT void ReportMovedFrom(std::string_view record, const char* operation);

struct RecordAccess {
  template <class Impl>
  static const Impl* Get(const detail::RecordHandle<Impl>& record) {
    return record.impl_.get();
  }
  template <class Impl>
  static Impl* GetMutable(detail::RecordHandle<Impl>& record) {
    return record.impl_.get();
  }
  // Gives a moved-from record a default implementation object of its own.
  template <class Impl>
  static Impl& Revive(detail::RecordHandle<Impl>& record) {
    if (!record.impl_) record.impl_ = std::make_shared<Impl>();
    return *record.impl_;
  }
};

// A default implementation object of each record, for a moved-from record to read as: made on
// first use and never changed.
template <class Impl>
const Impl& DefaultImpl() {
  static const Impl kDefault;
  return kDefault;
}

template <class Impl>
const Impl& ImplOrSilentlyReadDefault(const detail::RecordHandle<Impl>& record) {
  const Impl* impl = RecordAccess::Get(record);
  return impl != nullptr ? *impl : DefaultImpl<Impl>();
}
template <class Impl>
Impl& ImplOrSilentlyRevive(detail::RecordHandle<Impl>& record) {
  Impl* impl = RecordAccess::GetMutable(record);
  return impl != nullptr ? *impl : RecordAccess::Revive(record);
}

namespace misuse {
// Kept out of line, so that the common path stays a test and a load.
template <class Impl>
[[gnu::noinline, gnu::cold]] const Impl& ReportedDefault(const char* operation) {
  ReportMovedFrom(FieldTable<Impl>::kRecordName, operation);
  return DefaultImpl<Impl>();
}
template <class Impl>
[[gnu::noinline, gnu::cold]] Impl& ReportedRevival(detail::RecordHandle<Impl>& record,
                                                   const char* operation) {
  ReportMovedFrom(FieldTable<Impl>::kRecordName, operation);
  return RecordAccess::Revive(record);
}
}  // namespace misuse

template <class Impl>
const Impl& ImplOrReportAndReadDefault(const detail::RecordHandle<Impl>& record,
                                       const char* operation) {
  const Impl* impl = RecordAccess::Get(record);
  return impl != nullptr ? *impl : misuse::ReportedDefault<Impl>(operation);
}
template <class Impl>
Impl& ImplOrReportAndRevive(detail::RecordHandle<Impl>& record, const char* operation) {
  Impl* impl = RecordAccess::GetMutable(record);
  return impl != nullptr ? *impl : misuse::ReportedRevival(record, operation);
}

// A value that a caller hands in to be stored: a moved-from record in it, at the top or as a
// sequence element, is reported and replaced by a default record, so that no record ever holds
// an empty one.
template <class T>
void AdoptInPlace(T& value, const char* operation) {
  if constexpr (kIsRecord<T>) {
    if (RecordAccess::Get(value) == nullptr) {
      ReportMovedFrom(TypeName<T>(), operation);
      value = T();
    }
  } else if constexpr (kIsSequence<T>) {
    for (auto& element : value) AdoptInPlace(element, operation);
  }
}
template <class T>
void AdoptInPlace(std::optional<T>& value, const char* operation) {
  if (value) AdoptInPlace(*value, operation);
}

// Reports every moved-from record of a value that a caller handed to `operation`: the record
// itself, or each element of a sequence.
template <class T>
void ReportMovedFromRecords(const T& value, const char* operation) {
  if constexpr (kIsRecord<T>) {
    ImplOrReportAndReadDefault(value, operation);
  } else if constexpr (kIsSequence<T>) {
    for (const auto& element : value) ImplOrReportAndReadDefault(element, operation);
  }
}

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_MOVED_FROM_H
