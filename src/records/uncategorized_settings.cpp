/*
 * Sets UncategorizedSettings and its field list as input to the shared record definitions.
 */
#include "jobspeci/uncategorized_settings.h"

#define JOBSPECI_RECORD UncategorizedSettings
#define JOBSPECI_RECORD_FIELDS JOBSPECI_UNCATEGORIZED_SETTINGS_FIELDS
#include "records/record_definitions.inc"
