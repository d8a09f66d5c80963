// The JSON Schema of the JSON form, made from the descriptor: a member of $defs for each value
// type that a field names (the kinds bool, int and text, each record, sequence and enumeration),
// a field a reference to its type's, so that the schema says of each type once what FromJson
// reads of it. Written through nlohmann/json's ordered document, whose members keep the order
// written, as DescriptorToJson writes.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "jobspeci/descriptor_json.h"
#include "jobspeci/internal/value_text.h"
#include "jobspeci/internal/value_types.h"
#include "jobspeci/json.h"
#include "json/json_text.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

using Json = nlohmann::ordered_json;
using internal::TraitsOf;
using internal::ValueKind;

constexpr std::string_view kDraft = "https://json-schema.org/draft/2020-12/schema";

// Canonical base64 as FromBase64 reads it: whole groups of four digits, the last one padded with
// its unused bits zero (its last digit before "==" one of AQgw, before "=" a multiple of four).
// The end of the input is (?![\s\S]), not $, which some engines let match before a last newline.
constexpr std::string_view kCanonicalBase64 =
    R"(^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/][AQgw]==|[A-Za-z0-9+/]{2}[AEIMQUYcgkosw048]=)?(?![\s\S]))";

std::string KindName(ValueKind kind) { return std::string(TraitsOf(kind).name); }

Json Ref(std::string_view type) { return {{"$ref", "#/$defs/" + std::string(type)}}; }

// The owners of the types that records and enumerations describe, by type name.
std::map<std::string, std::string> OwnersOf(const Descriptor& descriptor) {
  std::map<std::string, std::string> owners;
  for (const RecordDescription& record : descriptor.records) owners[record.name] = record.owner;
  for (const EnumerationDescription& enumeration : descriptor.enumerations) {
    owners[enumeration.name] = enumeration.owner;
  }
  return owners;
}

// " (colorprefs' type)" for an outside component's type, nothing for this library's own.
std::string OwnedBy(const std::string& owner) {
  return owner.empty() || owner == "jobspeci" ? "" : " (" + owner + "' type)";
}

Json KindSchemas() {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  Json kinds;
  kinds[KindName(ValueKind::kBool)] = {{"description", "bool: true or false"}, {"type", "boolean"}};
  kinds[KindName(ValueKind::kInt)] = {
      {"description", "int: an integer in 32 bits, written without a fraction or exponent"},
      {"type", "integer"},
      {"minimum", kMin},
      {"maximum", kMax}};
  const std::string base64(kBase64Key);
  kinds[KindName(ValueKind::kText)] = {
      {"description", "text: a JSON string; or, for bytes that are no UTF-8, {\"" + base64 +
                          "\": ...} holding them in canonical base64 (padded, without white "
                          "space, the unused bits zero)"},
      {"anyOf",
       {{{"type", "string"}},
        {{"type", "object"},
         {"properties",
          {{base64,
            {{"type", "string"},
             {"pattern", kCanonicalBase64},
             {"$comment",
              "ends in (?![\\s\\S]) rather than $, which some regular expression engines let "
              "match before a last newline"}}}}},
         {"required", {base64}},
         {"additionalProperties", false}}}}};
  return kinds;
}

Json FieldSchema(const FieldDescription& field, const std::map<std::string, std::string>& owners) {
  const auto owner = owners.find(field.type);
  // "an optional enumeration MediaType", "a required int".
  std::string description = field.name + ": " + (field.required ? "a required " : "an optional ") +
                            field.kind + (field.type == field.kind ? "" : " " + field.type) +
                            OwnedBy(owner == owners.end() ? "" : owner->second);
  Json schema;
  if (field.required) {
    description += "; always given";
    schema = Ref(field.type);
  } else {
    description += "; left out or null when unassigned";
    schema["anyOf"] = {Ref(field.type), {{"type", "null"}}};
  }
  // FromJson refuses the mask where it reads a secret field that may be unassigned, its string
  // alone: the same bytes as {"base64": ...} are a value like any other.
  if (field.secret && !field.required) {
    const std::string mask(internal::kSecretMask);
    description += "; secret: ToJson writes it masked as \"" + mask +
                   "\" unless asked to reveal it, and FromJson refuses the mask, so this does "
                   "too: write the value";
    schema["not"] = {{"const", mask}};
  }
  Json described = {{"description", description}};
  described.update(schema);
  return described;
}

Json RecordSchema(const RecordDescription& record,
                  const std::map<std::string, std::string>& owners) {
  Json properties = Json::object();
  Json required = Json::array();
  for (const FieldDescription& field : record.fields) {
    properties[field.name] = FieldSchema(field, owners);
    if (field.required) required.push_back(field.name);
  }
  const bool all_required = required.size() == record.fields.size();
  Json schema = {{"title", record.name},
                 {"description", record.name + ", a record" + OwnedBy(record.owner) +
                                     ": an object of its fields by name, in any order, each once" +
                                     (all_required ? "; every one required"
                                                   : "; an optional one left out or null is "
                                                     "unassigned")},
                 {"type", "object"},
                 {"properties", properties}};
  if (!required.empty()) schema["required"] = required;
  schema["additionalProperties"] = false;
  return schema;
}

Json SequenceSchema(const SequenceDescription& sequence) {
  Json schema = {{"title", sequence.name},
                 {"description", sequence.name + ", a sequence: an array of " + sequence.element},
                 {"type", "array"}};
  schema["items"] = Ref(sequence.element);
  return schema;
}

Json EnumerationSchema(const EnumerationDescription& enumeration) {
  Json names = Json::array();
  for (const EnumeratorDescription& enumerator : enumeration.enumerators) {
    names.push_back(enumerator.name);
  }
  return {{"title", enumeration.name},
          {"description", enumeration.name + ", an enumeration" + OwnedBy(enumeration.owner) +
                              ": an enumerator's name, or a value as an integer in 32 bits, "
                              "as ToJson writes a value that has no name"},
          {"anyOf", {{{"enum", names}}, Ref(KindName(ValueKind::kInt))}}};
}

std::string RootDescription(const Descriptor& descriptor, std::string_view root) {
  return "The JSON form of a " + std::string(root) + " as FromJson of jobspeci " +
         descriptor.library_version + " reads it: a record an object of its fields by name, a " +
         "sequence an array. $defs holds the schema of each record, sequence and enumeration, " +
         "to check the JSON of another value type against (#/$defs/MediaSettings). FromJson " +
         "checks besides what no schema says: a key given twice, a string holding a lone " +
         "surrogate, input longer than its limit (" + std::to_string(kJsonMaxBytes >> 20) +
         " MiB unless raised), and an integer written " +
         "with a fraction or an exponent (1.0, 1e2), which JSON Schema counts as an integer.";
}

}  // namespace
}  // namespace detail

std::string JsonFormSchema(const Descriptor& descriptor, int indent) {
  using detail::Json;
  const std::string_view root = internal::TypeName<TicketSettings>();
  const std::map<std::string, std::string> owners = detail::OwnersOf(descriptor);
  Json definitions = detail::KindSchemas();
  for (const RecordDescription& record : descriptor.records) {
    definitions[record.name] = detail::RecordSchema(record, owners);
  }
  for (const SequenceDescription& sequence : descriptor.sequences) {
    definitions[sequence.name] = detail::SequenceSchema(sequence);
  }
  for (const EnumerationDescription& enumeration : descriptor.enumerations) {
    definitions[enumeration.name] = detail::EnumerationSchema(enumeration);
  }
  Json schema = {{"$schema", detail::kDraft},
                 {"title", root},
                 {"description", detail::RootDescription(descriptor, root)}};
  schema.update(detail::Ref(root));
  schema["$defs"] = definitions;
  return schema.dump(indent < 0 ? -1 : indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zarn::iface::jobspeci
