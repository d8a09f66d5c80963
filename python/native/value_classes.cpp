#include "value_classes.h"

#include <deque>
#include <string>
#include <utility>

namespace jobspeci_python {

const char* KeptText(std::string text) {
  // Never destroyed: the classes keep pointers to these texts until the process ends.
  static auto* kept = new std::deque<std::string>();
  kept->push_back(std::move(text));
  return kept->back().c_str();
}

py::str StrOf(const std::string& text) {
  PyObject* str = TextToPython(text);
  if (str == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(str);
}

}  // namespace jobspeci_python
