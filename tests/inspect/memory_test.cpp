// The inspector's memory against the library's: every way of decoding a dump takes at most twice
// the heap at its peak that reading the dump and calling the marshaller's Decode take. This
// binary replaces the global operator new with one that counts the bytes held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command.h"
#include "hex_dump.h"
#include "jobspeci/jobspeci.h"

namespace jobspeci_test {
namespace {

// The bytes that operator new handed out and that are not yet released, and their most since
// the last Reset.
struct Heap {
  std::size_t held = 0;
  std::size_t peak = 0;
};
Heap heap;

// Each block keeps its size in front of it, so that operator delete knows what it releases.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  heap.held += size;
  if (heap.held > heap.peak) heap.peak = heap.held;
  return block + kHeader;
}

void Release(void* memory) noexcept {
  if (memory == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
  heap.held -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace
}  // namespace jobspeci_test

void* operator new(std::size_t size) { return jobspeci_test::Allocate(size); }
void* operator new[](std::size_t size) { return jobspeci_test::Allocate(size); }
void operator delete(void* memory) noexcept { jobspeci_test::Release(memory); }
void operator delete[](void* memory) noexcept { jobspeci_test::Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { jobspeci_test::Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { jobspeci_test::Release(memory); }

namespace jobspeci_test {
namespace {

using namespace zarn::iface::jobspeci;

// The most bytes that `work` held at once beyond what was held before it.
template <class Work>
std::size_t PeakOf(Work&& work) {
  const std::size_t before = heap.held;
  heap.peak = before;
  work();
  return heap.peak - before;
}

// Output that goes nowhere, so that only what the program holds counts.
class Discard : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// A dump of many page ranges, each with an empty misc record: a byte of the dump stands for a
// field, whose line in the text and in the annotated view is many bytes long.
std::string ManyRanges(int count) {
  TicketSettings ticket;
  PageRangeSettings range;
  range.setMisc(UncategorizedSettings());
  ticket.setPageProgram(std::vector<PageRangeSettings>(static_cast<std::size_t>(count), range));
  const std::vector<std::uint8_t> bytes = EncodeBytes(ticket);
  return {bytes.begin(), bytes.end()};
}

TEST(InspectMemoryTest, DecodingTakesAtMostTwiceWhatTheLibrarysDecodeTakes) {
  const std::string dump = ManyRanges(2000);
  const std::size_t library = PeakOf([&] {
    std::vector<std::uint8_t> bytes(dump.begin(), dump.end());
    auto stream = std::make_shared<ByteStream>(std::move(bytes));
    const TicketSettings ticket = TicketSettingsMarshaller::Decode(stream, nullptr, nullptr);
    ASSERT_TRUE(ticket.hasPageProgram());
  });
  ASSERT_GT(library, dump.size());

  const std::string hex = inspect::HexDump({dump.begin(), dump.end()});
  const struct {
    std::vector<std::string> arguments;
    const std::string& input;
  } runs[] = {{{"decode"}, dump},
              {{"decode", "--compact"}, dump},
              {{"decode", "--annotate"}, dump},
              {{"decode", "--json"}, dump},
              {{"decode", "--hex"}, hex}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.arguments.back());
    std::istringstream input(run.input);
    Discard discard;
    std::ostream output(&discard);
    std::ostringstream error;
    inspect::Console console{input, output, error};
    int status = -1;
    const std::size_t inspector =
        PeakOf([&] { status = inspect::RunInspect(run.arguments, console); });
    ASSERT_EQ(status, 0) << error.str();
    EXPECT_LE(inspector, 2 * library) << "the library's Decode takes " << library << " bytes";
  }
}

}  // namespace
}  // namespace jobspeci_test
