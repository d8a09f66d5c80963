// The value-record pattern that the six settings records share.
//
// A record is a small handle that owns an implementation object holding its fields. Copies are
// deep, always: a copy clones the implementation object and everything inside it, nested records
// and sequence elements included, so no two records ever share state. Moves hand the
// implementation object over and leave the source empty. An empty (moved-from) record can be
// destroyed, copied (the copy is empty too), moved and assigned to as usual; any other use of it
// is a mistake that the library reports once through the diagnostics log ("Moved-from
// MediaSettings used by zarn::iface::jobspeci::MediaSettings::getMediaWeight; ...") and then
// answers as a default record would. A set or clear on it gives it a default object of its own
// first, and a moved-from record handed to a setter or an all-fields constructor, alone or in a
// sequence, is stored as a default record.
//
// Each record's fields are written once, as a table of rows
//
//   FIELD(kind, field_name, AccessorStem, ValueType)
//
// in declared order. The kind is Optional (the field is either assigned or not), Required (the
// field always holds a value) or Secret (an optional field whose value the text never shows).
// The declared order is the order of the all-fields constructor, of equality and ordering, of
// the text and of the wire form.
//
// The accessors, explained once. For an optional field with stem S and value type T:
//
//   bool hasS() const;                    whether the field is assigned
//   T getS() const;                       a copy of the value; on an unassigned field, one
//                                         "Optional not assigned" report through the
//                                         diagnostics log and the value-initialized T
//   T getOrDefaultS(D fallback) const;    a copy of the value, or of `fallback`; never reports
//   void setS(T value);                   assigns the field; `value` is moved in
//   void clearS();                        unassigns the field
//
// D is T for int, bool and enumerations and const T& for everything else. A required field has
// only getS and setS, and its getter never reports. Besides the accessors, every record R has
//
//   R()                                   every optional field unassigned, required ones at 0
//                                         (a record field: a default record)
//   R(arguments...)                       one per field in declared order: std::optional<T>
//                                         for an optional field (empty leaves it unassigned),
//                                         T for a required one; the values are moved in
//   bool equals(const R&) const           every field equal
//   bool lessThan(const R&) const         lexicographic over the fields in declared order; an
//                                         unassigned field orders before any value, texts by
//                                         unsigned bytes, sequences element by element
//   == != < > <= >=                       through equals and lessThan only
//   std::size_t hash() const              equal records hash alike; std::hash<R> calls it, so
//                                         records can be keys of unordered containers
//   std::string toString() const          "R; name=value; other='none'; ..." (also operator<<
//                                         and ToString); marshallers.h has the wire form
//
// Comparison copies and allocates nothing and stops at the first field that differs. For
// example:
//
// @code
//   MediaSettings media;
//   media.setMediaWeight(80);
//   media.hasMediaWeight();                   // true
//   media.getOrDefaultMediaName("Plain");     // "Plain": media_name is unassigned
//   media.getMediaName();                     // "" and one report
// @endcode
//
// Threads: const operations on one record are safe from many threads at once; distinct records
// are independent; a record that is being changed needs the caller's lock.
//
// To add a field: add its row to the record's table, in its header, at its place in the declared
// order (the place is its place on the wire, so peers must change with it). To add an
// enumerator: append it to the end of its row in enumerations.def (its position is its value on
// the wire). docs/changing-the-tables.md lists what else changes with a field, an enumerator or
// a record: the independent lists the tests hold the tables against, the pinned totals, the
// goldens and the fuzz corpora.
#ifndef JOBSPECI_RECORD_PATTERN_H
#define JOBSPECI_RECORD_PATTERN_H

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace zarn::iface::jobspeci {

namespace internal {
// The one way in to a record's implementation object, for the library and its tools
// (jobspeci/internal/moved_from.h).
struct RecordAccess;
}  // namespace internal

namespace detail {

enum class FieldKind { Optional, Required, Secret };

// How a field of value type T is held: a plain T for a required field, an optional T otherwise.
// The all-fields constructor takes its arguments in the same form.
template <FieldKind Kind, class T>
using FieldStorage = std::conditional_t<Kind == FieldKind::Required, T, std::optional<T>>;

// How getOrDefault takes its fallback: by value for int, bool and enumerations, by const
// reference for text, records, sequences and the sibling libraries' values.
template <class T>
using InParam = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// The two members of every record, in this order: the record type's clone function and shared
// ownership of the implementation object. Ownership is shared only in form: every copy clones.
template <class Impl>
class RecordHandle {
 public:
  RecordHandle(const RecordHandle& other)
      : clone_(other.clone_), impl_(other.impl_ ? other.clone_(*other.impl_) : nullptr) {}

  // Hands the implementation object over; the source keeps its clone function.
  RecordHandle(RecordHandle&& other) noexcept
      : clone_(other.clone_), impl_(std::move(other.impl_)) {}

  // The copy is complete before the previous object is released, so a copy that throws leaves
  // this record as it was.
  RecordHandle& operator=(const RecordHandle& other) {
    if (this != &other) {
      std::shared_ptr<Impl> copy = other.impl_ ? other.clone_(*other.impl_) : nullptr;
      clone_ = other.clone_;
      impl_ = std::move(copy);
    }
    return *this;
  }

  RecordHandle& operator=(RecordHandle&& other) noexcept {
    if (this != &other) {
      clone_ = other.clone_;
      impl_ = std::move(other.impl_);
    }
    return *this;
  }

  ~RecordHandle() = default;

 protected:
  using CloneFunction = std::shared_ptr<Impl> (*)(const Impl&);

  RecordHandle(CloneFunction clone, std::shared_ptr<Impl> impl) noexcept
      : clone_(clone), impl_(std::move(impl)) {}

 private:
  friend struct internal::RecordAccess;

  CloneFunction clone_;
  std::shared_ptr<Impl> impl_;
};

}  // namespace detail
}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_RECORD_PATTERN_H
