// The inspector's memory against the library's: every way of decoding a dump takes at most twice
// the heap at its peak that reading the dump and calling the marshaller's Decode take; and hex
// text that stands for more than the memory at hand is refused in words. This binary replaces
// the global operator new with one that counts the bytes held and can refuse a large block.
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
  std::size_t largest_block = SIZE_MAX;  // a larger one throws std::bad_alloc, as if memory ran out
};
Heap heap;

// Each block keeps its size in front of it, so that operator delete knows what it releases.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  if (size > heap.largest_block) throw std::bad_alloc();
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
              {{"decode", "--annotate=json"}, dump},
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

// A '*' line within a raised limit that stands for more than the memory at hand (17 TB here; the
// memory is cut to 1 GiB, so that the run is the same on every machine and under a sanitizer).
TEST(InspectMemoryTest, AStarLineBeyondTheMemoryIsRefusedInWords) {
  std::istringstream input("000000 00 00 00 00\n*\n100000000000 01\n");
  std::ostringstream output;
  std::ostringstream error;
  inspect::Console console{input, output, error};
  heap.largest_block = std::size_t{1} << 30;
  const int status = inspect::RunInspect(
      {"decode", "--hex", "--max-input", "17179869183G", "-t", "PageRangesList"}, console);
  heap.largest_block = SIZE_MAX;
  EXPECT_EQ(status, inspect::kExitTrouble);
  EXPECT_EQ(output.str(), "");
  EXPECT_EQ(error.str(),
            "jobspeci-inspect: standard input: bad hex text: line 3, column 1: the '*' line stands "
            "for 17592186044412 more bytes, more than there is memory for (is the offset after it "
            "right?)\n");
}

}  // namespace
}  // namespace jobspeci_test
