// PackedOptional<T>: an optional value of a fixed-width kind (bool, int, an enumeration), its
// value's bytes and its presence flag with no padding between or after them.
//
// std::optional<int> takes eight bytes for five of content, since the value's alignment pads its
// flag; over a record of a hundred such fields the padding decides which of the allocator's size
// classes the implementation object falls in. PackedOptional<T> has alignment 1 and takes
// sizeof(T) + 1 bytes. Its value lies unaligned, so it is read and written by copy: operator*
// returns the value, not a reference to it. Otherwise it offers the part of std::optional's
// interface that code reading the implementation objects uses: has_value, explicit bool,
// operator*, value_or, reset, emplace, assignment of a value, of std::nullopt and of a
// std::optional, == and !=. WriteEmplaced (value_types.h) stands in for std::optional's
// emplace() where a reference to the value is written through.
//
// An unassigned one keeps whatever value it held last, as std::optional's storage does; only its
// flag says whether the value counts.
//
// One header of the tier for the tables, whose index is tier.h.
#ifndef JOBSPECI_INTERNAL_PACKED_OPTIONAL_H
#define JOBSPECI_INTERNAL_PACKED_OPTIONAL_H

#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

namespace zarn::iface::jobspeci::internal {

// Packed, so that its value is one typed access that may be unaligned: a store through bytes
// would alias every other object, and a walk would reload what it keeps in registers after each.
template <class T>
class [[gnu::packed]] PackedOptional {
  static_assert(std::is_scalar_v<T> && (sizeof(T) == 1 || sizeof(T) == 4),
                "PackedOptional holds bool, int and enumerations");

 public:
  using value_type = T;

  // Implicit, as std::optional's: from nothing, a value, or the std::optional that a record's
  // all-fields constructor takes.
  constexpr PackedOptional() noexcept = default;
  constexpr PackedOptional(std::nullopt_t) noexcept {}
  PackedOptional(T value) noexcept { emplace(value); }
  PackedOptional(const std::optional<T>& value) noexcept {
    if (value) emplace(*value);
  }

  PackedOptional& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }
  PackedOptional& operator=(T value) noexcept {
    emplace(value);
    return *this;
  }
  PackedOptional& operator=(const std::optional<T>& value) noexcept {
    *this = PackedOptional(value);
    return *this;
  }

  bool has_value() const noexcept { return present_; }
  explicit operator bool() const noexcept { return present_; }

  // The value, where one is assigned.
  T operator*() const noexcept {
    const Bits bits = bits_;
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
  }
  T value_or(T fallback) const noexcept { return present_ ? **this : fallback; }

  void emplace(T value = T()) noexcept { Assign(true, value); }
  void reset() noexcept { present_ = false; }

  // Stores `value` and assigns the field where `present` is true, unassigns it otherwise: two
  // plain stores, no branch, for a reader whose presence byte is as unpredictable as the fields
  // a page range assigns.
  void Assign(bool present, T value) noexcept {
    Bits bits;
    std::memcpy(&bits, &value, sizeof(T));
    bits_ = bits;
    present_ = present;
  }

  // Both unassigned, or both assigned to equal values; without a branch.
  friend bool operator==(const PackedOptional& a, const PackedOptional& b) noexcept {
    return (a.present_ == b.present_) & (!a.present_ | (a.bits_ == b.bits_));
  }
  friend bool operator!=(const PackedOptional& a, const PackedOptional& b) noexcept {
    return !(a == b);
  }

 private:
  using Bits = std::conditional_t<sizeof(T) == 1, std::uint8_t, std::uint32_t>;

  Bits bits_ = 0;  // the value's bytes
  bool present_ = false;
};

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_PACKED_OPTIONAL_H
