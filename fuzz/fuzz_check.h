// The check of the fuzz targets: a condition that fails stops the run with the condition on
// standard error, and libFuzzer keeps the input that made it fail.
#ifndef JOBSPECI_FUZZ_FUZZ_CHECK_H
#define JOBSPECI_FUZZ_FUZZ_CHECK_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "jobspeci/internal/value_types.h"

#define JOBSPECI_FUZZ_CHECK(condition)                                                   \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace jobspeci_fuzz {

// For the targets that read any record or sequence: calls visit(tag, data + 1, size - 1) with
// tag a T* (nullptr) for the type that the first byte picks, its value modulo eight: the six
// records in the order of the record list, then PageRangesList and TraysConfigurationList.
template <class Visitor>
void WithTypeOfFirstByte(const std::uint8_t* data, std::size_t size, Visitor&& visit) {
  namespace internal = zarn::iface::jobspeci::internal;
  if (size == 0) return;
  const std::size_t pick = data[0] % internal::RecordsAndSequences::kSize;
  std::size_t index = 0;
  internal::ForEachType(internal::RecordsAndSequences{}, [&](auto* tag) {
    if (index++ == pick) visit(tag, data + 1, size - 1);
  });
}

}  // namespace jobspeci_fuzz

#endif  // JOBSPECI_FUZZ_FUZZ_CHECK_H
