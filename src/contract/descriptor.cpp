// The descriptor of the contract: one walk over the records' field tables, the sequences and the
// enumerations' names, each field described from the kinds' table (value_types.h); and the
// canonical texts that the fingerprints hash.
#include "jobspeci/descriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "jobspeci/internal/enumerator_names.h"
#include "jobspeci/internal/implementation_objects.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/value_types.h"
#include "jobspeci/version.h"

namespace zarn::iface::jobspeci {
namespace detail {
namespace {

using namespace internal;

// This owner name decides what CanonicalText spells out: a record or enumeration with any other
// owner gets its heading line and nothing below it. It is also written into those lines, so
// changing it changes both fingerprints.
constexpr std::string_view kOwnContract = "jobspeci";

// The words returned here go into the canonical text of both scopes, so rewording one changes both
// fingerprints though no byte on the wire has moved.
std::string_view FormName(WireForm form) {
  switch (form) {
    case WireForm::kInPlace:
      return "in_place";
    case WireForm::kLengthAndBytes:
      return "length_and_bytes";
    case WireForm::kCountAndElements:
      return "count_and_elements";
    case WireForm::kSibling:
      return "sibling";
    case WireForm::kFields:
      return "fields";
  }
  // Reached only by a value outside the cases above. With no default in the switch, a compiler can
  // still warn when a new form is left out.
  return "fields";
}

// A field of kind `kind` whose value type is named `type` (for a sequence, `element` names its
// elements' record).
FieldDescription FieldOf(std::string_view name, std::size_t position, ValueKind kind,
                         std::string_view type, bool required, bool secret,
                         std::string_view element = {}) {
  const KindTraits& traits = TraitsOf(kind);
  FieldDescription field;
  field.name = name;
  field.position = position;
  field.kind = traits.name;
  field.type = type;
  field.required = required;
  field.secret = secret;
  // Only an optional field spends a byte on saying whether it is there, so this follows from
  // `required` and is not stored in the kinds' table.
  field.wire.presence_byte = !required;
  field.wire.form = FormName(traits.wire);
  field.wire.width = traits.width;
  field.wire.owner = traits.owner;
  field.wire.element = element;
  return field;
}

// How the descriptor names a value type: its kind's name for bool, int and text, and otherwise
// the type's own name.
template <class T>
std::string_view ValueTypeName() {
  constexpr ValueKind kKind = kValueKind<T>;
  if constexpr (kKind == ValueKind::kEnumeration || kKind == ValueKind::kColorprefsEnumeration) {
    return EnumerationTypeName<T>();
  } else if constexpr (kKind == ValueKind::kPageNumbers) {
    // Describe gives the record it builds by hand this same name. The two must stay equal for a
    // field's type to lead to its record.
    return "PageNumberSettings";
  } else if constexpr (kKind == ValueKind::kRecord || kKind == ValueKind::kSequence) {
    return TypeName<T>();
  } else {
    return kTraits<T>.name;
  }
}

template <class Record>
RecordDescription RecordOf() {
  using Impl = ImplType<Record>;
  RecordDescription record;
  record.name = FieldTable<Impl>::kRecordName;
  record.owner = kOwnContract;
  ForEachField<Impl>([&](auto row) {
    using T = typename decltype(row)::Value;
    std::string_view element;
    if constexpr (kValueKind<T> == ValueKind::kSequence) {
      // Only a sequence is asked for its value_type, so the branch must be `if constexpr`. For
      // other kinds `element` stays empty, which CanonicalText writes as "-".
      element = TypeName<typename T::value_type>();
    }
    // The size before the push is the position: the first field gets 0, the third gets 2.
    // Reordering a field table therefore changes the wire fingerprint too.
    record.fields.push_back(FieldOf(row.name, record.fields.size(), kValueKind<T>,
                                    ValueTypeName<T>(), row.kind == FieldKind::Required, row.secret,
                                    element));
    return true;
  });
  return record;
}

template <class Enumeration>
EnumerationDescription EnumerationOf() {
  EnumerationDescription enumeration;
  enumeration.name = EnumerationTypeName<Enumeration>();
  enumeration.owner = kIsColorprefs<Enumeration> ? "colorprefs" : kOwnContract;
  // Values are counted from 0 in the order of the names, not read from the enumerators: the third
  // name gets 2.
  std::int32_t value = 0;
  for (const auto& name : EnumeratorNames<Enumeration>()) {
    enumeration.enumerators.push_back({std::string(name), value++});
  }
  return enumeration;
}

// One line of a canonical text: the words separated by single spaces, then "\n".
void Line(std::string& text, std::initializer_list<std::string_view> words) {
  bool first = true;
  for (const std::string_view word : words) {
    if (!first) text += ' ';
    text += word;
    first = false;
  }
  text += '\n';
}

}  // namespace
}  // namespace detail

bool operator==(const ContractFingerprints& a, const ContractFingerprints& b) {
  return a.wire == b.wire && a.names == b.names;
}

// The order of the steps is the order of the canonical text, so moving a type within its list, or
// one list before another, changes the fingerprints.
Descriptor Describe() {
  using namespace internal;
  Descriptor descriptor;
  // The version is not part of the canonical text, so a new release alone leaves the fingerprints
  // as they were.
  descriptor.library_version = JOBSPECI_VERSION_STRING;
  // The tag serves only for its pointer type, from which the record's type is recovered; it is
  // never dereferenced.
  ForEachType(Records{}, [&](auto* tag) {
    descriptor.records.push_back(detail::RecordOf<std::remove_pointer_t<decltype(tag)>>());
  });
  RecordDescription page_numbers;
  page_numbers.name = "PageNumberSettings";
  page_numbers.owner = TraitsOf(ValueKind::kPageNumbers).owner;
  for (const SiblingValue& value : kPageNumberValues) {
    page_numbers.fields.push_back(detail::FieldOf(value.name, page_numbers.fields.size(),
                                                  value.kind, TraitsOf(value.kind).name,
                                                  /*required=*/true, /*secret=*/false));
  }
  descriptor.records.push_back(std::move(page_numbers));
  ForEachType(Sequences{}, [&](auto* tag) {
    using Sequence = std::remove_pointer_t<decltype(tag)>;
    descriptor.sequences.push_back({std::string(TypeName<Sequence>()),
                                    std::string(TypeName<typename Sequence::value_type>())});
  });
  ForEachType(Enumerations{}, [&](auto* tag) {
    descriptor.enumerations.push_back(
        detail::EnumerationOf<std::remove_pointer_t<decltype(tag)>>());
  });
  ForEachType(ColorprefsEnumerations{}, [&](auto* tag) {
    descriptor.enumerations.push_back(
        detail::EnumerationOf<std::remove_pointer_t<decltype(tag)>>());
  });
  // This must come last, since it hashes the records, sequences and enumerations gathered above.
  // CanonicalText does not read the fingerprints, so they need no value before this.
  descriptor.fingerprints = FingerprintsOf(descriptor);
  return descriptor;
}

// The wire's facts, and with the names those of the text too. What an outside component owns
// (its records' fields, its enumerators) is its own, and left out.
std::string CanonicalText(const Descriptor& descriptor, FingerprintScope scope) {
  using detail::Line;
  const bool names = scope == FingerprintScope::kNames;
  std::string text;
  // The scope's word makes the two texts differ from the first line on, and a new format number
  // changes both hashes.
  Line(text, {"jobspeci-descriptor", std::to_string(descriptor.format), names ? "names" : "wire"});
  for (const RecordDescription& record : descriptor.records) {
    Line(text, {"record", record.name, record.owner});
    if (record.owner != detail::kOwnContract) continue;
    for (const FieldDescription& field : record.fields) {
      const std::string position = std::to_string(field.position);
      const std::string width = std::to_string(field.wire.width);
      // Required wins over secret. An optional secret field reads "optional" in the wire text and
      // "secret" in the names text, so marking it secret changes only the names fingerprint.
      const std::string_view presence = field.required          ? "required"
                                        : names && field.secret ? "secret"
                                                                : "optional";
      // With "-" in place of the name, renaming a field leaves the wire fingerprint alone. Names
      // of records and types stay in both texts, so renaming those changes both.
      const std::string_view name = names ? std::string_view(field.name) : std::string_view("-");
      Line(text, {"field", position, name, presence, field.kind, field.type, field.wire.form, width,
                  field.wire.owner, field.wire.element.empty() ? "-" : field.wire.element});
    }
  }
  for (const SequenceDescription& sequence : descriptor.sequences) {
    Line(text, {"sequence", sequence.name, sequence.element});
  }
  for (const EnumerationDescription& enumeration : descriptor.enumerations) {
    Line(text, {"enumeration", enumeration.name, enumeration.owner});
    if (enumeration.owner != detail::kOwnContract) continue;
    for (const EnumeratorDescription& enumerator : enumeration.enumerators) {
      // The number stays in both scopes, so renaming an enumerator changes only the names
      // fingerprint, while moving one to another value can change the wire's too.
      Line(text, {"enumerator", std::to_string(enumerator.value),
                  names ? std::string_view(enumerator.name) : std::string_view("-")});
    }
  }
  return text;
}

std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char byte : bytes) {
    // Where char is signed, a byte such as 0xC3 would otherwise be sign-extended and flip the
    // upper 56 bits of the hash, giving platforms different fingerprints for the same text.
    hash ^= static_cast<unsigned char>(byte);
    // The product wraps modulo 2^64, which is well defined for unsigned integers and part of the
    // algorithm. Multiplying after the XOR is what makes it FNV-1a and not FNV-1.
    hash *= 0x100000001b3u;
  }
  return hash;
}

// The wire hash goes first and the names hash second, matching the members' order.
ContractFingerprints FingerprintsOf(const Descriptor& descriptor) {
  return {Fnv1a64(CanonicalText(descriptor, FingerprintScope::kWire)),
          Fnv1a64(CanonicalText(descriptor, FingerprintScope::kNames))};
}

// Each call builds the whole descriptor again and hashes both texts, so a caller that needs the
// result often should keep it.
ContractFingerprints LibraryFingerprints() { return Describe().fingerprints; }

}  // namespace zarn::iface::jobspeci
