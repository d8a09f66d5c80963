// Records and sequences to bytes and back in one call, with a decode that says where it stopped.
//
// @code
//   std::vector<std::uint8_t> bytes = EncodeBytes(ticket);
//   TicketSettings back = DecodeBytes<TicketSettings>(bytes);
// @endcode
//
// The bytes are exactly those of the marshallers (marshallers.h); DecodeBytes reads what the
// marshaller's Decode reads, with the same result, and on top of it:
//   - bytes that end too soon, or a length or count that asks for more bytes than there are, are
//     a DecodeError that names the offset, the field's path and the part that lacked bytes:
//     "truncated at offset 399 in page_program[1].media.media_type (value): 4 bytes needed,
//     1 remains";
//   - bytes left over after the value are a DecodeError too, unless DecodeOptions allow them;
//   - where a length or count asks for more bytes than there are at all, or bytes are left over,
//     the message says what the bytes more likely are (DecodeHint): another type's whole dump,
//     hex text, JSON. Such a hint explains the whole failure and comes first:
//     "it is a whole TicketSettings dump; as a MediaSettings: truncated at offset 9 in
//     media_name (text): 1919968626 bytes needed, 566 remain; the whole input is only 575 bytes".
// A hostile length or count allocates nothing that the bytes cannot back.
//
// Threads: the functions hold no state; EncodeBytes reads its value, which must not change
// meanwhile.
#ifndef JOBSPECI_BYTES_H
#define JOBSPECI_BYTES_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "jobspeci/jobspeci_export.h"
#include "jobspeci/ticket_settings.h"

namespace zarn::iface::jobspeci {

// How DecodeBytes reads.
struct DecodeOptions {
  // Bytes after the value are no error: they are left unread.
  bool allow_trailing = false;
};

// Why bytes could not be decoded. what() is the whole message.
class JOBSPECI_EXPORT DecodeError : public std::runtime_error {
 public:
  // What went wrong.
  enum class Kind {
    kTruncated,  // the bytes ended inside the value
    kLeftOver,   // the value ended before the bytes did
  };

  // The error as DecodeBytes reports it; `message` is what() and the other arguments its parts.
  DecodeError(Kind kind, const std::string& message, std::size_t offset, std::string path,
              std::string part, std::size_t needed, std::size_t remaining);

  // Whether the bytes ended too soon or went on too long.
  Kind kind() const { return kind_; }
  // kTruncated: where the missing bytes should have begun. kLeftOver: where the value ended.
  std::size_t offset() const { return offset_; }
  // The path of the field being read (page_program[1].media.media_type), or the type's name
  // where it stopped at the top; for bytes left over, the type's name.
  const std::string& path() const { return path_; }
  // The part that lacked bytes: "presence byte", "value", "length", "text", "count",
  // "colorprefs value" or "pagemarks value"; "left over" for bytes left over.
  const std::string& part() const { return part_; }
  // The bytes the part asked for (kTruncated): exact, but for a sibling library's value, whose
  // marshaller reads on its own, where it is one more than remaining(), the fewest that could
  // have done. For bytes left over, their number.
  std::size_t needed() const { return needed_; }
  // The bytes there were from offset() on.
  std::size_t remaining() const { return remaining_; }

 private:
  Kind kind_;
  std::size_t offset_;
  std::string path_;
  std::string part_;
  std::size_t needed_;
  std::size_t remaining_;
};

// What bytes that did not decode as one type more likely are: the hint of DecodeBytes' message,
// in parts, for a tool that words the mend with its own options (the inspector's --type).
struct DecodeHint {
  // What the bytes more likely are.
  enum class Mistake {
    kNone,        // nothing more is known: a dump cut short, or bytes left over
    kJson,        // the bytes are text that opens as JSON does
    kHexText,     // the bytes are text, mostly groups of hex digits
    kOtherTypes,  // the bytes are a whole dump of each of `types`
    kNoDump,      // a length or count asks for more than all the bytes: no dump of the type
  };
  Mistake mistake = Mistake::kNone;  // the likeliest
  // kOtherTypes: the types of which the bytes are a whole dump, in declared order.
  std::vector<std::string> types;
  // The mistake in words, for kNone empty: "it looks like JSON", "it looks like hex text", "it is
  // a whole TicketSettings dump", "it is a whole dump of a MediaSettings or a TrayConfiguration",
  // "it is likely no TicketSettings dump".
  std::string words;
  // The first length or count past all the bytes, for kTruncated: "the count at offset 5 of
  // page_program, 1919968626 elements, is more than the whole input of 575 bytes can hold", or
  // "the whole input is only 575 bytes" for a text's length; empty where there is none.
  std::string beyond;

  // Whether the mistake explains the whole failure, and so comes before the error.
  bool ComesFirst() const {
    return mistake == Mistake::kJson || mistake == Mistake::kHexText ||
           mistake == Mistake::kOtherTypes;
  }
};

// The hint for `error`, thrown by a decode of `size` bytes at `data` as a Value (DecodeBytes or
// DecodeBytesPrefix). It decodes the bytes again, as each type, only as far as they go.
template <class Value>
JOBSPECI_EXPORT DecodeHint HintFor(const DecodeError& error, const std::uint8_t* data,
                                   std::size_t size);

// The value of type Value (one of the six records, or std::vector<PageRangeSettings> or
// std::vector<TrayConfiguration>) that `size` bytes at `data` hold; throws DecodeError, whose
// message carries the hint (HintFor) and, for bytes left over, names allow_trailing.
template <class Value>
JOBSPECI_EXPORT Value DecodeBytes(const std::uint8_t* data, std::size_t size,
                                  const DecodeOptions& options = {});

// The same, of the bytes of a vector.
template <class Value>
Value DecodeBytes(const std::vector<std::uint8_t>& bytes, const DecodeOptions& options = {}) {
  return DecodeBytes<Value>(bytes.data(), bytes.size(), options);
}

// A value decoded from the front of some bytes, and how many bytes it took.
template <class Value>
struct DecodedPrefix {
  Value value;       // what the bytes held
  std::size_t size;  // the bytes it took
};

// The value that the first bytes at `data` hold, and their number; the bytes after it are left
// unread. Throws DecodeError where the bytes end too soon.
template <class Value>
JOBSPECI_EXPORT DecodedPrefix<Value> DecodeBytesPrefix(const std::uint8_t* data, std::size_t size);

// The bytes of `value`, exactly as its marshaller's Encode writes them; throws what Encode
// throws (std::length_error for a value the wire cannot carry).
#define JOBSPECI_DECLARE_ENCODE_BYTES(Value) \
  JOBSPECI_EXPORT std::vector<std::uint8_t> EncodeBytes(const Value& value);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DECLARE_ENCODE_BYTES(Record)
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DECLARE_ENCODE_BYTES(std::vector<Element>)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DECLARE_ENCODE_BYTES

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_BYTES_H
