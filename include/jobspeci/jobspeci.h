// jobspeci: the settings of a print job (the job ticket) as values.
//
// The whole public interface, in namespace zarn::iface::jobspeci:
//   enumerations.h     the forty-nine setting enumerations, their text and wire form
//   record_pattern.h   what every record shares: deep copies, the accessor family, threads
//   media_settings.h, finishing_settings.h, uncategorized_settings.h, page_range_settings.h,
//   tray_configuration.h, ticket_settings.h
//                      the six records and their field tables
//   to_string.h        ToString of any value with a stream operator
//   compact_text.h     ToCompactString: the text of the assigned fields only
//   diff.h             Diff: the fields in which two records differ, by path
//   brokers.h          the broker object of the marshallers
//   marshallers.h      the wire form of records and sequences
//   bytes.h            EncodeBytes and DecodeBytes: the wire form in one call, and a decode that
//                      says where it stopped
//   descriptor.h       Describe: the contract as data, and its fingerprints
//   version.h          JOBSPECI_VERSION_MAJOR, _MINOR, _PATCH and _STRING of these headers
//
// Not included here, since its constants are written when the library is built:
//   contract.h         the fingerprints of the headers, to hold against the library's
//
// Not included here, since it belongs to a library of its own, jobspeci::json (pkg-config:
// jobspeci-json), which a component links only if it reads or writes JSON:
//   json.h             ToJson and FromJson: the JSON form of records and sequences
//
// @code
//   TicketSettings ticket;
//   ticket.setJobName("annual-report");
//   auto stream = std::make_shared<ByteStream>();
//   TicketSettingsMarshaller::Encode(stream, ticket, nullptr, MakeInterfaceBrokers());
//   std::clog << ticket << '\n';  // TicketSettings; hostname='none'; ...; job_name=annual-...
// @endcode
//
// The library holds no global state and starts no threads; every operation runs on the
// caller's thread and returns when it is done.
#ifndef JOBSPECI_JOBSPECI_H
#define JOBSPECI_JOBSPECI_H

#include "jobspeci/brokers.h"
#include "jobspeci/bytes.h"
#include "jobspeci/compact_text.h"
#include "jobspeci/descriptor.h"
#include "jobspeci/diff.h"
#include "jobspeci/enumerations.h"
#include "jobspeci/finishing_settings.h"
#include "jobspeci/marshallers.h"
#include "jobspeci/media_settings.h"
#include "jobspeci/page_range_settings.h"
#include "jobspeci/record_pattern.h"
#include "jobspeci/ticket_settings.h"
#include "jobspeci/to_string.h"
#include "jobspeci/tray_configuration.h"
#include "jobspeci/uncategorized_settings.h"
#include "jobspeci/version.h"

#endif  // JOBSPECI_JOBSPECI_H
