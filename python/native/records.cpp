// The six record classes, made at import from the field tables: one getset descriptor per row of
// a record's table, in declared order, and the record operations (bytes, JSON) on top of the
// shared ones of value_classes.h. Nothing here names a record or a field.
#include "records.h"

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "arguments.h"
#include "dict_form.h"
#include "jobspeci/bytes.h"
#include "jobspeci/diff.h"
#include "jobspeci/internal/enumerator_names.h"
#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/json.h"
#include "objects.h"
#include "value_classes.h"
#include "values.h"

namespace jobspeci_python {
namespace {

namespace jobspeci = zarn::iface::jobspeci;
using internal::ImplType;

// Decodes (and JSON texts) of this many bytes or more release the GIL. A smaller one is quick:
// releasing is cheap, but taking the GIL back waits for the threads that got it meanwhile, which
// would cost the caller far more than the others gain (bench/NOTES.md).
constexpr std::size_t kReleaseGilFrom = 4096;

// The slot of one row of R's table: its member pointer beside what every field has.
template <class R, class Storage>
struct MemberSlot : FieldSlot {
  Storage ImplType<R>::*member = nullptr;
};

template <class R, class Storage>
const MemberSlot<R, Storage>& SlotOf(const void* closure) {
  return *static_cast<const MemberSlot<R, Storage>*>(closure);
}

// The value of a row whose values are records, PageNumberSettings or sequences, inside the
// record that `parent` holds or views; nullptr with ReferenceError set when it is unassigned.
template <class R, class Storage>
internal::ValueOf<Storage>* FieldValue(PyObject* parent, const FieldSlot& field) {
  R* record = ValueIn<R>(parent);
  if (record == nullptr) return nullptr;
  Storage& storage = internal::ImplOrSilentlyRevive(*record).*
                     static_cast<const MemberSlot<R, Storage>&>(field).member;
  if constexpr (internal::kIsOptional<Storage>) {
    if (!storage) {
      RaiseUnassigned(parent, field);
      return nullptr;
    }
    return &*storage;
  } else {
    return &storage;
  }
}

// The value of such a row, or of its element `index` for a sequence.
template <class R, class Storage>
void* Locate(PyObject* parent, const FieldSlot& field, Py_ssize_t index) {
  auto* value = FieldValue<R, Storage>(parent, field);
  if (value == nullptr) return nullptr;
  if constexpr (internal::kIsSequence<internal::ValueOf<Storage>>) {
    if (index < 0 || static_cast<std::size_t>(index) >= value->size()) {
      return RaiseElementGone(parent, field, index, value->size());
    }
    return &(*value)[static_cast<std::size_t>(index)];
  } else {
    return value;
  }
}

// How many elements a sequence row holds, for the view of the sequence.
template <class R, class Storage>
Py_ssize_t SequenceSize(PyObject* parent, const FieldSlot& field) {
  const auto* sequence = FieldValue<R, Storage>(parent, field);
  return sequence == nullptr ? -1 : static_cast<Py_ssize_t>(sequence->size());
}

template <class R, class Storage>
PyObject* GetField(PyObject* self, void* closure) {
  const auto& slot = SlotOf<R, Storage>(closure);
  return Guarded<PyObject*>(nullptr, [&]() -> PyObject* {
    const R* record = ValueIn<R>(self);
    if (record == nullptr) return nullptr;
    // In place, through the tier: an unassigned field reads as None and reports nothing.
    const Storage& storage = internal::ImplOrSilentlyReadDefault(*record).*slot.member;
    if constexpr (internal::kIsOptional<Storage>) {
      if (!storage) Py_RETURN_NONE;
      return ToPython(*storage, self, slot);
    } else {
      return ToPython(storage, self, slot);
    }
  });
}

// What assigning `value` to the field stores: the value converted whole, which may run Python
// code (an __index__, an iterator); None (or `del`) clears an optional field, and a required
// one always holds a value.
template <class R, class Storage>
std::optional<Storage> StoredValue(PyObject* value, const MemberSlot<R, Storage>& slot) {
  if (value == nullptr || value == Py_None) {
    if constexpr (internal::kIsOptional<Storage>) {
      return std::optional<Storage>(std::in_place);
    } else {
      PyErr_Format(PyExc_TypeError, "%U is required: it cannot be %s", slot.qualified_name,
                   value == nullptr ? "deleted" : "None");
      return std::nullopt;
    }
  }
  std::optional<internal::ValueOf<Storage>> converted =
      FromPython<internal::ValueOf<Storage>>(value, Where{&slot});
  if (!converted) return std::nullopt;
  return std::optional<Storage>(std::in_place, std::move(*converted));
}

template <class R, class Storage>
Storage& FieldOf(void* record, const MemberSlot<R, Storage>& slot) {
  return internal::ImplOrSilentlyRevive(*static_cast<R*>(record)).*slot.member;
}

// The value is converted first, then the record found, so that nothing points into it while
// Python code runs.
template <class R, class Storage>
int SetField(PyObject* self, PyObject* value, void* closure) {
  return Guarded<int>(-1, [&] {
    const auto& slot = SlotOf<R, Storage>(closure);
    std::optional<Storage> stored = StoredValue(value, slot);
    if (!stored) return -1;
    R* record = ValueIn<R>(self);
    if (record == nullptr) return -1;
    FieldOf(record, slot) = std::move(*stored);
    return 0;
  });
}

template <class R, class Storage>
int StageField(void* staged, PyObject* value, const FieldSlot& field) {
  const auto& slot = static_cast<const MemberSlot<R, Storage>&>(field);
  std::optional<Storage> stored = StoredValue(value, slot);
  if (!stored) return -1;
  FieldOf(staged, slot) = std::move(*stored);
  return 0;
}

template <class R, class Storage>
void TransferField(void* from, void* to, const FieldSlot& field) {
  const auto& slot = static_cast<const MemberSlot<R, Storage>&>(field);
  FieldOf(to, slot) = std::move(FieldOf(from, slot));
}

template <class Storage>
std::string FieldAnnotation() {
  return AnnotationOf<internal::ValueOf<Storage>>() +
         (internal::kIsOptional<Storage> ? " | None" : "");
}

// ClassFields<R>: one getset descriptor for each row of R's table.
template <class R>
void MakeFields() {
  using Impl = ImplType<R>;
  const std::string_view record = internal::FieldTable<Impl>::kRecordName;
  internal::ForEachField<Impl>([&](const auto& row) {
    using Row = std::remove_cv_t<std::remove_reference_t<decltype(row)>>;
    using Storage = typename Row::Storage;
    using Value = typename Row::Value;
    auto* slot = new MemberSlot<R, Storage>();  // for the life of the process, as the class
    const std::string qualified = std::string(record) + "." + std::string(row.name);
    slot->qualified_name = PyUnicode_InternFromString(qualified.c_str());
    if (slot->qualified_name == nullptr) throw py::error_already_set();
    slot->name = row.name.data();  // the tables' names are string literals
    slot->member = Row::member;
    slot->stage = &StageField<R, Storage>;
    slot->transfer = &TransferField<R, Storage>;
    constexpr ValueKind kKind = kValueKind<Value>;
    if constexpr (kKind == ValueKind::kRecord || kKind == ValueKind::kPageNumbers ||
                  kKind == ValueKind::kSequence) {
      slot->locate = &Locate<R, Storage>;
    }
    if constexpr (kKind == ValueKind::kSequence) {
      slot->sequence_size = &SequenceSize<R, Storage>;
      slot->new_element = &NewView<typename Value::value_type>;
    }
    std::string doc = FieldAnnotation<Storage>() + ": ";
    if constexpr (internal::kIsOptional<Storage>) {
      doc += row.secret ? "secret, masked in the text and the JSON; None when unassigned"
                        : "None when unassigned";
    } else {
      doc += "required, always holds a value";
    }
    if constexpr (kKind == ValueKind::kRecord || kKind == ValueKind::kPageNumbers) {
      doc += "; reads as a view of this field, which changes this record";
    } else if constexpr (kKind == ValueKind::kSequence) {
      doc +=
          "; reads as a view of the sequence, which reads each element from this record; "
          "assign a list to change it";
    }
    ClassFields<R>::getset.push_back(
        PyGetSetDef{slot->name, &GetField<R, Storage>, &SetField<R, Storage>, KeptText(doc), slot});
    return true;
  });
  ClassFields<R>::getset.push_back(PyGetSetDef{nullptr, nullptr, nullptr, nullptr, nullptr});
}

// --- Errors
// ---------------------------------------------------------------------------------------

// jobspeci.DecodeError, jobspeci.JsonError and jobspeci.Difference, of the package's Python part.
PyObject* g_decode_error = nullptr;
PyObject* g_json_error = nullptr;
PyObject* g_difference = nullptr;

// Texts of messages, which may quote a caller's bytes: shown, not kept.
py::str MessageText(const std::string& text) {
  PyObject* str =
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "backslashreplace");
  if (str == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(str);
}

[[noreturn]] void RaiseDecodeError(const jobspeci::DecodeError& error) {
  py::object exception = py::reinterpret_borrow<py::object>(g_decode_error)(
      MessageText(error.what()), error.offset(), MessageText(error.path()),
      MessageText(error.part()), error.needed(), error.remaining());
  PyErr_SetObject(g_decode_error, exception.ptr());
  throw py::error_already_set();
}

[[noreturn]] void RaiseJsonError(const jobspeci::JsonError& error) {
  py::object exception = py::reinterpret_borrow<py::object>(g_json_error)(
      MessageText(error.what()), MessageText(error.path()), MessageText(error.problem()));
  PyErr_SetObject(g_json_error, exception.ptr());
  throw py::error_already_set();
}

// The bytes of a bytes-like object: a bytes object is read in place (it cannot change); any
// other (bytearray, memoryview, ...) is copied first, so that no other thread can change them
// while they are read without the GIL. Any other object is a TypeError: "<operation> takes
// <taken>, not str".
class InputBytes {
 public:
  InputBytes(py::handle data, const char* operation, const char* taken = "bytes") {
    if (PyBytes_Check(data.ptr())) {
      data_ = reinterpret_cast<const std::uint8_t*>(PyBytes_AS_STRING(data.ptr()));
      size_ = static_cast<std::size_t>(PyBytes_GET_SIZE(data.ptr()));
      return;
    }
    Py_buffer view;
    if (PyUnicode_Check(data.ptr()) || PyObject_GetBuffer(data.ptr(), &view, PyBUF_SIMPLE) != 0) {
      PyErr_Clear();
      throw py::type_error(std::string(operation) + " takes " + taken + ", not " +
                           ShortName(Py_TYPE(data.ptr())));
    }
    const auto* begin = static_cast<const std::uint8_t*>(view.buf);
    copy_.assign(begin, begin + view.len);
    PyBuffer_Release(&view);
    data_ = copy_.data();
    size_ = copy_.size();
  }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::vector<std::uint8_t> copy_;
};

// --- The operations of a record
// -------------------------------------------------------------------

// A record of R's class, as a parameter or a result: shown as the class.
template <class R>
using RecordObject = Argument<RecordClass<R>>;

// The Python object of a new record that `make` makes from an input of `input_size` bytes,
// without the GIL when the input is long: no other thread can reach a record being made. What
// `make` throws passes through, once the GIL is held again.
template <class R, class Make>
RecordObject<R> NewRecord(std::size_t input_size, Make&& make) {
  std::optional<R> record;
  if (input_size >= kReleaseGilFrom) {
    py::gil_scoped_release release;
    record.emplace(make());
  } else {
    record.emplace(make());
  }
  PyObject* object = NewHolding(std::move(*record));
  if (object == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<RecordObject<R>>(object);
}

template <class R>
RecordObject<R> Decode(Argument<BytesLike> data, bool allow_trailing) {
  static const std::string operation = std::string(internal::TypeName<R>()) + ".decode";
  const InputBytes input(data, operation.c_str());
  jobspeci::DecodeOptions options;
  options.allow_trailing = allow_trailing;
  try {
    return NewRecord<R>(input.size(), [&] {
      return jobspeci::DecodeBytes<R>(input.data(), input.size(), options);
    });
  } catch (const jobspeci::DecodeError& error) {
    RaiseDecodeError(error);
  }
}

// Encode, to_json and to_dict keep the GIL: the record is reachable from every Python thread,
// and one that changed it meanwhile would race with the read.
template <class R>
py::bytes Encode(RecordObject<R> self) {
  return py::bytes(StateOf(SelfValue<R>(self)));  // the pickled state is the wire bytes
}

template <class R>
py::str ToJson(RecordObject<R> self, bool reveal_pincode, Argument<IntOrNone> indent) {
  jobspeci::JsonOptions options;
  options.reveal_pincode = reveal_pincode;
  if (!indent.is_none()) {
    if (PyBool_Check(indent.ptr()) || !PyLong_Check(indent.ptr())) {
      throw py::type_error(std::string("to_json: indent takes an int or None, not ") +
                           ShortName(Py_TYPE(indent.ptr())));
    }
    const long spaces = PyLong_AsLong(indent.ptr());
    if (spaces < 0 || spaces > 80) {
      if (PyErr_Occurred()) PyErr_Clear();
      throw py::value_error("to_json: indent takes 0 to 80 spaces, or None for one line");
    }
    options.indent = static_cast<int>(spaces);
  }
  return StrOf(jobspeci::ToJson(SelfValue<R>(self), options));
}

template <class R>
Argument<JsonDict> ToDict(RecordObject<R> self, bool reveal_pincode) {
  jobspeci::JsonOptions options;
  options.reveal_pincode = reveal_pincode;
  return Argument<JsonDict>(ObjectsOfJson(jobspeci::ToJson(SelfValue<R>(self), options)));
}

// The reader's options, with the limit `max_bytes`, a positive int; one past what a size_t holds
// sets no limit at all.
jobspeci::JsonReadOptions ReadOptions(py::handle max_bytes, const std::string& operation) {
  jobspeci::JsonReadOptions options;
  if (PyBool_Check(max_bytes.ptr()) || !PyLong_Check(max_bytes.ptr())) {
    throw py::type_error(operation + ": max_bytes takes an int, not " +
                         ShortName(Py_TYPE(max_bytes.ptr())));
  }
  int overflow = 0;
  const long long bytes = PyLong_AsLongLongAndOverflow(max_bytes.ptr(), &overflow);
  if (bytes == -1 && PyErr_Occurred()) throw py::error_already_set();
  if (overflow < 0 || (overflow == 0 && bytes < 1)) {
    throw py::value_error(operation + ": max_bytes takes a positive int, not " +
                          ShownInMessage(max_bytes.ptr(), /*quoted=*/false));
  }
  options.max_bytes = overflow != 0 ? SIZE_MAX : static_cast<std::size_t>(bytes);
  return options;
}

// The record that a JSON text describes, read without the GIL when it is long.
template <class R>
RecordObject<R> RecordOfJson(std::string_view json, const jobspeci::JsonReadOptions& options) {
  try {
    return NewRecord<R>(json.size(), [&] { return jobspeci::FromJson<R>(json, options); });
  } catch (const jobspeci::JsonError& error) {
    RaiseJsonError(error);
  }
}

// The record of a dict, through its JSON text.
template <class R>
RecordObject<R> RecordOfDict(py::handle dict, const jobspeci::JsonReadOptions& options) {
  py::str json;
  try {
    json = JsonOfObjects(dict);
  } catch (const jobspeci::JsonError& error) {
    RaiseJsonError(error);
  }
  Py_ssize_t size = 0;
  const char* ascii = PyUnicode_AsUTF8AndSize(json.ptr(), &size);
  if (ascii == nullptr) throw py::error_already_set();
  return RecordOfJson<R>(std::string_view(ascii, static_cast<std::size_t>(size)), options);
}

template <class R>
RecordObject<R> FromJson(Argument<JsonInput> text, Argument<Int> max_bytes) {
  static const std::string operation = std::string(internal::TypeName<R>()) + ".from_json";
  const jobspeci::JsonReadOptions options = ReadOptions(max_bytes, operation);
  if (PyDict_Check(text.ptr())) return RecordOfDict<R>(text, options);
  std::string json;
  if (PyUnicode_Check(text.ptr())) {
    std::optional<std::string> utf8 = TextFromPython(text.ptr(), Where{nullptr});
    if (!utf8) {
      PyErr_Clear();
      RaiseJsonError(
          jobspeci::JsonError("", "the text holds a lone surrogate, which has no UTF-8"));
    }
    json = std::move(*utf8);
  } else {
    const InputBytes input(text, operation.c_str(), "a str, bytes or a dict");
    json.assign(reinterpret_cast<const char*>(input.data()), input.size());
  }
  return RecordOfJson<R>(json, options);
}

template <class R>
RecordObject<R> FromDict(Argument<JsonDict> data, Argument<Int> max_bytes) {
  static const std::string operation = std::string(internal::TypeName<R>()) + ".from_dict";
  const jobspeci::JsonReadOptions options = ReadOptions(max_bytes, operation);
  if (!PyDict_Check(data.ptr())) {
    throw py::type_error(operation + " takes a dict, not " + ShortName(Py_TYPE(data.ptr())));
  }
  return RecordOfDict<R>(data, options);
}

template <class R>
void AddRecordClass(py::module_& module) {
  MakeFields<R>();
  static const std::string name(internal::TypeName<R>());
  static const std::string doc =
      name +
      "(**fields): the record, with one attribute per field in declared order.\n\n"
      "Every field is a keyword of the constructor; a field not given is unassigned (None), "
      "or 0 and a default record for a required one. An enumeration field takes its class's "
      "member, an int, or an enumerator's name. jobspeci.fields(" +
      name + ") lists them.";
  PyTypeObject* type = MakeValueClass<R>(module, name.c_str(), doc.c_str());
  AddMethod(type, "encode", &Encode<R>, "The wire bytes of the record.");
  AddMethod(type, "to_json", &ToJson<R>, py::arg("reveal_pincode") = false,
            py::arg("indent") = py::none(),
            "The JSON form of the record: the pincode masked unless revealed, one line unless "
            "indented (0 to 80 spaces).");
  AddMethod(type, "to_dict", &ToDict<R>, py::arg("reveal_pincode") = false,
            "The dict form of the record: its JSON form as json.loads reads it, with the same "
            "names and values; the pincode masked unless revealed.");
  AddStaticMethod(type, "decode", &Decode<R>, py::arg("data"), py::arg("allow_trailing") = false,
                  "The record that the wire bytes hold; jobspeci.DecodeError when they end too "
                  "soon, or have bytes left over that are not allowed.");
  AddStaticMethod(type, "from_json", &FromJson<R>, py::arg("text"),
                  py::arg("max_bytes") = jobspeci::kJsonMaxBytes,
                  "The record that the JSON text (or dict form) describes; jobspeci.JsonError "
                  "for anything it cannot read, or for a text longer than max_bytes.");
  AddStaticMethod(type, "from_dict", &FromDict<R>, py::arg("data"),
                  py::arg("max_bytes") = jobspeci::kJsonMaxBytes,
                  "The record that the dict form describes, read as its json.dumps is by "
                  "from_json, as strictly; jobspeci.JsonError for anything it cannot read.");
}

// The paths of diff's `ignore` or `only`: a list or tuple of str. A str alone is refused, which
// would otherwise be read as a path a character.
std::vector<std::string> PathsOf(py::handle paths, const char* option) {
  const auto refuse = [&](const char* what, PyObject* given) {
    throw py::type_error(std::string("diff: ") + option + " takes a list of str, not " + what +
                         ShortName(Py_TYPE(given)));
  };
  if (!PyList_Check(paths.ptr()) && !PyTuple_Check(paths.ptr())) refuse("", paths.ptr());
  std::vector<std::string> texts;
  for (const py::handle path : paths) {
    if (!PyUnicode_Check(path.ptr())) refuse("one holding ", path.ptr());
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(path.ptr(), &size);
    if (utf8 == nullptr) throw py::error_already_set();
    texts.emplace_back(utf8, static_cast<std::size_t>(size));
  }
  return texts;
}

template <class R>
py::list DiffOf(py::handle a, py::handle b, const jobspeci::DiffOptions& options) {
  if (!IsInstance<R>(b.ptr())) {
    throw py::type_error(std::string("diff compares two records of one class, not ") +
                         ShortName(Py_TYPE(a.ptr())) + " and " + ShortName(Py_TYPE(b.ptr())));
  }
  // A path that names no field: std::invalid_argument, a ValueError with the library's message.
  const std::vector<jobspeci::FieldDifference> differences =
      jobspeci::Diff(SelfValue<R>(a), SelfValue<R>(b), options);
  py::list list;
  const py::handle difference_class(g_difference);
  for (const jobspeci::FieldDifference& difference : differences) {
    list.append(
        difference_class(StrOf(difference.path), StrOf(difference.left), StrOf(difference.right)));
  }
  return list;
}

}  // namespace

// The pickled state of a record: its wire bytes, which keep every value, the pincode too.
template <class R>
py::object StateOf(const R& record) {
  const std::vector<std::uint8_t> bytes = jobspeci::EncodeBytes(record);
  return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

template <class R>
void FromState(py::handle state, R& record) {
  static const std::string operation = std::string(internal::TypeName<R>()) + ".__setstate__";
  const InputBytes input(state, operation.c_str());
  try {
    record = jobspeci::DecodeBytes<R>(input.data(), input.size());
  } catch (const jobspeci::DecodeError& error) {
    RaiseDecodeError(error);
  }
}

void AddRecordClasses(py::module_& module, py::module_& support) {
  g_decode_error = py::object(support.attr("DecodeError")).release().ptr();
  g_json_error = py::object(support.attr("JsonError")).release().ptr();
  g_difference = py::object(support.attr("Difference")).release().ptr();
  internal::ForEachType(internal::Records{}, [&](auto* tag) {
    AddRecordClass<std::remove_pointer_t<decltype(tag)>>(module);
  });

  LoadJsonModule();
  module.def(
      "diff",
      [](Argument<AnyRecord> a, Argument<AnyRecord> b, Argument<PathList> ignore,
         Argument<PathList> only) {
        const jobspeci::DiffOptions options{PathsOf(ignore, "ignore"), PathsOf(only, "only")};
        std::optional<Argument<ListOf<DifferenceName>>> differences;
        internal::ForEachType(internal::Records{}, [&](auto* tag) {
          using R = std::remove_pointer_t<decltype(tag)>;
          if (!differences && IsInstance<R>(a.ptr())) differences.emplace(DiffOf<R>(a, b, options));
        });
        if (!differences) {
          throw py::type_error(std::string("diff compares two records of one class, not ") +
                               ShortName(Py_TYPE(a.ptr())));
        }
        return *differences;
      },
      py::arg("a"), py::arg("b"), py::arg("ignore") = py::tuple(), py::arg("only") = py::tuple(),
      "The fields in which two records of one class differ, in declared order at every depth, "
      "each with its path and both values as text. ignore leaves out the fields at the paths it "
      "lists and all under them, as the entries write paths, with [*] for any element: "
      "\"page_program[*].media\"; where only lists paths, the fields at them and under them are "
      "all that is compared, and ignore wins over it. A path that names no field is a "
      "ValueError with the nearest names.");
  WithTextSignature(module.attr("diff"));
}

}  // namespace jobspeci_python
