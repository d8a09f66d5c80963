// A libFuzzer target for jobspeci-inspect's hex text reader: any text either reads as bytes, no
// more than the limit, or is refused with HexTextError, nothing else; bytes it reads (up to
// 64 KiB of them) are read the same again from the xxd-style dump of them. The limit is small,
// so that "*" lines reach it and the runs stay fast.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "hex_dump.h"
#include "hex_text.h"

namespace inspect = zarn::iface::jobspeci::inspect;

constexpr std::size_t kLimit = std::size_t{1} << 20;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes =
        inspect::ParseHexText(std::string_view(reinterpret_cast<const char*>(data), size), kLimit);
  } catch (const inspect::HexTextError&) {
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ParseHexText threw other than HexTextError: %s\n", error.what());
    std::abort();
  }
  JOBSPECI_FUZZ_CHECK(bytes.size() <= kLimit);
  // The round trip only for what a dump of a ticket may hold, so that the runs stay fast.
  if (bytes.size() <= (std::size_t{1} << 16)) {
    JOBSPECI_FUZZ_CHECK(inspect::ParseHexText(inspect::HexDump(bytes), kLimit) == bytes);
  }
  return 0;
}
