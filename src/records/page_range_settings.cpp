/*
 * Parameterizes the common record definitions with PageRangeSettings and its field list.
 */
#include "jobspeci/page_range_settings.h"

#define JOBSPECI_RECORD PageRangeSettings
#define JOBSPECI_RECORD_FIELDS JOBSPECI_PAGE_RANGE_SETTINGS_FIELDS
#include "records/record_definitions.inc"
