// The limits of the wire: a size is an int and a text's length four bytes. A record past either
// must be refused with std::length_error by SizeOf and by Encode before a byte is written, never
// sized with a wrapped sum or sent with a length cut to 32 bits; a record just inside keeps its
// exact size and encodes whole. The same holds for the sibling libraries' values and for the IPC
// library's own texts.
//
// A record past 4 GiB, which the wire carries but Encode refuses, decodes whole from bytes built
// by hand, and the stream stands right after it.
//
// The texts here take 2 to 4 GiB each, about 4 GiB at the peak; a decode past 4 GiB holds its
// bytes and its texts, about 8 GiB. The tests skip themselves where less than 6 GiB, or 9 GiB for
// a decode, of memory is available, and take turns with each other (not with the other tests).
// Run them alone with
//   ctest --test-dir build/dev -R 'SizeLimits|PastFourGibibytes' --output-on-failure
#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "jobspeci/internal/implementation_objects.h"
#include "jobspeci/internal/moved_from.h"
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

// Skips a test where less than the memory it needs is available.
class NeedsMemory : public testing::Test {
 protected:
  explicit NeedsMemory(std::uint64_t needed) : needed_(needed) {}

  void SetUp() override {
    const std::uint64_t available = AvailableMemory();
    if (available < needed_) {
      GTEST_SKIP() << "needs " << needed_ / kGiB << " GiB of available memory, " << available / kGiB
                   << " GiB are";
    }
  }

 private:
  std::uint64_t needed_;
};

class SizeLimits : public NeedsMemory {
 protected:
  SizeLimits() : NeedsMemory(6 * kGiB) {}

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

// Bytes in pages that are mapped only once written: those never written read as zeros and take
// no memory. The texts of a record past 4 GiB are held so without being held, save for the few
// bytes written into them to tell one place from another.
class UnwrittenBytes {
 public:
  explicit UnwrittenBytes(std::size_t size)
      : size_(size),
        data_(mmap(nullptr, size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {
    if (data_ == MAP_FAILED) throw std::bad_alloc();
  }
  ~UnwrittenBytes() { munmap(data_, size_); }
  UnwrittenBytes(const UnwrittenBytes&) = delete;
  UnwrittenBytes& operator=(const UnwrittenBytes&) = delete;

  std::uint8_t* data() const { return static_cast<std::uint8_t*>(data_); }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  void* data_;
};

// A ticket whose hostname and username take 2 GiB and 64 bytes each, so that the record passes
// 4 GiB inside the username, followed by the fields of a smaller ticket and by three bytes that
// are not the record's.
class HugeTicket {
 public:
  static constexpr std::uint64_t kTextLength = 2 * kGiB + 64;
  static constexpr std::uint8_t kAfter[] = {0xAA, 0xBB, 0xCC};

  // The fields after the username are those of `rest`, whose hostname and username are ignored.
  explicit HugeTicket(TicketSettings rest)
      : rest_(std::move(rest)),
        tail_(Tail(rest_)),
        record_size_(2 * (1 + 4 + kTextLength) + tail_.size()),
        bytes_(record_size_ + sizeof kAfter) {
    std::uint8_t* at = bytes_.data();
    for (const std::uint64_t text_at : {kHostnameAt, kUsernameAt}) {
      at[text_at - 5] = 0x01;        // present
      for (int i = 0; i < 4; ++i) {  // the length, least significant byte first
        at[text_at - 4 + i] = static_cast<std::uint8_t>(kTextLength >> (8 * i));
      }
      // Bytes that tell the places in a text apart: its ends and one every 256 MiB.
      std::uint8_t mark = 'a';
      for (std::uint64_t i = 0; i < kTextLength; i += kGiB / 4) at[text_at + i] = mark++;
      at[text_at + kTextLength - 1] = 'z';
    }
    at[std::uint64_t{1} << 32] = '4';  // the first byte past 4 GiB
    std::memcpy(at + kUsernameAt + kTextLength, tail_.data(), tail_.size());
    std::memcpy(at + record_size_, kAfter, sizeof kAfter);
  }

  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t record_size() const { return record_size_; }
  // The record and the three bytes after it.
  std::size_t size() const { return bytes_.size(); }

  // A stream that holds the first `size` bytes.
  std::shared_ptr<ByteStream> Stream(std::size_t size) const {
    return std::make_shared<ByteStream>(std::vector<std::uint8_t>(data(), data() + size));
  }

  // `decoded` holds the two texts whole and the fields of the smaller ticket; its texts are then
  // emptied.
  void ExpectDecodedWhole(TicketSettings& decoded) const {
    const auto& impl = zarn::iface::jobspeci::internal::ImplOrSilentlyReadDefault(decoded);
    ExpectText(impl.hostname, kHostnameAt, "hostname");
    ExpectText(impl.username, kUsernameAt, "username");
    decoded.setHostname("");
    decoded.setUsername("");
    EXPECT_EQ(decoded, rest_);
  }

  // What a stream holds after its last value read whole, when the bytes are the record's but
  // the last two.
  std::size_t RemainingAfterCut() const {
    const std::vector<std::uint8_t> small = EncodeBytes(rest_);
    try {
      DecodeBytes<TicketSettings>(small.data(), small.size() - 2);
    } catch (const DecodeError& error) {
      return error.remaining();
    }
    ADD_FAILURE() << "the smaller ticket decodes without its last two bytes";
    return 0;
  }

 private:
  static constexpr std::uint64_t kHostnameAt = 1 + 4;
  static constexpr std::uint64_t kUsernameAt = kHostnameAt + kTextLength + 1 + 4;

  // The bytes of `rest` after its empty hostname and username.
  static std::vector<std::uint8_t> Tail(TicketSettings& rest) {
    rest.setHostname("");
    rest.setUsername("");
    const std::vector<std::uint8_t> bytes = EncodeBytes(rest);
    const std::vector<std::uint8_t> empty_texts = {0x01, 0, 0, 0, 0, 0x01, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(empty_texts.begin(), empty_texts.end(), bytes.begin()));
    return {bytes.begin() + empty_texts.size(), bytes.end()};
  }

  void ExpectText(const std::optional<std::string>& text, std::uint64_t at,
                  const char* name) const {
    SCOPED_TRACE(name);
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(text->size(), kTextLength);
    EXPECT_EQ(std::memcmp(text->data(), data() + at, kTextLength), 0);
  }

  TicketSettings rest_;
  std::vector<std::uint8_t> tail_;
  std::size_t record_size_;
  UnwrittenBytes bytes_;
};

// Each decode holds a copy of the bytes, the stream's or DecodeBytesPrefix's, and the decoded
// texts: about 8 GiB. The bytes themselves are pages never written.
class PastFourGibibytes : public NeedsMemory {
 protected:
  PastFourGibibytes() : NeedsMemory(9 * kGiB) {}

  // After the texts, fields that the decoder reads itself, and fields with the sibling
  // libraries' values, which their marshallers read from the stream.
  static std::vector<std::pair<const char*, TicketSettings>> Tails() {
    TicketSettings own = FullRecord<TicketSettings>();
    own.clearMisc();
    std::vector<PageRangeSettings> ranges = own.getPageProgram();
    for (PageRangeSettings& range : ranges) range.clearMisc();
    own.setPageProgram(std::move(ranges));
    return {{"fields the decoder reads", own}, {"sibling values", FullRecord<TicketSettings>()}};
  }
};

TEST_F(PastFourGibibytes, DecodeLeavesTheStreamRightAfterTheRecord) {
  for (auto& [name, rest] : Tails()) {
    SCOPED_TRACE(name);
    const HugeTicket huge(rest);
    {
      const std::shared_ptr<ByteStream> stream = huge.Stream(huge.size());
      TicketSettings decoded = TicketSettingsMarshaller::Decode(stream, nullptr, nullptr);
      EXPECT_EQ(stream->Remaining(), 3U);
      const std::uint8_t* after = stream->Read(3);
      EXPECT_TRUE(std::equal(after, after + 3, HugeTicket::kAfter));
      huge.ExpectDecodedWhole(decoded);
    }
    DecodedPrefix<TicketSettings> prefix =
        DecodeBytesPrefix<TicketSettings>(huge.data(), huge.size());
    EXPECT_EQ(prefix.size, huge.record_size());
    huge.ExpectDecodedWhole(prefix.value);
  }
}

TEST_F(PastFourGibibytes, TruncatedDecodeStopsJustPastTheLastValueReadWhole) {
  // Past 4 GiB of texts, with no sibling value between them and the end that hands the stream
  // its position: the stream is handed it only where the bytes run out.
  const HugeTicket huge(Tails().front().second);
  const std::shared_ptr<ByteStream> stream = huge.Stream(huge.record_size() - 2);
  EXPECT_THROW(TicketSettingsMarshaller::Decode(stream, nullptr, nullptr), linkio::StreamError);
  EXPECT_EQ(stream->Remaining(), huge.RemainingAfterCut());
}

}  // namespace
}  // namespace jobspeci_test
