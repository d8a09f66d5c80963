/*
 * Builds a Python IntEnum class for each enumeration type by calling enum.IntEnum with name and
 * value pairs, where a member's value is its name's position in the table. AddEnumerations imports
 * the enum module, then runs AddEnumeration over both type lists. Each class joins the module and
 * is also stored with its members in EnumerationClass<E>, where C++ code can reach them without a
 * lookup by name.
 */
#include "enumerations.h"

#include <cstddef>
#include <string>
#include <type_traits>

#include "jobspeci/internal/enumerator_names.h"
#include "jobspeci/internal/value_types.h"
#include "values.h"

namespace jobspeci_python {
namespace {

namespace py = pybind11;

template <class Enumeration>
void AddEnumeration(py::module_& module, py::handle int_enum) {
  const std::string name(internal::EnumerationTypeName<Enumeration>());
  py::list members;
  auto add_names = [&](const auto& names) {
    for (std::size_t value = 0; value < names.size(); ++value) {
      members.append(py::make_tuple(std::string(names[value]), value));
    }
  };
  if constexpr (internal::kIsColorprefs<Enumeration>) {
    add_names(internal::ColorprefsEnumeratorNames<Enumeration>());
  } else {
    add_names(internal::EnumerationNames<Enumeration>::kNames);
  }
  // Pickle finds a class by its module and qualified name, so both are given here.
  py::object type =
      int_enum(name, members, py::arg("module") = "jobspeci", py::arg("qualname") = name);
  const std::string doc =
      name +
      (internal::kIsColorprefs<Enumeration> ? ": an enumeration of the sibling library colorprefs."
                                            : ": an enumeration of the job ticket.") +
      " Each member's value is the one on the wire; a field holds any 32-bit value, and one "
      "without a name reads as a plain int.";
  py::setattr(type, "__doc__", py::str(doc));
  auto& table = EnumerationClass<Enumeration>::members;
  // Member v lands at table[v]: three names give the values 0, 1 and 2 in that order. release()
  // hands each entry a reference of its own.
  for (std::size_t value = 0; value < py::len(members); ++value) {
    table.push_back(type(value).release().ptr());
  }
  EnumerationClass<Enumeration>::type = type.ptr();
  // add_object takes its own reference, so the released one keeps the class alive for
  // EnumerationClass even if the module attribute is deleted.
  module.add_object(name.c_str(), type.release());
}

}  // namespace

void AddEnumerations(py::module_& module) {
  const py::module_ enum_module = py::module_::import("enum");
  const py::object int_enum = enum_module.attr("IntEnum");
  g_enum_base = py::object(enum_module.attr("Enum")).release().ptr();
  internal::ForEachType(internal::Enumerations{}, [&](auto* tag) {
    AddEnumeration<std::remove_pointer_t<decltype(tag)>>(module, int_enum);
  });
  internal::ForEachType(internal::ColorprefsEnumerations{}, [&](auto* tag) {
    AddEnumeration<std::remove_pointer_t<decltype(tag)>>(module, int_enum);
  });
}

}  // namespace jobspeci_python
