/*
 * Sets TrayConfiguration and its field list as input to the shared record definitions.
 */
#include "jobspeci/tray_configuration.h"

#define JOBSPECI_RECORD TrayConfiguration
#define JOBSPECI_RECORD_FIELDS JOBSPECI_TRAY_CONFIGURATION_FIELDS
#include "records/record_definitions.inc"
