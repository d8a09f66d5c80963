// The text of a value handed out in pieces as it is written, for a caller that sends it on (the
// inspector writes it to its output) and need not hold all of it: the text of a ticket of many page
// ranges runs to more than twenty times its bytes.
//
// @code
//   WriteTextInPieces(ticket, TextForm::kFull, [](std::string_view piece) { std::cout << piece; });
// @endcode
//
// The pieces, joined, are exactly toString (or the sequence's stream operator) and
// ToCompactString, or the shown form; each is at most a few tens of kilobytes, but for one value's
// own text.
#ifndef JOBSPECI_INTERNAL_TEXT_PIECES_H
#define JOBSPECI_INTERNAL_TEXT_PIECES_H

#include <string_view>

#include "jobspeci/internal/function_ref.h"
#include "jobspeci/jobspeci_export.h"

namespace zarn::iface::jobspeci::internal {

enum class TextForm {
  kFull,     // toString: every field
  kCompact,  // ToCompactString: the assigned fields only
  kShown,    // the compact text with every value shown as Diff and the inspector show values
             // (value_text.h): what Diff writes of a record present on one side only
};

// Calls piece() with the text of `value` (a record or a sequence), front to back. A moved-from
// record is reported and written as a default one. Provided for the six records and the two
// sequences.
template <class Value>
JOBSPECI_EXPORT void WriteTextInPieces(const Value& value, TextForm form,
                                       FunctionRef<void(std::string_view)> piece);

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_TEXT_PIECES_H
