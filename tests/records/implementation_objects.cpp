#include "records/implementation_objects.h"

#include <optional>
#include <type_traits>
#include <vector>

#include "records/record_impl.h"

namespace jobspeci_test {
namespace {

// The value types of the field tables, as the tables name them.
using namespace zarn::iface::jobspeci;
namespace colorprefs = zarn::iface::colorprefs;
namespace pagemarks = zarn::iface::pagemarks;

// Whether a field of Record holds implementation objects of its own: a record or a sequence.
template <class Record>
inline constexpr bool kHoldsRecords = false;
#define JOBSPECI_TEST_HOLDS_RECORDS(kind, name, Stem, T) \
  || detail::kIsRecord<T> || detail::kIsSequence<T>
#define JOBSPECI_TEST_DEFINE_HOLDS_RECORDS(Record, FIELDS) \
  template <>                                              \
  inline constexpr bool kHoldsRecords<Record> = false FIELDS(JOBSPECI_TEST_HOLDS_RECORDS);
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_TEST_DEFINE_HOLDS_RECORDS)
#undef JOBSPECI_TEST_DEFINE_HOLDS_RECORDS
#undef JOBSPECI_TEST_HOLDS_RECORDS

template <class T>
void CollectImpls(const T& value, std::vector<const void*>& impls);

template <class T>
void CollectImpls(const std::optional<T>& value, std::vector<const void*>& impls) {
  if (value) CollectImpls(*value, impls);
}

template <class T>
void CollectImpls(const T& value, std::vector<const void*>& impls) {
  if constexpr (detail::kIsRecord<T>) {
    const auto& impl = detail::ImplOf(value);
    using Impl = std::decay_t<decltype(impl)>;
    impls.push_back(&impl);
    // The walk of a leaf record would find nothing, and walking a large table costs seconds of
    // compile time.
    if constexpr (kHoldsRecords<T>) {
      detail::ForEachField<Impl>([&](const auto& field) {
        CollectImpls(impl.*field.member, impls);
        return true;
      });
    }
  } else if constexpr (detail::kIsSequence<T>) {
    for (const auto& element : value) CollectImpls(element, impls);
  }
}

}  // namespace

template <class Record>
const void* ImplAddress(const Record& record) {
  return &detail::ImplOf(record);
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
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_TEST_DEFINE_IMPLS)
#define JOBSPECI_TEST_DEFINE_SEQUENCE_IMPLS(List, Element) \
  template std::vector<const void*> ImplsOf(               \
      const std::vector<zarn::iface::jobspeci::Element>& value);
JOBSPECI_FOR_EACH_SEQUENCE(JOBSPECI_TEST_DEFINE_SEQUENCE_IMPLS)

}  // namespace jobspeci_test
