// The annotated view of a dump: one line per field in declared order, absent fields included,
// with its offset, its length, its path indented by depth and its value, from the library's own
// decoder (jobspeci/internal/decode_observer.h), written line by line as the decoder goes:
//
//        121       55    media = MediaSettings
//        122        5      media.media_type = MEDIATYPE_PLAIN
//
// A nested record, a sequence and a sequence element get a line of their own before their
// fields. Beside the lines, the same walk tells every part of the bytes (a presence byte, a
// value, a text's length and its bytes, a count) with its own offset and length, which the JSON
// form of the view (annotate_json.h) writes. Lines keep only what the decoder is inside of, so
// the view takes memory for the decoded value and one number per record and sequence, whatever
// the dump's size.
#ifndef JOBSPECI_TOOLS_INSPECT_ANNOTATE_H
#define JOBSPECI_TOOLS_INSPECT_ANNOTATE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "jobspeci/bytes.h"
#include "jobspeci/internal/decode_observer.h"
#include "jobspeci/internal/function_ref.h"

namespace zarn::iface::jobspeci::inspect {

// What a line of the view stands for.
enum class AnnotationKind {
  kField,     // a field, or a top value that is no record or sequence: its parts' bytes
  kRecord,    // the top record, a nested record or a sequence element, before its fields
  kSequence,  // a sequence, top value or field, before its elements
  kLeftOver,  // the bytes after the value, which the command shows last
};

// One line of the view.
struct AnnotationLine {
  std::size_t offset = 0;  // of its first byte: the presence byte of an optional field
  std::size_t length = 0;  // all its bytes: presence byte, count, nested fields
  bool cut_short = false;  // the dump ended inside it: its length runs to the end of the bytes
  int depth = 0;           // 0 for the top value, 1 for its fields, 2 for theirs...
  std::string_view path;   // page_program[3].misc.job_key; the type's name for the top value
  // 'none' for an absent field; a number, an enumerator's name (unknown FeedEdge (7) without
  // one), a text in double quotes with its odd bytes escaped, **** for a secret; a record's
  // name; "2 elements" for a sequence; "(cut short)" where the bytes ended. A byte other than
  // 0x00 and 0x01 where a presence byte or a bool stands is shown beside the value. Empty for
  // the top record, whose path is its name.
  std::string_view value;
  AnnotationKind kind = AnnotationKind::kField;
};

// One part of the bytes, read whole.
struct AnnotatedPart {
  internal::DecodePart part;
  std::size_t offset = 0;
  std::size_t length = 0;
  int depth = 0;          // of the value it belongs to
  std::string_view path;  // of the value it belongs to, as its line shows it
  // What it says, as the view shows it: a presence byte 'none', present, or present (byte
  // 0x07) for a byte other than 0x00 and 0x01; a text's length "9 bytes"; a count as the
  // sequence's line shows it; a value or a text as the field's line shows it, **** for a
  // secret.
  std::string_view value;
};

// Told of the view as the decoder reads the bytes: a record's or a sequence's line before
// anything inside it, its presence byte included, then every part in the order of the bytes,
// and a field's line once its parts are read.
class AnnotationPrinter {
 public:
  virtual ~AnnotationPrinter() = default;
  virtual void Line(const AnnotationLine& line) = 0;
  virtual void Part(const AnnotatedPart& part) = 0;
};

// What the view ended with.
struct Annotation {
  std::size_t size = 0;              // the bytes the value took, or those read whole
  std::optional<DecodeError> error;  // where the bytes ended too soon
  int error_depth = 0;               // the depth of the value the bytes ended in
  // Where the part that the bytes ended in began: the error's offset, or before it where a
  // sibling library's value read some of its bytes first. The parts before it end there.
  std::size_t error_part_offset = 0;
};

// Tells `printer` every line and part of the view of the dump of `type` (one of DumpTypeNames)
// and says how the decode ended. Bytes left over are not looked at.
Annotation Annotate(std::string_view type, const std::uint8_t* data, std::size_t size,
                    AnnotationPrinter& printer);

// Calls `line` for every line of the view, in the order of the bytes.
Annotation Annotate(std::string_view type, const std::uint8_t* data, std::size_t size,
                    internal::FunctionRef<void(const AnnotationLine&)> line);

// The line as the tool prints it: offset and length in columns of eight, the length marked +
// when cut short, the path indented by two spaces a level, " = " and the value.
std::string FormatAnnotationLine(const AnnotationLine& line);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_ANNOTATE_H
