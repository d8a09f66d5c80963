// MediaSettings: the print media of a job: type, name, colour, weight, tab and insert properties,
// size, orientation, format, position and preferred feed edge. A leaf record: it holds no other
// record.
//
// A value type on the pattern of record_pattern.h: deep copies, moves that hand over, the
// accessor family for every row of the table below, equality and a total order over the fields
// in declared order, one-line text.
//
// @code
//   MediaSettings media;
//   media.setMediaName("Plain");
//   media.setMediaWeight(80);
//   media.setPreferredFeedEdge(FEEDEDGE_LONG);
// @endcode
#ifndef JOBSPECI_MEDIA_SETTINGS_H
#define JOBSPECI_MEDIA_SETTINGS_H

#include <iosfwd>
#include <optional>
#include <string>

#include "jobspeci/enumerations.h"
#include "jobspeci/jobspeci_export.h"
#include "jobspeci/record_pattern.h"

// The fields of MediaSettings in declared order. All optional.
// Columns: kind, field name (as the text writes it), accessor stem, value type.
// clang-format off
#define JOBSPECI_MEDIA_SETTINGS_FIELDS(FIELD)                          \
  FIELD(Optional, media_type,          MediaType,         MediaType)   \
  FIELD(Optional, media_name,          MediaName,         std::string) \
  FIELD(Optional, media_color,         MediaColor,        std::string) \
  FIELD(Optional, media_weight,        MediaWeight,       int)         \
  FIELD(Optional, media_punch_count,   MediaPunchCount,   int)         \
  FIELD(Optional, media_cycle_length,  MediaCycleLength,  int)         \
  FIELD(Optional, media_description,   MediaDescription,  std::string) \
  FIELD(Optional, oriented,            Oriented,          bool)        \
  FIELD(Optional, tab_type,            TabType,           TabType)     \
  FIELD(Optional, insert,              Insert,            bool)        \
  FIELD(Optional, media_size_height,   MediaSizeHeight,   int)         \
  FIELD(Optional, media_size_width,    MediaSizeWidth,    int)         \
  FIELD(Optional, media_orientation,   MediaOrientation,  Orientation) \
  FIELD(Optional, media_format,        MediaFormat,       Format)      \
  FIELD(Optional, media_position,      MediaPosition,     int)         \
  FIELD(Optional, preferred_feed_edge, PreferredFeedEdge, FeedEdge)
// clang-format on

#include "jobspeci/internal/record_declaration_begin.inc"

namespace zarn::iface::jobspeci {

// class MediaSettings: the record; its accessors are those of every row of the table above.
JOBSPECI_DECLARE_RECORD(MediaSettings, JOBSPECI_MEDIA_SETTINGS_FIELDS)

}  // namespace zarn::iface::jobspeci

namespace std {
JOBSPECI_DECLARE_RECORD_HASH(MediaSettings)
}  // namespace std

#include "jobspeci/internal/record_declaration_end.inc"

#endif  // JOBSPECI_MEDIA_SETTINGS_H
