// The implementation objects of the six records, and the field tables that the generic
// algorithms (comparison, text, wire) walk.
//
// Each implementation object has one member per row of its record's table, in declared order,
// and nothing else but a virtual destructor. FieldTable<Impl> describes the same rows for code:
// Members, the pointers to the members as a list of types (a member's type, an optional or a
// plain value, tells an optional field from a required one), and kInfos, each row's field name
// and text pieces. ForEachField, ForEachValue and ForEachValuePair walk them.
#ifndef JOBSPECI_SRC_RECORDS_RECORD_IMPL_H
#define JOBSPECI_SRC_RECORDS_RECORD_IMPL_H

#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "jobspeci/finishing_settings.h"
#include "jobspeci/media_settings.h"
#include "jobspeci/page_range_settings.h"
#include "jobspeci/record_list.h"
#include "jobspeci/ticket_settings.h"
#include "jobspeci/tray_configuration.h"
#include "jobspeci/uncategorized_settings.h"

namespace zarn::iface::jobspeci::detail {

// What the text shows for an unassigned field, and for an assigned secret one in place of its
// value (the same for every value). The rows' `unassigned` pieces end in the former.
inline constexpr std::string_view kUnassignedText = "'none'";
inline constexpr std::string_view kSecretMask = "****";

// What a walk needs to know of a row besides its value.
struct FieldInfo {
  std::string_view name;        // as the text writes it
  bool secret;                  // the text masks the value
  std::string_view label;       // "; name=", what the text writes before the value
  std::string_view unassigned;  // "; name='none'", what the text writes for no value
};

// One row of a field table. `Member` points into the implementation object.
template <auto Member>
struct Field : FieldInfo {
  static constexpr auto member = Member;
};

template <class Impl>
struct FieldTable;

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

// The implementation object type of the record type T.
template <class Impl>
Impl* ImplTypeTest(const RecordHandle<Impl>*);
template <class T>
using ImplType = std::remove_pointer_t<decltype(ImplTypeTest(static_cast<const T*>(nullptr)))>;

// Reports, once, that `operation` (the full name of the function) was given a moved-from
// `record`, which then stands in as a default record.
// Exported for the library's JSON target, which walks the records too.
JOBSPECI_EXPORT void ReportMovedFrom(std::string_view record, const char* operation);

// A default implementation object of each record, for a moved-from record to read as: made on
// first use and never changed.
template <class Impl>
const Impl& DefaultImpl() {
  static const Impl kDefault;
  return kDefault;
}

struct RecordAccess {
  template <class Impl>
  static const Impl* Get(const RecordHandle<Impl>& record) {
    return record.impl_.get();
  }
  template <class Impl>
  static Impl* GetMutable(RecordHandle<Impl>& record) {
    return record.impl_.get();
  }
  // Gives a moved-from record a default implementation object of its own.
  template <class Impl>
  static Impl& Revive(RecordHandle<Impl>& record) {
    if (!record.impl_) record.impl_ = std::make_shared<Impl>();
    return *record.impl_;
  }
};

// The implementation object of a record, for the walks inside the library. A moved-from record
// (which the entry points have reported) reads as a default record; one that is being changed
// gets a default object of its own first.
template <class Impl>
const Impl& ImplOf(const RecordHandle<Impl>& record) {
  const Impl* impl = RecordAccess::Get(record);
  return impl != nullptr ? *impl : DefaultImpl<Impl>();
}
template <class Impl>
Impl& ImplOf(RecordHandle<Impl>& record) {
  Impl* impl = RecordAccess::GetMutable(record);
  return impl != nullptr ? *impl : RecordAccess::Revive(record);
}

// The misuse paths, kept out of line so that the common path stays a test and a load.
template <class Impl>
[[gnu::noinline, gnu::cold]] const Impl& ReportedDefault(const char* operation) {
  ReportMovedFrom(FieldTable<Impl>::kRecordName, operation);
  return DefaultImpl<Impl>();
}
template <class Impl>
[[gnu::noinline, gnu::cold]] Impl& ReportedRevival(RecordHandle<Impl>& record,
                                                   const char* operation) {
  ReportMovedFrom(FieldTable<Impl>::kRecordName, operation);
  return RecordAccess::Revive(record);
}

// The implementation object of a record that a caller handed to `operation`: a moved-from
// record is reported once and then acts as a default record. Copies, moves, assignment and
// destruction of a moved-from record are ordinary and report nothing.
template <class Impl>
const Impl& ImplFor(const RecordHandle<Impl>& record, const char* operation) {
  const Impl* impl = RecordAccess::Get(record);
  return impl != nullptr ? *impl : ReportedDefault<Impl>(operation);
}
template <class Impl>
Impl& MutableImplFor(RecordHandle<Impl>& record, const char* operation) {
  Impl* impl = RecordAccess::GetMutable(record);
  return impl != nullptr ? *impl : ReportedRevival(record, operation);
}

// A value that a caller hands in to be stored: a moved-from record in it, at the top or as a
// sequence element, is reported and replaced by a default record, so that no record ever holds
// an empty one.
template <class T>
void AdoptInPlace(T& value, const char* operation) {
  if constexpr (kIsRecord<T>) {
    if (RecordAccess::Get(value) == nullptr) {
      ReportMovedFrom(FieldTable<ImplType<T>>::kRecordName, operation);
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
    ImplFor(value, operation);
  } else if constexpr (kIsSequence<T>) {
    for (const auto& element : value) ImplFor(element, operation);
  }
}

// Marks a walk's visitor lambda, which the walk calls once per row, to be inlined into the walk:
// [&](const FieldInfo& row, const auto& value) JOBSPECI_INLINE_VISITOR { ... }. Without it the
// compiler keeps one visitor per value type out of line and every row pays a call.
#define JOBSPECI_INLINE_VISITOR __attribute__((always_inline))

// The rows' members as a list of types, which costs the compiler far less than a tuple of 112
// values would; the rows' FieldInfo stand beside it, in FieldTable<Impl>::kInfos.
template <auto Member>
struct MemberOf {
  static constexpr auto member = Member;
};
template <class... Members>
struct MemberList {};

template <class Impl, class... Members, std::size_t... Index, class Visitor>
bool VisitRows(MemberList<Members...>, std::index_sequence<Index...>, Visitor&& visit) {
  return (visit(Field<Members::member>{FieldTable<Impl>::kInfos[Index]}) && ...);
}

template <class Impl, class... Members, std::size_t... Index, class Visitor>
bool VisitValues(Impl& impl, MemberList<Members...>, std::index_sequence<Index...>,
                 Visitor&& visit) {
  using Table = FieldTable<std::remove_const_t<Impl>>;
  return (visit(Table::kInfos[Index], impl.*Members::member) && ...);
}

template <class Impl, class State, class... Members, std::size_t... Index, class Visitor>
State FoldRows(Impl& impl, State state, MemberList<Members...>, std::index_sequence<Index...>,
               Visitor&& visit) {
  using Table = FieldTable<std::remove_const_t<Impl>>;
  ((state = visit(Table::kInfos[Index], impl.*Members::member, state)), ...);
  return state;
}

template <class Impl, class... Members, std::size_t... Index, class Visitor>
bool VisitValuePairs(const Impl& a, const Impl& b, MemberList<Members...>,
                     std::index_sequence<Index...>, Visitor&& visit) {
  return (visit(FieldTable<Impl>::kInfos[Index], a.*Members::member, b.*Members::member) && ...);
}

template <class Impl>
using RowIndices = std::make_index_sequence<std::size(FieldTable<Impl>::kInfos)>;

// Calls visit(field) for the rows of Impl's table in declared order while it returns true;
// returns whether every call did. `field` is a Field<&Impl::member>: its FieldInfo and its
// member pointer.
template <class Impl, class Visitor>
bool ForEachField(Visitor&& visit) {
  return VisitRows<Impl>(typename FieldTable<Impl>::Members{}, RowIndices<Impl>{}, visit);
}

// The same walk over the values of one implementation object: visit(info, value) for each row
// while it returns true. The visitor sees each row's FieldInfo and member, so that it is made
// once per value type rather than once per row; the library's own walks use this form.
template <class Impl, class Visitor>
bool ForEachValue(Impl& impl, Visitor&& visit) {
  using Table = FieldTable<std::remove_const_t<Impl>>;
  return VisitValues(impl, typename Table::Members{}, RowIndices<std::remove_const_t<Impl>>{},
                     visit);
}

// The same walk threading a state through the rows: state = visit(info, value, state) for each
// row, and the last state returned. A state passed along so stays in a register; one that a
// visitor captured by reference would be reloaded after every byte written through a pointer,
// which may alias it.
template <class Impl, class State, class Visitor>
State FoldValues(Impl& impl, State state, Visitor&& visit) {
  using Table = FieldTable<std::remove_const_t<Impl>>;
  return FoldRows(impl, state, typename Table::Members{}, RowIndices<std::remove_const_t<Impl>>{},
                  visit);
}

// And over the values of two implementation objects of one record: visit(info, a's, b's).
template <class Impl, class Visitor>
bool ForEachValuePair(const Impl& a, const Impl& b, Visitor&& visit) {
  return VisitValuePairs(a, b, typename FieldTable<Impl>::Members{}, RowIndices<Impl>{}, visit);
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
#define JOBSPECI_MEMBER_OF(kind, name, Stem, T) , detail::MemberOf<&Self::name>
#define JOBSPECI_FIELD_INFO(kind, name, Stem, T)                                 \
  , detail::FieldInfo {                                                          \
#name, detail::FieldKind::kind == detail::FieldKind::Secret, "; " #name "=", \
        "; " #name "='none'"                                                     \
  }

// The implementation object of each record, and its table for code: the members as a type list,
// the rows' names and text pieces as an array, both in declared order.
#define JOBSPECI_DEFINE_IMPL(Record, FIELDS)                                                  \
  class Record##Impl {                                                                        \
   public:                                                                                    \
    Record##Impl() = default;                                                                 \
    Record##Impl(const Record##Impl&) = default;                                              \
    Record##Impl& operator=(const Record##Impl&) = delete;                                    \
    virtual ~Record##Impl() = default;                                                        \
    FIELDS(JOBSPECI_IMPL_MEMBER)                                                              \
  };                                                                                          \
  namespace detail {                                                                          \
  template <>                                                                                 \
  struct FieldTable<Record##Impl> {                                                           \
    using Self = Record##Impl;                                                                \
    static constexpr std::string_view kRecordName = #Record;                                  \
    using Members = MemberList<JOBSPECI_DROP_FIRST(FIELDS(JOBSPECI_MEMBER_OF))>;              \
    static constexpr FieldInfo kInfos[] = {JOBSPECI_DROP_FIRST(FIELDS(JOBSPECI_FIELD_INFO))}; \
  };                                                                                          \
  }

namespace zarn::iface::jobspeci {
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_DEFINE_IMPL)
}  // namespace zarn::iface::jobspeci

#undef JOBSPECI_DEFINE_IMPL
#undef JOBSPECI_FIELD_INFO
#undef JOBSPECI_MEMBER_OF
#undef JOBSPECI_IMPL_MEMBER

#endif  // JOBSPECI_SRC_RECORDS_RECORD_IMPL_H
