// The annotated view of a dump: one line per field in declared order, absent fields included,
// with its offset, its length, its path indented by depth and its value, from the library's own
// decoder (jobspeci/internal/decode_observer.h), written line by line as the decoder goes:
//
//        121       55    media = MediaSettings
//        122        5      media.media_type = MEDIATYPE_PLAIN
//
// A nested record, a sequence and a sequence element get a line of their own before their
// fields. Lines keep only what the decoder is inside of, so the view takes memory for the
// decoded value and one number per record and sequence, whatever the dump's size.
#ifndef JOBSPECI_TOOLS_INSPECT_ANNOTATE_H
#define JOBSPECI_TOOLS_INSPECT_ANNOTATE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "jobspeci/bytes.h"
#include "jobspeci/internal/function_ref.h"

namespace zarn::iface::jobspeci::inspect {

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
};

// What the view ended with.
struct Annotation {
  std::size_t size = 0;              // the bytes the value took, or those read whole
  std::optional<DecodeError> error;  // where the bytes ended too soon
};

// Calls `line` for every line of the view of the dump of `type` (one of DumpTypeNames), in the
// order of the bytes, and says how the decode ended. Bytes left over are not looked at.
Annotation Annotate(std::string_view type, const std::uint8_t* data, std::size_t size,
                    internal::FunctionRef<void(const AnnotationLine&)> line);

// The line as the tool prints it: offset and length in columns of eight, the length marked +
// when cut short, the path indented by two spaces a level, " = " and the value.
std::string FormatAnnotationLine(const AnnotationLine& line);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_ANNOTATE_H
