// Equality, the total order and the hash of the records: walks over the fields in declared
// order, written once for all six; the comparisons stop at the first field that differs. Nothing
// is copied and nothing is allocated: every value is compared or hashed where it lies.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "records/record_impl.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

template <class Impl>
int CompareFields(const Impl& a, const Impl& b);

// Three-way comparisons: negative when a orders first, zero when equal, positive otherwise.
template <class T>
int Compare(const T& a, const T& b) {
  if constexpr (kIsRecord<T>) {
    return CompareFields(ImplOf(a), ImplOf(b));
  } else {
    // int, bool and the enumerations, which compare as signed 32-bit numbers.
    return (b < a) - (a < b);
  }
}

int Compare(const std::string& a, const std::string& b) {
  // char_traits<char> compares bytes as unsigned char.
  const int order = a.compare(b);
  return (order > 0) - (order < 0);
}

int Compare(const pagemarks::PageNumberSettings& a, const pagemarks::PageNumberSettings& b) {
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

template <class T>
int Compare(const std::vector<T>& a, const std::vector<T>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (const int order = Compare(a[i], b[i])) return order;
  }
  return Compare(a.size(), b.size());
}

// An unassigned field orders before every value.
template <class T>
int Compare(const std::optional<T>& a, const std::optional<T>& b) {
  if (a && b) return Compare(*a, *b);
  return Compare(a.has_value(), b.has_value());
}

template <class Impl>
int CompareFields(const Impl& a, const Impl& b) {
  int order = 0;
  ForEachValuePair(a, b,
                   [&](const FieldInfo&, const auto& field_a, const auto& field_b)
                       JOBSPECI_INLINE_VISITOR {
                         order = Compare(field_a, field_b);
                         return order == 0;
                       });
  return order;
}

// Equality needs no order: the standard operators of optional values and sequences already
// compare presence, length and elements, and reach the nested records' own equality. The walk
// is made once per row, so that each row's comparison is inlined on its own: the walk once per
// value type took 1.4 to 1.9 times as long on records that are equal, whether its visitor was
// inlined or called.
template <class Impl>
bool FieldsEqual(const Impl& a, const Impl& b) {
  return ForEachField<Impl>([&](const auto& field) { return a.*field.member == b.*field.member; });
}

// Hashes that agree with equality: equal values hash alike.
std::size_t Mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15u + (seed << 6) + (seed >> 2));
}

template <class Impl>
std::size_t HashFields(const Impl& impl);

template <class T>
std::size_t Hash(const T& value) {
  if constexpr (kIsRecord<T>) {
    return HashFields(ImplOf(value));
  } else if constexpr (std::is_enum_v<T>) {
    return std::hash<std::int32_t>()(static_cast<std::int32_t>(value));
  } else {
    return std::hash<T>()(value);  // int and bool
  }
}

std::size_t Hash(const std::string& text) { return std::hash<std::string_view>()(text); }

// Its getters hand out copies: the flag and the first number cost nothing to copy, the prefix
// would allocate, so it stays out. Equal values still hash alike.
std::size_t Hash(const pagemarks::PageNumberSettings& value) {
  return Mix(Hash(value.getEnabled()), Hash(value.getFirstNumber()));
}

template <class T>
std::size_t Hash(const std::vector<T>& sequence) {
  std::size_t seed = sequence.size();
  for (const T& element : sequence) seed = Mix(seed, Hash(element));
  return seed;
}

// An unassigned field hashes unlike any value of it.
template <class T>
std::size_t Hash(const std::optional<T>& field) {
  return field ? Mix(1, Hash(*field)) : 0;
}

template <class Impl>
std::size_t HashFields(const Impl& impl) {
  std::size_t seed = 0;
  ForEachValue(impl, [&](const FieldInfo&, const auto& field) JOBSPECI_INLINE_VISITOR {
    seed = Mix(seed, Hash(field));
    return true;
  });
  return seed;
}

}  // namespace
}  // namespace detail

#define JOBSPECI_DEFINE_COMPARISON(Record, FIELDS)                                                 \
  bool Record::equals(const Record& other) const {                                                 \
    constexpr const char* kEquals = "zarn::iface::jobspeci::" #Record "::equals";                  \
    return detail::FieldsEqual(detail::ImplFor(*this, kEquals), detail::ImplFor(other, kEquals));  \
  }                                                                                                \
  bool Record::lessThan(const Record& other) const {                                               \
    constexpr const char* kLessThan = "zarn::iface::jobspeci::" #Record "::lessThan";              \
    return detail::CompareFields(detail::ImplFor(*this, kLessThan),                                \
                                 detail::ImplFor(other, kLessThan)) < 0;                           \
  }                                                                                                \
  std::size_t Record::hash() const {                                                               \
    return detail::HashFields(detail::ImplFor(*this, "zarn::iface::jobspeci::" #Record "::hash")); \
  }
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_DEFINE_COMPARISON)
#undef JOBSPECI_DEFINE_COMPARISON

}  // namespace zarn::iface::jobspeci
