// The descriptor as JSON and back. Written through nlohmann/json's ordered document, whose members
// keep the order written; read the same way, every member checked with the path of its place.
#include "jobspeci/descriptor_json.h"

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "jobspeci/internal/shown_text.h"
#include "jobspeci/internal/value_types.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kForms[] = {"in_place", "length_and_bytes", "count_and_elements",
                                       "sibling", "fields"};
constexpr std::string_view kOwners[] = {"jobspeci", "linkio", "colorprefs", "pagemarks"};

std::string Hex16(std::uint64_t value) { return internal::HexDigits(value, 16); }

Json WireJson(const WireDescription& wire) {
  Json json = {{"presence_byte", wire.presence_byte},
               {"form", wire.form},
               {"width", wire.width},
               {"owner", wire.owner}};
  if (!wire.element.empty()) json["element"] = wire.element;
  return json;
}

Json FieldJson(const FieldDescription& field) {
  return {{"name", field.name},          {"position", field.position}, {"kind", field.kind},
          {"type", field.type},          {"required", field.required}, {"secret", field.secret},
          {"wire", WireJson(field.wire)}};
}

// Reads a descriptor's document, each value at a path that an error names:
// records[2].fields[3].kind.
class Reader {
 public:
  Descriptor Read(const Json& json) {
    Descriptor descriptor;
    Object(json, "");
    const std::int64_t format = Integer(Member(json, "", "format"), "format");
    if (format != kDescriptorFormat) {
      Fail("format", "format " + std::to_string(format) + ", which this reader does not know (it " +
                         "reads " + std::to_string(kDescriptorFormat) + ")");
    }
    descriptor.library_version = Text(Member(json, "", "library_version"), "library_version");
    const Json& fingerprints = Member(json, "", "fingerprints");
    Object(fingerprints, "fingerprints");
    descriptor.fingerprints.wire = Fingerprint(fingerprints, "wire");
    descriptor.fingerprints.names = Fingerprint(fingerprints, "names");

    std::set<std::string> type_names;
    const Json& records = Array(Member(json, "", "records"), "records");
    for (std::size_t i = 0; i < records.size(); ++i) {
      const std::string at = "records[" + std::to_string(i) + "]";
      descriptor.records.push_back(Record(records[i], at));
      Unique(type_names, descriptor.records.back().name, at + ".name");
    }
    const Json& sequences = Array(Member(json, "", "sequences"), "sequences");
    for (std::size_t i = 0; i < sequences.size(); ++i) {
      const std::string at = "sequences[" + std::to_string(i) + "]";
      Object(sequences[i], at);
      SequenceDescription sequence;
      sequence.name = Text(Member(sequences[i], at, "name"), at + ".name");
      sequence.element = Text(Member(sequences[i], at, "element"), at + ".element");
      Unique(type_names, sequence.name, at + ".name");
      descriptor.sequences.push_back(std::move(sequence));
    }
    const Json& enumerations = Array(Member(json, "", "enumerations"), "enumerations");
    for (std::size_t i = 0; i < enumerations.size(); ++i) {
      const std::string at = "enumerations[" + std::to_string(i) + "]";
      descriptor.enumerations.push_back(Enumeration(enumerations[i], at));
      Unique(type_names, descriptor.enumerations.back().name, at + ".name");
    }
    return descriptor;
  }

 private:
  [[noreturn]] static void Fail(const std::string& path, const std::string& problem) {
    throw JsonError(path, problem);
  }

  static std::string Joined(const std::string& at, std::string_view name) {
    return at.empty() ? std::string(name) : at + "." + std::string(name);
  }

  static const Json& Member(const Json& object, const std::string& at, std::string_view name) {
    const auto found = object.find(name);
    if (found == object.end()) Fail(Joined(at, name), "missing, and required");
    return *found;
  }
  static void Object(const Json& json, const std::string& at) {
    if (!json.is_object()) Fail(at, "expected an object");
  }
  static const Json& Array(const Json& json, const std::string& at) {
    if (!json.is_array()) Fail(at, "expected an array");
    return json;
  }
  static std::string Text(const Json& json, const std::string& at) {
    if (!json.is_string()) Fail(at, "expected a string");
    return json.get<std::string>();
  }
  static bool Boolean(const Json& json, const std::string& at) {
    if (!json.is_boolean()) Fail(at, "expected true or false");
    return json.get<bool>();
  }
  static std::int64_t Integer(const Json& json, const std::string& at) {
    if (!json.is_number_integer()) Fail(at, "expected an integer");
    if (json.is_number_unsigned() &&
        json.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      Fail(at, "an integer past 64 bits");
    }
    return json.get<std::int64_t>();
  }
  template <class Words>
  static std::string OneOf(const Json& json, const std::string& at, const Words& words,
                           std::string_view what) {
    std::string text = Text(json, at);
    for (const std::string_view word : words) {
      if (word == text) return text;
    }
    Fail(at, std::string(what) + " " + internal::QuotedFragment(text) + ", which this reader " +
                 "does not know");
  }
  static std::uint64_t Fingerprint(const Json& fingerprints, std::string_view name) {
    const std::string at = Joined("fingerprints", name);
    const std::string text = Text(Member(fingerprints, "fingerprints", name), at);
    std::uint64_t value = 0;
    bool hex = text.size() == 16;
    for (const char c : text) {
      const int digit = internal::HexDigitValue(c);
      const bool lower_case_digit = digit >= 0 && internal::kHexDigits[digit] == c;
      hex = hex && lower_case_digit;
      value = value << 4 | static_cast<std::uint64_t>(lower_case_digit ? digit : 0);
    }
    if (!hex) Fail(at, "expected 16 hex digits, lower case");
    return value;
  }
  static void Unique(std::set<std::string>& names, const std::string& name, const std::string& at) {
    if (!names.insert(name).second) {
      Fail(at, internal::QuotedFragment(name) + " is given twice");
    }
  }

  static std::string Owner(const Json& object, const std::string& at) {
    return OneOf(Member(object, at, "owner"), Joined(at, "owner"), kOwners, "an owner");
  }

  static RecordDescription Record(const Json& json, const std::string& at) {
    Object(json, at);
    RecordDescription record;
    record.name = Text(Member(json, at, "name"), at + ".name");
    record.owner = Owner(json, at);
    const Json& fields = Array(Member(json, at, "fields"), at + ".fields");
    std::set<std::string> names;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string field_at = at + ".fields[" + std::to_string(i) + "]";
      record.fields.push_back(Field(fields[i], field_at, i));
      Unique(names, record.fields.back().name, field_at + ".name");
    }
    return record;
  }

  static FieldDescription Field(const Json& json, const std::string& at, std::size_t place) {
    Object(json, at);
    FieldDescription field;
    field.name = Text(Member(json, at, "name"), at + ".name");
    const std::int64_t position = Integer(Member(json, at, "position"), at + ".position");
    if (position < 0 || static_cast<std::size_t>(position) != place) {
      Fail(at + ".position", "position " + std::to_string(position) + " in place " +
                                 std::to_string(place) + ": the fields are out of order");
    }
    field.position = place;
    std::string kinds[std::size(internal::kKindTraits)];
    for (std::size_t i = 0; i < std::size(kinds); ++i) kinds[i] = internal::kKindTraits[i].name;
    field.kind = OneOf(Member(json, at, "kind"), at + ".kind", kinds, "a kind");
    field.type = Text(Member(json, at, "type"), at + ".type");
    field.required = Boolean(Member(json, at, "required"), at + ".required");
    field.secret = Boolean(Member(json, at, "secret"), at + ".secret");
    const std::string wire_at = at + ".wire";
    const Json& wire = Member(json, at, "wire");
    Object(wire, wire_at);
    field.wire.presence_byte =
        Boolean(Member(wire, wire_at, "presence_byte"), wire_at + ".presence_byte");
    field.wire.form = OneOf(Member(wire, wire_at, "form"), wire_at + ".form", kForms, "a form");
    const std::int64_t width = Integer(Member(wire, wire_at, "width"), wire_at + ".width");
    if (width < 0) Fail(wire_at + ".width", "a width below 0");
    field.wire.width = static_cast<std::size_t>(width);
    field.wire.owner = Owner(wire, wire_at);
    if (const auto element = wire.find("element"); element != wire.end()) {
      field.wire.element = Text(*element, wire_at + ".element");
    }
    return field;
  }

  static EnumerationDescription Enumeration(const Json& json, const std::string& at) {
    Object(json, at);
    EnumerationDescription enumeration;
    enumeration.name = Text(Member(json, at, "name"), at + ".name");
    enumeration.owner = Owner(json, at);
    const Json& enumerators = Array(Member(json, at, "enumerators"), at + ".enumerators");
    std::set<std::string> names;
    for (std::size_t i = 0; i < enumerators.size(); ++i) {
      const std::string enumerator_at = at + ".enumerators[" + std::to_string(i) + "]";
      Object(enumerators[i], enumerator_at);
      EnumeratorDescription enumerator;
      enumerator.name =
          Text(Member(enumerators[i], enumerator_at, "name"), enumerator_at + ".name");
      const std::int64_t value =
          Integer(Member(enumerators[i], enumerator_at, "value"), enumerator_at + ".value");
      if (value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        Fail(enumerator_at + ".value", "a value past 32 bits");
      }
      enumerator.value = static_cast<std::int32_t>(value);
      if (!enumeration.enumerators.empty() &&
          enumerator.value <= enumeration.enumerators.back().value) {
        Fail(enumerator_at + ".value", "the enumerators are out of value order");
      }
      Unique(names, enumerator.name, enumerator_at + ".name");
      enumeration.enumerators.push_back(std::move(enumerator));
    }
    return enumeration;
  }
};

}  // namespace
}  // namespace detail

std::string DescriptorToJson(const Descriptor& descriptor, int indent) {
  using detail::Json;
  Json records = Json::array();
  for (const RecordDescription& record : descriptor.records) {
    Json fields = Json::array();
    for (const FieldDescription& field : record.fields) fields.push_back(detail::FieldJson(field));
    records.push_back({{"name", record.name}, {"owner", record.owner}, {"fields", fields}});
  }
  Json sequences = Json::array();
  for (const SequenceDescription& sequence : descriptor.sequences) {
    sequences.push_back({{"name", sequence.name}, {"element", sequence.element}});
  }
  Json enumerations = Json::array();
  for (const EnumerationDescription& enumeration : descriptor.enumerations) {
    Json enumerators = Json::array();
    for (const EnumeratorDescription& enumerator : enumeration.enumerators) {
      enumerators.push_back({{"name", enumerator.name}, {"value", enumerator.value}});
    }
    enumerations.push_back(
        {{"name", enumeration.name}, {"owner", enumeration.owner}, {"enumerators", enumerators}});
  }
  const Json json = {{"format", descriptor.format},
                     {"library_version", descriptor.library_version},
                     {"fingerprints",
                      {{"wire", detail::Hex16(descriptor.fingerprints.wire)},
                       {"names", detail::Hex16(descriptor.fingerprints.names)}}},
                     {"records", records},
                     {"sequences", sequences},
                     {"enumerations", enumerations}};
  return json.dump(indent < 0 ? -1 : indent, ' ', false, Json::error_handler_t::replace);
}

Descriptor DescriptorFromJson(std::string_view json) {
  detail::Json document;
  try {
    document = detail::Json::parse(json.begin(), json.end());
  } catch (const detail::Json::exception& error) {
    std::string what = error.what();
    if (const std::size_t tag_end = what.find("] "); tag_end != std::string::npos) {
      what.erase(0, tag_end + 2);
    }
    throw JsonError("", "not JSON: " + internal::Escaped(what.substr(0, 200)));
  }
  return detail::Reader().Read(document);
}

}  // namespace zarn::iface::jobspeci
