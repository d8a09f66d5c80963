// The main of record-benchmarks: the suite (suite.h) and the accessor benchmarks
// (record_benchmarks.cpp), with context lines about the build and the peer, and the ratio table
// of the run at the end.
//
// Every figure comes from the allocator as a default process has it, as users run the library.
// Besides the benchmark library's flags:
//   --pool_mib=N      the encoded size of each pool of distinct tickets, in MiB (default 64)
//   --also_settled    after that run, the suite once more with glibc's thresholds settled
//                     (SettleAllocator), into a second column of the table
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "ratio_table.h"
#include "suite.h"

namespace {

bool also_settled = false;

// Takes the suite's own flags out of argv; returns false on a malformed one.
bool TakeSuiteFlags(int& argc, char** argv) {
  constexpr const char kPoolFlag[] = "--pool_mib=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--also_settled") == 0) {
      also_settled = true;
    } else if (std::strncmp(argv[i], kPoolFlag, sizeof kPoolFlag - 1) == 0) {
      char* end = nullptr;
      const unsigned long mib = std::strtoul(argv[i] + sizeof kPoolFlag - 1, &end, 10);
      if (end == nullptr || *end != '\0' || mib == 0) return false;
      jobspeci_bench::SetPoolBytes(static_cast<std::size_t>(mib) << 20);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return true;
}

std::string LastLevelCache() {
  int largest = 0;
  for (const auto& cache : benchmark::CPUInfo::Get().caches)
    largest = std::max(largest, cache.size);
  return largest > 0 ? std::to_string(largest >> 20) + " MiB" : std::string("unknown");
}

// glibc's malloc raises its mmap and trim thresholds as large blocks are freed, so a benchmark
// whose operation grows a large buffer (a ticket's text) pays fresh pages or not depending on
// what ran before it. Fixed at the values a long-running process reaches, every figure is the
// same whatever the order; but a process that has not settled them (a script, a short-lived
// tool) pays what they hide, so these figures are the second column only. A threshold once set
// stays fixed for the life of the process: the settled run comes last.
void SettleAllocator() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace

// Debian builds the benchmark library without NDEBUG, so every run warns "Library was built as
// DEBUG", which is about that library, not this build.
int main(int argc, char** argv) {
#ifdef NDEBUG
  benchmark::AddCustomContext("jobspeci",
                              "optimized build (NDEBUG); the DEBUG warning below is about "
                              "Debian's build of the benchmark library, not about jobspeci");
#else
  benchmark::AddCustomContext("jobspeci",
                              "debug build, timings not representative: the figures come from "
                              "the bench preset");
#endif
  benchmark::Initialize(&argc, argv);
  if (!TakeSuiteFlags(argc, argv)) {
    std::fprintf(stderr, "record-benchmarks: --pool_mib takes a positive number of MiB\n");
    return 1;
  }
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext(
      "allocator", also_settled
                       ? "the default one (glibc malloc as a process starts with it), then "
                         "the suite again with the mmap threshold at 32 MiB and the trim "
                         "threshold at 64 MiB: the settled column"
                       : "the default one (glibc malloc as a process starts with it)");

#ifdef JOBSPECI_BENCH_PEER
  benchmark::AddCustomContext("compared with", jobspeci_bench::PeerDescription());
#else
  benchmark::AddCustomContext("compared with",
                              "memcpy only; the protobuf peer is not built: protobuf-compiler and "
                              "libprotobuf-dev are missing "
                              "(bash .ci/install-dependencies installs them)");
#endif
  benchmark::AddCustomContext(
      "distinct tickets", "pools of at least " + std::to_string(jobspeci_bench::PoolBytes() >> 20) +
                              " MiB of encoded tickets per P; last-level cache " +
                              LastLevelCache());

  jobspeci_bench::RegisterSuite();
  // Colours only for a terminal, as the default reporter does.
  jobspeci_bench::RatioTableReporter reporter(isatty(STDOUT_FILENO)
                                                  ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (also_settled) {
    SettleAllocator();
    reporter.BeginSettledRun();
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  reporter.PrintTable(std::cout);
  benchmark::Shutdown();
  return 0;
}
