// What every value class shares, records and PageNumberSettings alike: the keyword constructor,
// comparison, hashing, text, copies and pickling, and the making of the class itself from its
// fields' getset descriptors. The values' own operations come in as overloads of HashOf, TextOf,
// CompactTextOf, StateOf and FromState.
#ifndef JOBSPECI_PYTHON_VALUE_CLASSES_H
#define JOBSPECI_PYTHON_VALUE_CLASSES_H

#include <pybind11/pybind11.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "jobspeci/compact_text.h"
#include "objects.h"
#include "pagemarks/pagemarks.h"
#include "values.h"

namespace jobspeci_python {

namespace py = pybind11;

// Texts as Python strings: the bytes of texts that are not UTF-8 as lone surrogates.
py::str StrOf(const std::string& text);

// Runs the body of a slot function that Python calls: a C++ exception must not cross into
// Python's C code, so a failed allocation becomes MemoryError, the TypeError and ValueError of
// pybind11 (py::type_error, py::value_error) and any Python error are set for Python to see,
// anything else is a RuntimeError, and the slot returns `failed`.
template <class Result, class Body>
Result Guarded(Result failed, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (py::error_already_set& error) {
    // A Python error that pybind11 code raised: put back for Python to see (restore throws only
    // when called twice).
    try {
      error.restore();
    } catch (...) {
      PyErr_SetString(PyExc_SystemError, "jobspeci: a Python error restored twice");
    }
  } catch (const py::type_error& error) {
    PyErr_SetString(PyExc_TypeError, error.what());
  } catch (const py::value_error& error) {
    PyErr_SetString(PyExc_ValueError, error.what());
  } catch (const std::exception& error) {
    PyErr_SetString(PyExc_RuntimeError, error.what());
  } catch (...) {
    PyErr_SetString(PyExc_SystemError, "jobspeci: an unknown C++ exception");
  }
  return failed;
}

// The fields of each value class, made once at import: the getset descriptors in declared
// order (and a sentinel), and each field's index by name, for the keyword constructor.
template <class T>
struct ClassFields {
  static inline std::vector<PyGetSetDef> getset;
  static inline PyObject* index_by_name = nullptr;
};

// The texts that the descriptors and the class keep pointers to, kept for the life of the
// process.
const char* KeptText(std::string text);

template <class T>
PyObject* NewObject(PyTypeObject*, PyObject*, PyObject*) {
  return Guarded<PyObject*>(nullptr, [] { return NewHolding<T>(T()); });
}

// T(field=value, ...): every keyword is a field, set as an assignment would set it.
template <class T>
int InitObject(PyObject* self, PyObject* args, PyObject* kwargs) {
  // The setters guard themselves; what is left allocates nothing.
  if (PyTuple_GET_SIZE(args) != 0) {
    PyErr_Format(PyExc_TypeError,
                 "%s() takes keyword arguments only, one per field (%zd positional given)",
                 ShortName(Py_TYPE(self)), PyTuple_GET_SIZE(args));
    return -1;
  }
  if (kwargs == nullptr) return 0;
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  Py_ssize_t position = 0;
  while (PyDict_Next(kwargs, &position, &key, &value)) {
    PyObject* index = PyDict_GetItemWithError(ClassFields<T>::index_by_name, key);
    if (index == nullptr) {
      if (!PyErr_Occurred()) {
        PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'",
                     ShortName(Py_TYPE(self)), key);
      }
      return -1;
    }
    const PyGetSetDef& field = ClassFields<T>::getset[PyLong_AsSize_t(index)];
    if (field.set(self, value, field.closure) != 0) return -1;
  }
  return 0;
}

template <class T>
bool Compare(const T& a, const T& b, int operation) {
  switch (operation) {
    case Py_EQ:
      return a == b;
    case Py_NE:
      return !(a == b);
    case Py_LT:
      return a < b;
    case Py_LE:
      return !(b < a);
    case Py_GT:
      return b < a;
    default:  // Py_GE
      return !(a < b);
  }
}

template <class T>
PyObject* CompareObjects(PyObject* self, PyObject* other, int operation) {
  if (!IsInstance<T>(other)) Py_RETURN_NOTIMPLEMENTED;
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const T* a = ValueIn<T>(self);
    if (a == nullptr) return nullptr;
    const T* b = ValueIn<T>(other);
    if (b == nullptr) return nullptr;
    return PyBool_FromLong(Compare(*a, *b, operation) ? 1 : 0);
  });
}

std::size_t HashOf(const zarn::iface::pagemarks::PageNumberSettings& value);
template <class R>
std::size_t HashOf(const R& record) {
  return record.hash();
}

template <class T>
Py_hash_t HashObject(PyObject* self) {
  return Guarded<Py_hash_t>(-1, [&]() -> Py_hash_t {
    const T* value = ValueIn<T>(self);
    if (value == nullptr) return -1;
    const auto hash = static_cast<Py_hash_t>(HashOf(*value));
    return hash == -1 ? -2 : hash;  // -1 says "error" to Python
  });
}

std::string TextOf(const zarn::iface::pagemarks::PageNumberSettings& value);
std::string CompactTextOf(const zarn::iface::pagemarks::PageNumberSettings& value);
template <class R>
std::string TextOf(const R& record) {
  return record.toString();
}
template <class R>
std::string CompactTextOf(const R& record) {
  return zarn::iface::jobspeci::ToCompactString(record);
}

template <class T>
PyObject* StrObject(PyObject* self) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const T* value = ValueIn<T>(self);
    if (value == nullptr) return nullptr;
    return TextToPython(TextOf(*value));
  });
}

template <class T>
PyObject* ReprObject(PyObject* self) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const T* value = ValueIn<T>(self);
    if (value == nullptr) return nullptr;
    return TextToPython(CompactTextOf(*value));
  });
}

// The value of an object of T's class, for pybind11 methods, which take `self` as a handle:
// a TypeError for an object of another class (MediaSettings.encode(ticket)), the view's
// ReferenceError for a view whose value is gone.
template <class T>
T& SelfValue(py::handle self) {
  if (!IsInstance<T>(self.ptr())) {
    throw py::type_error(std::string("expected a ") + ShortName(g_class<T>) + ", not " +
                         ShortName(Py_TYPE(self.ptr())));
  }
  T* value = ValueIn<T>(self.ptr());
  if (value == nullptr) throw py::error_already_set();
  return *value;
}

// Adds a pybind11 function to a class made here as a method, with `self` first.
template <class Function, class... Extra>
void AddMethod(PyTypeObject* type, const char* name, Function&& function, const Extra&... extra) {
  py::handle scope(reinterpret_cast<PyObject*>(type));
  py::cpp_function method(std::forward<Function>(function), py::name(name), py::is_method(scope),
                          py::sibling(py::getattr(scope, name, py::none())), extra...);
  py::setattr(scope, name, method);
}

// Adds a pybind11 function to a class made here as a static method.
template <class Function, class... Extra>
void AddStaticMethod(PyTypeObject* type, const char* name, Function&& function,
                     const Extra&... extra) {
  py::handle scope(reinterpret_cast<PyObject*>(type));
  py::cpp_function method(std::forward<Function>(function), py::name(name), py::scope(scope),
                          py::sibling(py::getattr(scope, name, py::none())), extra...);
  py::setattr(scope, name, py::staticmethod(method));
}

// The pickled state of a value, and the value made from it again: a record's bytes, a
// PageNumberSettings' three values.
py::object StateOf(const zarn::iface::pagemarks::PageNumberSettings& value);
void FromState(py::handle state, zarn::iface::pagemarks::PageNumberSettings& value);
template <class R>
py::object StateOf(const R& record);  // records.cpp
template <class R>
void FromState(py::handle state, R& record);  // records.cpp

// copy.copy and copy.deepcopy: an independent copy, for records always deep.
template <class T>
PyObject* CopyObject(PyObject* self, PyObject*) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const T* value = ValueIn<T>(self);
    return value == nullptr ? nullptr : NewHolding(*value);
  });
}

// pickle: the class called without arguments, then __setstate__ with the state.
template <class T>
PyObject* ReduceObject(PyObject* self, PyObject*) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const T* value = ValueIn<T>(self);
    if (value == nullptr) return nullptr;
    return py::make_tuple(py::handle(reinterpret_cast<PyObject*>(Py_TYPE(self))), py::tuple(),
                          StateOf(*value))
        .release()
        .ptr();
  });
}

template <class T>
PyObject* SetStateObject(PyObject* self, PyObject* state) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    T* value = ValueIn<T>(self);
    if (value == nullptr) return nullptr;
    FromState(state, *value);
    Py_RETURN_NONE;
  });
}

template <class T>
PyMethodDef* ValueMethods() {
  static PyMethodDef methods[] = {
      {"__copy__", &CopyObject<T>, METH_NOARGS, "An independent copy: records copy deep."},
      {"__deepcopy__", &CopyObject<T>, METH_O, "An independent copy."},
      {"__reduce__", &ReduceObject<T>, METH_NOARGS, "Pickles the value."},
      {"__setstate__", &SetStateObject<T>, METH_O, "Unpickles the value."},
      {nullptr, nullptr, 0, nullptr},
  };
  return methods;
}

// Makes the class `jobspeci.<name>` of T, with the getset descriptors of ClassFields<T> and
// the operations above, and adds it to `module`.
template <class T>
PyTypeObject* MakeValueClass(py::module_& module, const char* name, const char* doc) {
  const char* qualified = KeptText(std::string("jobspeci.") + name);
  PyType_Slot slots[] = {
      {Py_tp_doc, const_cast<char*>(doc)},
      {Py_tp_new, reinterpret_cast<void*>(&NewObject<T>)},
      {Py_tp_init, reinterpret_cast<void*>(&InitObject<T>)},
      {Py_tp_dealloc, reinterpret_cast<void*>(&DeallocObject<T>)},
      {Py_tp_richcompare, reinterpret_cast<void*>(&CompareObjects<T>)},
      {Py_tp_hash, reinterpret_cast<void*>(&HashObject<T>)},
      {Py_tp_str, reinterpret_cast<void*>(&StrObject<T>)},
      {Py_tp_repr, reinterpret_cast<void*>(&ReprObject<T>)},
      {Py_tp_getset, ClassFields<T>::getset.data()},
      {Py_tp_methods, ValueMethods<T>()},
      {0, nullptr},
  };
  PyType_Spec shape{qualified, static_cast<int>(sizeof(Object<T>)), 0, Py_TPFLAGS_DEFAULT, slots};
  PyObject* type = PyType_FromSpec(&shape);
  if (type == nullptr) throw py::error_already_set();
  auto* made = reinterpret_cast<PyTypeObject*>(type);
  g_class<T> = made;

  ClassFields<T>::index_by_name = PyDict_New();
  if (ClassFields<T>::index_by_name == nullptr) throw py::error_already_set();
  for (std::size_t i = 0; ClassFields<T>::getset[i].name != nullptr; ++i) {
    py::int_ index(i);
    if (PyDict_SetItemString(ClassFields<T>::index_by_name, ClassFields<T>::getset[i].name,
                             index.ptr()) != 0) {
      throw py::error_already_set();
    }
  }

  module.add_object(name, py::handle(type));
  return g_class<T>;
}

}  // namespace jobspeci_python

#endif  // JOBSPECI_PYTHON_VALUE_CLASSES_H
