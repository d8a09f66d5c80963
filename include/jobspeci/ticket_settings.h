// TicketSettings: the settings of one print job: its identifying texts, run length, destination and
// origin, the job-wide media, finishing and miscellaneous settings, the page program and the tray-
// to-media mapping. Sequences keep their order and their duplicates; an assigned empty sequence
// differs from an unassigned one. To change one element of a sequence, get the sequence, change the
// copy and set it back.
//
// A value type on the pattern of record_pattern.h: deep copies, moves that hand over, the
// accessor family for every row of the table below, equality and a total order over the fields
// in declared order, one-line text.
//
// @code
//   TicketSettings ticket;
//   ticket.setJobName("annual-report");
//   ticket.setDestination(DESTINATION_IP);
//   ticket.setPageProgram({body, insert});
//   if (ticket.hasMedia()) use(ticket.getMedia());
// @endcode
#ifndef JOBSPECI_TICKET_SETTINGS_H
#define JOBSPECI_TICKET_SETTINGS_H

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "jobspeci/jobspeci_export.h"
#include "jobspeci/page_range_settings.h"
#include "jobspeci/record_pattern.h"
#include "jobspeci/tray_configuration.h"

// The fields of TicketSettings in declared order. All optional.
// Columns: kind, field name (as the text writes it), accessor stem, value type.
// clang-format off
#define JOBSPECI_TICKET_SETTINGS_FIELDS(FIELD)                                               \
  FIELD(Optional, hostname,              Hostname,           std::string)                    \
  FIELD(Optional, username,              Username,           std::string)                    \
  FIELD(Optional, filename,              Filename,           std::string)                    \
  FIELD(Optional, job_name,              JobName,            std::string)                    \
  FIELD(Optional, run_length,            RunLength,          int)                            \
  FIELD(Optional, queue_name,            QueueName,          std::string)                    \
  FIELD(Optional, submitter_doc_id,      SubmitterDocId,     std::string)                    \
  FIELD(Optional, docbox_name,           DocboxName,         std::string)                    \
  FIELD(Optional, destination,           Destination,        Destination)                    \
  FIELD(Optional, ticket_origin,         TicketOrigin,       TicketOrigin)                   \
  FIELD(Optional, account_id,            AccountId,          std::string)                    \
  FIELD(Optional, agent_name,            AgentName,          std::string)                    \
  FIELD(Optional, agent_version,         AgentVersion,       std::string)                    \
  FIELD(Optional, media,                 Media,              MediaSettings)                  \
  FIELD(Optional, finishing,             Finishing,          FinishingSettings)              \
  FIELD(Optional, misc,                  Misc,               UncategorizedSettings)          \
  FIELD(Optional, page_program,          PageProgram,        std::vector<PageRangeSettings>) \
  FIELD(Optional, tray_to_media_mapping, TrayToMediaMapping, std::vector<TrayConfiguration>)
// clang-format on

#include "jobspeci/internal/record_declaration_begin.inc"

namespace zarn::iface::jobspeci {

// class TicketSettings: the record; its accessors are those of every row of the table above.
JOBSPECI_DECLARE_RECORD(TicketSettings, JOBSPECI_TICKET_SETTINGS_FIELDS)

}  // namespace zarn::iface::jobspeci

namespace std {
JOBSPECI_DECLARE_RECORD_HASH(TicketSettings)
}  // namespace std

#include "jobspeci/internal/record_declaration_end.inc"

#endif  // JOBSPECI_TICKET_SETTINGS_H
