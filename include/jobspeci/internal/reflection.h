// Each record's fields in declared order, and the walks over them. One walk of each kind:
//
// @code
//   MediaSettingsImpl a, b;
//   a.media_weight = 150;
//
//   // ForEachField: each row as a type of its own, for a walk over two objects (or none).
//   const bool equal = ForEachField<MediaSettingsImpl>(
//       [&](auto row) { return a.*row.member == b.*row.member; });  // false, at media_weight
//
//   // ForEachValue: each row's FieldInfo and the member itself, in declared order.
//   std::string assigned;
//   ForEachValue(a, [&](const FieldInfo& row, const auto& member) {
//     if (member.has_value()) assigned += row.name;  // "media_weight"
//     return true;
//   });
//
//   // FoldValues: the same, threading a state from row to row.
//   const int count = FoldValues(a, 0, [](const FieldInfo&, const auto& member, int held) {
//     return held + (member.has_value() ? 1 : 0);
//   });  // 1
//   use(equal), use(count);
// @endcode
//
// FieldTable<Impl> describes the rows of a record's table for code, Impl being the record's
// implementation object (ImplType<MediaSettings> is MediaSettingsImpl):
//
//   FieldTable<Impl>::kRecordName   "MediaSettings"
//   FieldTable<Impl>::kInfos        each row's FieldInfo: name, stem, kind, text pieces
//   FieldTable<Impl>::Members       each row's member pointer, as a list of types
//
// and three walks visit them in declared order:
//
//   ForEachField<Impl>(visit)          visit(row) with each row as a type of its own, a
//                                      Field<&Impl::member>: its FieldInfo, its member pointer,
//                                      its Storage and Value types. For code whose body should
//                                      be made for each row (equality), and where a walk over
//                                      two objects or none is wanted.
//   ForEachValue(impl, visit)          visit(info, member) with each row's FieldInfo and the
//                                      member itself: the visitor is made once per value type,
//                                      not once per row, which keeps large tables cheap to
//                                      compile. The walk of choice.
//   FoldValues(impl, state, visit)     state = visit(info, member, state) for each row: the
//                                      same, threading a state (a position) that then stays in
//                                      a register, where a captured one would be reloaded after
//                                      every byte written through a pointer.
//
// The first two stop at the first visit that returns false, and say whether every visit
// returned true. A walk's visitor sorts each value by its kind (value_types.h).
#ifndef JOBSPECI_INTERNAL_REFLECTION_H
#define JOBSPECI_INTERNAL_REFLECTION_H

#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

#include "jobspeci/internal/implementation_objects.h"
#include "jobspeci/internal/value_types.h"

namespace zarn::iface::jobspeci::internal {

using detail::FieldKind;

// What a walk needs to know of a row besides its value.
struct FieldInfo {
  std::string_view name;        // the field name, as the text and the paths write it
  std::string_view stem;        // the accessor stem: MediaWeight for getMediaWeight
  FieldKind kind;               // Optional, Required or Secret
  bool secret;                  // the text masks the value
  std::string_view label;       // "; name=", what the text writes before the value
  std::string_view unassigned;  // "; name='none'", what the text writes for no value
};

template <class Impl>
struct FieldTable;

// The class and the member type of a pointer to a data member.
template <class Pointer>
struct MemberPointerTraits;
template <class Class, class Member>
struct MemberPointerTraits<Member Class::*> {
  using ClassType = Class;
  using MemberType = Member;
};

// One row of a field table, as a type: its FieldInfo and `member`, which points into the
// implementation object.
template <auto Member>
struct Field : FieldInfo {
  static constexpr auto member = Member;
  // How the member holds the field: std::optional<Value>, or a plain Value for a required one.
  using Storage = typename MemberPointerTraits<decltype(Member)>::MemberType;
  using Value = ValueOf<Storage>;
};

// The rows' members as a list of types, which costs the compiler far less than a tuple of 112
// values would; the rows' FieldInfo stand beside it, in FieldTable<Impl>::kInfos.
template <auto Member>
struct MemberOf {
  static constexpr auto member = Member;
};
template <class... Members>
struct MemberList {};

// The number of fields of Impl's record.
template <class Impl>
inline constexpr std::size_t kFieldCount = std::size(FieldTable<Impl>::kInfos);

namespace walks {

template <class Impl>
using RowIndices = std::make_index_sequence<kFieldCount<Impl>>;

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

}  // namespace walks

// visit(row) for the rows of Impl's table in declared order while it returns true; whether
// every call did. `row` is a Field<&Impl::member>.
template <class Impl, class Visitor>
bool ForEachField(Visitor&& visit) {
  return walks::VisitRows<Impl>(typename FieldTable<Impl>::Members{}, walks::RowIndices<Impl>{},
                                visit);
}

// visit(info, value) for the rows of one implementation object (const or not) while it returns
// true; whether every call did. `value` is the member: an optional or a plain value.
template <class Impl, class Visitor>
bool ForEachValue(Impl& impl, Visitor&& visit) {
  using Bare = std::remove_const_t<Impl>;
  return walks::VisitValues(impl, typename FieldTable<Bare>::Members{}, walks::RowIndices<Bare>{},
                            visit);
}

// state = visit(info, value, state) for every row of one implementation object; the last state.
template <class Impl, class State, class Visitor>
State FoldValues(Impl& impl, State state, Visitor&& visit) {
  using Bare = std::remove_const_t<Impl>;
  return walks::FoldRows(impl, state, typename FieldTable<Bare>::Members{},
                         walks::RowIndices<Bare>{}, visit);
}

}  // namespace zarn::iface::jobspeci::internal

// The table of each record: its name, the members as a type list and the rows' FieldInfo as an
// array, both in declared order.
#define JOBSPECI_REFLECTION_MEMBER(kind, name, Stem, T) , MemberOf<&Self::name>
// Each row with a trailing comma, which an array's braces allow after the last.
// clang-format off
#define JOBSPECI_REFLECTION_INFO(kind, name, Stem, T)                                            \
  FieldInfo{#name, #Stem, FieldKind::kind, FieldKind::kind == FieldKind::Secret, "; " #name "=", \
            "; " #name "='none'"},
// clang-format on
#define JOBSPECI_RECORD_ROW(Record, FIELDS)                                                  \
  template <>                                                                                \
  struct FieldTable<Record##Impl> {                                                          \
    using Self = Record##Impl;                                                               \
    static constexpr std::string_view kRecordName = #Record;                                 \
    using Members = WithoutFirst<MemberList<void FIELDS(JOBSPECI_REFLECTION_MEMBER)>>::type; \
    static constexpr FieldInfo kInfos[] = {FIELDS(JOBSPECI_REFLECTION_INFO)};                \
  };

namespace zarn::iface::jobspeci::internal {
#include "jobspeci/internal/record_list.def"
}  // namespace zarn::iface::jobspeci::internal

#undef JOBSPECI_REFLECTION_INFO
#undef JOBSPECI_REFLECTION_MEMBER

#endif  // JOBSPECI_INTERNAL_REFLECTION_H
