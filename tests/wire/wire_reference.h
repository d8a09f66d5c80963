// What the wire tests share: the bytes the library must produce (those of the plain encoder of
// support/plain_marshalling.h), the marshaller of each record and sequence type, and the list of
// "this field alone holds this sample" cases of every record, built in wire_reference.cpp from
// sample values of every field type.
#ifndef JOBSPECI_TESTS_WIRE_WIRE_REFERENCE_H
#define JOBSPECI_TESTS_WIRE_WIRE_REFERENCE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "colorprefs/colorprefs.h"
#include "jobspeci/jobspeci.h"
#include "linkio/linkio.h"
#include "pagemarks/pagemarks.h"
#include "support/field_assignment.h"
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

// A record of type Record in which one field holds one sample and every other field is
// unassigned (or, if required, at its default). `offset` is where the field begins in the
// encoding of a default-constructed record, `default_size` how many bytes it takes there (its
// presence byte, or the value of a required field), `value_bytes` the sample's own encoding.
template <class Record>
struct FieldCase {
  std::string field;
  bool required;
  int sample;  // the index among the samples of the field's type
  std::size_t offset;
  std::size_t default_size;
  Bytes value_bytes;
  std::shared_ptr<const jobspeci_test::FieldAssignment<Record>> assignment;

  void assign(Record& record) const { assignment->Assign(record); }
};

template <class Record>
std::vector<FieldCase<Record>> FieldCases();

// Defined once, in wire_reference.cpp.
#define WIRE_TEST_DECLARE_FIELD_CASES(Record, FIELDS) \
  template <>                                         \
  std::vector<FieldCase<Record>> FieldCases<Record>();
#define JOBSPECI_RECORD_ROW(Record, FIELDS) WIRE_TEST_DECLARE_FIELD_CASES(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef WIRE_TEST_DECLARE_FIELD_CASES

// The records for typed tests and their names.
using RecordTypes = jobspeci_test::AllRecords;
using TypeNames = jobspeci_test::RecordTypeNames;

}  // namespace wire_test

#endif  // JOBSPECI_TESTS_WIRE_WIRE_REFERENCE_H
