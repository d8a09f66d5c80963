// The library's one decoder, telling an observer every part of the bytes it reads.
//
// The marshallers' Decode, DecodeBytes (jobspeci/bytes.h) and the inspector's views of a dump
// are all this one walk over the field tables. An observer follows it:
//
//   Enter(item)     a value begins: the top value, a field or a sequence element, with its
//                   offset, its path (page_program[1].media.media_type; the type's name at the
//                   top) and its depth (0 at the top)
//   Record(name)    what was entered is a record: its fields follow
//   Part(part)      one part of it was read whole: a presence byte, a value, a text's length,
//                   a sequence's count, with its offset, its length and its number or its text
//   Leave(end)      what was entered ends, just before offset `end`
//   Stopped(stop)   the bytes ran out in the part `stop` names; the decode then throws
//                   StreamError as the marshallers do
//
// Offsets count from where the decode began. Values are shown as value_text.h shows them, the
// pincode masked: an observer never sees a secret.
//
//   class Printer : public DecodeObserver {
//     void Part(const DecodedPart& part) override { std::cout << part.path << '\n'; }
//   };
//   Printer printer;
//   TicketSettings ticket = DecodeObserved<TicketSettings>(stream, printer);
#ifndef JOBSPECI_INTERNAL_DECODE_OBSERVER_H
#define JOBSPECI_INTERNAL_DECODE_OBSERVER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "jobspeci/bytes.h"
#include "jobspeci/jobspeci_export.h"
#include "jobspeci/wire_basics.h"

namespace zarn::iface::jobspeci::internal {

// The parts of the bytes.
enum class DecodePart {
  kPresenceByte,     // an optional field's first byte: 0x00 absent, any other present
  kValue,            // a bool, an int or an enumeration value
  kLength,           // a text's four-byte length
  kText,             // a text's bytes
  kCount,            // a sequence's four-byte count
  kColorprefsValue,  // a value that colorprefs' marshaller read
  kPagemarksValue,   // a value that pagemarks' marshaller read
};

// How messages name the parts: "presence byte", "value", "length", "text", "count",
// "colorprefs value", "pagemarks value".
JOBSPECI_EXPORT std::string_view PartName(DecodePart part);

// A value that begins.
struct DecodeItem {
  std::size_t offset;     // of its first byte
  std::string_view path;  // page_program[1].media; the type's name for the top value
  int depth;              // 0 for the top value, 1 for its fields, 2 for theirs...
};

// A part read whole.
struct DecodedPart {
  DecodePart part;
  std::size_t offset;
  std::size_t length;     // its bytes
  std::int64_t number;    // a presence byte's or a bool's byte, an int's or an enumeration's
                          // value, a text's length or a count; 0 for a secret
  std::string_view text;  // a value (or a text) as value_text.h shows it; "****" for a secret
};

// Where the bytes ran out.
struct DecodeStop {
  DecodePart part;
  std::size_t offset;     // where the missing bytes should have begun
  std::string_view path;  // the value being read; the type's name at the top
  std::size_t needed;     // the bytes the part asked for; exact unless `needed_at_least`
  bool needed_at_least;   // a sibling's marshaller read on its own: `needed` is only more than
                          // `remaining`
  std::size_t remaining;  // the bytes there were from `offset` on
};

// Told of every part; each call's arguments live only during the call.
class JOBSPECI_EXPORT DecodeObserver {
 public:
  virtual ~DecodeObserver();
  virtual void Enter(const DecodeItem& item);
  virtual void Record(std::string_view type_name);
  virtual void Part(const DecodedPart& part);
  virtual void Leave(std::size_t end);
  virtual void Stopped(const DecodeStop& stop);
};

// The DecodeError that DecodeBytes throws where the bytes ran out as `stop` says.
JOBSPECI_EXPORT DecodeError TruncationError(const DecodeStop& stop);

// The DecodeError that DecodeBytes throws where a `type_name` value took `consumed` of `size`
// bytes and the rest are not allowed.
JOBSPECI_EXPORT DecodeError LeftOverError(std::string_view type_name, std::size_t consumed,
                                          std::size_t size);

// Guesses at what bytes that did not decode hold, for the hints of messages (DecodeHint): text
// that opens as JSON does (a byte-order mark and white space before { or [), and text of hex
// digits in groups, as hex dumps write them.
JOBSPECI_EXPORT bool LooksLikeJson(std::string_view bytes);
JOBSPECI_EXPORT bool LooksLikeHexText(std::string_view bytes);
// The types (records and sequences, in declared order) of which the bytes are a whole dump.
JOBSPECI_EXPORT std::vector<std::string_view> WholeDumpTypes(const std::uint8_t* data,
                                                             std::size_t size);

// Decodes a Value (a record or a sequence) from the stream's read position, as its marshaller's
// Decode does and with the same result, telling `observer` every part. Throws StreamError as
// the marshaller does, once the observer has been told where. Provided for the six records and
// the two sequences.
template <class Value>
JOBSPECI_EXPORT Value DecodeObserved(const std::shared_ptr<ByteStream>& stream,
                                     DecodeObserver& observer);

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_DECODE_OBSERVER_H
