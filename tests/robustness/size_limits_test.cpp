// The limits of the wire: a size is an int and a text's length four bytes. A record past either
// must be refused with std::length_error by SizeOf and by Encode before a byte is written, never
// sized with a wrapped sum or sent with a length cut to 32 bits; a record just inside keeps its
// exact size and encodes whole. The same holds for the sibling libraries' values and for the IPC
// library's own texts.
//
// The texts here take 2 to 4 GiB each, about 4 GiB at the peak, so the tests skip themselves where
// less than 6 GiB of memory is available, and take turns with each other (not with the other
// tests). Run them alone with
//   ctest --test-dir build/dev -R SizeLimits --output-on-failure
#include <climits>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "support/sample_records.h"

namespace jobspeci_test {
namespace {

namespace linkio = zarn::proglibs::linkio;

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// MemAvailable of /proc/meminfo, in bytes; 0 where it cannot be read.
std::uint64_t AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key, unit;
  std::uint64_t kib = 0;
  while (meminfo >> key >> kib >> unit) {
    if (key == "MemAvailable:") return kib * 1024;
  }
  return 0;
}

class SizeLimits : public testing::Test {
 protected:
  void SetUp() override {
    const std::uint64_t available = AvailableMemory();
    if (available < 6 * kGiB) {
      GTEST_SKIP() << "needs 6 GiB of available memory, " << available / kGiB << " GiB are";
    }
  }

  // A ticket whose only field is a hostname of `length` bytes.
  static TicketSettings TicketWithHostname(std::uint64_t length) {
    TicketSettings ticket;
    ticket.setHostname(std::string(static_cast<std::size_t>(length), 'h'));
    return ticket;
  }

  // Encode is refused and leaves the stream exactly as it was.
  static void ExpectEncodeRefused(const TicketSettings& ticket) {
    auto stream = std::make_shared<ByteStream>();
    const std::uint8_t earlier[] = {0xAB, 0xCD};
    stream->Write(earlier, 2);
    EXPECT_THROW(TicketSettingsMarshaller::Encode(stream, ticket, nullptr, nullptr),
                 std::length_error);
    EXPECT_EQ(stream->Bytes(), (std::vector<std::uint8_t>{0xAB, 0xCD}));
  }
};

// With the hostname come the ticket's 18 presence bytes, the text's four-byte length and the
// four-byte length of an empty username.
constexpr std::uint64_t kTicketOverhead = 18 + 4 + 4;

TEST_F(SizeLimits, LargestTicketThatFitsKeepsItsExactSizeAndOneByteMoreIsRefused) {
  const std::uint64_t length = static_cast<std::uint64_t>(INT_MAX) - kTicketOverhead;
  TicketSettings ticket = TicketWithHostname(length);
  ticket.setUsername("");
  EXPECT_EQ(TicketSettingsMarshaller::SizeOf(ticket), INT_MAX);
  {
    // Room for all of it from the start, so that the stream does not hold two copies as it
    // grows.
    std::vector<std::uint8_t> room;
    room.reserve(static_cast<std::size_t>(INT_MAX));
    auto stream = std::make_shared<ByteStream>(std::move(room));
    TicketSettingsMarshaller::Encode(stream, ticket, nullptr, nullptr);
    const std::vector<std::uint8_t>& bytes = stream->Bytes();
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(INT_MAX));
    // The presence byte, the full length least significant byte first, the text to its end.
    EXPECT_EQ(bytes[0], 0x01);
    const auto announced = static_cast<std::uint32_t>(bytes[1]) | (bytes[2] << 8) |
                           (bytes[3] << 16) | (static_cast<std::uint32_t>(bytes[4]) << 24);
    EXPECT_EQ(announced, length);
    EXPECT_EQ(bytes[5], 'h');
    EXPECT_EQ(bytes[4 + length], 'h');
    EXPECT_EQ(bytes[5 + length], 0x01) << "username, present";
    EXPECT_EQ(bytes[10 + length], 0x00) << "filename, absent";
  }
  // One byte more, the username's: a sum in int would wrap to a negative size.
  ticket.setUsername("u");
  EXPECT_THROW(TicketSettingsMarshaller::SizeOf(ticket), std::length_error);
  ExpectEncodeRefused(ticket);
}

TEST_F(SizeLimits, TextPastTheFourByteLengthIsRefusedNotCut) {
  // 4 GiB and 5 bytes: a length cut to 32 bits would announce a 5-byte text. The one text moves
  // from a media record into a tray of a mapping and into a ticket, refused at every level.
  MediaSettings media;
  media.setMediaName(std::string(static_cast<std::size_t>(4 * kGiB + 5), 'm'));
  EXPECT_THROW(MediaSettingsMarshaller::SizeOf(media), std::length_error);

  std::vector<TrayConfiguration> mapping;
  mapping.emplace_back(1, std::move(media));
  EXPECT_THROW(TraysConfigurationListMarshaller::SizeOf(mapping), std::length_error);
  auto stream = std::make_shared<ByteStream>();
  EXPECT_THROW(TraysConfigurationListMarshaller::Encode(stream, mapping, nullptr, nullptr),
               std::length_error);
  EXPECT_TRUE(stream->Bytes().empty());

  TicketSettings ticket;
  ticket.setTrayToMediaMapping(std::move(mapping));
  EXPECT_THROW(TicketSettingsMarshaller::SizeOf(ticket), std::length_error);
  ExpectEncodeRefused(ticket);
}

TEST_F(SizeLimits, SiblingValuePastWhatTheWireCarriesIsRefusedBeforeAnythingIsWritten) {
  // A PageNumberSettings prefix of 2 GiB, whose size summed in an int would be negative, and one
  // of 4 GiB and 5 bytes, whose size cut to 32 bits would be small and positive: the receiver
  // would read a 5-byte prefix and take the rest for fields.
  for (const std::uint64_t length : {2 * kGiB, 4 * kGiB + 5}) {
    SCOPED_TRACE(std::to_string(length) + " bytes");
    pagemarks::PageNumberSettings numbers;
    numbers.setPrefix(std::string(static_cast<std::size_t>(length), 'p'));
    EXPECT_THROW(pagemarks::PageNumberSettingsMarshaller::SizeOf(numbers), std::length_error);
    auto alone = std::make_shared<ByteStream>();
    EXPECT_THROW(pagemarks::PageNumberSettingsMarshaller::Encode(alone, numbers, nullptr, nullptr),
                 std::length_error);
    EXPECT_TRUE(alone->Bytes().empty());

    UncategorizedSettings misc;
    misc.setPageNumbers(std::move(numbers));
    TicketSettings ticket;
    ticket.setMisc(std::move(misc));
    EXPECT_THROW(TicketSettingsMarshaller::SizeOf(ticket), std::length_error);
    ExpectEncodeRefused(ticket);
  }
}

TEST_F(SizeLimits, IpcTextPastItsFourByteLengthIsRefusedNotCut) {
  const std::string text(static_cast<std::size_t>(4 * kGiB + 5), 't');
  EXPECT_THROW(linkio::StringMarshaller::SizeOf(text), std::length_error);
  auto stream = std::make_shared<ByteStream>();
  EXPECT_THROW(linkio::StringMarshaller::Encode(stream, text, nullptr), std::length_error);
  EXPECT_TRUE(stream->Bytes().empty());
}

}  // namespace
}  // namespace jobspeci_test
