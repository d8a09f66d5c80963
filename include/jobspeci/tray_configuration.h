// TrayConfiguration: one input tray, by number, and the media loaded in it. Both fields are
// required, so no accessor of this record ever reports.
//
// A value type on the pattern of record_pattern.h: deep copies, moves that hand over, the
// accessor family for every row of the table below, equality and a total order over the fields
// in declared order, one-line text.
//
// @code
//   TrayConfiguration tray(2, plain_paper);   // tray_id 2, a deep copy of plain_paper
//   tray.getMedia();                          // another deep copy
// @endcode
#ifndef JOBSPECI_TRAY_CONFIGURATION_H
#define JOBSPECI_TRAY_CONFIGURATION_H

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "jobspeci/jobspeci_export.h"
#include "jobspeci/media_settings.h"
#include "jobspeci/record_pattern.h"

// The fields of TrayConfiguration in declared order. Both required.
// Columns: kind, field name (as the text writes it), accessor stem, value type.
// clang-format off
#define JOBSPECI_TRAY_CONFIGURATION_FIELDS(FIELD) \
  FIELD(Required, tray_id, TrayId, int)           \
  FIELD(Required, media,   Media,  MediaSettings)
// clang-format on

#include "jobspeci/internal/record_declaration_begin.inc"

namespace zarn::iface::jobspeci {

// class TrayConfiguration: the record; its accessors are those of every row of the table above.
JOBSPECI_DECLARE_RECORD(TrayConfiguration, JOBSPECI_TRAY_CONFIGURATION_FIELDS)

// The text of a sequence: "[", the elements' texts separated by ", ", "]".
JOBSPECI_EXPORT std::ostream& operator<<(std::ostream& os,
                                         const std::vector<TrayConfiguration>& sequence);

}  // namespace zarn::iface::jobspeci

namespace std {
JOBSPECI_DECLARE_RECORD_HASH(TrayConfiguration)
}  // namespace std

#include "jobspeci/internal/record_declaration_end.inc"

#endif  // JOBSPECI_TRAY_CONFIGURATION_H
