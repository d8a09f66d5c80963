// Records for tests, built from the field tables: every field assigned at every depth, or a
// random mix of assigned and unassigned fields with awkward values.
#ifndef JOBSPECI_TESTS_SUPPORT_SAMPLE_RECORDS_H
#define JOBSPECI_TESTS_SUPPORT_SAMPLE_RECORDS_H

#include <random>

#include "jobspeci/jobspeci.h"
#include "records/record_impl.h"

namespace jobspeci_test {

using namespace zarn::iface::jobspeci;
namespace colorprefs = zarn::iface::colorprefs;
namespace pagemarks = zarn::iface::pagemarks;

using detail::kIsSequence;

// A record of type Record with every field assigned, nested records and sequence elements
// included (each sequence holds two elements). Different seeds give different values.
template <class Record>
Record FullRecord(int seed = 1);

// A record of type Record whose fields are assigned at random, with random values: texts with
// NUL and 0xFF bytes, enumeration values with and without names, empty and long sequences.
template <class Record>
Record RandomRecord(std::mt19937& random);

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_SAMPLE_RECORDS_H
