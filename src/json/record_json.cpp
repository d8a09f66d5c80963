// The JSON form of the records and sequences: one walk over the field tables for each direction,
// written once for all six records, with nlohmann/json for the JSON itself.
#include "jobspeci/json.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "jobspeci/enumerations.h"
#include "jobspeci/internal/enumerator_names.h"
#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/value_text.h"

namespace zarn::iface::jobspeci {

// Turns records and sequences into JSON text and back through an nlohmann document tree. For
// writing, Writer walks a value's fields into a tree and Dump prints it. For reading, Parse checks
// the size and runs the parser with Guard watching each event, then Reader walks the finished tree
// and fills a default-constructed value. Guard has to work during the parse, because a finished
// tree no longer shows that a name was repeated. Problems found in the input are thrown as
// JsonError, carrying the path of the offending value and the problem itself.
JsonError::JsonError(std::string path, std::string problem)
    : std::runtime_error(path.empty() ? problem : path + ": " + problem),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

namespace detail {
namespace {

using namespace internal;

// Objects keep their members in the order they were written: the declared order.
using Json = nlohmann::ordered_json;

// --- Texts: UTF-8 or base64 ---------------------------------------------------------------------

// Whether `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // The cast matters where char is signed: there a byte such as 0xE2 would be negative, and the
    // range checks below would misplace it.
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
      code = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
      code = byte & 0x0Fu;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
      code = byte & 0x07u;
    } else {
      return false;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // never leads to a read past it.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      // Each continuation byte adds six bits. E2 82 AC starts with 0x2, becomes 0x82 and ends as
      // 0x20AC.
      code = (code << 6) | (next & 0x3Fu);
    }
    // The lead byte alone does not rule out every bad form. E0 80 80 decodes to 0, below 0x800, so
    // it is overlong; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000, past the
    // last code point.
    const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// The position of a character is the six-bit value it stands for. The digit lambda in FromBase64
// is the inverse of this table, so the two must change together.
constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes at a time into 24 bits and writes them as four digits, with '=' for digits
// that have no input byte behind them. The single byte 0x41 gives the group 0x410000, whose first
// two digits are both 16, hence "QQ==". Empty input gives empty text.
std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64Digits[(group >> 18) & 0x3F];
    out += kBase64Digits[(group >> 12) & 0x3F];
    out += left > 1 ? kBase64Digits[(group >> 6) & 0x3F] : '=';
    out += left > 2 ? kBase64Digits[group & 0x3F] : '=';
  }
  return out;
}

// The bytes of canonical base64 text (padded, no white space, unused bits zero); nothing for
// anything else.
std::optional<std::string> FromBase64(std::string_view text) {
  // With the length a multiple of four, the loop below can read four characters at each step
  // without further bounds checks. Empty text passes and decodes to no bytes.
  if (text.size() % 4 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Only the last group may be padded, and by at most two characters. An '=' anywhere else, as
    // in "AB=C" or "A===", reaches digit, which returns -1 and so rejects the text.
    const std::size_t padding = !last ? 0 : text[i + 3] != '=' ? 0 : text[i + 2] != '=' ? 1 : 2;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int value = k < 4 - padding ? digit(text[i + k]) : 0;
      if (value < 0) return std::nullopt;
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    out += static_cast<char>(group >> 16);
    if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(group & 0xFF);
    // Refuses leftover bits that the encoder would have left zero, so that each byte string has a
    // single accepted spelling. "QQ==" gives 0x410000 and decodes to 0x41; "QR==" gives 0x411000,
    // where 0x1000 is left over, and is refused.
    if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) {
      return std::nullopt;
    }
  }
  return out;
}

// The UTF-8 check comes first because nlohmann's dump throws, by default, on a string that is not
// valid UTF-8. Other bytes go into a one-member object, the shape that TextFromJson recognizes.
Json TextToJson(const std::string& text) {
  if (IsUtf8(text)) return text;
  Json bytes = Json::object();
  bytes["base64"] = Base64(text);
  return bytes;
}

// --- Writing -------------------------------------------------------------------------------------

class Writer {
 public:
  // Keeps a reference to the options, not a copy, so they must outlive the writer.
  explicit Writer(const JsonOptions& options) : options_(options) {}

  template <class Impl>
  Json Fields(const Impl& impl) {
    // Made an object explicitly: a default Json is null, and a record with no field set would
    // otherwise be written as null instead of {}.
    Json object = Json::object();
    ForEachValue(impl, [&](const FieldInfo& row, const auto& field) {
      Field(object, row, field);
      return true;
    });
    return object;
  }

  // Chooses the JSON form from the static type, at compile time, and recurses through Fields for
  // records and through itself for sequence elements. A type that fits no branch fails to compile
  // at the static_assert.
  template <class T>
  Json Value(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>) {
      return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
      return TextToJson(value);
    } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
      Json object = Json::object();
      object["enabled"] = value.getEnabled();
      object["first_number"] = value.getFirstNumber();
      object["prefix"] = TextToJson(value.getPrefix());
      return object;
    } else if constexpr (std::is_enum_v<T>) {
      // The enumerator's name, the number where there is none.
      if (const std::optional<std::string_view> name = EnumeratorName(value)) {
        return std::string(*name);
      }
      // Keeps a value without a name from being lost: Reader's Enumerator accepts any 32-bit
      // integer and casts it back.
      return static_cast<std::int32_t>(value);
    } else if constexpr (kIsRecord<T>) {
      return Fields(ImplOrDefault(value));
    } else {
      static_assert(kIsSequence<T>);
      Json array = Json::array();
      for (const auto& element : value) array.push_back(Value(element));
      return array;
    }
  }

 private:
  // Taken for optional fields, as the more specialized of the two overloads. An empty optional is
  // left out altogether, not written as null; Reader in turn treats a missing optional field as
  // unset and refuses null.
  template <class T>
  void Field(Json& object, const FieldInfo& row, const std::optional<T>& field) {
    if (!field) return;
    const std::string name(row.name);
    if (row.secret && !options_.reveal_pincode) {
      // Masked as in the text, unless its value is asked for.
      object[name] = kSecretMask;
    } else {
      object[name] = Value(*field);
    }
  }

  // Plain fields are written whatever their value, since Reader requires them to be present. No
  // masking happens here: it applies to optional fields only.
  template <class T>
  void Field(Json& object, const FieldInfo& row, const T& field) {
    object[std::string(row.name)] = Value(field);
  }

  const JsonOptions& options_;
};

// Any negative indent becomes -1, nlohmann's compact form on one line. Zero still breaks lines,
// but without indentation.
std::string Dump(const Json& json, const JsonOptions& options) {
  return json.dump(options.indent < 0 ? -1 : options.indent);
}

// --- Reading -------------------------------------------------------------------------------------

std::string Join(const std::string& path, std::string_view name) {
  // Extends an error path by a member name. At the root there is no leading dot: "" and "a" give
  // "a", then "a" and "b" give "a.b". Array positions are appended by the callers, as in "[0].a".
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// What a JSON value is, for errors.
std::string KindOf(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_float:
      return "a number with a fraction or exponent";
    // Signed and unsigned integers both end up here.
    default:
      return "a number";
  }
}

// Marked noreturn, as Expected is, so that functions with a result may end in a call to it.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
  throw JsonError(path, problem);
}

[[noreturn]] void Expected(const std::string& path, const std::string& what, const Json& json) {
  Fail(path, "expected " + what + ", not " + KindOf(json));
}

// A JSON integer that fits in 32 bits.
std::optional<std::int32_t> Int32Of(const Json& json, const std::string& path) {
  // Unsigned has to be tested first: nlohmann's is_number_integer is true for unsigned values too,
  // and one above the 64-bit signed range would be misread by the signed branch. 2147483647 is
  // accepted here and 2147483648 fails.
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      Fail(path, "the integer " + std::to_string(value) + " does not fit in 32 bits");
    }
    return static_cast<std::int32_t>(value);
  }
  if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      Fail(path, "the integer " + std::to_string(value) + " does not fit in 32 bits");
    }
    return static_cast<std::int32_t>(value);
  }
  // Not an integer, which is left to the caller: Value reports it, while Enumerator goes on to try
  // a name. A number written as 1.0 is a float to the parser and ends here as well.
  return std::nullopt;
}

std::string TextFromJson(const Json& json, const std::string& path) {
  if (json.is_string()) return json.get<std::string>();
  // The object must hold base64 and nothing else; with a second member it is refused below as not
  // being a text. The decoded bytes may happen to be valid UTF-8, although TextToJson would write
  // those as a plain string.
  if (json.is_object() && json.size() == 1 && json.contains("base64")) {
    const Json& encoded = json.at("base64");
    if (!encoded.is_string()) Expected(Join(path, "base64"), "a base64 string", encoded);
    if (std::optional<std::string> bytes = FromBase64(encoded.get_ref<const std::string&>())) {
      return *bytes;
    }
    Fail(Join(path, "base64"), "not canonical base64");
  }
  Expected(path, "a text (a string, or {\"base64\": ...})", json);
}

// Fills a value from a parsed tree, the counterpart of Writer. Values are stored as they are read,
// so a failure leaves the target partly filled; FromJson reads into a local that the exception
// discards.
class Reader {
 public:
  // Goes through the JSON members in whatever order they come and looks up the field for each,
  // then makes a second walk for required fields that had no member. An unknown name is an error,
  // not skipped.
  template <class Impl>
  void Fields(const Json& json, const std::string& path, Impl& impl) {
    if (!json.is_object()) Expected(path, "an object", json);
    // One flag per field, indexed by its position in the walk. Both walks must visit the fields in
    // the same order, or the second would check the wrong flags.
    std::vector<bool> seen(std::size(FieldTable<Impl>::kInfos), false);
    for (auto member = json.begin(); member != json.end(); ++member) {
      const std::string& key = member.key();
      const Json& value = member.value();
      bool known = false;
      std::size_t index = 0;
      ForEachValue(impl, [&](const FieldInfo& row, auto& field) {
        if (row.name != key) {
          ++index;
          return true;
        }
        known = true;
        seen[index] = true;
        Field(value, Join(path, key), row, field);
        return false;
      });
      if (!known) {
        Fail(Join(path, key),
             "no field of that name in " + std::string(FieldTable<Impl>::kRecordName));
      }
    }
    std::size_t index = 0;
    ForEachValue(impl, [&](const FieldInfo& row, const auto& field) {
      // The index advances for optional fields too, since it is incremented before IsRequired is
      // asked.
      if (!seen[index++] && IsRequired(field)) Fail(Join(path, row.name), "missing, and required");
      return true;
    });
  }

  // Mirrors Writer's Value branch by branch. A new kind of value needs a branch in both, or what
  // one writes the other can't read.
  template <class T>
  void Value(const Json& json, const std::string& path, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!json.is_boolean()) Expected(path, "true or false", json);
      value = json.get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
      if (const std::optional<std::int32_t> number = Int32Of(json, path)) {
        value = *number;
      } else {
        Expected(path, "an integer", json);
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      value = TextFromJson(json, path);
    } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
      PageNumbers(json, path, value);
    } else if constexpr (std::is_enum_v<T>) {
      Enumerator(json, path, value);
    } else if constexpr (kIsRecord<T>) {
      Fields(json, path, MutableImplOrRevived(value));
    } else {
      static_assert(kIsSequence<T>);
      if (!json.is_array()) Expected(path, "an array", json);
      value.reserve(json.size());
      std::size_t index = 0;
      for (const Json& element : json) {
        // The element is created in the vector first and then filled in place. Its position goes
        // into the path, so a bad field "a" in the first element of the outermost array is
        // reported at "[0].a".
        Value(element, path + "[" + std::to_string(index++) + "]", value.emplace_back());
      }
    }
  }

 private:
  // Being required follows from the field's declared type alone: an optional may be missing,
  // anything else may not.
  template <class T>
  static bool IsRequired(const std::optional<T>&) {
    return false;
  }
  template <class T>
  static bool IsRequired(const T&) {
    return true;
  }

  template <class T>
  void Field(const Json& json, const std::string& path, const FieldInfo& row,
             std::optional<T>& field) {
    // Checked before reading, because the mask is an ordinary string and would otherwise be stored
    // as the secret. Other fields may hold the same text.
    if (row.secret && json.is_string() && json.get_ref<const std::string&>() == kSecretMask) {
      Fail(path, "masked; write the JSON with the pincode revealed to read it back");
    }
    // The optional is engaged before its value is read. A JSON null therefore doesn't mean unset:
    // it fails in Value as the wrong kind.
    Value(json, path, field.emplace());
  }

  template <class T>
  void Field(const Json& json, const std::string& path, const FieldInfo&, T& field) {
    Value(json, path, field);
  }

  template <class E>
  void Enumerator(const Json& json, const std::string& path, E& value) {
    if (const std::optional<std::int32_t> number = Int32Of(json, path)) {
      // A number need not match a named enumerator, which lets the numbers that Writer falls back
      // to be read again.
      value = static_cast<E>(*number);
      return;
    }
    if (!json.is_string()) Expected(path, "an enumerator's name or number", json);
    const auto& name = json.get_ref<const std::string&>();
    if (const std::optional<E> found = EnumeratorNamed<E>(name)) {
      value = *found;
      return;
    }
    Fail(path, "no enumerator named " + Quoted(name));
  }

  // These settings are read by hand through their setters, not by the field walk. The three flags
  // take the place of the seen list in Fields: all three members are required, in any order, and
  // no others are allowed.
  void PageNumbers(const Json& json, const std::string& path,
                   pagemarks::PageNumberSettings& value) {
    if (!json.is_object()) Expected(path, "an object", json);
    bool enabled = false, first_number = false, prefix = false;
    for (const auto& [key, member] : json.items()) {
      const std::string member_path = Join(path, key);
      if (key == "enabled") {
        bool flag = false;
        Value(member, member_path, flag);
        value.setEnabled(flag);
        enabled = true;
      } else if (key == "first_number") {
        int number = 0;
        Value(member, member_path, number);
        value.setFirstNumber(number);
        first_number = true;
      } else if (key == "prefix") {
        value.setPrefix(TextFromJson(member, member_path));
        prefix = true;
      } else {
        Fail(member_path, "no field of that name in PageNumberSettings");
      }
    }
    if (!enabled) Fail(Join(path, "enabled"), "missing, and required");
    if (!first_number) Fail(Join(path, "first_number"), "missing, and required");
    if (!prefix) Fail(Join(path, "prefix"), "missing, and required");
  }
};

// The parser's own checks, made while it reads: no nesting past the limit and no object member
// given twice. Each open object keeps the names it has seen; the path of a repeated name is
// built from the open containers.
class Guard {
 public:
  bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    // Comes before the event is handled, so the path reported is that of the containers and keys
    // recorded so far.
    if (depth > kJsonMaxDepth) {
      Fail(Path(), "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    }
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        Enter(event == Event::array_start);
        break;
      case Event::object_end:
      case Event::array_end:
        // The frame is popped before Next, so that the finished container counts as one element of
        // the array around it. Scalars reach Next through the value event instead.
        open_.pop_back();
        Next();
        break;
      case Event::key: {
        Frame& object = open_.back();
        // Stored before the duplicate check so that Path names the repeated member. In [1, {"a":
        // 1, "a": 2}] the array's index is 1 after the first element, and the second "a" is
        // reported at "[1].a".
        object.key = parsed.get<std::string>();
        if (!object.names.insert(object.key).second) Fail(Path(), "given twice");
        break;
      }
      case Event::value:
        Next();
        break;
    }
    // A false result would make nlohmann drop the value from the tree; Guard only lets pass or
    // throws.
    return true;
  }

 private:
  // One open container. An array uses index, the position of the element now being read; an object
  // uses key, the latest member name, and names, all those seen so far.
  struct Frame {
    bool array = false;
    std::size_t index = 0;
    std::string key;
    std::set<std::string> names;
  };

  void Enter(bool array) {
    Frame frame;
    frame.array = array;
    open_.push_back(std::move(frame));
  }

  // A value of the innermost open array is done.
  void Next() {
    // Nothing is open once the outermost value is done. In an object there is nothing to count, as
    // the next key event replaces the name.
    if (!open_.empty() && open_.back().array) ++open_.back().index;
  }

  std::string Path() const {
    std::string path;
    for (const Frame& frame : open_) {
      if (frame.array) {
        path += "[" + std::to_string(frame.index) + "]";
      } else if (!frame.key.empty() || !frame.names.empty()) {
        // Reached only once the object has had a key; before that it adds nothing to the path.
        // Testing names as well as key tells an empty member name from no name yet.
        path = Join(path, frame.key);
      }
    }
    return path;
  }

  // The open containers, outermost first. Start events push and end events pop, so the last frame
  // is the one being read.
  std::vector<Frame> open_;
};

Json Parse(std::string_view text) {
  // Refused before any parsing, so oversized text costs no tree. The shift by 20 turns bytes into
  // MiB, 1048576 bytes each.
  if (text.size() > kJsonMaxBytes) {
    Fail("", "longer than " + std::to_string(kJsonMaxBytes >> 20) + " MiB");
  }
  // nlohmann's messages, "[json.exception.parse_error.101] parse error at line 1, column 5: ...",
  // without their tags.
  auto message = [](const std::exception& error) {
    std::string what = error.what();
    if (const std::size_t tag_end = what.find("] "); tag_end != std::string::npos) {
      what.erase(0, tag_end + 2);
    }
    return what;
  };
  try {
    // Each parse gets a new Guard, as its stack of open containers belongs to one document. The
    // JsonError it throws is not an nlohmann exception, so it passes both handlers below with its
    // path intact.
    return Json::parse(text.begin(), text.end(), Guard());
  } catch (const nlohmann::json::parse_error& error) {
    // parse_error derives from nlohmann's exception, so its handler has to come first.
    Fail("", "not JSON: " + message(error));
  } catch (const nlohmann::json::exception& error) {
    // A number too large for a double, for one.
    Fail("", "unreadable JSON: " + message(error));
  }
}

}  // namespace
}  // namespace detail

// Defined here and not in a header, so it is available just for the types that the macros below
// instantiate explicitly. The parsed tree is a temporary that lives until Reader has finished with
// it.
template <class Value>
Value FromJson(std::string_view json) {
  Value value;
  detail::Reader().Value(detail::Parse(json), "", value);
  return value;
}

// Defines ToJson and instantiates FromJson for one record type. #Record puts the type's name into
// the text handed to ImplOrReportedDefault.
#define JOBSPECI_DEFINE_JSON(Record, FIELDS)                                                   \
  std::string ToJson(const Record& record, const JsonOptions& options) {                       \
    const auto& impl =                                                                         \
        internal::ImplOrReportedDefault(record, "zarn::iface::jobspeci::ToJson(" #Record ")"); \
    return detail::Dump(detail::Writer(options).Fields(impl), options);                        \
  }                                                                                            \
  template JOBSPECI_JSON_EXPORT Record FromJson<Record>(std::string_view json);
// The list is included with this row macro defined, so each record row in it expands to one pair
// of functions. A record added to the list needs no change here.
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_JSON(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_JSON

// The same for a vector of records. The whole sequence goes through ReportMovedFromRecords once,
// before writing begins.
#define JOBSPECI_DEFINE_SEQUENCE_JSON(List, Element)                                        \
  std::string ToJson(const std::vector<Element>& sequence, const JsonOptions& options) {    \
    internal::ReportMovedFromRecords(sequence, "zarn::iface::jobspeci::ToJson(" #List ")"); \
    return detail::Dump(detail::Writer(options).Value(sequence), options);                  \
  }                                                                                         \
  template JOBSPECI_JSON_EXPORT std::vector<Element> FromJson<std::vector<Element>>(        \
      std::string_view json);
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_SEQUENCE_JSON(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_SEQUENCE_JSON

}  // namespace zarn::iface::jobspeci
