// PageRangeSettings: one entry of a ticket's page program: the kind of page subset (required), its
// page numbers, counts and indexes, and media, finishing and miscellaneous settings of its own.
//
// A value type on the pattern of record_pattern.h: deep copies, moves that hand over, the
// accessor family for every row of the table below, equality and a total order over the fields
// in declared order, one-line text.
//
// @code
//   PageRangeSettings insert;
//   insert.setPageRangeType(SUBSETFLAG_INSERT);   // required: always holds a value
//   insert.setPageRangeStart(5);
//   insert.setMedia(coloured_paper);              // a deep copy of coloured_paper
// @endcode
#ifndef JOBSPECI_PAGE_RANGE_SETTINGS_H
#define JOBSPECI_PAGE_RANGE_SETTINGS_H

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "jobspeci/finishing_settings.h"
#include "jobspeci/jobspeci_export.h"
#include "jobspeci/media_settings.h"
#include "jobspeci/record_pattern.h"
#include "jobspeci/uncategorized_settings.h"

// The fields of PageRangeSettings in declared order. page_range_type is required.
// Columns: kind, field name (as the text writes it), accessor stem, value type.
// clang-format off
#define JOBSPECI_PAGE_RANGE_SETTINGS_FIELDS(FIELD)                         \
  FIELD(Required, page_range_type,  PageRangeType,  SubsetFlag)            \
  FIELD(Optional, page_range_start, PageRangeStart, int)                   \
  FIELD(Optional, page_range_end,   PageRangeEnd,   int)                   \
  FIELD(Optional, page_count,       PageCount,      int)                   \
  FIELD(Optional, bundle_index,     BundleIndex,    int)                   \
  FIELD(Optional, insert_position,  InsertPosition, int)                   \
  FIELD(Optional, media,            Media,          MediaSettings)         \
  FIELD(Optional, finishing,        Finishing,      FinishingSettings)     \
  FIELD(Optional, misc,             Misc,           UncategorizedSettings)
// clang-format on

#include "jobspeci/internal/record_declaration_begin.inc"

namespace zarn::iface::jobspeci {

// class PageRangeSettings: the record; its accessors are those of every row of the table above.
JOBSPECI_DECLARE_RECORD(PageRangeSettings, JOBSPECI_PAGE_RANGE_SETTINGS_FIELDS)

// The text of a sequence: "[", the elements' texts separated by ", ", "]".
JOBSPECI_EXPORT std::ostream& operator<<(std::ostream& os,
                                         const std::vector<PageRangeSettings>& sequence);

}  // namespace zarn::iface::jobspeci

namespace std {
JOBSPECI_DECLARE_RECORD_HASH(PageRangeSettings)
}  // namespace std

#include "jobspeci/internal/record_declaration_end.inc"

#endif  // JOBSPECI_PAGE_RANGE_SETTINGS_H
