/*
 * Finds the implementation objects behind a record or a sequence by walking the value depth first
 * and noting the address of each one it meets. The field tables are expanded first to settle, per
 * record type, whether its fields can hold further records, and later to instantiate the two
 * public templates for the listed types. ImplsOf owns the vector that the recursive walk appends
 * to, while ImplAddress looks at the outermost record alone. The addresses own nothing, so they
 * identify objects only while the value lives.
 */
#include "records/implementation_objects.h"

#include <optional>
#include <type_traits>
#include <vector>

#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"

namespace jobspeci_test {
namespace {

// The value types of the field tables, as the tables name them.
using namespace zarn::iface::jobspeci;
namespace colorprefs = zarn::iface::colorprefs;
namespace pagemarks = zarn::iface::pagemarks;

// Whether a field of Record holds implementation objects of its own: a record or a sequence.
template <class Record>
inline constexpr bool kHoldsRecords = false;
// Each field adds one term to an expression that starts with false, so a record whose fields are
// all plain values keeps false.
#define JOBSPECI_TEST_HOLDS_RECORDS(kind, name, Stem, T) \
  || internal::kIsRecord<T> || internal::kIsSequence<T>
#define JOBSPECI_TEST_DEFINE_HOLDS_RECORDS(Record, FIELDS) \
  template <>                                              \
  inline constexpr bool kHoldsRecords<Record> = false FIELDS(JOBSPECI_TEST_HOLDS_RECORDS);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DEFINE_HOLDS_RECORDS(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_DEFINE_HOLDS_RECORDS
#undef JOBSPECI_TEST_HOLDS_RECORDS

// Nothing is deduplicated: an implementation object reached by two paths is listed twice.
template <class T>
void CollectImpls(const T& value, std::vector<const void*>& impls) {
  if constexpr (internal::kIsOptional<T>) {
    // An empty optional adds nothing.
    if (value) CollectImpls(*value, impls);
  } else if constexpr (internal::kIsRecord<T>) {
    const auto& impl = internal::ImplOrSilentlyReadDefault(value);
    using Impl = std::decay_t<decltype(impl)>;
    // The record's own address goes in before those of its fields, so for a record it is the first
    // element of the result.
    impls.push_back(&impl);
    // The walk of a leaf record would find nothing, and walking a large table costs seconds of
    // compile time.
    if constexpr (kHoldsRecords<T>) {
      internal::ForEachField<Impl>([&](const auto& field) {
        CollectImpls(impl.*field.member, impls);
        return true;
      });
    }
  } else if constexpr (internal::kIsSequence<T>) {
    for (const auto& element : value) CollectImpls(element, impls);
  }
}

}  // namespace

template <class Record>
const void* ImplAddress(const Record& record) {
  return &internal::ImplOrSilentlyReadDefault(record);
}

template <class T>
std::vector<const void*> ImplsOf(const T& value) {
  std::vector<const void*> impls;
  CollectImpls(value, impls);
  return impls;
}

#define JOBSPECI_TEST_DEFINE_IMPLS(Record, FIELDS)                               \
  template const void* ImplAddress(const zarn::iface::jobspeci::Record& record); \
  template std::vector<const void*> ImplsOf(const zarn::iface::jobspeci::Record& value);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DEFINE_IMPLS(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#define JOBSPECI_TEST_DEFINE_SEQUENCE_IMPLS(List, Element) \
  template std::vector<const void*> ImplsOf(               \
      const std::vector<zarn::iface::jobspeci::Element>& value);
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_TEST_DEFINE_SEQUENCE_IMPLS(List, Element)
#include "jobspeci/internal/record_list.def"

}  // namespace jobspeci_test
