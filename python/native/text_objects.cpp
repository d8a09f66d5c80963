#include "text_objects.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "values.h"

namespace jobspeci_python {
namespace {

bool IsAscii(std::string_view text) {
  std::uint64_t bits = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    bits |= word;
  }
  for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
  return (bits & 0x8080808080808080u) == 0;
}

// A str of ASCII characters that grows by each piece as it comes; once a piece holds another
// byte, the text goes on in a std::string instead, decoded whole at the end (a text that is not
// ASCII owes it to a ticket's own texts, seldom long).
//
// The str grows to the length of the text and no further: its block, given back in part at the
// end (PyUnicode_Resize down), would be freed smaller than the largest one the call asked for,
// and glibc's allocator, which learns from the blocks freed the size from which it maps fresh
// pages, would then map fresh pages at every call. The pieces are tens of kilobytes, and the str
// is the newest of the call's allocations: it mostly grows in place.
class StrBuilder {
 public:
  StrBuilder() = default;
  StrBuilder(const StrBuilder&) = delete;
  StrBuilder& operator=(const StrBuilder&) = delete;
  ~StrBuilder() { Py_XDECREF(str_); }

  void Append(std::string_view piece) {
    if (failed_) return;
    if (!other_bytes_ && IsAscii(piece)) {
      const Py_ssize_t size = size_ + static_cast<Py_ssize_t>(piece.size());
      if (str_ == nullptr) {
        str_ = PyUnicode_New(size, 127);
        failed_ = str_ == nullptr;
      } else {
        failed_ = PyUnicode_Resize(&str_, size) != 0;  // leaves the str as it was if it fails
      }
      if (failed_) return;
      std::memcpy(PyUnicode_1BYTE_DATA(str_) + size_, piece.data(), piece.size());
      size_ = size;
      return;
    }
    if (!other_bytes_) {
      other_bytes_ = true;
      if (str_ != nullptr) {
        text_.assign(reinterpret_cast<const char*>(PyUnicode_1BYTE_DATA(str_)),
                     static_cast<std::size_t>(size_));
        Py_CLEAR(str_);
      }
    }
    text_.append(piece);
  }

  PyObject* Finish() {
    if (failed_) return nullptr;
    if (other_bytes_) return TextToPython(text_);
    if (str_ == nullptr) return PyUnicode_New(0, 127);
    PyObject* str = str_;
    str_ = nullptr;
    return str;
  }

 private:
  PyObject* str_ = nullptr;  // the `size_` characters of the pieces so far
  Py_ssize_t size_ = 0;
  bool other_bytes_ = false;
  std::string text_;  // the text as UTF-8, once `other_bytes_`
  bool failed_ = false;
};

}  // namespace

PyObject* StrOfPieces(internal::FunctionRef<void(TextPiece)> write) {
  StrBuilder builder;
  write([&](std::string_view piece) { builder.Append(piece); });
  return builder.Finish();
}

}  // namespace jobspeci_python
