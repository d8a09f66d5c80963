// A record's text (str) and compact text (repr) as a Python str. A long one is written into the
// str itself as the library hands the text out in pieces: a ticket of many page ranges has a text
// of hundreds of kilobytes, which a std::string would hold once more beside the str, and glibc's
// allocator at its defaults gives such a pair fresh pages at every call (it trims the heap's top
// when both are freed).
#ifndef JOBSPECI_PYTHON_TEXT_OBJECTS_H
#define JOBSPECI_PYTHON_TEXT_OBJECTS_H

#include <Python.h>

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "jobspeci/compact_text.h"
#include "jobspeci/internal/function_ref.h"
#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/text_pieces.h"
#include "values.h"

namespace jobspeci_python {

namespace internal = zarn::iface::jobspeci::internal;

using TextPiece = internal::FunctionRef<void(std::string_view)>;

// The str of the text that `write` hands to its callback piece by piece, front to back, as
// TextToPython makes it of the whole (a byte that is not UTF-8 as a lone surrogate); nullptr with
// an exception set when memory runs out.
PyObject* StrOfPieces(internal::FunctionRef<void(TextPiece)> write);

// How many elements the sequences of a record hold: what makes its text long, each element
// writing a record's text of its own where any other field writes a value.
template <class R>
std::size_t SequenceElements(const R& record) {
  return internal::FoldValues(
      internal::ImplOrSilentlyReadDefault(record), std::size_t{0},
      [](const internal::FieldInfo&, const auto& member, std::size_t count) {
        using Storage = std::decay_t<decltype(member)>;
        if constexpr (!internal::kIsSequence<internal::ValueOf<Storage>>) {
          return count;
        } else if constexpr (internal::kIsOptional<Storage>) {
          return count + (member ? member->size() : 0);
        } else {
          return count + member.size();
        }
      });
}

// From this many elements on, a record's text goes into the str piece by piece; a shorter one
// (some kilobytes) is written whole first, which costs less than the buffer of the pieces.
constexpr std::size_t kTextInPiecesFrom = 16;

template <class R>
PyObject* RecordTextObject(const R& record, internal::TextForm form) {
  if (SequenceElements(record) < kTextInPiecesFrom) {
    return TextToPython(form == internal::TextForm::kFull
                            ? record.toString()
                            : zarn::iface::jobspeci::ToCompactString(record));
  }
  return StrOfPieces([&](TextPiece piece) { internal::WriteTextInPieces(record, form, piece); });
}

}  // namespace jobspeci_python

#endif  // JOBSPECI_PYTHON_TEXT_OBJECTS_H
