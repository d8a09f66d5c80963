// Records for tests, built from the field tables: every field assigned at every depth, or a
// random mix of assigned and unassigned fields with awkward values.
#ifndef JOBSPECI_TESTS_SUPPORT_SAMPLE_RECORDS_H
#define JOBSPECI_TESTS_SUPPORT_SAMPLE_RECORDS_H

#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "jobspeci/internal/value_types.h"
#include "jobspeci/jobspeci.h"

namespace jobspeci_test {

using namespace zarn::iface::jobspeci;
namespace colorprefs = zarn::iface::colorprefs;
namespace pagemarks = zarn::iface::pagemarks;

using internal::kIsRecord;
using internal::kIsSequence;

// A record of type Record with every field assigned, nested records and sequence elements
// included (each sequence holds two elements). Different seeds give different values.
template <class Record>
Record FullRecord(int seed = 1);

// A record of type Record whose fields are assigned at random, with random values: texts with
// NUL and 0xFF bytes, enumeration values with and without names, empty and long sequences.
template <class Record>
Record RandomRecord(std::mt19937& random);

// FullRecord and RandomRecord for a record or a sequence of records. A full sequence holds
// `elements` full records, made with the seeds 1, 2, ...; a random one holds up to three random
// records.
template <class Value>
Value FullValue(int elements = 2) {
  if constexpr (kIsSequence<Value>) {
    Value sequence;
    for (int seed = 1; seed <= elements; ++seed) {
      sequence.push_back(FullRecord<typename Value::value_type>(seed));
    }
    return sequence;
  } else {
    return FullRecord<Value>(1);
  }
}

template <class Value>
Value RandomValue(std::mt19937& random) {
  if constexpr (kIsSequence<Value>) {
    Value sequence(random() % 4);
    for (auto& element : sequence) element = RandomRecord<typename Value::value_type>(random);
    return sequence;
  } else {
    return RandomRecord<Value>(random);
  }
}

// The six records, for typed tests.
using AllRecords = internal::Apply<::testing::Types, internal::Records>;

// The six records and the two sequences, for typed tests of what serves them all.
using AllRecordsAndSequences = internal::Apply<::testing::Types, internal::RecordsAndSequences>;

// The names typed tests show for the records and the two sequences.
struct RecordTypeNames {
  template <class T>
  static std::string GetName(int) {
    if constexpr (kIsRecord<T> || kIsSequence<T>) {
      return std::string(internal::TypeName<T>());
    } else {
      return "Other";
    }
  }
};

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_SAMPLE_RECORDS_H
