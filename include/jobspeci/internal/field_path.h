// How a reader names a field, its path:
//
//   media.media_weight                 a field of a nested record
//   page_program[2].media.media_weight  through an element of a sequence
//   [2].media                          a path into a sequence at the top
//
// Every path that the library and its tools show (Diff, JSON errors, the decoder's errors and
// its observer, the inspector) is built here.
#ifndef JOBSPECI_INTERNAL_FIELD_PATH_H
#define JOBSPECI_INTERNAL_FIELD_PATH_H

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zarn::iface::jobspeci::internal {

// Appends a field's name to `path`, after a dot unless the path is empty.
inline void AppendFieldName(std::string& path, std::string_view name) {
  if (!path.empty()) path += '.';
  path += name;
}

// Appends a sequence element's index to `path`: "[2]".
inline void AppendIndex(std::string& path, std::size_t index) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  path += '[';
  path.append(digits, end);
  path += ']';
}

// The path of the field `name` inside `prefix`.
inline std::string FieldPathOf(std::string_view prefix, std::string_view name) {
  std::string path(prefix);
  AppendFieldName(path, name);
  return path;
}

// A path that a walk extends as it goes down and shortens as it comes back up.
class FieldPath {
 public:
  void EnterField(std::string_view name) {
    sizes_.push_back(path_.size());
    AppendFieldName(path_, name);
  }
  void EnterElement(std::size_t index) {
    sizes_.push_back(path_.size());
    AppendIndex(path_, index);
  }
  // Back to what the path was before the last Enter.
  void Leave() {
    path_.resize(sizes_.back());
    sizes_.pop_back();
  }

  const std::string& str() const { return path_; }
  // How many Enters deep the walk is.
  int depth() const { return static_cast<int>(sizes_.size()); }

 private:
  std::string path_;
  std::vector<std::size_t> sizes_;
};

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_FIELD_PATH_H
