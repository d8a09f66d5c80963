// What each kind of value takes on the wire, for the encoder and the decoder, from the kinds'
// table (value_types.h): bool, int and this library's enumerations have a fixed width and are
// written in place; texts and sequences have a four-byte length or count before their bytes; the
// sibling libraries' values take what their marshallers write; a record takes its fields.
#ifndef JOBSPECI_SRC_WIRE_WIRE_LAYOUT_H
#define JOBSPECI_SRC_WIRE_WIRE_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "jobspeci/internal/reflection.h"

namespace zarn::iface::jobspeci::detail {

// Values of one byte (bool) or four (int, this library's enumerations), in place; 0 for the
// others.
template <class T>
inline constexpr std::size_t kFixedWidth =
    internal::kTraits<T>.wire == internal::WireForm::kInPlace ? internal::kTraits<T>.width : 0;

// What a value of type T always takes besides what it holds: its width in place, or the four
// bytes of a text's length or a sequence's count; 0 for a record (its fields take their own)
// and for a sibling library's value.
template <class T>
inline constexpr std::size_t kFixedPart =
    internal::kTraits<T>.wire == internal::WireForm::kFields ||
            internal::kTraits<T>.wire == internal::WireForm::kSibling
        ? 0
        : internal::kTraits<T>.width;

// The type of a member of an implementation object, as Members lists it.
template <class Impl, class Member>
using MemberStorage = std::remove_cv_t<
    std::remove_reference_t<decltype(std::declval<const Impl&>().*Member::member)>>;

// The sum of Part<Storage>() over the fields of Impl's record.
template <class Impl, template <class> class Part, class... Members>
constexpr std::size_t SumOverFields(internal::MemberList<Members...>) {
  return (std::size_t{0} + ... + Part<MemberStorage<Impl, Members>>::value);
}

// The fewest bytes a value of type T takes on the wire (a sibling library's value counts as
// none): the decoder reserves room for no more sequence elements than the bytes left can hold,
// whatever count a sequence announces.
template <class T>
constexpr std::size_t MinimumSize();

template <class Storage>
struct MinimumFieldSize
    : std::integral_constant<std::size_t, internal::kIsOptional<Storage>
                                              ? 1
                                              : MinimumSize<internal::ValueOf<Storage>>()> {};

template <class T>
constexpr std::size_t MinimumSize() {
  if constexpr (internal::kValueKind<T> == internal::ValueKind::kRecord) {
    using Impl = internal::ImplType<T>;
    return SumOverFields<Impl, MinimumFieldSize>(typename internal::FieldTable<Impl>::Members{});
  } else {
    return kFixedPart<T>;
  }
}

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_WIRE_WIRE_LAYOUT_H
