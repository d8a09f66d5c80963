/*
 * Supplies FinishingSettings and its field list to the shared record definitions.
 */
#include "jobspeci/finishing_settings.h"

#define JOBSPECI_RECORD FinishingSettings
#define JOBSPECI_RECORD_FIELDS JOBSPECI_FINISHING_SETTINGS_FIELDS
#include "records/record_definitions.inc"
