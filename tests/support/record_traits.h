// Whether a type is one of the six records, and whether it is a sequence. The library has these
// in its internal header too, but that header's field tables take seconds to compile, so the test
// files that need nothing else from it do without.
#ifndef JOBSPECI_TESTS_SUPPORT_RECORD_TRAITS_H
#define JOBSPECI_TESTS_SUPPORT_RECORD_TRAITS_H

#include <vector>

#include "jobspeci/jobspeci.h"

namespace jobspeci_test {

template <class T>
inline constexpr bool kIsRecord = false;
#define JOBSPECI_TEST_IS_RECORD(Record, FIELDS) \
  template <>                                   \
  inline constexpr bool kIsRecord<zarn::iface::jobspeci::Record> = true;
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_TEST_IS_RECORD)
#undef JOBSPECI_TEST_IS_RECORD

template <class T>
inline constexpr bool kIsSequence = false;
template <class T>
inline constexpr bool kIsSequence<std::vector<T>> = true;

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_RECORD_TRAITS_H
