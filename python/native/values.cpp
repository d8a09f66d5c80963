/*
 * Converts texts, ints, bools and enumeration values between Python and C++, and words the
 * exceptions for values that a field refuses. FromPython in values.h picks a converter by the
 * field's kind; each one returns the C++ value, or nothing with a Python exception set. Ints and
 * enumerations first sort out the classes they refuse and then share Int32 for the range check.
 * Messages about a value start with the place that Describe makes of a Where, and text from the
 * caller goes into them through ShownInMessage.
 */
#include "values.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobspeci/internal/nearest_names.h"
#include "jobspeci/internal/shown_text.h"

namespace jobspeci_python {
namespace {

// "MediaSettings.media_weight", "TicketSettings.page_program[2]", "PageNumberSettings.
// __setstate__: value [1] of the state (first_number)", or "the value" when the value is no
// field's.
std::string Describe(const Where& where) {
  if (where.field == nullptr) return "the value";
  std::string text = PyUnicode_AsUTF8(where.field->qualified_name);
  if (where.state_index >= 0) {
    text.resize(text.rfind('.'));  // the class's name
    return text + ".__setstate__: value [" + std::to_string(where.state_index) +
           "] of the state (" + where.field->name + ")";
  }
  if (where.index >= 0) text += "[" + std::to_string(where.index) + "]";
  return text;
}

// Whether `value` is a member of an enumeration (an enum.Enum), other than an exact int.
bool IsEnumerationMember(PyObject* value) {
  // An exact int cannot be an enum member, so the usual case skips the isinstance call. If that
  // call fails, its error is dropped and the value counts as no member.
  if (PyLong_CheckExact(value)) return false;
  const int is_member = PyObject_IsInstance(value, g_enum_base);
  if (is_member < 0) PyErr_Clear();
  return is_member > 0;
}

// The 32-bit value of an int, or of an object with __index__; an OverflowError outside 32 bits.
std::optional<std::int32_t> Int32(PyObject* value, const Where& where) {
  // This is a new reference, also when the value is an int already, so each way out below has to
  // release it.
  PyObject* number = PyNumber_Index(value);
  if (number == nullptr) return std::nullopt;
  int overflow = 0;
  const long long wide = PyLong_AsLongLongAndOverflow(number, &overflow);
  // -1 is a valid value as well as the error mark; only a pending exception tells them apart.
  if (wide == -1 && PyErr_Occurred()) {
    Py_DECREF(number);
    return std::nullopt;
  }
  // The overflow flag has to be tested beside the range: for 2**70 the call gives -1 with the flag
  // set and no exception, and -1 alone would pass as a valid value.
  if (overflow != 0 || wide < INT32_MIN || wide > INT32_MAX) {
    const std::string shown = ShownInMessage(number, /*quoted=*/false);
    PyErr_Format(PyExc_OverflowError,
                 "%s takes a 32-bit int, from -2147483648 to 2147483647, not %s",
                 Describe(where).c_str(), shown.c_str());
    Py_DECREF(number);
    return std::nullopt;
  }
  Py_DECREF(number);
  return static_cast<std::int32_t>(wide);
}

}  // namespace

std::string ShownInMessage(PyObject* value, bool quoted) {
  // Both branches give an owned reference, so one release below serves either. A str is taken by
  // its own characters, without calling the __str__ of a subclass.
  PyObject* text = PyUnicode_Check(value) ? Py_NewRef(value) : PyObject_Str(value);
  PyObject* utf8 =
      text == nullptr ? nullptr : PyUnicode_AsEncodedString(text, "utf-8", "backslashreplace");
  Py_XDECREF(text);
  if (utf8 == nullptr) {
    PyErr_Clear();  // a str that fails, as that of an int past Python's digit limit
    return std::string("a ") + ShortName(Py_TYPE(value));
  }
  // Fragment reads the bytes object's own buffer, so the object is released only after the text is
  // made.
  std::string shown = internal::Fragment(
      std::string_view(PyBytes_AS_STRING(utf8), static_cast<std::size_t>(PyBytes_GET_SIZE(utf8))),
      quoted);
  Py_DECREF(utf8);
  return shown;
}

void UnexpectedKeyword(const char* class_name, PyObject* key,
                       const std::vector<std::string_view>& fields) {
  std::string message =
      std::string(class_name) + "() got an unexpected keyword argument " + ShownInMessage(key);
  // A key without UTF-8, such as one with a lone surrogate, gets the message without a hint. The
  // error of that attempt is cleared before the TypeError is set.
  if (const char* utf8 = PyUnicode_AsUTF8(key)) {
    const std::string hint = internal::DidYouMean(internal::NearestNames(utf8, fields));
    if (!hint.empty()) message += "; " + hint;
  } else {
    PyErr_Clear();
  }
  PyErr_SetString(PyExc_TypeError, message.c_str());
}

void RaiseNot(PyObject* error, const Where& where, const char* what, PyObject* value,
              PyTypeObject* what_class) {
  std::string message = Describe(where) + " " + what;
  if (what_class != nullptr) message += std::string(" ") + ShortName(what_class);
  message += std::string(", not ") + (value == Py_None ? "None" : ShortName(Py_TYPE(value)));
  PyErr_SetString(error, message.c_str());
}

PyObject* TextToPython(const std::string& text) {
  // The byte 0xFF becomes U+DCFF, which TextFromPython turns back into 0xFF.
  return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
}

std::optional<std::string> TextFromPython(PyObject* value, const Where& where) {
  if (PyUnicode_Check(value)) {
    Py_ssize_t size = 0;
    // The UTF-8 buffer belongs to the str, hence the copy; taking it by size keeps any NUL
    // characters inside the text.
    if (const char* utf8 = PyUnicode_AsUTF8AndSize(value, &size)) {
      return std::string(utf8, static_cast<std::size_t>(size));
    }
    // Lone surrogates: those that stand for bytes (U+DC80 to U+DCFF) become the bytes again.
    PyErr_Clear();
    PyObject* bytes = PyUnicode_AsEncodedString(value, "utf-8", "surrogateescape");
    if (bytes == nullptr) {
      PyErr_Clear();
      PyErr_Format(PyExc_ValueError,
                   "%s takes text that UTF-8 can encode: a lone surrogate outside U+DC80 to "
                   "U+DCFF has no bytes",
                   Describe(where).c_str());
      return std::nullopt;
    }
    std::string text(PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    return text;
  }
  if (PyBytes_Check(value)) {
    return std::string(PyBytes_AS_STRING(value), static_cast<std::size_t>(PyBytes_GET_SIZE(value)));
  }
  RaiseNot(PyExc_TypeError, where, "takes a str or bytes", value);
  return std::nullopt;
}

std::optional<int> IntFromPython(PyObject* value, const Where& where) {
  // The quick way for plain ints. One outside 32 bits, such as 2147483648, falls through to Int32,
  // which raises the OverflowError with the field's name.
  if (PyLong_CheckExact(value)) {
    int overflow = 0;
    const long number = PyLong_AsLongAndOverflow(value, &overflow);
    if (overflow == 0 && number >= INT32_MIN && number <= INT32_MAX)
      return static_cast<int>(number);
  } else if (PyBool_Check(value) || !PyIndex_Check(value) || IsEnumerationMember(value)) {
    RaiseNot(PyExc_TypeError, where, "takes an int", value);
    return std::nullopt;
  }
  return Int32(value, where);
}

std::optional<bool> BoolFromPython(PyObject* value, const Where& where) {
  // True and False are single objects, so identity is enough, and 1 or 0 is refused.
  if (value == Py_True) return true;
  if (value == Py_False) return false;
  RaiseNot(PyExc_TypeError, where, "takes a bool", value);
  return std::nullopt;
}

std::optional<std::int32_t> EnumerationFromPython(PyObject* value, const Where& where,
                                                  PyObject* type) {
  // A member of the field's own enumeration skips the checks, since IsEnumerationMember would
  // refuse it along with members of other enumerations.
  const bool own_member = Py_TYPE(value) == reinterpret_cast<PyTypeObject*>(type);
  if (!own_member && (PyBool_Check(value) || !PyIndex_Check(value) || IsEnumerationMember(value))) {
    const std::string what = std::string("takes a ") +
                             ShortName(reinterpret_cast<PyTypeObject*>(type)) +
                             ", its int or its name";
    RaiseNot(PyExc_TypeError, where, what.c_str(), value);
    return std::nullopt;
  }
  return Int32(value, where);
}

bool IsEnumeratorName(PyObject* value, std::string_view& name) {
  // A member of an enumeration derived from str is turned away here, and EnumerationFromPython
  // then refuses it with a TypeError.
  if (!PyUnicode_Check(value) || IsEnumerationMember(value)) return false;
  Py_ssize_t size = 0;
  // The name points into the str's own UTF-8 buffer, so it is valid only while the caller holds
  // the value.
  const char* utf8 = PyUnicode_AsUTF8AndSize(value, &size);
  if (utf8 == nullptr) {
    PyErr_Clear();  // a lone surrogate: no enumerator's name
    name = {};
  } else {
    name = std::string_view(utf8, static_cast<std::size_t>(size));
  }
  return true;
}

void RaiseNoEnumerator(const Where& where, PyObject* name, std::string_view type_name,
                       const std::string& hint) {
  std::string message =
      Describe(where) + ": no " + std::string(type_name) + " named " + ShownInMessage(name);
  if (!hint.empty()) message += "; " + hint;
  PyErr_SetString(PyExc_ValueError, message.c_str());
}

}  // namespace jobspeci_python
