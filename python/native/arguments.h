// The parameters and results of the module's pybind11 functions, as help(), inspect.signature
// and the stub show them. A parameter that the function checks itself, with messages of its own
// ("MediaSettings.decode takes bytes, not str"), is taken as any object, but shown as the Python
// types it takes:
//
//   decode(data: bytes | bytearray | memoryview, allow_trailing: bool = False) -> MediaSettings
//
// pybind11 writes that line from the C++ types; WithTextSignature adds, from the same function's
// arguments, the text signature through which inspect.signature reads a built-in function's
// parameter names and defaults (it reads no types: the line above has them).
#ifndef JOBSPECI_PYTHON_ARGUMENTS_H
#define JOBSPECI_PYTHON_ARGUMENTS_H

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string_view>
#include <utility>

#include "jobspeci/internal/value_types.h"

namespace jobspeci_python {

namespace py = pybind11;

// Any object, which pybind11 passes on unchecked, shown as Shown::kName (a pybind11 descr).
template <class Shown>
class Argument : public py::object {
 public:
  using py::object::object;
  explicit Argument(py::object&& value) : py::object(std::move(value)) {}
  static bool check_(py::handle handle) { return handle.ptr() != nullptr; }
};

// The names shown.
struct BytesLike {
  static constexpr auto kName = py::detail::const_name("bytes | bytearray | memoryview");
};
struct JsonInput {
  static constexpr auto kName =
      py::detail::const_name("str | bytes | bytearray | memoryview | dict[str, Any]");
};
struct JsonDict {
  static constexpr auto kName = py::detail::const_name("dict[str, Any]");
};
struct IntOrNone {
  static constexpr auto kName = py::detail::const_name("int | None");
};
struct Int {
  static constexpr auto kName = py::detail::const_name("int");
};
template <class Name>
struct ListOf {
  static constexpr auto kName =
      py::detail::const_name("list[") + Name::kName + py::detail::const_name("]");
};
struct PathList {
  static constexpr auto kName = py::detail::const_name("list[str] | tuple[str, ...]");
};
struct DifferenceName {
  static constexpr auto kName = py::detail::const_name("Difference");
};
struct ReportName {
  static constexpr auto kName = py::detail::const_name("Report");
};
struct ReportListName {
  static constexpr auto kName = py::detail::const_name("ReportList");
};

// A record's class, by the name of the tables: "MediaSettings".
template <class R, std::size_t... I>
constexpr auto NameOfRecord(std::index_sequence<I...>) {
  constexpr std::string_view kName = zarn::iface::jobspeci::internal::TypeName<R>();
  return py::detail::descr<sizeof...(I)>(kName[I]...);
}
template <class R>
struct RecordClass {
  static constexpr auto kName = NameOfRecord<R>(
      std::make_index_sequence<zarn::iface::jobspeci::internal::TypeName<R>().size()>());
};

// Any record's class: "TicketSettings | MediaSettings | ...", in the order of the tables.
template <class List>
struct AnyOf;
template <class First, class... Rest>
struct AnyOf<zarn::iface::jobspeci::internal::TypeList<First, Rest...>> {
  static constexpr auto kName = (RecordClass<First>::kName + ... +
                                 (py::detail::const_name(" | ") + RecordClass<Rest>::kName));
};
using AnyRecord = AnyOf<zarn::iface::jobspeci::internal::Records>;

// Adds to a pybind11 function (a method or a function, not yet wrapped as a static method) the
// text signature of its parameters, "(data, allow_trailing=False)", at the head of its
// docstring, where CPython looks for it.
void WithTextSignature(py::handle function);

}  // namespace jobspeci_python

namespace pybind11::detail {
template <class Shown>
struct handle_type_name<jobspeci_python::Argument<Shown>> {
  static constexpr auto name = Shown::kName;
};
}  // namespace pybind11::detail

#endif  // JOBSPECI_PYTHON_ARGUMENTS_H
