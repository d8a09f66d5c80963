/*
 * Sets TicketSettings and its field list as input to the shared record definitions.
 */
#include "jobspeci/ticket_settings.h"

#define JOBSPECI_RECORD TicketSettings
#define JOBSPECI_RECORD_FIELDS JOBSPECI_TICKET_SETTINGS_FIELDS
#include "records/record_definitions.inc"
