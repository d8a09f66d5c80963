// A hostile text length on the IPC stream costs no allocation of that length. This binary
// replaces the global operator new to see the size of every allocation its test thread makes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "linkio/linkio.h"

namespace {

thread_local bool watching = false;
thread_local std::size_t largest = 0;

void* Allocate(std::size_t size) {
  if (watching && size > largest) largest = size;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// The largest single allocation this thread makes while one is alive.
class LargestAllocation {
 public:
  LargestAllocation() {
    largest = 0;
    watching = true;
  }
  ~LargestAllocation() { watching = false; }
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;
  std::size_t size() const { return largest; }
};

namespace linkio = zarn::proglibs::linkio;

class HostileLengthTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(HostileLengthTest, ThrowsBeforeAllocatingTheAnnouncedLength) {
  const std::uint32_t length = GetParam();
  auto stream = std::make_shared<linkio::ByteStream>(std::vector<std::uint8_t>{
      static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
      static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24), 'a', 'b'});
  {
    LargestAllocation probe;
    EXPECT_THROW(linkio::StringMarshaller::Decode(stream, nullptr), linkio::StreamError);
    EXPECT_LT(probe.size(), std::size_t{4096}) << "announced length " << length;
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, HostileLengthTest,
                         ::testing::Values(0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x01000000u,
                                           100000u));

// The probe sees the stream's own allocations: a text that is there is allocated at its length.
TEST(HostileLengthTest, AGenuineLongTextIsSeenAllocated) {
  auto stream = std::make_shared<linkio::ByteStream>();
  linkio::StringMarshaller::Encode(stream, std::string(100000, 'x'), nullptr);
  LargestAllocation probe;
  EXPECT_EQ(linkio::StringMarshaller::Decode(stream, nullptr).size(), 100000u);
  EXPECT_GE(probe.size(), std::size_t{100000});
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
