// Equality, the total order and the hash of the records: walks over the fields in declared
// order, written once for all six; the comparisons stop at the first field that differs. Nothing
// is copied and nothing is allocated: every value is compared or hashed where it lies.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/source_macros.inc"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

using namespace internal;

template <class Impl>
int CompareFields(const Impl& a, const Impl& b);

// Three-way comparisons: negative when a orders first, zero when equal, positive otherwise.
template <class T>
int Compare(const T& a, const T& b) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kBool || kKind == ValueKind::kInt ||
                kKind == ValueKind::kEnumeration || kKind == ValueKind::kColorprefsEnumeration) {
    // The enumerations compare as signed 32-bit numbers.
    return (b < a) - (a < b);
  } else if constexpr (kKind == ValueKind::kText) {
    // char_traits<char> compares bytes as unsigned char.
    const int order = a.compare(b);
    return (order > 0) - (order < 0);
  } else if constexpr (kKind == ValueKind::kPageNumbers) {
    if (a == b) return 0;
    return a < b ? -1 : 1;
  } else if constexpr (kKind == ValueKind::kRecord) {
    return CompareFields(ImplOrSilentlyReadDefault(a), ImplOrSilentlyReadDefault(b));
  } else if constexpr (kKind == ValueKind::kSequence) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (const int order = Compare(a[i], b[i])) return order;
    }
    return (b.size() < a.size()) - (a.size() < b.size());
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that the order does not know");
  }
}

// An unassigned field orders before every value.
template <class Storage>
int CompareField(const Storage& a, const Storage& b) {
  if constexpr (kIsOptional<Storage>) {
    if (a && b) return Compare(*a, *b);
    return static_cast<int>(a.has_value()) - static_cast<int>(b.has_value());
  } else {
    return Compare(a, b);
  }
}

template <class Impl>
int CompareFields(const Impl& a, const Impl& b) {
  int order = 0;
  ForEachField<Impl>([&](const auto& row) JOBSPECI_INLINE_VISITOR {
    order = CompareField(a.*row.member, b.*row.member);
    return order == 0;
  });
  return order;
}

// Equality needs no order: the standard operators of optional values and sequences already
// compare presence, length and elements, and reach the nested records' own equality. The walk
// is made once per row, so that each row's comparison is inlined on its own: the walk once per
// value type was slower on records that are equal, whether its visitor was inlined or called
// (bench/NOTES.md).
template <class Impl>
bool FieldsEqual(const Impl& a, const Impl& b) {
  return ForEachField<Impl>([&](const auto& row) { return a.*row.member == b.*row.member; });
}

// Hashes that agree with equality: equal values hash alike.
std::size_t Mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15u + (seed << 6) + (seed >> 2));
}

template <class Impl>
std::size_t HashFields(const Impl& impl);

template <class T>
std::size_t Hash(const T& value) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kBool || kKind == ValueKind::kInt) {
    return std::hash<T>()(value);
  } else if constexpr (kKind == ValueKind::kEnumeration ||
                       kKind == ValueKind::kColorprefsEnumeration) {
    return std::hash<std::int32_t>()(static_cast<std::int32_t>(value));
  } else if constexpr (kKind == ValueKind::kText) {
    return std::hash<std::string_view>()(value);
  } else if constexpr (kKind == ValueKind::kPageNumbers) {
    // Its getters hand out copies: the flag and the first number cost nothing to copy, the
    // prefix would allocate, so it stays out. Equal values still hash alike.
    return Mix(Hash(value.getEnabled()), Hash(value.getFirstNumber()));
  } else if constexpr (kKind == ValueKind::kRecord) {
    return HashFields(ImplOrSilentlyReadDefault(value));
  } else if constexpr (kKind == ValueKind::kSequence) {
    std::size_t seed = value.size();
    for (const auto& element : value) seed = Mix(seed, Hash(element));
    return seed;
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that the hash does not know");
  }
}

// An unassigned field hashes unlike any value of it.
template <class Storage>
std::size_t HashField(const Storage& field) {
  if constexpr (kIsOptional<Storage>) {
    return field ? Mix(1, Hash(*field)) : 0;
  } else {
    return Hash(field);
  }
}

template <class Impl>
std::size_t HashFields(const Impl& impl) {
  std::size_t seed = 0;
  ForEachValue(impl, [&](const FieldInfo&, const auto& field) JOBSPECI_INLINE_VISITOR {
    seed = Mix(seed, HashField(field));
    return true;
  });
  return seed;
}

}  // namespace
}  // namespace detail

#define JOBSPECI_RECORD_ROW(Record, FIELDS)                                                       \
  bool Record::equals(const Record& other) const {                                                \
    constexpr const char* kEquals = "zarn::iface::jobspeci::" #Record "::equals";                 \
    return detail::FieldsEqual(internal::ImplOrReportAndReadDefault(*this, kEquals),              \
                               internal::ImplOrReportAndReadDefault(other, kEquals));             \
  }                                                                                               \
  bool Record::lessThan(const Record& other) const {                                              \
    constexpr const char* kLessThan = "zarn::iface::jobspeci::" #Record "::lessThan";             \
    return detail::CompareFields(internal::ImplOrReportAndReadDefault(*this, kLessThan),          \
                                 internal::ImplOrReportAndReadDefault(other, kLessThan)) < 0;     \
  }                                                                                               \
  std::size_t Record::hash() const {                                                              \
    return detail::HashFields(                                                                    \
        internal::ImplOrReportAndReadDefault(*this, "zarn::iface::jobspeci::" #Record "::hash")); \
  }
#include "jobspeci/internal/record_list.def"

}  // namespace zarn::iface::jobspeci
