// The wire form of the records and of the two sequences on the IPC byte stream.
//
// A record is its fields in declared order, each optional field behind a presence byte (0x01
// assigned, 0x00 not; on input any non-zero byte means assigned), required fields bare, nested
// records inline. A sequence is a four-byte signed count, least significant first, then its
// elements. There is no header, length or version: both ends share the field tables.
//
// Each marshaller has three static functions, shown for TicketSettings:
//
//   int SizeOf(const TicketSettings&);        the number of bytes Encode writes
//   void Encode(stream, ticket, handler, brokers);
//   TicketSettings Decode(stream, handler, brokers);
//
// @code
//   auto stream = std::make_shared<ByteStream>();
//   TicketSettingsMarshaller::Encode(stream, ticket, nullptr, MakeInterfaceBrokers());
//   auto reader = std::make_shared<ByteStream>(stream->Bytes());
//   TicketSettings received = TicketSettingsMarshaller::Decode(reader, nullptr, nullptr);
// @endcode
//
// Errors:
//   - an empty stream pointer: Encode and Decode throw std::invalid_argument before they read or
//     write anything; the handler and the brokers may be empty;
//   - a record the wire cannot express (its size past INT_MAX, or a text of 4 GiB or more, whose
//     length does not fit in four bytes, or a sibling library's value whose marshaller gives a
//     negative size): SizeOf and Encode throw std::length_error before anything is written;
//   - a sibling library's marshaller that writes other than the size its SizeOf gave: Encode
//     throws std::length_error after it; the stream then holds a message that must not be sent;
//   - input that ends too soon: Decode throws zarn::proglibs::linkio::StreamError and leaves
//     nothing behind;
//   - a moved-from record given to SizeOf or Encode is reported once through the diagnostics
//     log and sized and written as a default record.
// A negative count reads as an empty sequence. Any 32-bit value in an enumeration field and any
// bytes in a text field are carried unchanged.
//
// Threads: the marshallers hold no state. A call reads its record and must not overlap with a
// change of it.
#ifndef JOBSPECI_MARSHALLERS_H
#define JOBSPECI_MARSHALLERS_H

#include <memory>
#include <vector>

#include "jobspeci/brokers.h"
#include "jobspeci/jobspeci_export.h"
#include "jobspeci/ticket_settings.h"
#include "jobspeci/wire_basics.h"

namespace zarn::iface::jobspeci {

#define JOBSPECI_DECLARE_MARSHALLER(Marshaller, Value)                         \
  struct JOBSPECI_EXPORT Marshaller {                                          \
    static int SizeOf(const Value& value);                                     \
    static void Encode(std::shared_ptr<ByteStream> stream, const Value& value, \
                       std::shared_ptr<ConnectionHandler> handler,             \
                       std::shared_ptr<InterfaceBrokers> brokers);             \
    static Value Decode(std::shared_ptr<ByteStream> stream,                    \
                        std::shared_ptr<ConnectionHandler> handler,            \
                        std::shared_ptr<InterfaceBrokers> brokers);            \
  };
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DECLARE_MARSHALLER(Record##Marshaller, Record)
#define JOBSPECI_SEQUENCE_ROW(List, Element) \
  JOBSPECI_DECLARE_MARSHALLER(List##Marshaller, std::vector<Element>)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DECLARE_MARSHALLER

// The marshaller of a record or sequence type, for code written once for all of them:
// MarshallerOf<TicketSettings>::type is TicketSettingsMarshaller, and
// MarshallerOf<std::vector<PageRangeSettings>>::type is PageRangesListMarshaller.
template <class Value>
struct MarshallerOf;

#define JOBSPECI_DEFINE_MARSHALLER_OF(Marshaller, Value) \
  template <>                                            \
  struct MarshallerOf<Value> {                           \
    using type = Marshaller;                             \
  };
#define JOBSPECI_RECORD_ROW(Record, FIELDS) \
  JOBSPECI_DEFINE_MARSHALLER_OF(Record##Marshaller, Record)
#define JOBSPECI_SEQUENCE_ROW(List, Element) \
  JOBSPECI_DEFINE_MARSHALLER_OF(List##Marshaller, std::vector<Element>)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_MARSHALLER_OF

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_MARSHALLERS_H
