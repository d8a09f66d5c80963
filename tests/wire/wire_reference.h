// What the wire tests share: the bytes the library must produce (those of the plain encoder of
// support/plain_marshalling.h), the marshaller of each record and sequence type, sample values of
// every field type, and the list of "this field alone holds this sample" cases of every record.
#ifndef JOBSPECI_TESTS_WIRE_WIRE_REFERENCE_H
#define JOBSPECI_TESTS_WIRE_WIRE_REFERENCE_H

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "colorprefs/colorprefs.h"
#include "jobspeci/jobspeci.h"
#include "linkio/linkio.h"
#include "pagemarks/pagemarks.h"
#include "support/plain_marshalling.h"
#include "support/sample_records.h"

namespace wire_test {

using namespace zarn::iface::jobspeci;
namespace colorprefs = zarn::iface::colorprefs;
namespace linkio = zarn::proglibs::linkio;
namespace pagemarks = zarn::iface::pagemarks;
using jobspeci_test::FullRecord;
using jobspeci_test::kIsRecord;
using jobspeci_test::kIsSequence;
using jobspeci_test::RandomRecord;

using Bytes = std::vector<std::uint8_t>;

// The marshaller of each record and sequence type.
template <class Value>
struct MarshallerOf;
#define WIRE_TEST_MARSHALLER_OF(Marshaller, Value) \
  template <>                                      \
  struct MarshallerOf<Value> {                     \
    using type = Marshaller;                       \
  };
JOBSPECI_FOR_EACH_MARSHALLER(WIRE_TEST_MARSHALLER_OF)
#undef WIRE_TEST_MARSHALLER_OF

template <class Value>
using Marshaller = typename MarshallerOf<Value>::type;

// The bytes the library writes for `value`.
template <class Value>
Bytes Encode(
    const Value& value, const std::shared_ptr<InterfaceBrokers>& brokers = MakeInterfaceBrokers(),
    const std::shared_ptr<ConnectionHandler>& handler = std::make_shared<ConnectionHandler>()) {
  auto stream = std::make_shared<ByteStream>();
  Marshaller<Value>::Encode(stream, value, handler, brokers);
  return stream->Bytes();
}

// Decodes `bytes` as a Value; `remaining` receives the bytes left unread.
template <class Value>
Value Decode(const Bytes& bytes, std::size_t* remaining = nullptr,
             const std::shared_ptr<InterfaceBrokers>& brokers = MakeInterfaceBrokers()) {
  auto stream = std::make_shared<ByteStream>(bytes);
  Value value = Marshaller<Value>::Decode(stream, std::make_shared<ConnectionHandler>(), brokers);
  if (remaining != nullptr) *remaining = stream->Remaining();
  return value;
}

// The bytes a marshaller of the form Encode(stream, value, handler) writes for `value`.
template <class PrimitiveMarshaller, class T>
Bytes Through(const T& value) {
  auto stream = std::make_shared<ByteStream>();
  PrimitiveMarshaller::Encode(stream, value, nullptr);
  return stream->Bytes();
}

inline void Append(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

inline void AppendInt32(Bytes& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// The bytes that the library must write for `value`: those of the plain encoder, which reads
// every field through its accessors.
template <class T>
Bytes Expected(const T& value) {
  return jobspeci_test::plain::Bytes(value);
}

// Sample values of each field type, awkward ones included: NUL and 0xFF bytes in texts, texts
// longer than any small-string buffer, enumeration values without a name, the 32-bit extremes.
template <class T>
std::vector<T> Samples() {
  if constexpr (std::is_same_v<T, bool>) {
    return {true, false};
  } else if constexpr (std::is_same_v<T, int>) {
    return {0, 80, -1, INT_MIN, INT_MAX};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return {"", "Plain", std::string("\0\xff; =]\x80", 7), std::string(300, 'x')};
  } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
    pagemarks::PageNumberSettings numbered;
    numbered.setEnabled(true);
    numbered.setFirstNumber(-3);
    numbered.setPrefix(std::string("p\0q", 3));
    return {pagemarks::PageNumberSettings(), numbered};
  } else if constexpr (std::is_enum_v<T>) {
    std::vector<T> values;
    for (std::int32_t value : {0, 1, -1, INT_MIN, INT_MAX, 0x12345678}) {
      values.push_back(static_cast<T>(value));
    }
    return values;
  } else if constexpr (kIsSequence<T>) {
    using Element = typename T::value_type;
    // The same element twice: duplicates are kept.
    return {T{}, T{Element(), FullRecord<Element>(2), Element()}};
  } else {
    return {T(), FullRecord<T>(5)};
  }
}

// A record of type Record in which one field holds one sample and every other field is
// unassigned (or, if required, at its default). `offset` is where the field begins in the
// encoding of a default-constructed record, `default_size` how many bytes it takes there (its
// presence byte, or the value of a required field), `value_bytes` the sample's own encoding.
template <class Record>
struct FieldCase {
  std::string field;
  bool required;
  int sample;  // the index in Samples<T>()
  std::size_t offset;
  std::size_t default_size;
  Bytes value_bytes;
  std::function<void(Record&)> assign;
};

template <class Record>
std::vector<FieldCase<Record>> FieldCases();

#define WIRE_TEST_FIELD_CASES(kind, name, Stem, T)                                       \
  {                                                                                      \
    const bool required = detail::FieldKind::kind == detail::FieldKind::Required;        \
    const std::size_t default_size = required ? Expected(T()).size() : 1;                \
    int index = 0;                                                                       \
    for (const T& sample : Samples<T>()) {                                               \
      cases.push_back({#name, required, index++, offset, default_size, Expected(sample), \
                       [sample](Self& record) { record.set##Stem(sample); }});           \
    }                                                                                    \
    offset += default_size;                                                              \
  }
#define WIRE_TEST_DEFINE_FIELD_CASES(Record, FIELDS)   \
  template <>                                          \
  inline std::vector<FieldCase<Record>> FieldCases() { \
    using Self = Record;                               \
    std::vector<FieldCase<Self>> cases;                \
    std::size_t offset = 0;                            \
    FIELDS(WIRE_TEST_FIELD_CASES)                      \
    return cases;                                      \
  }
JOBSPECI_FOR_EACH_RECORD(WIRE_TEST_DEFINE_FIELD_CASES)
#undef WIRE_TEST_DEFINE_FIELD_CASES
#undef WIRE_TEST_FIELD_CASES

// The records for typed tests and their names.
using RecordTypes = jobspeci_test::AllRecords;
using TypeNames = jobspeci_test::RecordTypeNames;

}  // namespace wire_test

#endif  // JOBSPECI_TESTS_WIRE_WIRE_REFERENCE_H
