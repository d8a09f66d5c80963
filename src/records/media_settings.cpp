/*
 * Both macros must precede the include, which reads them for MediaSettings.
 */
#include "jobspeci/media_settings.h"

#define JOBSPECI_RECORD MediaSettings
#define JOBSPECI_RECORD_FIELDS JOBSPECI_MEDIA_SETTINGS_FIELDS
#include "records/record_definitions.inc"
