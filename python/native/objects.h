// The Python objects of the value classes: the six records and pagemarks' PageNumberSettings.
//
// An object either holds its value, or is a view of a value that another object holds: a record
// field (ticket.media), or an element of a sequence field (ticket.page_program[2]); a sequence
// field itself reads as a view of the sequence (sequence_view.h), which makes the element views
// as it is read. A view keeps its parent object alive and finds its value anew through the
// parent at every use, so that
//
//   ticket.media.media_weight = 80
//
// changes `ticket`, and a view whose field was cleared, or whose element is gone, raises
// ReferenceError instead of reading freed memory or a stale copy.
//
// Nothing holds a pointer into a record across a call that can run Python code (an __index__, a
// key's __hash__ or __eq__, an iterator, a buffer, an object's __class__): such code may replace
// or clear the record under a view. Every operation that takes values converts them all first,
// then finds the value (ValueIn), then stores; a value refused in the first step leaves the
// record as it was.
//
// The objects are plain heap types of the C API, not pybind11 classes: a field read is one
// getset descriptor call (several times cheaper than a pybind11 property: bench/NOTES.md) and a
// view costs one allocation. They take part in no reference cycle (a view refers to its parent
// only, and a value holds no Python object), so they are not tracked by the garbage collector.
#ifndef JOBSPECI_PYTHON_OBJECTS_H
#define JOBSPECI_PYTHON_OBJECTS_H

#include <pybind11/pybind11.h>

#include <new>
#include <optional>
#include <string>
#include <utility>

namespace jobspeci_python {

struct FieldSlot;

// What every object starts with, whatever its value type.
struct ObjectHeader {
  PyObject_HEAD
      // The object whose field (or element) this one views; nullptr when it holds its value.
      PyObject* parent;
  const FieldSlot* field;
  // The element's index, for a view of a sequence element; -1 otherwise.
  Py_ssize_t index;
};

template <class T>
struct Object {
  ObjectHeader header;
  // The value, when the object holds its own; empty in a view.
  std::optional<T> value;
};

// One field of a value class, as its getter, its setter and the views of its value see it.
struct FieldSlot {
  // "MediaSettings.media_weight": how messages name the field.
  PyObject* qualified_name = nullptr;
  // The field's name alone.
  const char* name = nullptr;
  // For a field whose value is a record, a PageNumberSettings or a sequence: the value (the
  // element `index` of a sequence) inside `parent`, or nullptr with ReferenceError set when
  // the field is unassigned or the element is gone.
  void* (*locate)(PyObject* parent, const FieldSlot& field, Py_ssize_t index) = nullptr;
  // For a sequence field, what its view (sequence_view.h) reads through: how many elements the
  // sequence inside `parent` holds now, or -1 with ReferenceError set when the field is
  // unassigned (or the parent's value gone); and a new view of the element `index`.
  Py_ssize_t (*sequence_size)(PyObject* parent, const FieldSlot& field) = nullptr;
  PyObject* (*new_element)(PyObject* parent, const FieldSlot& field, Py_ssize_t index) = nullptr;
  // For the keyword constructor, on values of the field's class: converts `value` as an
  // assignment would and stores it in the field of `staged`, a value that no Python code can
  // reach (-1 with an exception set for a value the field does not take); and moves the field
  // from one value to another, which runs no Python code.
  int (*stage)(void* staged, PyObject* value, const FieldSlot& field) = nullptr;
  void (*transfer)(void* from, void* to, const FieldSlot& field) = nullptr;
};

// The Python class of each value type, made once at import.
template <class T>
inline PyTypeObject* g_class = nullptr;

inline ObjectHeader* HeaderOf(PyObject* object) { return reinterpret_cast<ObjectHeader*>(object); }

template <class T>
bool IsInstance(PyObject* object) {
  return Py_TYPE(object) == g_class<T>;
}

// The value of an object of T's class: its own, or the one its view finds; nullptr with a
// Python error set when a view's value is gone.
template <class T>
T* ValueIn(PyObject* object) {
  auto* typed = reinterpret_cast<Object<T>*>(object);
  if (typed->header.parent == nullptr) return &*typed->value;
  const FieldSlot& field = *typed->header.field;
  return static_cast<T*>(field.locate(typed->header.parent, field, typed->header.index));
}

// A new object of T's class that holds `value`.
template <class T>
PyObject* NewHolding(T value) {
  PyTypeObject* type = g_class<T>;
  PyObject* object = type->tp_alloc(type, 0);
  if (object == nullptr) return nullptr;
  auto* typed = reinterpret_cast<Object<T>*>(object);
  typed->header.parent = nullptr;
  typed->header.field = nullptr;
  typed->header.index = -1;
  new (&typed->value) std::optional<T>(std::move(value));  // a move: allocates nothing
  return object;
}

// A new view of `field` of `parent` (of its element `index`, when not -1).
template <class T>
PyObject* NewView(PyObject* parent, const FieldSlot& field, Py_ssize_t index) {
  PyTypeObject* type = g_class<T>;
  PyObject* object = type->tp_alloc(type, 0);
  if (object == nullptr) return nullptr;
  auto* typed = reinterpret_cast<Object<T>*>(object);
  Py_INCREF(parent);
  typed->header.parent = parent;
  typed->header.field = &field;
  typed->header.index = index;
  new (&typed->value) std::optional<T>();
  return object;
}

template <class T>
void DeallocObject(PyObject* object) {
  auto* typed = reinterpret_cast<Object<T>*>(object);
  PyTypeObject* type = Py_TYPE(object);
  typed->value.~optional();
  Py_CLEAR(typed->header.parent);
  type->tp_free(object);
  Py_DECREF(type);
}

// How a reader names the value of an object: "TicketSettings.page_program[1].media", from the
// class of the object that holds it down through the views.
std::string PathOf(PyObject* object);

// The name of a class without its module: "MediaSettings", "str".
const char* ShortName(PyTypeObject* type);

// Raise ReferenceError for a view whose field is unassigned now, or whose element `index` is
// gone from a sequence that holds `size` elements now (none, when it was set to []); return
// nullptr.
void* RaiseUnassigned(PyObject* parent, const FieldSlot& field);
void* RaiseElementGone(PyObject* parent, const FieldSlot& field, Py_ssize_t index,
                       std::size_t size);

}  // namespace jobspeci_python

#endif  // JOBSPECI_PYTHON_OBJECTS_H
