// The ticket of the ticket exchange: a realistic job with media, finishing, miscellaneous
// settings, a page program of two ranges and two trays. The demo sends it; jobspeci-inspect
// writes its encoding as a sample dump (`jobspeci-inspect example`).
#ifndef JOBSPECI_TOOLS_INSPECT_EXAMPLE_TICKET_H
#define JOBSPECI_TOOLS_INSPECT_EXAMPLE_TICKET_H

#include <cstdint>
#include <vector>

#include "jobspeci/ticket_settings.h"

namespace zarn::iface::jobspeci::inspect {

// The same ticket on every call.
TicketSettings BuildExampleTicket();

// The wire form of the example ticket, as TicketSettingsMarshaller::Encode writes it.
std::vector<std::uint8_t> EncodeExampleTicket();

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_EXAMPLE_TICKET_H
