// PageNumberSettings is a value of the sibling library, not a record: its three values are
// reached through its own accessors, as pagemarks' interface gives them, and listed here once.
#include "page_numbers.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "jobspeci/to_string.h"
#include "objects.h"
#include "pagemarks/pagemarks.h"
#include "value_classes.h"
#include "values.h"

namespace jobspeci_python {

using zarn::iface::pagemarks::PageNumberSettings;

// The values of PageNumberSettings: name, accessor stem, value type.
#define JOBSPECI_PAGE_NUMBER_VALUES(VALUE) \
  VALUE(enabled, Enabled, bool)            \
  VALUE(first_number, FirstNumber, int)    \
  VALUE(prefix, Prefix, std::string)

namespace {

// Getter behind each of the three attributes; `closure` is the FieldSlot that NewSlot made for it.
// The value is looked up again at each read, so a view whose field was cleared gives
// ReferenceError here.
template <class T, T (PageNumberSettings::*Get)() const>
PyObject* GetValue(PyObject* self, void* closure) {
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const PageNumberSettings* value = ValueIn<PageNumberSettings>(self);
    if (value == nullptr) return nullptr;
    // The accessor returns by value, so ToPython works on a copy and nothing points into the
    // settings while the Python object is made.
    return ToPython((value->*Get)(), self, *static_cast<const FieldSlot*>(closure));
  });
}

// What assigning `python_value` to one of the values stores: each always holds one.
template <class T>
std::optional<T> Converted(PyObject* python_value, const FieldSlot& slot) {
  // CPython calls a setter with a null value for `del`; None arrives as an ordinary object. Both
  // are refused here, before the conversion, so the message can say which of the two was tried.
  if (python_value == nullptr || python_value == Py_None) {
    PyErr_Format(PyExc_TypeError, "%U always holds a value: it cannot be %s", slot.qualified_name,
                 python_value == nullptr ? "deleted" : "None");
    return std::nullopt;
  }
  return FromPython<T>(python_value, Where{&slot});
}

// Converts first, which may run Python code, then finds the value, then stores.
template <class T, void (PageNumberSettings::*Set)(T)>
int SetValue(PyObject* self, PyObject* python_value, void* closure) {
  return Guarded<int>(-1, [&] {
    std::optional<T> converted =
        Converted<T>(python_value, *static_cast<const FieldSlot*>(closure));
    if (!converted) return -1;
    PageNumberSettings* value = ValueIn<PageNumberSettings>(self);
    // The conversion may have succeeded while the view's own field is unassigned: ReferenceError
    // is set and nothing is stored.
    if (value == nullptr) return -1;
    (value->*Set)(std::move(*converted));
    return 0;
  });
}

// The keyword constructor's counterpart of SetValue: `staged` is given directly, so there is no
// view to look through. It has no Guarded of its own, so a C++ exception passes on to the caller.
template <class T, void (PageNumberSettings::*Set)(T)>
int StageValue(void* staged, PyObject* python_value, const FieldSlot& slot) {
  std::optional<T> converted = Converted<T>(python_value, slot);
  if (!converted) return -1;
  (static_cast<PageNumberSettings*>(staged)->*Set)(std::move(*converted));
  return 0;
}

// Copies through the getter and setter, so `from` keeps its value; copying the prefix may
// allocate, unlike the move that a record's field makes.
template <class T, T (PageNumberSettings::*Get)() const, void (PageNumberSettings::*Set)(T)>
void TransferValue(void* from, void* to, const FieldSlot&) {
  (static_cast<PageNumberSettings*>(to)->*Set)((static_cast<PageNumberSettings*>(from)->*Get)());
}

// Leaves locate, sequence_size and new_element null: a bool, an int and a string read as plain
// Python values, so no view ever has one of these slots as its field.
template <class T, T (PageNumberSettings::*Get)() const, void (PageNumberSettings::*Set)(T)>
FieldSlot* NewSlot(const char* name) {
  auto* slot = new FieldSlot();  // for the life of the process, as the class
  slot->qualified_name =
      PyUnicode_InternFromString((std::string("PageNumberSettings.") + name).c_str());
  if (slot->qualified_name == nullptr) throw pybind11::error_already_set();
  // Only the pointer is kept, so `name` must outlive the slot; the macro below passes a string
  // literal.
  slot->name = name;
  slot->stage = &StageValue<T, Set>;
  slot->transfer = &TransferValue<T, Get, Set>;
  return slot;
}

}  // namespace

// Equal settings hash alike, since exactly the three values take part. For hashes e, n and p the
// result is e * 961 + n * 31 + p, in unsigned arithmetic that wraps on overflow.
std::size_t HashOf(const PageNumberSettings& value) {
  std::size_t hash = std::hash<bool>()(value.getEnabled());
  hash = hash * 31 + std::hash<int>()(value.getFirstNumber());
  return hash * 31 + std::hash<std::string>()(value.getPrefix());
}

std::string TextOf(const PageNumberSettings& value) {
  return zarn::iface::jobspeci::ToString(value);
}
// There is no shorter form for so small a value: both texts are the same.
std::string CompactTextOf(const PageNumberSettings& value) { return TextOf(value); }

// The order of the tuple is a contract with FromState, which reads it by position: enabled,
// first_number, prefix, as in (True, 5, 'A-').
py::object StateOf(const PageNumberSettings& value) {
  return py::make_tuple(value.getEnabled(), value.getFirstNumber(), StrOf(value.getPrefix()));
}

void FromState(py::handle state, PageNumberSettings& value) {
  PyObject* values = state.ptr();
  // The type check must come first, because PyTuple_GET_SIZE does not check its argument. A list
  // is reported as "not list", a pair as "not a tuple of 2".
  if (!PyTuple_Check(values) || PyTuple_GET_SIZE(values) != 3) {
    throw py::value_error(
        std::string("PageNumberSettings.__setstate__ takes a state of three values (enabled, "
                    "first_number, prefix), not ") +
        (PyTuple_Check(values) ? "a tuple of " + std::to_string(PyTuple_GET_SIZE(values))
                               : std::string(ShortName(Py_TYPE(values)))));
  }
  // In the order of the class's fields, which is the state's.
  const auto& getset = ClassFields<PageNumberSettings>::getset;
  // Counts through the state and the getset table together: at 1 it takes the state's second item
  // and the slot of first_number. This holds because both follow the order of the value list, and
  // because the table was filled when the class was made.
  Py_ssize_t i = 0;
#define JOBSPECI_PAGE_NUMBER_STATE(name, Stem, T)                                                 \
  {                                                                                               \
    const auto& slot =                                                                            \
        *static_cast<const FieldSlot*>(getset[static_cast<std::size_t>(i)].closure);              \
    std::optional<T> converted = FromPython<T>(PyTuple_GET_ITEM(values, i), Where{&slot, -1, i}); \
    if (!converted) throw py::error_already_set();                                                \
    value.set##Stem(std::move(*converted));                                                       \
    ++i;                                                                                          \
  }
  JOBSPECI_PAGE_NUMBER_VALUES(JOBSPECI_PAGE_NUMBER_STATE)
#undef JOBSPECI_PAGE_NUMBER_STATE
}

// Its values are reached through accessors that copy: the whole value is made aside, so that a
// failed allocation leaves `target` as it was.
void StoreStaged(PageNumberSettings& staged, PageNumberSettings& target,
                 const std::vector<const FieldSlot*>& given) {
  // Starts from the target so that values not in `given` survive: with only prefix given, enabled
  // and first_number stay as they were.
  PageNumberSettings result = target;
  for (const FieldSlot* slot : given) slot->transfer(&staged, &result, *slot);
  // The only write to `target`, made once every transfer has succeeded.
  target = std::move(result);
}

// Fills and ends the getset table before the class is made from it; CPython's descriptors point
// into their table, so it must not grow afterwards. A new row in the value list also needs HashOf,
// StateOf and the size of three in FromState changed by hand.
void AddPageNumbersClass(py::module_& module) {
  auto& getset = ClassFields<PageNumberSettings>::getset;
#define JOBSPECI_PAGE_NUMBER_DESCRIPTOR(name, Stem, T)       \
  getset.push_back(PyGetSetDef{                              \
      #name, &GetValue<T, &PageNumberSettings::get##Stem>,   \
      &SetValue<T, &PageNumberSettings::set##Stem>, nullptr, \
      NewSlot<T, &PageNumberSettings::get##Stem, &PageNumberSettings::set##Stem>(#name)});
  // Each row becomes one descriptor: first_number gets getFirstNumber, setFirstNumber and a slot
  // named PageNumberSettings.first_number. The setters must take their value by value, as the
  // template parameters require.
  JOBSPECI_PAGE_NUMBER_VALUES(JOBSPECI_PAGE_NUMBER_DESCRIPTOR)
#undef JOBSPECI_PAGE_NUMBER_DESCRIPTOR
  getset.push_back(PyGetSetDef{nullptr, nullptr, nullptr, nullptr, nullptr});

  MakeValueClass<PageNumberSettings>(
      module, "PageNumberSettings",
      "PageNumberSettings(enabled=False, first_number=0, prefix=''): whether and how pages are "
      "numbered, a value of the sibling library pagemarks; each of its values always holds one.");
}

}  // namespace jobspeci_python
