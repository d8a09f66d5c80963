// The kinds of value a field can hold, and the types that code written once for all records serves,
// as type lists. Light to compile: it needs the record headers only, not the implementation
// objects.
//
// One header of the tier for the tables, whose index is tier.h.
#ifndef JOBSPECI_INTERNAL_VALUE_TYPES_H
#define JOBSPECI_INTERNAL_VALUE_TYPES_H

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "colorprefs/colorprefs.h"
#include "jobspeci/internal/packed_optional.h"
#include "jobspeci/ticket_settings.h"
#include "pagemarks/pagemarks.h"

namespace zarn::iface::jobspeci::internal {

// --- Type lists ---------------------------------------------------------------------------------

template <class... Types>
struct TypeList {
  static constexpr std::size_t kSize = sizeof...(Types);
};

// A list (a TypeList, or any template of types) without its first type: the lists below are
// written as List<void, then each row with a leading comma>.
template <class List>
struct WithoutFirst;
template <template <class...> class List, class First, class... Rest>
struct WithoutFirst<List<First, Rest...>> {
  using type = List<Rest...>;
};

template <class... Lists>
struct Concatenation;
template <class... A, class... B>
struct Concatenation<TypeList<A...>, TypeList<B...>> {
  using type = TypeList<A..., B...>;
};

// The six records, in the order of record_list.def: each after the records it holds.
using Records = WithoutFirst<TypeList<void
#define JOBSPECI_RECORD_ROW(Record, FIELDS) , Record
#include "jobspeci/internal/record_list.def"
                                      >>::type;

// The two sequences: std::vector<PageRangeSettings> and std::vector<TrayConfiguration>.
using Sequences = WithoutFirst<TypeList<void
#define JOBSPECI_SEQUENCE_ROW(List, Element) , std::vector<Element>
#include "jobspeci/internal/record_list.def"
                                        >>::type;

// What a dump, a JSON text or a Diff may hold: the records, then the sequences.
using RecordsAndSequences = Concatenation<Records, Sequences>::type;

// Calls visit(static_cast<T*>(nullptr)) for each type T of List, in order: a tag that carries
// the type, for a generic lambda ([](auto* tag) { using T = std::remove_pointer_t<decltype(tag)>;
// ... }).
template <class... Types, class Visitor>
constexpr void ForEachType(TypeList<Types...>, Visitor&& visit) {
  (visit(static_cast<Types*>(nullptr)), ...);
}

// The std::variant (or any template) of the types of a list: Apply<std::variant,
// RecordsAndSequences>.
template <template <class...> class Template, class List>
struct ApplyTo;
template <template <class...> class Template, class... Types>
struct ApplyTo<Template, TypeList<Types...>> {
  using type = Template<Types...>;
};
template <template <class...> class Template, class List>
using Apply = typename ApplyTo<Template, List>::type;

// Whether T is one of the types of List.
template <class T, class List>
inline constexpr bool kIsOneOf = false;
template <class T, class... Types>
inline constexpr bool kIsOneOf<T, TypeList<Types...>> = (std::is_same_v<T, Types> || ...);

// --- What a type is -----------------------------------------------------------------------------

// Whether T is one of the six records, or one of the two sequences.
template <class T>
inline constexpr bool kIsRecord = kIsOneOf<T, Records>;
template <class T>
inline constexpr bool kIsSequence = kIsOneOf<T, Sequences>;

// The name of a record or a sequence, as record_list.def writes it: "MediaSettings",
// "PageRangesList".
template <class T>
constexpr std::string_view TypeName() {
#define JOBSPECI_RECORD_ROW(Record, FIELDS) \
  if constexpr (std::is_same_v<T, Record>) return #Record;
#define JOBSPECI_SEQUENCE_ROW(List, Element) \
  if constexpr (std::is_same_v<T, std::vector<Element>>) return #List;
#include "jobspeci/internal/record_list.def"
  static_assert(kIsRecord<T> || kIsSequence<T>, "TypeName names records and sequences only");
  return {};
}

// The five enumerations of colorprefs, by the names colorprefs' interface gives them: each one's
// marshaller (`type`) and its name (`kName`); no `type` for any other type.
template <class T>
struct ColorprefsMarshaller {};
#define JOBSPECI_COLORPREFS_ENUMERATIONS(ROW) \
  ROW(RenderingIntent)                        \
  ROW(BlackpointCompensation)                 \
  ROW(OverruleEmbeddedProfileIntent)          \
  ROW(ForceBlackOverprint)                    \
  ROW(ImageMoireReduction)
#define JOBSPECI_COLORPREFS_MARSHALLER(Name)         \
  template <>                                        \
  struct ColorprefsMarshaller<colorprefs::Name> {    \
    using type = colorprefs::Name##Marshaller;       \
    static constexpr std::string_view kName = #Name; \
  };
JOBSPECI_COLORPREFS_ENUMERATIONS(JOBSPECI_COLORPREFS_MARSHALLER)
#undef JOBSPECI_COLORPREFS_MARSHALLER

// The five colorprefs enumerations as a type list, in the order above.
#define JOBSPECI_COLORPREFS_TYPE(Name) , colorprefs::Name
using ColorprefsEnumerations =
    WithoutFirst<TypeList<void JOBSPECI_COLORPREFS_ENUMERATIONS(JOBSPECI_COLORPREFS_TYPE)>>::type;
#undef JOBSPECI_COLORPREFS_TYPE
#undef JOBSPECI_COLORPREFS_ENUMERATIONS

template <class T, class = void>
inline constexpr bool kIsColorprefs = false;
template <class T>
inline constexpr bool kIsColorprefs<T, std::void_t<typename ColorprefsMarshaller<T>::type>> = true;

// The kinds of value a field holds. Every walk sorts a value by its kind, handles each kind,
// and ends in a static_assert(kNoKindLeft<...>) that a new kind fails to compile until the walk
// handles it:
//
//   if constexpr (kValueKind<T> == ValueKind::kBool) { ... }
//   else if constexpr (...) { ... }
//   else { static_assert(kNoKindLeft<T>, "..."); }
enum class ValueKind {
  kBool,                   // bool
  kInt,                    // int: 32 bits, signed
  kText,                   // std::string: bytes, no encoding implied
  kEnumeration,            // one of this library's forty-nine enumerations
  kColorprefsEnumeration,  // one of the five enumerations of colorprefs, its text and wire its own
  kPageNumbers,            // pagemarks::PageNumberSettings, its text and wire pagemarks' own
  kRecord,                 // one of the six records
  kSequence,               // std::vector of a record
};

namespace kinds {
template <class T>
constexpr ValueKind Of() {
  if constexpr (std::is_same_v<T, bool>) {
    return ValueKind::kBool;
  } else if constexpr (std::is_same_v<T, int>) {
    return ValueKind::kInt;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ValueKind::kText;
  } else if constexpr (kIsColorprefs<T>) {
    return ValueKind::kColorprefsEnumeration;
  } else if constexpr (std::is_enum_v<T>) {
    return ValueKind::kEnumeration;
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    return ValueKind::kPageNumbers;
  } else if constexpr (kIsRecord<T>) {
    return ValueKind::kRecord;
  } else {
    static_assert(kIsSequence<T>, "a field type that the tables do not know: give it a ValueKind");
    return ValueKind::kSequence;
  }
}
}  // namespace kinds

// The kind of a field's value type T (not its storage: an optional field's T).
template <class T>
inline constexpr ValueKind kValueKind = kinds::Of<T>();

// How a value of a kind goes on the wire.
enum class WireForm {
  kInPlace,           // a fixed number of bytes, written where the value stands
  kLengthAndBytes,    // a four-byte length, least significant first, then that many bytes
  kCountAndElements,  // a four-byte count, least significant first, then the elements
  kSibling,           // what the sibling library's marshaller writes
  kFields,            // the record's fields in declared order
};

// The one table of what each kind is called and takes on the wire, in the order of ValueKind:
// the encoder, the decoder and SizeOf read its widths, the descriptor all of it, the JSON reader's
// messages and the Python module its words.
struct KindTraits {
  ValueKind kind;
  std::string_view name;      // "bool", "int", "text", "enumeration", "page_numbers", "record",
                              // "sequence"
  std::string_view expected;  // what the JSON form takes for it, as a message says it
  WireForm wire;
  std::size_t width;       // kInPlace: its bytes; kLengthAndBytes, kCountAndElements: the prefix's
  std::string_view owner;  // whose byte form it is: the IPC library's, this library's, a sibling's
};
// clang-format off
inline constexpr KindTraits kKindTraits[] = {
  // kind, name, expected in JSON, wire, width, owner
  {ValueKind::kBool,                  "bool",         "true or false",
   WireForm::kInPlace,          1, "linkio"},
  {ValueKind::kInt,                   "int",          "an integer",
   WireForm::kInPlace,          4, "linkio"},
  {ValueKind::kText,                  "text",         "a text (a string, or {\"base64\": ...})",
   WireForm::kLengthAndBytes,   4, "linkio"},
  {ValueKind::kEnumeration,           "enumeration",  "an enumerator's name or number",
   WireForm::kInPlace,          4, "jobspeci"},
  {ValueKind::kColorprefsEnumeration, "enumeration",  "an enumerator's name or number",
   WireForm::kSibling,          0, "colorprefs"},
  {ValueKind::kPageNumbers,           "page_numbers", "an object",
   WireForm::kSibling,          0, "pagemarks"},
  {ValueKind::kRecord,                "record",       "an object",
   WireForm::kFields,           0, "jobspeci"},
  {ValueKind::kSequence,              "sequence",     "an array",
   WireForm::kCountAndElements, 4, "jobspeci"},
};
// clang-format on
constexpr bool EveryKindInItsRow() {
  for (std::size_t i = 0; i < std::size(kKindTraits); ++i) {
    if (static_cast<std::size_t>(kKindTraits[i].kind) != i) return false;
  }
  return std::size(kKindTraits) == static_cast<std::size_t>(ValueKind::kSequence) + 1;
}
static_assert(EveryKindInItsRow(), "kKindTraits: a row for every ValueKind, in its order");

// The traits of a kind, and of the kind of a value type T.
constexpr const KindTraits& TraitsOf(ValueKind kind) {
  return kKindTraits[static_cast<std::size_t>(kind)];
}
template <class T>
inline constexpr const KindTraits& kTraits = TraitsOf(kValueKind<T>);

// The values of pagemarks' PageNumberSettings, which its interface gives as accessors, in the
// order that its JSON form and the descriptor list them.
struct SiblingValue {
  std::string_view name;
  ValueKind kind;
};
inline constexpr SiblingValue kPageNumberValues[] = {
    {"enabled", ValueKind::kBool}, {"first_number", ValueKind::kInt}, {"prefix", ValueKind::kText}};

// False for every T: the static_assert at the end of a walk's switch over the kinds.
template <class T>
inline constexpr bool kNoKindLeft = false;

// Whether a field of value type T goes on the wire through a sibling library's marshaller.
template <class T>
inline constexpr bool kIsSiblingValue =
    kValueKind<T> == ValueKind::kColorprefsEnumeration || kValueKind<T> == ValueKind::kPageNumbers;

// --- How a field is held -----------------------------------------------------------------------

// Whether an optional value of type T is held packed (packed_optional.h): the kinds of fixed
// width in memory, bool, int and the enumerations of both libraries.
template <class T>
inline constexpr bool kIsPacked =
    kValueKind<T> == ValueKind::kBool || kValueKind<T> == ValueKind::kInt ||
    kValueKind<T> == ValueKind::kEnumeration || kValueKind<T> == ValueKind::kColorprefsEnumeration;

// How an implementation object holds a field of value type T: a plain T for a required field;
// for an optional or secret one a PackedOptional<T> where T is packed, else a std::optional<T>.
template <detail::FieldKind Kind, class T>
using FieldMember =
    std::conditional_t<Kind == detail::FieldKind::Required, T,
                       std::conditional_t<kIsPacked<T>, PackedOptional<T>, std::optional<T>>>;

// Whether a field's storage is an optional value (an optional or secret field) or a plain one
// (a required field); and whether it is a packed one.
template <class Storage>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsOptional<PackedOptional<T>> = true;
template <class Storage>
inline constexpr bool kIsPackedOptional = false;
template <class T>
inline constexpr bool kIsPackedOptional<PackedOptional<T>> = true;

// The value type of a field's storage: T for std::optional<T>, PackedOptional<T> and T.
template <class Storage>
struct ValueOfStorage {
  using type = Storage;
};
template <class T>
struct ValueOfStorage<std::optional<T>> {
  using type = T;
};
template <class T>
struct ValueOfStorage<PackedOptional<T>> {
  using type = T;
};
template <class Storage>
using ValueOf = typename ValueOfStorage<Storage>::type;

// Assigns an optional field afresh (the value type's default) and calls write(value) with its
// value to write through: std::optional's own, or for a packed field a copy, stored after write.
template <class T, class Write>
void WriteEmplaced(std::optional<T>& field, Write&& write) {
  write(field.emplace());
}
template <class T, class Write>
void WriteEmplaced(PackedOptional<T>& field, Write&& write) {
  T value{};
  write(value);
  field = value;
}

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_VALUE_TYPES_H
