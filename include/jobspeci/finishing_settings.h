// FinishingSettings: the finishing of printed output: stapling, jogging, collating, punching,
// trimming, folding, creasing, glue binding, binding edge and saddle pressing. A leaf record.
//
// A value type on the pattern of record_pattern.h: deep copies, moves that hand over, the
// accessor family for every row of the table below, equality and a total order over the fields
// in declared order, one-line text.
//
// @code
//   FinishingSettings finishing;
//   finishing.setStapleDetails(STAPLEDETAILS_TOP_LEFT);
//   finishing.setTrimming(TRIMTYPE_THREE_WAY_CUT);   // the field `trimming` holds a TrimType
// @endcode
#ifndef JOBSPECI_FINISHING_SETTINGS_H
#define JOBSPECI_FINISHING_SETTINGS_H

#include <iosfwd>
#include <optional>
#include <string>

#include "jobspeci/enumerations.h"
#include "jobspeci/jobspeci_export.h"
#include "jobspeci/record_pattern.h"

// The fields of FinishingSettings in declared order. All optional.
// Columns: kind, field name (as the text writes it), accessor stem, value type.
// clang-format off
#define JOBSPECI_FINISHING_SETTINGS_FIELDS(FIELD)                               \
  FIELD(Optional, staple_details,          StapleDetails,        StapleDetails) \
  FIELD(Optional, staple_orientation,      StapleOrientation,    Orientation)   \
  FIELD(Optional, jog,                     Jog,                  ActionPoint)   \
  FIELD(Optional, collate,                 Collate,              bool)          \
  FIELD(Optional, punch,                   Punch,                Punch)         \
  FIELD(Optional, punch_orientation,       PunchOrientation,     Orientation)   \
  FIELD(Optional, punch_position,          PunchPosition,        PunchPosition) \
  FIELD(Optional, trimming,                Trimming,             TrimType)      \
  FIELD(Optional, trim_workflow,           TrimWorkflow,         TrimWorkflow)  \
  FIELD(Optional, trim_height,             TrimHeight,           int)           \
  FIELD(Optional, trim_width,              TrimWidth,            int)           \
  FIELD(Optional, fold_format,             FoldFormat,           Format)        \
  FIELD(Optional, fold_format_size_length, FoldFormatSizeLength, int)           \
  FIELD(Optional, fold_format_size_width,  FoldFormatSizeWidth,  int)           \
  FIELD(Optional, fold_method,             FoldMethod,           FoldMethod)    \
  FIELD(Optional, fold_print_side,         FoldPrintSide,        FoldPrintSide) \
  FIELD(Optional, fold_scope,              FoldScope,            FoldScope)     \
  FIELD(Optional, creasing,                Creasing,             Creasing)      \
  FIELD(Optional, glue_binding,            GlueBinding,          GlueBinding)   \
  FIELD(Optional, glue_bind_orientation,   GlueBindOrientation,  Orientation)   \
  FIELD(Optional, side,                    Side,                 Side)          \
  FIELD(Optional, binding_edge,            BindingEdge,          BindingEdge)   \
  FIELD(Optional, binding_is_book,         BindingIsBook,        bool)          \
  FIELD(Optional, saddle_press,            SaddlePress,          bool)          \
  FIELD(Optional, saddle_press_adjust,     SaddlePressAdjust,    int)
// clang-format on

#include "jobspeci/internal/record_declaration_begin.inc"

namespace zarn::iface::jobspeci {

// class FinishingSettings: the record; its accessors are those of every row of the table above.
JOBSPECI_DECLARE_RECORD(FinishingSettings, JOBSPECI_FINISHING_SETTINGS_FIELDS)

}  // namespace zarn::iface::jobspeci

namespace std {
JOBSPECI_DECLARE_RECORD_HASH(FinishingSettings)
}  // namespace std

#include "jobspeci/internal/record_declaration_end.inc"

#endif  // JOBSPECI_FINISHING_SETTINGS_H
