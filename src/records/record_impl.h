// The implementation objects of the six records, and the field tables that the generic
// algorithms (comparison, text, wire) walk.
//
// Each implementation object has one member per row of its record's table, in declared order,
// and nothing else but a virtual destructor. FieldTable<Impl>::kFields describes the same rows
// for code: the field name and a pointer to the member, whose type (an optional or a plain
// value) tells an optional field from a required one.
#ifndef JOBSPECI_SRC_RECORDS_RECORD_IMPL_H
#define JOBSPECI_SRC_RECORDS_RECORD_IMPL_H

#include <cassert>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "jobspeci/finishing_settings.h"
#include "jobspeci/media_settings.h"
#include "jobspeci/page_range_settings.h"
#include "jobspeci/record_list.h"
#include "jobspeci/ticket_settings.h"
#include "jobspeci/tray_configuration.h"
#include "jobspeci/uncategorized_settings.h"

namespace zarn::iface::jobspeci::detail {

// One row of a field table. `Member` points into the implementation object.
template <auto Member>
struct Field {
  static constexpr auto member = Member;
  std::string_view name;  // as the text writes it
  bool secret;            // the text masks the value
};

template <class Impl>
struct FieldTable;

// The implementation object of a record, for code inside the library. A moved-from record has
// none, and no operation but destruction and assignment may be asked of it.
struct RecordAccess {
  template <class Impl>
  static Impl& ImplOf(RecordHandle<Impl>& record) {
    assert(record.impl_ && "a moved-from record was used");
    return *record.impl_;
  }
  template <class Impl>
  static const Impl& ImplOf(const RecordHandle<Impl>& record) {
    assert(record.impl_ && "a moved-from record was used");
    return *record.impl_;
  }
};

template <class Record>
decltype(auto) ImplOf(Record& record) {
  return RecordAccess::ImplOf(record);
}

// Whether T is one of the six records.
template <class Impl>
std::true_type IsRecordTest(const RecordHandle<Impl>*);
std::false_type IsRecordTest(const void*);
template <class T>
inline constexpr bool kIsRecord = decltype(IsRecordTest(static_cast<const T*>(nullptr)))::value;

// Whether T is a sequence.
template <class T>
inline constexpr bool kIsSequence = false;
template <class T>
inline constexpr bool kIsSequence<std::vector<T>> = true;

// Calls visit(field) for the rows of Impl's table in declared order while it returns true;
// returns whether every call did.
template <class Impl, class Visitor>
bool ForEachField(Visitor&& visit) {
  return std::apply([&](const auto&... field) { return (visit(field) && ...); },
                    FieldTable<Impl>::kFields);
}

// The clone function of every record: a deep copy, made in one allocation with its control
// block. Nested records copy themselves through their own clone functions.
template <class Impl>
std::shared_ptr<Impl> CloneImpl(const Impl& source) {
  return std::make_shared<Impl>(source);
}

}  // namespace zarn::iface::jobspeci::detail

#define JOBSPECI_IMPL_MEMBER(kind, name, Stem, T) \
  detail::FieldStorage<detail::FieldKind::kind, T> name{};
#define JOBSPECI_FIELD_ROW(kind, name, Stem, T) \
  , detail::Field<&Self::name> { #name, detail::FieldKind::kind == detail::FieldKind::Secret }

#define JOBSPECI_DEFINE_IMPL(Record, FIELDS)                              \
  class Record##Impl {                                                    \
   public:                                                                \
    Record##Impl() = default;                                             \
    Record##Impl(const Record##Impl&) = default;                          \
    Record##Impl& operator=(const Record##Impl&) = delete;                \
    virtual ~Record##Impl() = default;                                    \
    FIELDS(JOBSPECI_IMPL_MEMBER)                                          \
  };                                                                      \
  namespace detail {                                                      \
  template <>                                                             \
  struct FieldTable<Record##Impl> {                                       \
    using Self = Record##Impl;                                            \
    static constexpr std::string_view kRecordName = #Record;              \
    static constexpr auto kFields =                                       \
        std::make_tuple(JOBSPECI_DROP_FIRST(FIELDS(JOBSPECI_FIELD_ROW))); \
  };                                                                      \
  }

namespace zarn::iface::jobspeci {
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_DEFINE_IMPL)
}  // namespace zarn::iface::jobspeci

#undef JOBSPECI_DEFINE_IMPL
#undef JOBSPECI_FIELD_ROW
#undef JOBSPECI_IMPL_MEMBER

#endif  // JOBSPECI_SRC_RECORDS_RECORD_IMPL_H
