// The implementation objects behind records, by address, for the tests of what a copy shares
// with its source and what a move hands over. Walking the implementation objects takes seconds to
// compile, so it is compiled once, in implementation_objects.cpp, for the six records and the two
// sequences.
#ifndef JOBSPECI_TESTS_RECORDS_IMPLEMENTATION_OBJECTS_H
#define JOBSPECI_TESTS_RECORDS_IMPLEMENTATION_OBJECTS_H

#include <vector>

#include "jobspeci/jobspeci.h"

namespace jobspeci_test {

// The address of the implementation object of `record`, which must not be moved-from.
template <class Record>
const void* ImplAddress(const Record& record);

// The addresses of the implementation objects of `value`: the record's own and those of every
// nested record and sequence element, at every depth.
template <class T>
std::vector<const void*> ImplsOf(const T& value);

#define JOBSPECI_TEST_DECLARE_IMPLS(Record, FIELDS)                                     \
  extern template const void* ImplAddress(const zarn::iface::jobspeci::Record& record); \
  extern template std::vector<const void*> ImplsOf(const zarn::iface::jobspeci::Record& value);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_TEST_DECLARE_IMPLS(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_DECLARE_IMPLS
#define JOBSPECI_TEST_DECLARE_SEQUENCE_IMPLS(List, Element) \
  extern template std::vector<const void*> ImplsOf(         \
      const std::vector<zarn::iface::jobspeci::Element>& value);
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_TEST_DECLARE_SEQUENCE_IMPLS(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_TEST_DECLARE_SEQUENCE_IMPLS

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_RECORDS_IMPLEMENTATION_OBJECTS_H
