// ToString: the text of a value, as its stream operator writes it.
//
// One rule serves every type the library renders: a fresh output string stream in its default
// state, the value inserted with its stream operator, the gathered text returned.
//
// @code
//   ToString(COLORMODE_MONOCHROME);              // "COLORMODE_MONOCHROME"
//   ToString(static_cast<unsigned char>(65));    // "A": a character, not its digits
//   ToString(3.0);                               // "3"
//   ToString(ticket);                            // ticket.toString()
// @endcode
#ifndef JOBSPECI_TO_STRING_H
#define JOBSPECI_TO_STRING_H

#include <sstream>
#include <string>

namespace zarn::iface::jobspeci {

// A failed allocation inside the stream reaches the caller as std::bad_alloc, as it does from
// toString: a string stream left to itself would swallow it and return a text cut short.
template <class T>
std::string ToString(const T& value) {
  std::ostringstream os;
  os.exceptions(std::ios::badbit);
  os << value;
  return os.str();
}

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_TO_STRING_H
