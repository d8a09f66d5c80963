#include "sequence_view.h"

#include <string>

#include "jobspeci/internal/field_path.h"
#include "value_classes.h"

namespace jobspeci_python {
namespace {

struct SequenceView {
  PyObject_HEAD
      // The record's object whose field this views.
      PyObject* owner;
  const FieldSlot* field;
};

// The iterator of a view: the element `next`, as long as the sequence holds it.
struct ViewIterator {
  PyObject_HEAD
      // The view, until the iteration ends; nullptr after.
      PyObject* view;
  Py_ssize_t next;
};

PyTypeObject* g_view_class = nullptr;
PyTypeObject* g_iterator_class = nullptr;

const SequenceView& ViewOf(PyObject* object) { return *reinterpret_cast<SequenceView*>(object); }

bool IsView(PyObject* object) { return Py_TYPE(object) == g_view_class; }

// How many elements the sequence holds now: -1 with ReferenceError set when the field is
// unassigned now.
Py_ssize_t SizeNow(PyObject* self) {
  const SequenceView& view = ViewOf(self);
  return view.field->sequence_size(view.owner, *view.field);
}

PyObject* NewElement(PyObject* self, Py_ssize_t index) {
  const SequenceView& view = ViewOf(self);
  return view.field->new_element(view.owner, *view.field, index);
}

// "TicketSettings.page_program": the field, as a reader names it.
std::string PathOfView(PyObject* self) {
  const SequenceView& view = ViewOf(self);
  std::string path = PathOf(view.owner);
  internal::AppendFieldName(path, view.field->name);
  return path;
}

PyObject* RaiseOutOfRange(PyObject* self, Py_ssize_t index, Py_ssize_t size) {
  PyErr_Format(PyExc_IndexError, "%s[%zd] is out of range: the sequence holds %zd %s",
               PathOfView(self).c_str(), index, size, size == 1 ? "element" : "elements");
  return nullptr;
}

// A list of views of every element the sequence holds now.
PyObject* Snapshot(PyObject* self) {
  const Py_ssize_t size = SizeNow(self);
  if (size < 0) return nullptr;
  PyObject* list = PyList_New(size);
  if (list == nullptr) return nullptr;
  for (Py_ssize_t i = 0; i < size; ++i) {
    PyObject* element = NewElement(self, i);
    if (element == nullptr) {
      Py_DECREF(list);
      return nullptr;
    }
    PyList_SET_ITEM(list, i, element);
  }
  return list;
}

Py_ssize_t Length(PyObject* self) {
  return Guarded<Py_ssize_t>(-1, [&] { return SizeNow(self); });
}

// The element `index`, counted from the front (negative ones Python has counted already).
PyObject* Item(PyObject* self, Py_ssize_t index) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const Py_ssize_t size = SizeNow(self);
    if (size < 0) return nullptr;
    if (index < 0 || index >= size) return RaiseOutOfRange(self, index, size);
    return NewElement(self, index);
  });
}

// view[i], view[-1], view[a:b:c] (a list of views). The index or the slice's bounds are
// converted first: their __index__ may change the sequence, which is read after.
PyObject* Subscript(PyObject* self, PyObject* key) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    if (PyIndex_Check(key)) {
      const Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
      if (index == -1 && PyErr_Occurred()) return nullptr;
      const Py_ssize_t size = SizeNow(self);
      if (size < 0) return nullptr;
      const Py_ssize_t counted = index < 0 ? index + size : index;
      if (counted < 0 || counted >= size) return RaiseOutOfRange(self, index, size);
      return NewElement(self, counted);
    }
    if (PySlice_Check(key)) {
      Py_ssize_t start = 0;
      Py_ssize_t stop = 0;
      Py_ssize_t step = 0;
      if (PySlice_Unpack(key, &start, &stop, &step) < 0) return nullptr;
      const Py_ssize_t size = SizeNow(self);
      if (size < 0) return nullptr;
      const Py_ssize_t count = PySlice_AdjustIndices(size, &start, &stop, step);
      PyObject* list = PyList_New(count);
      if (list == nullptr) return nullptr;
      for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* element = NewElement(self, start + i * step);
        if (element == nullptr) {
          Py_DECREF(list);
          return nullptr;
        }
        PyList_SET_ITEM(list, i, element);
      }
      return list;
    }
    PyErr_Format(PyExc_TypeError, "%s takes an int or a slice as its index, not %s",
                 PathOfView(self).c_str(), ShortName(Py_TYPE(key)));
    return nullptr;
  });
}

// As the list of the elements compares: with a list, or with another view.
PyObject* CompareAsLists(PyObject* self, PyObject* other, int operation) {
  if (!PyList_Check(other) && !IsView(other)) Py_RETURN_NOTIMPLEMENTED;
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const py::object mine = py::reinterpret_steal<py::object>(Snapshot(self));
    if (!mine) return nullptr;
    const py::object theirs = IsView(other) ? py::reinterpret_steal<py::object>(Snapshot(other))
                                            : py::reinterpret_borrow<py::object>(other);
    if (!theirs) return nullptr;
    return PyObject_RichCompare(mine.ptr(), theirs.ptr(), operation);
  });
}

PyObject* Repr(PyObject* self) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const py::object elements = py::reinterpret_steal<py::object>(Snapshot(self));
    if (!elements) return nullptr;
    return PyObject_Repr(elements.ptr());
  });
}

PyObject* Iterate(PyObject* self) {
  PyObject* iterator = g_iterator_class->tp_alloc(g_iterator_class, 0);
  if (iterator == nullptr) return nullptr;
  auto* typed = reinterpret_cast<ViewIterator*>(iterator);
  Py_INCREF(self);
  typed->view = self;
  typed->next = 0;
  return iterator;
}

// The length is read anew at each step: a sequence that shrinks ends the iteration early, as a
// list's does.
PyObject* NextElement(PyObject* self) {
  auto* iterator = reinterpret_cast<ViewIterator*>(self);
  if (iterator->view == nullptr) return nullptr;
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const Py_ssize_t size = SizeNow(iterator->view);
    if (size < 0) return nullptr;
    if (iterator->next >= size) {
      Py_CLEAR(iterator->view);
      return nullptr;
    }
    return NewElement(iterator->view, iterator->next++);
  });
}

PyObject* FieldName(PyObject* self, void*) {
  PyObject* name = ViewOf(self).field->qualified_name;
  Py_INCREF(name);
  return name;
}

void DeallocView(PyObject* self) {
  PyTypeObject* type = Py_TYPE(self);
  Py_CLEAR(reinterpret_cast<SequenceView*>(self)->owner);
  type->tp_free(self);
  Py_DECREF(type);
}

void DeallocIterator(PyObject* self) {
  PyTypeObject* type = Py_TYPE(self);
  Py_CLEAR(reinterpret_cast<ViewIterator*>(self)->view);
  type->tp_free(self);
  Py_DECREF(type);
}

PyGetSetDef g_view_getset[] = {
    {"field", &FieldName, nullptr,
     "The field the view reads, as its class names it: TicketSettings.page_program.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef g_view_methods[] = {
    {"__class_getitem__", &Py_GenericAlias, METH_O | METH_CLASS,
     "RecordList[PageRangeSettings], as an annotation writes it."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyObject* NewSequenceView(PyObject* owner, const FieldSlot& field) {
  PyObject* object = g_view_class->tp_alloc(g_view_class, 0);
  if (object == nullptr) return nullptr;
  auto* view = reinterpret_cast<SequenceView*>(object);
  Py_INCREF(owner);
  view->owner = owner;
  view->field = &field;
  return object;
}

void AddSequenceViewClass(py::module_& support) {
  const py::object declared = support.attr("RecordList");
  const std::string doc = py::str(declared.attr("__doc__"));
  PyType_Slot view_slots[] = {
      {Py_tp_doc, const_cast<char*>(doc.c_str())},  // copied by PyType_FromSpec
      {Py_tp_dealloc, reinterpret_cast<void*>(&DeallocView)},
      {Py_tp_richcompare, reinterpret_cast<void*>(&CompareAsLists)},
      {Py_tp_hash, reinterpret_cast<void*>(&PyObject_HashNotImplemented)},
      {Py_tp_repr, reinterpret_cast<void*>(&Repr)},
      {Py_tp_iter, reinterpret_cast<void*>(&Iterate)},
      {Py_tp_getset, g_view_getset},
      {Py_tp_methods, g_view_methods},
      {Py_sq_length, reinterpret_cast<void*>(&Length)},
      {Py_sq_item, reinterpret_cast<void*>(&Item)},
      {Py_mp_length, reinterpret_cast<void*>(&Length)},
      {Py_mp_subscript, reinterpret_cast<void*>(&Subscript)},
      {0, nullptr},
  };
  PyType_Spec view_shape{
      "jobspeci.RecordList", static_cast<int>(sizeof(SequenceView)), 0,
      Py_TPFLAGS_DEFAULT | Py_TPFLAGS_SEQUENCE | Py_TPFLAGS_DISALLOW_INSTANTIATION, view_slots};
  PyObject* view_class = PyType_FromSpec(&view_shape);
  if (view_class == nullptr) throw py::error_already_set();
  g_view_class = reinterpret_cast<PyTypeObject*>(view_class);

  PyType_Slot iterator_slots[] = {
      {Py_tp_dealloc, reinterpret_cast<void*>(&DeallocIterator)},
      {Py_tp_iter, reinterpret_cast<void*>(&PyObject_SelfIter)},
      {Py_tp_iternext, reinterpret_cast<void*>(&NextElement)},
      {0, nullptr},
  };
  PyType_Spec iterator_shape{"jobspeci.RecordListIterator", static_cast<int>(sizeof(ViewIterator)),
                             0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION,
                             iterator_slots};
  PyObject* iterator_class = PyType_FromSpec(&iterator_shape);
  if (iterator_class == nullptr) throw py::error_already_set();
  g_iterator_class = reinterpret_cast<PyTypeObject*>(iterator_class);

  // The classes live as long as the process: the module is never unloaded.
  support.attr("_install_record_list")(py::handle(view_class));
}

}  // namespace jobspeci_python
