// The check of the fuzz targets: a condition that fails stops the run with the condition on
// standard error, and libFuzzer keeps the input that made it fail.
#ifndef JOBSPECI_FUZZ_FUZZ_CHECK_H
#define JOBSPECI_FUZZ_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

#define JOBSPECI_FUZZ_CHECK(condition)                                                   \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

#endif  // JOBSPECI_FUZZ_FUZZ_CHECK_H
