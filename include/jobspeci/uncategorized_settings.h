// UncategorizedSettings: every job setting that is neither a media nor a finishing setting: colour
// management, image and text rendering, layout and imposition, page marks, covers and inserts,
// output deposit, variable-data printing, emulation and font, job handling and accounting. Its one
// compound field, page_numbers, holds the sibling library's PageNumberSettings. The pincode is a
// secret: the text shows a mask in its place.
//
// A value type on the pattern of record_pattern.h: deep copies, moves that hand over, the
// accessor family for every row of the table below, equality and a total order over the fields
// in declared order, one-line text.
//
// @code
//   UncategorizedSettings misc;
//   misc.setPlexity(PLEXITY_DUPLEX);
//   misc.setCmykRenderingIntent(zarn::iface::colorprefs::RENDERINGINTENT_PERCEPTUAL);
//   misc.setFontPtSize(10);                 // the field is named font_pt_Size
// @endcode
#ifndef JOBSPECI_UNCATEGORIZED_SETTINGS_H
#define JOBSPECI_UNCATEGORIZED_SETTINGS_H

#include <iosfwd>
#include <optional>
#include <string>

#include "colorprefs/colorprefs.h"
#include "jobspeci/enumerations.h"
#include "jobspeci/jobspeci_export.h"
#include "jobspeci/record_pattern.h"
#include "pagemarks/pagemarks.h"

// The fields of UncategorizedSettings in declared order. All optional; pincode is a secret.
// Columns: kind, field name (as the text writes it), accessor stem, value type.
// clang-format off
#define JOBSPECI_UNCATEGORIZED_SETTINGS_FIELDS(FIELD)                                                                                 \
  FIELD(Optional, black_enhancement,                    BlackEnhancement,                  bool)                                      \
  FIELD(Optional, black_overprint,                      BlackOverprint,                    colorprefs::ForceBlackOverprint)           \
  FIELD(Optional, black_preservation,                   BlackPreservation,                 bool)                                      \
  FIELD(Optional, CMYK_saturation_intent_ICC_compliant, CMYKSaturationIntentICCCompliant,  bool)                                      \
  FIELD(Optional, black_point_compensation,             BlackPointCompensation,            colorprefs::BlackpointCompensation)        \
  FIELD(Optional, booklet,                              Booklet,                           Booklet)                                   \
  FIELD(Optional, leafing_edge,                         LeafingEdge,                       LeafingEdge)                               \
  FIELD(Optional, creep_compensation,                   CreepCompensation,                 CreepCompensation)                         \
  FIELD(Optional, cmyk_profile,                         CmykProfile,                       std::string)                               \
  FIELD(Optional, cmyk_profile_overrule_pdl,            CmykProfileOverrulePdl,            colorprefs::OverruleEmbeddedProfileIntent) \
  FIELD(Optional, cmyk_rendering_intent,                CmykRenderingIntent,               colorprefs::RenderingIntent)               \
  FIELD(Optional, color_management_type,                ColorManagementType,               ColorManagementType)                       \
  FIELD(Optional, color_mode,                           ColorMode,                         ColorMode)                                 \
  FIELD(Optional, color_bar_active,                     ColorBarActive,                    bool)                                      \
  FIELD(Optional, color_bar_edge_alignment,             ColorBarEdgeAlignment,             EdgeAlignment)                             \
  FIELD(Optional, color_bar_edge_position,              ColorBarEdgePosition,              EdgePosition)                              \
  FIELD(Optional, color_bar_name,                       ColorBarName,                      std::string)                               \
  FIELD(Optional, page_numbers,                         PageNumbers,                       pagemarks::PageNumberSettings)             \
  FIELD(Optional, color_mapping_group_name,             ColorMappingGroupName,             std::string)                               \
  FIELD(Optional, color_preset_name,                    ColorPresetName,                   std::string)                               \
  FIELD(Optional, media_print_mode_name,                MediaPrintModeName,                std::string)                               \
  FIELD(Optional, content_orientation,                  ContentOrientation,                Orientation)                               \
  FIELD(Optional, contrast,                             Contrast,                          int)                                       \
  FIELD(Optional, cost_centre,                          CostCentre,                        std::string)                               \
  FIELD(Optional, cover,                                Cover,                             Cover)                                     \
  FIELD(Optional, cover_subset,                         CoverSubset,                       Cover)                                     \
  FIELD(Optional, custom,                               Custom,                            std::string)                               \
  FIELD(Optional, deposit,                              Deposit,                           Deposit)                                   \
  FIELD(Optional, deposit_order,                        DepositOrder,                      DepositOrder)                              \
  FIELD(Optional, document_height,                      DocumentHeight,                    int)                                       \
  FIELD(Optional, document_width,                       DocumentWidth,                     int)                                       \
  FIELD(Optional, document_orientation,                 DocumentOrientation,               Orientation)                               \
  FIELD(Optional, emulation,                            Emulation,                         Emulation)                                 \
  FIELD(Optional, fattening_enable,                     FatteningEnable,                   FatteningEnable)                           \
  FIELD(Optional, fit_to_page,                          FitToPage,                         FitToPage)                                 \
  FIELD(Optional, font_number,                          FontNumber,                        int)                                       \
  FIELD(Optional, font_pt_Size,                         FontPtSize,                        int)                                       \
  FIELD(Optional, halftone,                             Halftone,                          std::string)                               \
  FIELD(Optional, halftone_text,                        HalftoneText,                      std::string)                               \
  FIELD(Optional, halftone_graphics,                    HalftoneGraphics,                  std::string)                               \
  FIELD(Optional, header_orientation,                   HeaderOrientation,                 HeaderOrientation)                         \
  FIELD(Optional, height_resolution,                    HeightResolution,                  int)                                       \
  FIELD(Optional, implicit_output_type,                 ImplicitOutputType,                bool)                                      \
  FIELD(Optional, include_in_bundle,                    IncludeInBundle,                   IncludeInBundle)                           \
  FIELD(Optional, information_bar_active,               InformationBarActive,              bool)                                      \
  FIELD(Optional, information_bar_edge_alignment,       InformationBarEdgeAlignment,       EdgeAlignment)                             \
  FIELD(Optional, information_bar_edge_position,        InformationBarEdgePosition,        EdgePosition)                              \
  FIELD(Optional, information_bar_name,                 InformationBarName,                std::string)                               \
  FIELD(Optional, insert_type,                          InsertType,                        InsertType)                                \
  FIELD(Optional, image_smoothing,                      ImageSmoothing,                    bool)                                      \
  FIELD(Optional, image_moire_reduction,                ImageMoireReduction,               colorprefs::ImageMoireReduction)           \
  FIELD(Optional, is_resource_management_enabled,       IsResourceManagementEnabled,       bool)                                      \
  FIELD(Optional, is_sensitive_job,                     IsSensitiveJob,                    bool)                                      \
  FIELD(Optional, job_key,                              JobKey,                            std::string)                               \
  FIELD(Optional, layout_direction,                     LayoutDirection,                   LayoutDirection)                           \
  FIELD(Optional, layout_n_up,                          LayoutNUp,                         LayoutNUp)                                 \
  FIELD(Optional, layout_same_up,                       LayoutSameUp,                      LayoutSameUp)                              \
  FIELD(Optional, lightness,                            Lightness,                         int)                                       \
  FIELD(Optional, media_flush,                          MediaFlush,                        int)                                       \
  FIELD(Optional, min_line_width,                       MinLineWidth,                      MinLineWidth)                              \
  FIELD(Optional, disable_media_calibration_curves,     DisableMediaCalibrationCurves,     bool)                                      \
  FIELD(Optional, disable_tweak_curves,                 DisableTweakCurves,                bool)                                      \
  FIELD(Optional, disable_ink_volume_curves,            DisableInkVolumeCurves,            bool)                                      \
  FIELD(Optional, disable_uniformity_correction_curves, DisableUniformityCorrectionCurves, bool)                                      \
  FIELD(Optional, alternate_total_coverage_limitation,  AlternateTotalCoverageLimitation,  bool)                                      \
  FIELD(Optional, no_color_management,                  NoColorManagement,                 bool)                                      \
  FIELD(Optional, no_lossy_compression,                 NoLossyCompression,                bool)                                      \
  FIELD(Optional, no_toner_reduction,                   NoTonerReduction,                  bool)                                      \
  FIELD(Optional, volume_to_group_table,                VolumeToGroupTable,                VolumeToGroupTable)                        \
  FIELD(Optional, number_n_up_images,                   NumberNUpImages,                   int)                                       \
  FIELD(Optional, number_same_up_images,                NumberSameUpImages,                int)                                       \
  FIELD(Optional, operator_notes,                       OperatorNotes,                     std::string)                               \
  FIELD(Optional, output_type,                          OutputType,                        std::string)                               \
  FIELD(Optional, overprint_simulation,                 OverprintSimulation,               bool)                                      \
  FIELD(Optional, page_modulus,                         PageModulus,                       int)                                       \
  FIELD(Optional, pages_per_record,                     PagesPerRecord,                    int)                                       \
  FIELD(Optional, pages_per_subset,                     PagesPerSubset,                    int)                                       \
  FIELD(Secret,   pincode,                              Pincode,                           int)                                       \
  FIELD(Optional, plexity,                              Plexity,                           Plexity)                                   \
  FIELD(Optional, preserve_k_only_black,                PreserveKOnlyBlack,                bool)                                      \
  FIELD(Optional, print_layout,                         PrintLayout,                       PrintLayout)                               \
  FIELD(Optional, print_tab,                            PrintTab,                          bool)                                      \
  FIELD(Optional, print_as_vdp_records,                 PrintAsVdpRecords,                 bool)                                      \
  FIELD(Optional, print_from_page,                      PrintFromPage,                     int)                                       \
  FIELD(Optional, print_to_page,                        PrintToPage,                       int)                                       \
  FIELD(Optional, priority,                             Priority,                          Priority)                                  \
  FIELD(Optional, process_layout,                       ProcessLayout,                     bool)                                      \
  FIELD(Optional, recipient_name,                       RecipientName,                     std::string)                               \
  FIELD(Optional, red_enhancement,                      RedEnhancement,                    bool)                                      \
  FIELD(Optional, rgb_profile,                          RgbProfile,                        std::string)                               \
  FIELD(Optional, rgb_profile_overrule_pdl,             RgbProfileOverrulePdl,             colorprefs::OverruleEmbeddedProfileIntent) \
  FIELD(Optional, rgb_rendering_intent,                 RgbRenderingIntent,                colorprefs::RenderingIntent)               \
  FIELD(Optional, rotate_180,                           Rotate180,                         Rotate180)                                 \
  FIELD(Optional, rotation,                             Rotation,                          Rotation)                                  \
  FIELD(Optional, separator_sheet,                      SeparatorSheet,                    bool)                                      \
  FIELD(Optional, separator_sheet_every_x_copysets,     SeparatorSheetEveryXCopysets,      int)                                       \
  FIELD(Optional, slim_text,                            SlimText,                          bool)                                      \
  FIELD(Optional, spot_color_matching,                  SpotColorMatching,                 bool)                                      \
  FIELD(Optional, submission_id,                        SubmissionId,                      int)                                       \
  FIELD(Optional, tab_in_set,                           TabInSet,                          bool)                                      \
  FIELD(Optional, trapping_preset_name,                 TrappingPresetName,                std::string)                               \
  FIELD(Optional, use_pdl_output_profile,               UsePdlOutputProfile,               bool)                                      \
  FIELD(Optional, width_resolution,                     WidthResolution,                   int)                                       \
  FIELD(Optional, xalign_back,                          XalignBack,                        Xalignment)                                \
  FIELD(Optional, xalign_front,                         XalignFront,                       Xalignment)                                \
  FIELD(Optional, xshift_back,                          XshiftBack,                        int)                                       \
  FIELD(Optional, xshift_front,                         XshiftFront,                       int)                                       \
  FIELD(Optional, yalign_back,                          YalignBack,                        Yalignment)                                \
  FIELD(Optional, yalign_front,                         YalignFront,                       Yalignment)                                \
  FIELD(Optional, yshift_back,                          YshiftBack,                        int)                                       \
  FIELD(Optional, yshift_front,                         YshiftFront,                       int)                                       \
  FIELD(Optional, zoom,                                 Zoom,                              int)
// clang-format on

#include "jobspeci/internal/record_declaration_begin.inc"

namespace zarn::iface::jobspeci {

// class UncategorizedSettings: the record; its accessors are those of every row of the table above.
JOBSPECI_DECLARE_RECORD(UncategorizedSettings, JOBSPECI_UNCATEGORIZED_SETTINGS_FIELDS)

}  // namespace zarn::iface::jobspeci

namespace std {
// Stands in namespace std, after the class is declared, because it concerns std::hash, which the
// unordered containers look up for a key type. A specialization has to be declared before the
// first use that would instantiate it, so code that keys a container on this record needs this
// header first. The standard's rule ties the hash to equality: two records that compare equal must
// hash alike, while unequal ones may collide. The line takes the record's name and not the field
// table, so a new row in the table leaves it unchanged.
JOBSPECI_DECLARE_RECORD_HASH(UncategorizedSettings)
}  // namespace std

#include "jobspeci/internal/record_declaration_end.inc"

#endif  // JOBSPECI_UNCATEGORIZED_SETTINGS_H
