// FromJson: the records and sequences read from their JSON form, written once for all six records
// from the field tables, without a document tree: Reader takes nlohmann's SAX events straight
// into the record being built: a stack of the open containers, each key looked up in an index
// of its record's table, a bit per field for a key given twice, the depth checked as each
// container opens.
//
// The reader is as strict as reading a whole document first and walking it after: an error of
// the text as JSON (not JSON, nested too deep, a key given twice) anywhere in the input comes
// before an error of its content (an unknown field, a value of the wrong type, a missing required
// field), and of each the first in the text is the one reported. So the first content error is
// kept, the rest of the input is still read as JSON, and that error is thrown at the end.
#include "jobspeci/json.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "jobspeci/internal/base64.h"
#include "jobspeci/internal/enumerator_names.h"
#include "jobspeci/internal/field_path.h"
#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/nearest_names.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/value_text.h"
#include "json/json_text.h"

namespace zarn::iface::jobspeci {

JsonError::JsonError(std::string path, std::string problem)
    : std::runtime_error(path.empty() ? problem : path + ": " + problem),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

namespace detail {
namespace {

using namespace internal;

// What a JSON value is, for messages.
enum class JsonKind { kNull, kObject, kArray, kString, kBoolean, kFraction, kInteger };

const char* KindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::kNull:
      return "null";
    case JsonKind::kObject:
      return "an object";
    case JsonKind::kArray:
      return "an array";
    case JsonKind::kString:
      return "a string";
    case JsonKind::kBoolean:
      return "a boolean";
    case JsonKind::kFraction:
      return "a number with a fraction or exponent";
    case JsonKind::kInteger:
      break;
  }
  return "a number";
}

// A value that is not a container, as the parser hands it over.
struct Scalar {
  JsonKind kind = JsonKind::kNull;
  bool boolean = false;
  std::string* text = nullptr;  // kString: the parser's own buffer
  // kInteger: its value when it fits in 64 bits (a negative one signed, any other unsigned),
  // else as written.
  bool is_signed = false;
  std::int64_t signed_value = 0;
  std::uint64_t unsigned_value = 0;
  std::string_view written;
};

class Reader;

// How the reader reads a value into one kind of storage: a field's member (an optional or a
// plain value), a sequence's new element, a member of a sibling library's value.
struct SlotReader {
  void (*scalar)(Reader& reader, void* storage, bool secret, Scalar& value);
  void (*object)(Reader& reader, void* storage);
  void (*array)(Reader& reader, void* storage);
};

// Where the next value goes; no reader when it is only checked as JSON (an unknown field's
// value, everything after the first error of content).
struct Slot {
  const SlotReader* reader = nullptr;
  void* storage = nullptr;
  bool secret = false;
};

// The most fields of any record, for the bits of the fields read so far.
template <class... Types>
constexpr std::size_t MostFields(TypeList<Types...>) {
  std::size_t most = 0;
  ((most = std::max(most, kFieldCount<ImplType<Types>>)), ...);
  return most;
}
inline constexpr std::size_t kMostFields = MostFields(Records{});
using FieldBits = std::bitset<kMostFields>;

// A table's rows by name: open addressing over a hash of the name, built once per record, so a
// key costs a hash and about one comparison however many fields its record has. The hash reads
// the length and three characters, not the whole key: the names of a table differ there often
// enough, and a clash costs one more probe.
class RowIndex {
 public:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  void Add(std::string_view name, std::size_t row) {
    std::size_t slot = Hash(name);
    while (slots_[slot] != 0) slot = (slot + 1) & (kSlots - 1);
    slots_[slot] = static_cast<std::uint8_t>(row + 1);
    names_[row] = name;
  }

  // The row named `name`, or kNone.
  std::size_t Find(std::string_view name) const {
    for (std::size_t slot = Hash(name);; slot = (slot + 1) & (kSlots - 1)) {
      const std::size_t entry = slots_[slot];
      if (entry == 0) return kNone;
      const std::string_view candidate = names_[entry - 1];
      if (candidate.size() == name.size() &&
          std::memcmp(candidate.data(), name.data(), name.size()) == 0) {
        return entry - 1;
      }
    }
  }

 private:
  // At least twice the rows, so that a probe meets an empty slot soon.
  static constexpr std::size_t kSlots = 256;
  static_assert(kSlots >= 2 * kMostFields && kMostFields < 255, "RowIndex holds every row");

  static std::size_t Hash(std::string_view name) {
    if (name.empty()) return 0;
    const auto at = [&](std::size_t i) { return static_cast<std::size_t>(name[i]) & 0xFF; };
    const std::size_t size = name.size();
    return (size * 97 + at(0) * 7 + at(size / 2) * 31 + at(size - 1) * 131 +
            at(size - 2 < size ? size - 2 : 0) * 17) &
           (kSlots - 1);
  }

  std::array<std::uint8_t, kSlots> slots_{};  // a row + 1; 0 for an empty slot
  std::array<std::string_view, kMostFields> names_{};
};

// What the reader knows of one record's table, built once from it.
struct RecordShape {
  std::string_view name;
  const FieldInfo* rows = nullptr;
  std::vector<std::string_view> names;  // of the rows, in declared order, for hints
  RowIndex index;
  // The slot of each row's member in an implementation object.
  std::array<Slot (*)(void* impl), kMostFields> slot_of{};
  FieldBits required;
};

// What a container open in the input is being read into.
enum class FrameKind {
  kRecord,       // an implementation object
  kSequence,     // a std::vector of a record
  kPageNumbers,  // a pagemarks::PageNumberSettings
  kText,         // a text's {"base64": ...}
  kAnyObject,    // nothing: checked as JSON only
  kAnyArray,
};

// One open container. The reader keeps a fixed stack of them, as deep as kJsonMaxDepth, whose
// buffers are used again from container to container.
struct Frame {
  FrameKind kind = FrameKind::kAnyObject;
  void* target = nullptr;                 // what kind says
  const RecordShape* record = nullptr;    // kRecord
  Slot (*next_element)(void*) = nullptr;  // kSequence: a new element at the end
  // The member being read: an array's element, or an object's key: a row, or `key` when the
  // key names none.
  std::size_t index = 0;
  bool has_key = false;
  bool key_is_row = false;
  std::string key;
  FieldBits seen;              // the rows read
  std::set<std::string> keys;  // the keys read that name no row
  // kText: its members, and what the first one, "base64", held.
  std::size_t members = 0;
  bool base64_first = false;
  JsonKind base64_kind = JsonKind::kNull;
  std::optional<std::string> bytes;
  // kPageNumbers: the members read.
  bool enabled = false;
  int first_number = 0;
  std::string prefix;

  bool IsArray() const { return kind == FrameKind::kSequence || kind == FrameKind::kAnyArray; }
};

// The input as nlohmann's iterator adapter reads it, straight from the bytes, through iterators
// that cost what a pointer costs per character. The reader still learns how much of the input the
// parser took: each copy of the first iterator tells the place how far it got as it is destroyed,
// and the parser's own copy, the one that read, got furthest. The end is met only when the parser
// tries to read past it, which the comparison with the end iterator tells the place.
class InputPlace {
 public:
  explicit InputPlace(std::string_view text)
      : begin_(text.data()), end_(text.data() + text.size()), furthest_(begin_) {}
  InputPlace(const InputPlace&) = delete;
  InputPlace& operator=(const InputPlace&) = delete;

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    Iterator(const char* at, InputPlace* place) : at_(at), place_(place) {}
    Iterator(const Iterator&) = default;
    Iterator& operator=(const Iterator&) = default;
    ~Iterator() {
      if (place_ != nullptr) place_->Reached(at_);
    }

    reference operator*() const { return *at_; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    [[maybe_unused]] friend bool operator==(const Iterator& a, const Iterator& b) {
      return a.Meets(b);
    }
    friend bool operator!=(const Iterator& a, const Iterator& b) { return !a.Meets(b); }

   private:
    bool Meets(const Iterator& other) const {
      if (at_ != other.at_) return false;
      if (place_ != nullptr) place_->read_past_end_ = true;
      return true;
    }

    const char* at_;
    InputPlace* place_;  // none for the end
  };

  // The first iterator, which tells this place how far it got, and the end.
  Iterator begin() { return Iterator(begin_, this); }
  Iterator end() const { return Iterator(end_, nullptr); }

  std::size_t consumed() const { return static_cast<std::size_t>(furthest_ - begin_); }
  bool read_past_end() const { return read_past_end_; }

 private:
  void Reached(const char* at) { furthest_ = std::max(furthest_, at); }

  const char* const begin_;
  const char* const end_;
  const char* furthest_;
  bool read_past_end_ = false;
};

std::string OffsetText(std::size_t offset) { return "at offset " + std::to_string(offset); }

// "problem; hint", or the problem alone where there is no hint.
std::string WithHint(std::string problem, const std::string& hint) {
  return hint.empty() ? problem : problem + "; " + hint;
}

// A path as an error gives it: whole up to kMostPathShown characters, and past that its start
// and its end, so that no message runs long however deep the input nests keys that name no
// field (each of which a path shows as a fragment of at most kMostQuoted characters).
constexpr std::size_t kMostPathShown = 200;
std::string PathShown(std::string path) {
  if (path.size() <= kMostPathShown) return path;
  constexpr std::size_t kEnd = kMostPathShown / 2;
  return path.substr(0, kMostPathShown - kEnd - 3) + "..." + path.substr(path.size() - kEnd);
}

[[noreturn]] void NotJson(const std::string& problem) {
  throw JsonError("", "not JSON: " + problem);
}

// The SAX handler of nlohmann/json that reads one value of a record or sequence type.
class Reader {
 public:
  explicit Reader(std::string_view input) : input_(input) {}

  // Reads the whole input into `value`, a record or a sequence; throws JsonError.
  template <class Value>
  void Read(Value& value) {
    top_ = {&kSlotReader<Value>, &value};
    InputPlace place(input_);
    // Not strict: the parser stops after the value, and the rest is checked below.
    // Every parse error throws, so the parse never ends without its value.
    static_cast<void>(nlohmann::json::sax_parse(place.begin(), place.end(), this,
                                                nlohmann::json::input_format_t::json,
                                                /*strict=*/false));
    std::size_t rest = place.consumed();
    // To end a number the parser reads the character after it, unless the input ended there:
    // that character is the rest's first.
    if (top_is_number_ && !place.read_past_end()) --rest;
    while (rest < input_.size() && IsWhiteSpace(input_[rest])) ++rest;
    if (rest < input_.size()) {
      NotJson(input_[rest] == '\0' ? "a NUL byte " + OffsetText(rest)
                                   : "text after the value, " + OffsetText(rest));
    }
    if (failure_) throw *failure_;
  }

  // --- nlohmann/json's SAX interface ---

  bool null() { return Deliver(Scalar{}); }
  bool boolean(bool value) {
    Scalar scalar;
    scalar.kind = JsonKind::kBoolean;
    scalar.boolean = value;
    return Deliver(scalar);
  }
  bool number_integer(std::int64_t value) {
    Scalar scalar;
    scalar.kind = JsonKind::kInteger;
    scalar.is_signed = true;
    scalar.signed_value = value;
    return Deliver(scalar);
  }
  bool number_unsigned(std::uint64_t value) {
    Scalar scalar;
    scalar.kind = JsonKind::kInteger;
    scalar.unsigned_value = value;
    return Deliver(scalar);
  }
  bool number_float(double, std::string_view written) {
    // An integer past 64 bits comes as a double; it is still an integer.
    Scalar scalar;
    scalar.kind = written.find_first_of(".eE") == std::string_view::npos ? JsonKind::kInteger
                                                                         : JsonKind::kFraction;
    scalar.written = written;
    return Deliver(scalar);
  }
  bool string(std::string& text) {
    Scalar scalar;
    scalar.kind = JsonKind::kString;
    scalar.text = &text;
    return Deliver(scalar);
  }
  bool binary(nlohmann::json::binary_t&) { return true; }  // JSON text has none

  bool start_object(std::size_t) {
    const Slot slot = Enter();
    if (slot.reader != nullptr) {
      slot.reader->object(*this, slot.storage);
    } else {
      Push(FrameKind::kAnyObject);
    }
    return true;
  }
  bool start_array(std::size_t) {
    const Slot slot = Enter();
    if (slot.reader != nullptr) {
      slot.reader->array(*this, slot.storage);
    } else {
      Push(FrameKind::kAnyArray);
    }
    return true;
  }
  bool key(std::string& key);
  bool end_object();
  bool end_array() {
    --depth_;
    Done();
    return true;
  }

  bool parse_error(std::size_t position, const std::string& last_token,
                   const nlohmann::json::exception& error);

 private:
  // The storage kinds' readers, through which a slot reads.
  template <class Storage>
  static void ScalarInto(Reader& reader, void* storage, bool secret, Scalar& value);
  template <class Storage>
  static void ObjectInto(Reader& reader, void* storage);
  template <class Storage>
  static void ArrayInto(Reader& reader, void* storage);
  template <class Storage>
  static constexpr SlotReader kSlotReader = {&ScalarInto<Storage>, &ObjectInto<Storage>,
                                             &ArrayInto<Storage>};
  // The member "base64" of a text's object; its storage is the text's frame.
  static const SlotReader kBase64Reader;

  template <class Impl>
  static const RecordShape& ShapeOf();
  template <class Impl, class Row>
  static Slot RowSlot(void* impl) {
    return {&kSlotReader<typename Row::Storage>, &(static_cast<Impl*>(impl)->*Row::member)};
  }
  template <class Element>
  static Slot NextElement(void* sequence) {
    auto& elements = *static_cast<std::vector<Element>*>(sequence);
    return {&kSlotReader<Element>, &elements.emplace_back()};
  }

  template <class T>
  void ReadScalar(T& value, Scalar& scalar);
  template <class T>
  void ReadObject(T& value);
  template <class T>
  void ReadArray(T& value);
  template <class T>
  void Expected(JsonKind kind) {
    Refuse("expected " + std::string(kTraits<T>.expected) + ", not " + KindName(kind));
  }

  static bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  // The slot of the value that begins: the top one, a new element of an array, or the member
  // that the last key named.
  Slot NextSlot() {
    if (depth_ == 0) return top_;
    Frame& frame = frames_[depth_ - 1];
    if (frame.kind == FrameKind::kSequence) {
      return failure_ ? Slot{} : frame.next_element(frame.target);
    }
    return frame.IsArray() ? Slot{} : pending_;
  }

  // A container begins: its slot, once its depth is checked.
  Slot Enter() {
    if (depth_ == static_cast<std::size_t>(kJsonMaxDepth)) {
      throw JsonError(PathShown(PathThrough(depth_)),
                      "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    }
    return NextSlot();
  }

  Frame& Push(FrameKind kind, void* target = nullptr) {
    Frame& frame = frames_[depth_++];
    frame.kind = kind;
    frame.target = target;
    frame.index = 0;
    frame.has_key = false;
    frame.key_is_row = false;
    frame.seen.reset();
    frame.keys.clear();
    return frame;
  }

  bool Deliver(Scalar scalar) {
    if (depth_ == 0) {
      top_is_number_ = scalar.kind == JsonKind::kInteger || scalar.kind == JsonKind::kFraction;
    }
    const Slot slot = NextSlot();
    if (slot.reader != nullptr) slot.reader->scalar(*this, slot.storage, slot.secret, scalar);
    Done();
    return true;
  }

  // A value is done: the next one of an array is its next element.
  void Done() {
    if (depth_ > 0 && frames_[depth_ - 1].IsArray()) ++frames_[depth_ - 1].index;
  }

  // The key of `frame` names its row `row`, or something else.
  void RowKey(Frame& frame, std::size_t row) {
    frame.index = row;
    frame.key_is_row = true;
    if (frame.seen[row]) GivenTwice();
    frame.seen.set(row);
  }
  void OtherKey(Frame& frame, const std::string& key) {
    frame.key_is_row = false;
    frame.key = key;
    if (!frame.keys.insert(key).second) GivenTwice();
  }
  [[noreturn]] void GivenTwice() { throw JsonError(PathShown(PathThrough(depth_)), "given twice"); }

  // The path of the value being read in the innermost of `count` open containers; with all of
  // them, the path of the value that begins now.
  std::string PathThrough(std::size_t count) const {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
      const Frame& frame = frames_[i];
      if (frame.IsArray()) {
        AppendIndex(path, frame.index);
      } else if (frame.has_key) {
        AppendFieldName(path, KeyShown(frame));
      }
    }
    return path;
  }

  // The key that `frame` is reading, as a path shows it.
  static std::string KeyShown(const Frame& frame) {
    if (!frame.key_is_row) return EscapedFragment(frame.key);
    return std::string(frame.kind == FrameKind::kPageNumbers
                           ? kPageNumberNames[frame.index]
                           : frame.record->rows[frame.index].name);
  }

  // The first error of content, at the value being read (or at `path`): kept, and thrown once
  // the rest of the input has been read as JSON. A refusal whose hint costs a search is made only
  // while there is no error yet.
  void Refuse(std::string problem) {
    if (!failure_) RefuseAt(PathThrough(depth_), std::move(problem));
  }
  void RefuseAt(std::string path, std::string problem) {
    if (!failure_) failure_.emplace(PathShown(std::move(path)), std::move(problem));
  }

  // The value of an integer that fits in 32 bits; for any other, a refusal and nothing.
  std::optional<std::int32_t> Int32Of(const Scalar& scalar) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (scalar.written.empty()) {
      if (scalar.is_signed && scalar.signed_value >= kMin) {
        return static_cast<std::int32_t>(scalar.signed_value);
      }
      if (!scalar.is_signed && scalar.unsigned_value <= static_cast<std::uint64_t>(kMax)) {
        return static_cast<std::int32_t>(scalar.unsigned_value);
      }
    }
    const std::string written = !scalar.written.empty() ? std::string(scalar.written)
                                : scalar.is_signed      ? std::to_string(scalar.signed_value)
                                                        : std::to_string(scalar.unsigned_value);
    Refuse("the integer " + EscapedFragment(written) + " does not fit in 32 bits");
    return std::nullopt;
  }

  std::string_view input_;
  Slot top_;
  bool top_is_number_ = false;
  Slot pending_;  // the slot that the last key chose
  std::array<Frame, kJsonMaxDepth> frames_;
  std::size_t depth_ = 0;
  std::optional<JsonError> failure_;
};

template <class Impl>
const RecordShape& Reader::ShapeOf() {
  static const RecordShape shape = [] {
    RecordShape built;
    built.name = FieldTable<Impl>::kRecordName;
    built.rows = FieldTable<Impl>::kInfos;
    std::size_t row = 0;
    ForEachField<Impl>([&](auto field) {
      using Row = decltype(field);
      built.index.Add(field.name, row);
      built.names.push_back(field.name);
      built.slot_of[row] = &RowSlot<Impl, Row>;
      if (!kIsOptional<typename Row::Storage>) built.required.set(row);
      ++row;
      return true;
    });
    return built;
  }();
  return shape;
}

template <class Storage>
void Reader::ScalarInto(Reader& reader, void* storage, bool secret, Scalar& value) {
  auto& field = *static_cast<Storage*>(storage);
  if constexpr (kIsOptional<Storage>) {
    // null is an optional field left unassigned, as where its key is left out.
    if (value.kind == JsonKind::kNull) {
      field.reset();
      return;
    }
    if (secret && value.kind == JsonKind::kString && *value.text == kSecretMask) {
      reader.Refuse("masked; write the JSON with the pincode revealed to read it back");
      return;
    }
    WriteEmplaced(field, [&](auto& into) { reader.ReadScalar(into, value); });
  } else {
    reader.ReadScalar(field, value);
  }
}

template <class Storage>
void Reader::ObjectInto(Reader& reader, void* storage) {
  auto& field = *static_cast<Storage*>(storage);
  if constexpr (kIsOptional<Storage>) {
    WriteEmplaced(field, [&](auto& into) { reader.ReadObject(into); });
  } else {
    reader.ReadObject(field);
  }
}

template <class Storage>
void Reader::ArrayInto(Reader& reader, void* storage) {
  auto& field = *static_cast<Storage*>(storage);
  if constexpr (kIsOptional<Storage>) {
    WriteEmplaced(field, [&](auto& into) { reader.ReadArray(into); });
  } else {
    reader.ReadArray(field);
  }
}

const SlotReader Reader::kBase64Reader = {
    [](Reader&, void* storage, bool, Scalar& value) {
      Frame& text = *static_cast<Frame*>(storage);
      text.base64_kind = value.kind;
      if (value.kind == JsonKind::kString) text.bytes = FromBase64(*value.text);
    },
    [](Reader& reader, void* storage) {
      static_cast<Frame*>(storage)->base64_kind = JsonKind::kObject;
      reader.Push(FrameKind::kAnyObject);
    },
    [](Reader& reader, void* storage) {
      static_cast<Frame*>(storage)->base64_kind = JsonKind::kArray;
      reader.Push(FrameKind::kAnyArray);
    }};

template <class T>
void Reader::ReadScalar(T& value, Scalar& scalar) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kBool) {
    if (scalar.kind != JsonKind::kBoolean) return Expected<T>(scalar.kind);
    value = scalar.boolean;
  } else if constexpr (kKind == ValueKind::kInt) {
    if (scalar.kind != JsonKind::kInteger) return Expected<T>(scalar.kind);
    if (const std::optional<std::int32_t> number = Int32Of(scalar)) value = *number;
  } else if constexpr (kKind == ValueKind::kText) {
    if (scalar.kind != JsonKind::kString) return Expected<T>(scalar.kind);
    value = *scalar.text;
  } else if constexpr (kKind == ValueKind::kEnumeration ||
                       kKind == ValueKind::kColorprefsEnumeration) {
    if (scalar.kind == JsonKind::kInteger) {
      if (const std::optional<std::int32_t> number = Int32Of(scalar)) {
        value = static_cast<T>(*number);
      }
    } else if (scalar.kind == JsonKind::kString) {
      if (const std::optional<T> found = EnumeratorNamed<T>(*scalar.text)) {
        value = *found;
      } else if (!failure_) {
        Refuse(WithHint("no enumerator named " + QuotedFragment(*scalar.text),
                        EnumeratorHint<T>(*scalar.text)));
      }
    } else {
      Expected<T>(scalar.kind);
    }
  } else if constexpr (kKind == ValueKind::kPageNumbers || kKind == ValueKind::kRecord ||
                       kKind == ValueKind::kSequence) {
    Expected<T>(scalar.kind);
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that the JSON reader does not know");
  }
}

template <class T>
void Reader::ReadObject(T& value) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kText) {
    Frame& frame = Push(FrameKind::kText, &value);
    frame.members = 0;
    frame.base64_first = false;
    frame.base64_kind = JsonKind::kNull;
    frame.bytes.reset();
  } else if constexpr (kKind == ValueKind::kPageNumbers) {
    Frame& frame = Push(FrameKind::kPageNumbers, &value);
    frame.prefix.clear();
  } else if constexpr (kKind == ValueKind::kRecord) {
    Frame& frame = Push(FrameKind::kRecord, &ImplOrSilentlyRevive(value));
    frame.record = &ShapeOf<ImplType<T>>();
  } else if constexpr (kKind == ValueKind::kBool || kKind == ValueKind::kInt ||
                       kKind == ValueKind::kEnumeration ||
                       kKind == ValueKind::kColorprefsEnumeration ||
                       kKind == ValueKind::kSequence) {
    Expected<T>(JsonKind::kObject);
    Push(FrameKind::kAnyObject);
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that the JSON reader does not know");
  }
}

template <class T>
void Reader::ReadArray(T& value) {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kSequence) {
    Frame& frame = Push(FrameKind::kSequence, &value);
    frame.next_element = &NextElement<typename T::value_type>;
  } else if constexpr (kKind == ValueKind::kBool || kKind == ValueKind::kInt ||
                       kKind == ValueKind::kText || kKind == ValueKind::kEnumeration ||
                       kKind == ValueKind::kColorprefsEnumeration ||
                       kKind == ValueKind::kPageNumbers || kKind == ValueKind::kRecord) {
    Expected<T>(JsonKind::kArray);
    Push(FrameKind::kAnyArray);
  } else {
    static_assert(kNoKindLeft<T>, "a value kind that the JSON reader does not know");
  }
}

bool Reader::key(std::string& key) {
  Frame& frame = frames_[depth_ - 1];
  frame.has_key = true;
  pending_ = Slot{};
  switch (frame.kind) {
    case FrameKind::kRecord: {
      const RecordShape& record = *frame.record;
      if (const std::size_t row = record.index.Find(key); row != RowIndex::kNone) {
        RowKey(frame, row);
        if (!failure_) {
          pending_ = record.slot_of[row](frame.target);
          pending_.secret = record.rows[row].secret;
        }
      } else {
        OtherKey(frame, key);
        if (!failure_) {
          Refuse(WithHint("no field of that name in " + std::string(record.name),
                          DidYouMean(NearestNames(key, record.names))));
        }
      }
      break;
    }
    case FrameKind::kPageNumbers: {
      std::size_t row = 0;
      while (row < std::size(kPageNumberNames) && kPageNumberNames[row] != key) ++row;
      if (row == std::size(kPageNumberNames)) {
        OtherKey(frame, key);
        if (!failure_) {
          Refuse(WithHint("no field of that name in PageNumberSettings",
                          DidYouMean(NearestNames(key, kPageNumberNames))));
        }
        break;
      }
      RowKey(frame, row);
      if (failure_) break;
      if (row == 0) pending_ = {&kSlotReader<bool>, &frame.enabled};
      if (row == 1) pending_ = {&kSlotReader<int>, &frame.first_number};
      if (row == 2) pending_ = {&kSlotReader<std::string>, &frame.prefix};
      break;
    }
    case FrameKind::kText:
      // A text's object has one member, so the keys are kept for a repeated one only from the
      // second on.
      if (++frame.members == 1) {
        frame.key_is_row = false;
        frame.key = key;
        if (key == kBase64Key) {
          frame.base64_first = true;
          pending_ = {&kBase64Reader, &frame};
        }
      } else {
        if (frame.members == 2) frame.keys.insert(frame.key);
        OtherKey(frame, key);
      }
      break;
    case FrameKind::kAnyObject:
      OtherKey(frame, key);
      break;
    case FrameKind::kSequence:
    case FrameKind::kAnyArray:
      break;  // an array has no keys
  }
  return true;
}

bool Reader::end_object() {
  Frame& frame = frames_[depth_ - 1];
  if (!failure_) {
    switch (frame.kind) {
      case FrameKind::kRecord: {
        const RecordShape& record = *frame.record;
        if ((record.required & ~frame.seen).none()) break;
        std::size_t row = 0;
        while (!record.required[row] || frame.seen[row]) ++row;
        RefuseAt(FieldPathOf(PathThrough(depth_ - 1), record.rows[row].name),
                 "missing, and required");
        break;
      }
      case FrameKind::kPageNumbers: {
        for (std::size_t row = 0; row < std::size(kPageNumberNames); ++row) {
          if (!frame.seen[row]) {
            RefuseAt(FieldPathOf(PathThrough(depth_ - 1), kPageNumberNames[row]),
                     "missing, and required");
            break;
          }
        }
        if (failure_) break;
        auto& numbers = *static_cast<pagemarks::PageNumberSettings*>(frame.target);
        numbers.setEnabled(frame.enabled);
        numbers.setFirstNumber(frame.first_number);
        numbers.setPrefix(std::move(frame.prefix));
        break;
      }
      case FrameKind::kText:
        if (frame.members != 1 || !frame.base64_first) {
          RefuseAt(PathThrough(depth_ - 1),
                   "expected " + std::string(kTraits<std::string>.expected) + ", not an object");
        } else if (frame.base64_kind != JsonKind::kString) {
          RefuseAt(FieldPathOf(PathThrough(depth_ - 1), kBase64Key),
                   std::string("expected a base64 string, not ") + KindName(frame.base64_kind));
        } else if (!frame.bytes) {
          RefuseAt(FieldPathOf(PathThrough(depth_ - 1), kBase64Key), "not canonical base64");
        } else {
          *static_cast<std::string*>(frame.target) = std::move(*frame.bytes);
        }
        break;
      case FrameKind::kSequence:
      case FrameKind::kAnyObject:
      case FrameKind::kAnyArray:
        break;
    }
  }
  --depth_;
  Done();
  return true;
}

bool Reader::parse_error(std::size_t position, const std::string& last_token,
                         const nlohmann::json::exception& error) {
  // The parser takes a NUL byte for the end of the input; whatever it was reading then is cut
  // short by the NUL, the last byte it read.
  if (position > 0 && position <= input_.size() && input_[position - 1] == '\0') {
    NotJson("a NUL byte " + OffsetText(position - 1));
  }
  // nlohmann's messages, "[json.exception.parse_error.101] parse error at line 1, column 5:
  // ...", without their tags.
  std::string what = error.what();
  if (const std::size_t tag_end = what.find("] "); tag_end != std::string::npos) {
    what.erase(0, tag_end + 2);
  }
  // Any other exception than a parse error: a number too large for a double, the one value
  // nlohmann refuses while it reads; the path is that of the value it was reading.
  if (dynamic_cast<const nlohmann::json::parse_error*>(&error) == nullptr) {
    throw JsonError(PathShown(PathThrough(depth_)),
                    "the number " + EscapedFragment(last_token) + " is out of range");
  }
  // nlohmann quotes what it read last as it read it, whole: shown here as any fragment of input.
  const std::string as_read = "'" + last_token + "'";
  if (const std::size_t at = what.find(as_read); at != std::string::npos) {
    what.replace(at, as_read.size(), QuotedFragment(last_token));
  }
  NotJson(what);
}

// "64 MiB", or the count of bytes where the limit is no whole number of MiB.
std::string LimitText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                           : std::to_string(bytes) + " bytes";
}

template <class Value>
void ReadJson(std::string_view json, Value& value, const JsonReadOptions& options) {
  if (json.size() > options.max_bytes) {
    throw JsonError("", "longer than " + LimitText(options.max_bytes));
  }
  Reader(json).Read(value);
}

}  // namespace
}  // namespace detail

template <class Value>
Value FromJson(std::string_view json, const JsonReadOptions& options) {
  Value value;
  detail::ReadJson(json, value, options);
  return value;
}

template <class Value>
Value FromJson(std::string_view json) {
  return FromJson<Value>(json, JsonReadOptions{});
}

#define JOBSPECI_DEFINE_FROM_JSON(Value)                                      \
  template JOBSPECI_JSON_EXPORT Value FromJson<Value>(std::string_view json); \
  template JOBSPECI_JSON_EXPORT Value FromJson<Value>(std::string_view json,  \
                                                      const JsonReadOptions& options);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_FROM_JSON(Record)
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_FROM_JSON(std::vector<Element>)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_FROM_JSON

}  // namespace zarn::iface::jobspeci
