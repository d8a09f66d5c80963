// What every value class shares, records and PageNumberSettings alike: the keyword constructor,
// comparison, hashing, text, copies and pickling, and the making of the class itself from its
// fields' getset descriptors. The values' own operations come in as overloads of HashOf,
// TextObjectOf, StateOf and FromState.
#ifndef JOBSPECI_PYTHON_VALUE_CLASSES_H
#define JOBSPECI_PYTHON_VALUE_CLASSES_H

#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arguments.h"
#include "jobspeci/compact_text.h"
#include "objects.h"
#include "pagemarks/pagemarks.h"
#include "text_objects.h"
#include "values.h"

namespace jobspeci_python {

namespace py = pybind11;

// Texts as Python strings: the bytes of texts that are not UTF-8 as lone surrogates.
py::str StrOf(const std::string& text);

// Runs the body of a slot function that Python calls: a C++ exception must not cross into
// Python's C code, so it is set as a Python error, and the slot returns `failed`. The error is
// the one that pybind11 sets for its own functions, through its own translation (in its detail
// namespace: it has no public one), so that a slot and a pybind11 method raise alike: a
// std::length_error is a ValueError from pickle.dumps (__reduce__) as from encode().
template <class Result, class Body>
Result Guarded(Result failed, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    py::detail::translate_exception(std::current_exception());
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

// Stores the fields `given` of `staged` in `target` (for the keyword constructor): a record's
// fields move, and nothing fails; PageNumberSettings' below.
void StoreStaged(zarn::iface::pagemarks::PageNumberSettings& staged,
                 zarn::iface::pagemarks::PageNumberSettings& target,
                 const std::vector<const FieldSlot*>& given);
template <class R>
void StoreStaged(R& staged, R& target, const std::vector<const FieldSlot*>& given) {
  for (const FieldSlot* slot : given) slot->transfer(&staged, &target, *slot);
}

// The names of T's fields, in declared order.
template <class T>
std::vector<std::string_view> FieldNames() {
  std::vector<std::string_view> names;
  for (std::size_t i = 0; ClassFields<T>::getset[i].name != nullptr; ++i) {
    names.emplace_back(ClassFields<T>::getset[i].name);
  }
  return names;
}

// T(field=value, ...): every keyword is a field, set as an assignment would set it. Called on an
// object that exists (obj.__init__(...), a view too), it sets the fields given and no other, and
// a keyword refused sets none.
template <class T>
int InitObject(PyObject* self, PyObject* args, PyObject* kwargs) {
  if (PyTuple_GET_SIZE(args) != 0) {
    PyErr_Format(PyExc_TypeError,
                 "%s() takes keyword arguments only, one per field (%zd positional given)",
                 ShortName(Py_TYPE(self)), PyTuple_GET_SIZE(args));
    return -1;
  }
  if (kwargs == nullptr || PyDict_GET_SIZE(kwargs) == 0) return 0;
  return Guarded<int>(-1, [&]() -> int {
    // Every keyword is found and its value converted first: both may run Python code (a key's
    // __hash__ and __eq__, a value's __index__), which may change the record under a view, or
    // even the keywords' dict, so each key and value is held meanwhile. The values go into a
    // value of their own, and into the object's value, found only then, once all are in.
    //
    // A new object (T(...): tp_init right after tp_new) needs none of that: only the caller
    // holds it, and no Python code can reach it (the classes are not tracked by the garbage
    // collector), so the values go into it directly, and a value refused leaves an object that
    // the caller drops.
    const bool fresh = HeaderOf(self)->parent == nullptr && Py_REFCNT(self) == 1;
    std::optional<T> staged;
    if (!fresh) staged.emplace();
    void* into = fresh ? static_cast<void*>(ValueIn<T>(self)) : static_cast<void*>(&*staged);
    std::vector<const FieldSlot*> given;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t position = 0;
    while (PyDict_Next(kwargs, &position, &key, &value)) {
      const py::object held_key = py::reinterpret_borrow<py::object>(key);
      const py::object held_value = py::reinterpret_borrow<py::object>(value);
      PyObject* index = PyDict_GetItemWithError(ClassFields<T>::index_by_name, key);
      if (index == nullptr) {
        if (!PyErr_Occurred()) UnexpectedKeyword(ShortName(Py_TYPE(self)), key, FieldNames<T>());
        return -1;
      }
      const auto* slot =
          static_cast<const FieldSlot*>(ClassFields<T>::getset[PyLong_AsSize_t(index)].closure);
      if (slot->stage(into, value, *slot) != 0) return -1;
      if (!fresh && std::find(given.begin(), given.end(), slot) == given.end()) {
        given.push_back(slot);
      }
    }
    if (fresh) return 0;
    T* target = ValueIn<T>(self);
    if (target == nullptr) return -1;
    StoreStaged(*staged, *target, given);
    return 0;
  });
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

// The text (toString) and the compact text of a value, as a str: a PageNumberSettings' from
// TextOf and CompactTextOf, a record's written into the str as the library writes it.
std::string TextOf(const zarn::iface::pagemarks::PageNumberSettings& value);
std::string CompactTextOf(const zarn::iface::pagemarks::PageNumberSettings& value);
inline PyObject* TextObjectOf(const zarn::iface::pagemarks::PageNumberSettings& value,
                              internal::TextForm form) {
  return TextToPython(form == internal::TextForm::kFull ? TextOf(value) : CompactTextOf(value));
}
template <class R>
PyObject* TextObjectOf(const R& record, internal::TextForm form) {
  return RecordTextObject(record, form);
}

template <class T>
PyObject* StrObject(PyObject* self) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const T* value = ValueIn<T>(self);
    if (value == nullptr) return nullptr;
    return TextObjectOf(*value, internal::TextForm::kFull);
  });
}

template <class T>
PyObject* ReprObject(PyObject* self) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const T* value = ValueIn<T>(self);
    if (value == nullptr) return nullptr;
    return TextObjectOf(*value, internal::TextForm::kCompact);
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

// Adds a pybind11 function to a class made here as a method, with `self` first, and its text
// signature (arguments.h).
template <class Function, class... Extra>
void AddMethod(PyTypeObject* type, const char* name, Function&& function, const Extra&... extra) {
  py::handle scope(reinterpret_cast<PyObject*>(type));
  py::cpp_function method(std::forward<Function>(function), py::name(name), py::is_method(scope),
                          py::sibling(py::getattr(scope, name, py::none())), extra...);
  WithTextSignature(method);
  py::setattr(scope, name, method);
}

// Adds a pybind11 function to a class made here as a static method, with its text signature.
template <class Function, class... Extra>
void AddStaticMethod(PyTypeObject* type, const char* name, Function&& function,
                     const Extra&... extra) {
  py::handle scope(reinterpret_cast<PyObject*>(type));
  py::cpp_function method(std::forward<Function>(function), py::name(name), py::scope(scope),
                          py::sibling(py::getattr(scope, name, py::none())), extra...);
  WithTextSignature(method);
  py::setattr(scope, name, py::staticmethod(method));
}

// The pickled state of a value, and a default value made from it again: a record's bytes, a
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

// The state is made into a value of its own first: converting it may run Python code (an
// __index__, a buffer), which may change the record under a view; only then is the value found
// and replaced, and a state refused changes nothing.
template <class T>
PyObject* SetStateObject(PyObject* self, PyObject* state) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    T restored;
    FromState(state, restored);
    T* value = ValueIn<T>(self);
    if (value == nullptr) return nullptr;
    *value = std::move(restored);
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
