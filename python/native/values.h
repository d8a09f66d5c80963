// The values of fields, from C++ to Python and back, sorted by their kind (value_types.h):
//
//   bool                 bool
//   int                  int; a value outside 32 bits is an OverflowError
//   text                 str; the bytes as UTF-8, a byte that is not UTF-8 as a lone surrogate
//                        (Python's "surrogateescape"), so that every text comes back byte for
//                        byte; bytes are taken too
//   enumeration          the member of its enum.IntEnum class; a value without a name (from a
//                        peer's bytes) as a plain int; an int is taken too, and an enumerator's
//                        name (a str), looked up in the enumeration's name table; a member of
//                        another enumeration is not
//   PageNumberSettings   a view of the field
//   record               a view of the field
//   sequence             a RecordList, a view of the sequence that makes views of the elements
//                        as it is read (sequence_view.h); any iterable of the element's class is
//                        taken
//
// Every value taken from Python is checked whole before anything is stored, and a wrong one is
// an exception that names the field: "MediaSettings.media_weight takes an int, not str".
#ifndef JOBSPECI_PYTHON_VALUES_H
#define JOBSPECI_PYTHON_VALUES_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "jobspeci/internal/enumerator_names.h"
#include "jobspeci/internal/value_types.h"
#include "objects.h"
#include "sequence_view.h"

namespace jobspeci_python {

namespace internal = zarn::iface::jobspeci::internal;
using internal::kValueKind;
using internal::ValueKind;

// Where a value goes, for messages: a field, an element of a sequence field, or a value of a
// pickled state, for its field.
struct Where {
  const FieldSlot* field;
  Py_ssize_t index = -1;
  Py_ssize_t state_index = -1;
};

// Raises `error` with "<where> <what> <class>, not <the class of value>", as in
// "TicketSettings.media takes a MediaSettings, not dict", or "PageNumberSettings.__setstate__:
// value [2] of the state (prefix) takes a str or bytes, not int"; `what_class` may be nullptr.
void RaiseNot(PyObject* error, const Where& where, const char* what, PyObject* value,
              PyTypeObject* what_class = nullptr);

// The enum.IntEnum class of each enumeration, this library's and colorprefs', and its members
// in value order; made once at import.
template <class Enumeration>
struct EnumerationClass {
  static inline PyObject* type = nullptr;
  static inline std::vector<PyObject*> members;
};

// enum.Enum, whose members other than an enumeration's own a field refuses.
inline PyObject* g_enum_base = nullptr;

PyObject* TextToPython(const std::string& text);
// A str, or the str of any object, as a message shows it: its UTF-8 (a lone surrogate as its
// escape) through the one escape of what is shown to a person, cut past 40 characters, and in
// quotes unless `quoted` is false. An object whose str fails is named by its class.
std::string ShownInMessage(PyObject* value, bool quoted = true);
// Raises the TypeError of a keyword argument `key` that names none of `fields`, a class's, with
// the nearest of them.
void UnexpectedKeyword(const char* class_name, PyObject* key,
                       const std::vector<std::string_view>& fields);
std::optional<std::string> TextFromPython(PyObject* value, const Where& where);
std::optional<int> IntFromPython(PyObject* value, const Where& where);
std::optional<bool> BoolFromPython(PyObject* value, const Where& where);
// A 32-bit value for an enumeration whose class is `type`, from its member or an int.
std::optional<std::int32_t> EnumerationFromPython(PyObject* value, const Where& where,
                                                  PyObject* type);
// Whether an enumeration field takes `value` as a name: a str that is no enumeration's member.
// Its UTF-8 goes in `name` (empty for a str that has none).
bool IsEnumeratorName(PyObject* value, std::string_view& name);
// Raises the ValueError of a name that names no enumerator of `type_name`, with `hint`.
void RaiseNoEnumerator(const Where& where, PyObject* name, std::string_view type_name,
                       const std::string& hint);

// The enumerator named `name` (the UTF-8 of the str `value`), or nothing with the ValueError
// set: 'MediaSettings.media_type: no MediaType named "MEDIATYPE_PLIAN"; did you mean
// MEDIATYPE_PLAIN?'.
template <class Enumeration>
std::optional<Enumeration> EnumeratorFromName(PyObject* value, std::string_view name,
                                              const Where& where) {
  if (const std::optional<Enumeration> found = internal::EnumeratorNamed<Enumeration>(name)) {
    return found;
  }
  RaiseNoEnumerator(where, value, internal::EnumerationTypeName<Enumeration>(),
                    internal::EnumeratorHint<Enumeration>(name));
  return std::nullopt;
}

template <class Enumeration>
PyObject* EnumerationToPython(Enumeration value) {
  const auto number = static_cast<std::int32_t>(value);
  const auto& members = EnumerationClass<Enumeration>::members;
  if (number >= 0 && static_cast<std::size_t>(number) < members.size()) {
    PyObject* member = members[static_cast<std::size_t>(number)];
    Py_INCREF(member);
    return member;
  }
  return PyLong_FromLong(number);
}

// The Python value of a field's value: `owner` is the object whose field it is, which a view
// of the value refers to.
template <class T>
PyObject* ToPython(const T& value, PyObject* owner, const FieldSlot& field) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kBool) {
    return PyBool_FromLong(value ? 1 : 0);
  } else if constexpr (kKind == ValueKind::kInt) {
    return PyLong_FromLong(value);
  } else if constexpr (kKind == ValueKind::kText) {
    return TextToPython(value);
  } else if constexpr (kKind == ValueKind::kEnumeration ||
                       kKind == ValueKind::kColorprefsEnumeration) {
    return EnumerationToPython(value);
  } else if constexpr (kKind == ValueKind::kPageNumbers || kKind == ValueKind::kRecord) {
    return NewView<T>(owner, field, -1);
  } else if constexpr (kKind == ValueKind::kSequence) {
    return NewSequenceView(owner, field);
  } else {
    static_assert(internal::kNoKindLeft<T>, "a value kind that the Python module does not know");
  }
}

// The Python class of a value of type T; of the elements, for a sequence.
template <class T>
PyObject* PythonClassOf() {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kBool) {
    return reinterpret_cast<PyObject*>(&PyBool_Type);
  } else if constexpr (kKind == ValueKind::kInt) {
    return reinterpret_cast<PyObject*>(&PyLong_Type);
  } else if constexpr (kKind == ValueKind::kText) {
    return reinterpret_cast<PyObject*>(&PyUnicode_Type);
  } else if constexpr (kKind == ValueKind::kEnumeration ||
                       kKind == ValueKind::kColorprefsEnumeration) {
    return EnumerationClass<T>::type;
  } else if constexpr (kKind == ValueKind::kSequence) {
    return reinterpret_cast<PyObject*>(g_class<typename T::value_type>);
  } else {
    return reinterpret_cast<PyObject*>(g_class<T>);
  }
}

template <class T>
std::string AnnotationOf() {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kEnumeration || kKind == ValueKind::kColorprefsEnumeration) {
    return std::string(internal::EnumerationTypeName<T>()) + " | int";
  } else if constexpr (kKind == ValueKind::kSequence) {
    return std::string("RecordList[") + internal::TypeName<typename T::value_type>().data() + "]";
  } else if constexpr (kKind == ValueKind::kRecord) {
    return std::string(internal::TypeName<T>());
  } else if constexpr (kKind == ValueKind::kPageNumbers) {
    return "PageNumberSettings";
  } else {
    return ShortName(reinterpret_cast<PyTypeObject*>(PythonClassOf<T>()));
  }
}

// A copy of the value of an object of T's class (a record or a PageNumberSettings).
template <class T>
std::optional<T> ObjectFromPython(PyObject* value, const Where& where) {
  if (!IsInstance<T>(value)) {
    RaiseNot(PyExc_TypeError, where, "takes a", value, g_class<T>);
    return std::nullopt;
  }
  const T* source = ValueIn<T>(value);
  if (source == nullptr) return std::nullopt;
  return *source;
}

// A copy of the values of the elements of any iterable of the element's class.
template <class Sequence>
std::optional<Sequence> SequenceFromPython(PyObject* value, const Where& where) {
  using Element = typename Sequence::value_type;
  // A text is iterable, and an element would be refused element by element: both are refused
  // as a whole. What the iteration raises besides TypeError (a view of a sequence whose field is
  // gone, an iterator's own error) is raised as it is.
  PyObject* items = nullptr;
  if (!PyUnicode_Check(value) && !PyBytes_Check(value) && !IsInstance<Element>(value)) {
    items = PySequence_Fast(value, "");
    if (items == nullptr && !PyErr_ExceptionMatches(PyExc_TypeError)) return std::nullopt;
  }
  if (items == nullptr) {
    PyErr_Clear();
    RaiseNot(PyExc_TypeError, where, "takes a list of", value, g_class<Element>);
    return std::nullopt;
  }
  const Py_ssize_t count = PySequence_Fast_GET_SIZE(items);
  std::optional<Sequence> sequence(std::in_place);
  sequence->reserve(static_cast<std::size_t>(count));
  for (Py_ssize_t i = 0; i < count; ++i) {
    std::optional<Element> element =
        ObjectFromPython<Element>(PySequence_Fast_GET_ITEM(items, i), Where{where.field, i});
    if (!element) {
      Py_DECREF(items);
      return std::nullopt;
    }
    sequence->push_back(std::move(*element));
  }
  Py_DECREF(items);
  return sequence;
}

// The C++ value of a Python value for a field of value type T; nothing, with an exception set,
// for a value the field does not take.
template <class T>
std::optional<T> FromPython(PyObject* value, const Where& where) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kBool) {
    return BoolFromPython(value, where);
  } else if constexpr (kKind == ValueKind::kInt) {
    return IntFromPython(value, where);
  } else if constexpr (kKind == ValueKind::kText) {
    return TextFromPython(value, where);
  } else if constexpr (kKind == ValueKind::kEnumeration ||
                       kKind == ValueKind::kColorprefsEnumeration) {
    std::string_view name;
    if (IsEnumeratorName(value, name)) return EnumeratorFromName<T>(value, name, where);
    const std::optional<std::int32_t> number =
        EnumerationFromPython(value, where, EnumerationClass<T>::type);
    if (!number) return std::nullopt;
    return static_cast<T>(*number);
  } else if constexpr (kKind == ValueKind::kPageNumbers || kKind == ValueKind::kRecord) {
    return ObjectFromPython<T>(value, where);
  } else if constexpr (kKind == ValueKind::kSequence) {
    return SequenceFromPython<T>(value, where);
  } else {
    static_assert(internal::kNoKindLeft<T>, "a value kind that the Python module does not know");
  }
}

}  // namespace jobspeci_python

#endif  // JOBSPECI_PYTHON_VALUES_H
