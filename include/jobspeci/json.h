// The JSON form of the records and sequences: lossless, for logs, test fixtures, other languages'
// tools and tickets crafted by hand. Link jobspeci::json for it; nothing else of the library
// needs it.
//
// A record is an object with its fields by field name in declared order; an unassigned optional
// field is left out (and read as unassigned where it is null), a required field is always there;
// nested records are nested objects and sequences arrays:
//
//   {"job_name": "Annual report", "destination": "DESTINATION_IP",
//    "media": {"media_name": "Satin 150", "media_weight": 150},
//    "page_program": [{"page_range_type": "SUBSETFLAG_BODY", "page_range_start": 1}]}
//
//   - bool and int fields are JSON booleans and numbers;
//   - an enumeration value (this library's or colorprefs') is its enumerator's name, or its
//     number when it has none, so that no value is lost;
//   - a text is a JSON string when its bytes are valid UTF-8, and otherwise {"base64": "..."}
//     holding its bytes, so that every text comes back byte for byte;
//   - a PageNumberSettings value is {"enabled": ..., "first_number": ..., "prefix": ...};
//   - the pincode is masked ("****") as in the text, unless JsonOptions::reveal_pincode asks for
//     its value (for fixtures).
//
// @code
//   std::string json = ToJson(ticket);
//   TicketSettings back = FromJson<TicketSettings>(ToJson(ticket, {/*reveal_pincode=*/true}));
// @endcode
//
// Reading is strict: an unknown field name, a value of the wrong type, a name that is no
// enumerator, a number outside 32 bits, a masked pincode, a missing required field, a field
// given twice, input nested deeper than kJsonMaxDepth or longer than its limit
// (JsonReadOptions::max_bytes, kJsonMaxBytes unless raised), or text that is not JSON is a
// JsonError naming the path of the offending field:
//   "page_program[1].media.media_weight: expected an integer, not a string"
// Nothing is dropped or defaulted in silence. The whole input is one JSON value: a NUL byte
// anywhere, or anything but white space after the value, is an error that names its offset
// ("not JSON: a NUL byte at offset 16"). A key, a text or a number that an error quotes is
// escaped, every byte outside printable ASCII as a backslash, x and two hex digits, so that no
// byte of it cuts the message short or reaches a terminal, and cut past 40 characters, with its
// length; no message is longer than 400 bytes. When the input has several faults, a fault of the
// JSON itself (not JSON, too deep, a key given twice) comes before a fault of what it says, and
// of each kind the first in the input is the one reported.
//
// ToJson writes every record, however long its texts; FromJson reads it back whole when its
// limit is raised to the JSON's length.
//
// Cost: both directions take time in proportion to the JSON. FromJson reads straight into the
// record that it builds, needing besides a fixed amount of memory and, while it checks keys that
// name no field (to refuse them), a copy of those; ToJson writes straight into the text that it
// returns.
//
// Threads: everything here is free of state and safe to call from any thread.
#ifndef JOBSPECI_JSON_H
#define JOBSPECI_JSON_H

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "jobspeci/jobspeci_json_export.h"
#include "jobspeci/ticket_settings.h"

namespace zarn::iface::jobspeci {

// How ToJson writes.
struct JsonOptions {
  // Writes the pincode's value instead of the mask. A JSON with a masked pincode cannot be read
  // back into a record.
  bool reveal_pincode = false;
  // Spaces per level of indentation; a negative value writes one line.
  int indent = -1;
};

// The deepest nesting that FromJson reads: 32 levels of objects and arrays, the outermost one
// included, are read, and a 33rd is an error. The records' own JSON nests six levels at most (a
// page range's page numbers' prefix in base64, in a ticket).
inline constexpr int kJsonMaxDepth = 32;
// The longest input that FromJson reads unless JsonReadOptions raise it: 64 MiB, about a hundred
// times a ticket of a thousand page ranges.
inline constexpr std::size_t kJsonMaxBytes = std::size_t{64} << 20;

// How FromJson reads.
struct JsonReadOptions {
  // The longest input read; a longer one is a JsonError before anything of it is read. Raise it
  // for a record whose texts run past what the default admits.
  std::size_t max_bytes = kJsonMaxBytes;
};

// Why a JSON text could not be read: where (the path of the field, empty for the whole input)
// and what was wrong. what() is "path: problem", or the problem alone.
class JOBSPECI_JSON_EXPORT JsonError : public std::runtime_error {
 public:
  // The error of the field at `path` (empty for the whole input), and what was wrong with it.
  JsonError(std::string path, std::string problem);
  // The path of the offending field, as page_program[1].media.media_weight; empty when the input
  // as a whole is at fault (not JSON, too long).
  const std::string& path() const { return path_; }
  // What was wrong: "expected an integer, not a string".
  const std::string& problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
};

#define JOBSPECI_DECLARE_JSON(Record, FIELDS) \
  JOBSPECI_JSON_EXPORT std::string ToJson(const Record& record, const JsonOptions& options = {});
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DECLARE_JSON(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DECLARE_JSON

#define JOBSPECI_DECLARE_SEQUENCE_JSON(List, Element)                           \
  JOBSPECI_JSON_EXPORT std::string ToJson(const std::vector<Element>& sequence, \
                                          const JsonOptions& options = {});
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DECLARE_SEQUENCE_JSON(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DECLARE_SEQUENCE_JSON

// The record or sequence that `json` describes; throws JsonError. Provided for the six records
// and the two sequences.
template <class Value>
JOBSPECI_JSON_EXPORT Value FromJson(std::string_view json);
// The same, read as `options` say: up to a longer input, for one.
template <class Value>
JOBSPECI_JSON_EXPORT Value FromJson(std::string_view json, const JsonReadOptions& options);

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_JSON_H
