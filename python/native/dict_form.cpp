#include "dict_form.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>

#include "jobspeci/internal/field_path.h"
#include "jobspeci/json.h"
#include "objects.h"
#include "values.h"

namespace jobspeci_python {
namespace {

namespace py = pybind11;
namespace jobspeci = zarn::iface::jobspeci;

// json.JSONDecoder().decode, and the encode of a JSONEncoder that refuses NaN and infinities
// (which no JSON reader reads) and writes no spaces.
PyObject* g_decode = nullptr;
PyObject* g_encode = nullptr;

bool IsRecord(PyObject* value) {
  bool found = false;
  internal::ForEachType(internal::Records{}, [&](auto* tag) {
    found = found || IsInstance<std::remove_pointer_t<decltype(tag)>>(value);
  });
  return found;
}

// The first value inside `value`, in the order json.dumps writes them, that it cannot write, or
// the first container nested deeper than the JSON reader reads; its path in `path` and what is
// wrong with it in `problem`. Run only once json.dumps has failed, to say where. Only a key's
// str() runs Python code, and every value is held meanwhile.
bool FindUnwritable(PyObject* value, internal::FieldPath& path, std::string& problem) {
  const bool is_dict = PyDict_Check(value);
  if (is_dict || PyList_Check(value) || PyTuple_Check(value)) {
    if (path.depth() >= jobspeci::kJsonMaxDepth) {
      problem = "nested deeper than " + std::to_string(jobspeci::kJsonMaxDepth) + " levels";
      return true;
    }
  }
  if (is_dict) {
    PyObject* key = nullptr;
    PyObject* item = nullptr;
    Py_ssize_t position = 0;
    while (PyDict_Next(value, &position, &key, &item)) {
      const py::object held_key = py::reinterpret_borrow<py::object>(key);
      const py::object held_item = py::reinterpret_borrow<py::object>(item);
      if (!PyUnicode_Check(key) && !PyLong_Check(key) && !PyFloat_Check(key) && key != Py_None) {
        problem = std::string("a key of type ") + ShortName(Py_TYPE(key)) +
                  " has no JSON form: a key is a str";
        return true;
      }
      path.EnterField(ShownInMessage(key, /*quoted=*/false));
      if (FindUnwritable(item, path, problem)) return true;
      path.Leave();
    }
    return false;
  }
  if (PyList_Check(value) || PyTuple_Check(value)) {
    const py::object held = py::reinterpret_borrow<py::object>(value);
    for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(value); ++i) {
      const py::object item =
          py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(value, i));
      path.EnterElement(static_cast<std::size_t>(i));
      if (FindUnwritable(item.ptr(), path, problem)) return true;
      path.Leave();
    }
    return false;
  }
  if (PyFloat_Check(value) && !std::isfinite(PyFloat_AS_DOUBLE(value))) {
    problem = "the float " + ShownInMessage(value, /*quoted=*/false) + " has no JSON form";
    return true;
  }
  if (PyUnicode_Check(value) || PyLong_Check(value) || PyFloat_Check(value) || value == Py_None) {
    return false;
  }
  problem = std::string("a value of type ") + ShortName(Py_TYPE(value)) + " has no JSON form" +
            (IsRecord(value) ? ": give its to_dict()"
                             : ": a dict form holds dict, list, str, int, float, bool and None");
  return true;
}

}  // namespace

void LoadJsonModule() {
  const py::module_ json = py::module_::import("json");
  g_decode = py::object(json.attr("JSONDecoder")().attr("decode")).release().ptr();
  const py::object encoder = json.attr("JSONEncoder")(
      py::arg("allow_nan") = false, py::arg("separators") = py::make_tuple(",", ":"));
  g_encode = py::object(encoder.attr("encode")).release().ptr();
}

py::object ObjectsOfJson(const std::string& json) {
  PyObject* text = PyUnicode_DecodeUTF8(json.data(), static_cast<Py_ssize_t>(json.size()), nullptr);
  if (text == nullptr) throw py::error_already_set();
  return py::handle(g_decode)(py::reinterpret_steal<py::object>(text));
}

py::str JsonOfObjects(py::handle objects) {
  PyObject* written = PyObject_CallOneArg(g_encode, objects.ptr());
  if (written != nullptr) return py::reinterpret_steal<py::str>(written);
  py::error_already_set failure;  // json's own error, raised again where no value is at fault
  internal::FieldPath path;
  std::string problem;
  if (FindUnwritable(objects.ptr(), path, problem)) throw jobspeci::JsonError(path.str(), problem);
  throw failure;
}

}  // namespace jobspeci_python
