/*
 * Builds the names and ReferenceError texts that tell a Python caller which field or element a
 * view stands for. A name comes from following parent links up to the object that holds the value,
 * then adding one field, and an index if any, per view on the way back.
 */
#include "objects.h"

#include <cstring>
#include <string>

#include "jobspeci/internal/field_path.h"

namespace jobspeci_python {

namespace internal = zarn::iface::jobspeci::internal;

const char* ShortName(PyTypeObject* type) {
  const char* dot = std::strrchr(type->tp_name, '.');
  return dot != nullptr ? dot + 1 : type->tp_name;
}

std::string PathOf(PyObject* object) {
  const ObjectHeader* header = HeaderOf(object);
  // The holder ends the recursion: for page_program[1].media it gives the class name, then one
  // call adds .page_program[1] and the next adds .media.
  if (header->parent == nullptr) return ShortName(Py_TYPE(object));
  std::string path = PathOf(header->parent);
  internal::AppendFieldName(path, header->field->name);
  if (header->index >= 0) internal::AppendIndex(path, static_cast<std::size_t>(header->index));
  return path;
}

void* RaiseUnassigned(PyObject* parent, const FieldSlot& field) {
  std::string path = PathOf(parent);
  internal::AppendFieldName(path, field.name);
  PyErr_Format(PyExc_ReferenceError,
               "%s is unassigned now: this object was read from it before it was cleared; read "
               "the field again",
               path.c_str());
  // Typed as a pointer so that a locate function can return the call itself as its failure.
  return nullptr;
}

void* RaiseElementGone(PyObject* parent, const FieldSlot& field, Py_ssize_t index,
                       std::size_t size) {
  std::string path = PathOf(parent);
  internal::AppendFieldName(path, field.name);
  internal::AppendIndex(path, static_cast<std::size_t>(index));
  PyErr_Format(PyExc_ReferenceError,
               "%s is gone: the sequence holds %zu %s now, and this object was read from it "
               "before it changed; read the field again",
               path.c_str(), size, size == 1 ? "element" : "elements");
  return nullptr;
}

}  // namespace jobspeci_python
