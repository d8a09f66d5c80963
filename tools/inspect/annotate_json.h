// The annotated view for programs (decode --annotate=json): JSON Lines, one object a line, from
// the same walk as the text view (annotate.h). Every object has the members
//
//   kind    "part", "record", "sequence", "error" or "left over"
//   offset  of its first byte, counted from the dump's first
//   length  its bytes
//   depth   0 for the top value, 1 for its fields, 2 for theirs...
//   path    page_program[1].media.media_type; the type's name for the top value
//
// and, by kind:
//
//   part      one part of the bytes, read whole. part: "presence byte", "value", "length",
//             "text", "count", "colorprefs value" or "pagemarks value". value: what it says, as
//             the text view shows it: a presence byte 'none', present, or present (byte 0x07)
//             for a byte other than 0x00 and 0x01; a text's length "9 bytes"; a count
//             "2 elements" or "empty (count -1)"; a value or a text as the text view shows the
//             field's, **** for the pincode, texts in double quotes with their odd bytes escaped
//   record    the top record, a nested record or a sequence element, before its fields and its
//             presence byte. value: the record's type name. cut_short: the dump ended inside it,
//             and its length runs to the dump's end
//   sequence  a sequence, before its count and its elements. value: its count, as the count's.
//             cut_short: as a record's
//   error     where the dump was cut short, last: the part that the bytes ran out in, from where
//             it began to the dump's end. part: as a part's. message: what `decode` says of it,
//             which names the offset where the bytes ran out: the error's own offset, or past it
//             where a sibling library's value read some of its bytes before it ran out
//   left over the bytes after the value, last. value: "3 bytes after the TicketSettings"; path:
//             "(left over)"
//
//   {"kind":"record","offset":0,"length":575,"depth":0,"path":"TicketSettings","value":
//   "TicketSettings","cut_short":false}
//   {"kind":"part","offset":0,"length":1,"depth":1,"path":"hostname","part":"presence byte",
//   "value":"present"}
//
// The parts, with the error where there is one, tile the bytes read: each begins where the one
// before it ended. A field is the parts of its path; the text view's line of a field spans them
// and shows the value of its last one (and, after it, a presence byte other than 0x01). Every
// text is escaped as the text view escapes it, then written as a JSON string: the output is
// printable ASCII. Readers such as a viewer or a dissector's tests rely on these members: later
// versions may add members and kinds, but keep these names and meanings.
#ifndef JOBSPECI_TOOLS_INSPECT_ANNOTATE_JSON_H
#define JOBSPECI_TOOLS_INSPECT_ANNOTATE_JSON_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "annotate.h"

namespace zarn::iface::jobspeci::inspect {

// Writes each object of the view as the walk tells it, one line each, "\n" included; a field's
// line is left out, since its parts stand for it. `write` is kept, and called for every object.
class AnnotationJsonPrinter : public AnnotationPrinter {
 public:
  explicit AnnotationJsonPrinter(std::function<void(std::string_view)> write);
  ~AnnotationJsonPrinter() override;
  AnnotationJsonPrinter(const AnnotationJsonPrinter&) = delete;
  AnnotationJsonPrinter& operator=(const AnnotationJsonPrinter&) = delete;

  void Line(const AnnotationLine& line) override;
  void Part(const AnnotatedPart& part) override;

 private:
  // A part's object, filled again for every part, so that its members keep their room: parts
  // are nearly every object of a large dump.
  struct PartObject;

  std::function<void(std::string_view)> write_;
  std::unique_ptr<PartObject> part_;
  std::string text_;
};

// The error object of a view that ended with an error, with the program's `message`; "\n"
// included.
std::string AnnotationErrorJson(const Annotation& annotation, std::string_view message);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_ANNOTATE_JSON_H
