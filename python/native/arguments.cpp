#include "arguments.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace jobspeci_python {

// The function's record is pybind11's own (detail::function_record, in the capsule that is the
// built-in function's self): it has no public interface for a function's arguments.
void WithTextSignature(py::handle function) {
  PyObject* callable = function.ptr();
  if (PyInstanceMethod_Check(callable)) callable = PyInstanceMethod_GET_FUNCTION(callable);
  if (!PyCFunction_Check(callable))
    throw py::type_error("a text signature for a pybind11 function");
  const auto* record = py::reinterpret_borrow<py::capsule>(PyCFunction_GET_SELF(callable))
                           .get_pointer<py::detail::function_record>();
  // An overloaded function, or one with *args or **kwargs, has no one signature to give.
  if (record->next != nullptr || record->has_args || record->has_kwargs) return;
  // Named as pybind11 names them in its own signature line.
  std::string text = std::string(record->name) + "(";
  for (std::size_t i = 0; i < record->nargs; ++i) {
    if (i != 0) text += ", ";
    if (i < record->args.size() && record->args[i].name != nullptr) {
      const py::detail::argument_record& argument = record->args[i];
      text += argument.name;
      if (argument.value) {
        text += '=';
        text += argument.descr;
      }
    } else if (i == 0 && record->is_method) {
      text += "self";
    } else {
      text += "arg" + std::to_string(i - (record->is_method ? 1 : 0));
    }
  }
  text += ")\n--\n\n";
  PyMethodDef* definition = reinterpret_cast<PyCFunctionObject*>(callable)->m_ml;
  if (definition->ml_doc != nullptr) text += definition->ml_doc;
  char* doc = strdup(text.c_str());  // freed by pybind11, as the docstring it installed
  if (doc == nullptr) throw std::bad_alloc();
  std::free(const_cast<char*>(definition->ml_doc));
  definition->ml_doc = doc;
}

}  // namespace jobspeci_python
