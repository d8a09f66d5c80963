// ToCompactString: the one-line text of a record with only its assigned fields, for logs.
//
// The text of toString lists every field, so that of a full ticket runs to thousands of
// characters, most of them 'none'. The compact text leaves every unassigned optional field out,
// at every depth, and is otherwise the same: the record's name, then "; name=value" in declared
// order, required fields always, nested records inline, sequences in brackets, the pincode
// masked.
//
// @code
//   TicketSettings ticket;
//   ticket.setJobName("Annual report");
//   ticket.setDestination(DESTINATION_IP);
//   ToCompactString(ticket);
//   // "TicketSettings; job_name=Annual report; destination=DESTINATION_IP"
//   ToCompactString(TicketSettings());   // "TicketSettings"
// @endcode
//
// Like toString it reports nothing (but a moved-from record, which reads as a default one),
// and passes a failed allocation on as std::bad_alloc. Nothing reads the text back.
#ifndef JOBSPECI_COMPACT_TEXT_H
#define JOBSPECI_COMPACT_TEXT_H

#include <string>
#include <vector>

#include "jobspeci/jobspeci_export.h"
#include "jobspeci/ticket_settings.h"

namespace zarn::iface::jobspeci {

#define JOBSPECI_DECLARE_COMPACT_TEXT(Record, FIELDS) \
  JOBSPECI_EXPORT std::string ToCompactString(const Record& record);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DECLARE_COMPACT_TEXT(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DECLARE_COMPACT_TEXT

#define JOBSPECI_DECLARE_SEQUENCE_COMPACT_TEXT(List, Element) \
  JOBSPECI_EXPORT std::string ToCompactString(const std::vector<Element>& sequence);
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DECLARE_SEQUENCE_COMPACT_TEXT(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DECLARE_SEQUENCE_COMPACT_TEXT

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_COMPACT_TEXT_H
