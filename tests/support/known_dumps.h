// Small dumps of known layout, written byte by byte, and a record of known layout, for the tests
// of what reads dumps.
#ifndef JOBSPECI_TESTS_SUPPORT_KNOWN_DUMPS_H
#define JOBSPECI_TESTS_SUPPORT_KNOWN_DUMPS_H

#include <cstdint>
#include <vector>

#include "jobspeci/jobspeci.h"

namespace jobspeci_test {

// An UncategorizedSettings whose first fields are absent, one presence byte each, up to
// cmyk_rendering_intent at offset 10, a colorprefs value; page_numbers, the pagemarks value, at
// offset 21; and the pincode, a secret.
inline zarn::iface::jobspeci::UncategorizedSettings MiscWithSiblings() {
  zarn::iface::jobspeci::UncategorizedSettings misc;
  misc.setCmykRenderingIntent(zarn::iface::colorprefs::RENDERINGINTENT_PERCEPTUAL);
  zarn::iface::pagemarks::PageNumberSettings numbers;
  numbers.setEnabled(true);
  numbers.setFirstNumber(3);
  numbers.setPrefix("p-");
  misc.setPageNumbers(numbers);
  misc.setPincode(4711);
  return misc;
}

// A TrayConfiguration of 30 bytes: tray_id 2, and media with media_name "A4" and media_weight
// 80 and its other fourteen fields absent.
inline std::vector<std::uint8_t> TrayDump() {
  std::vector<std::uint8_t> bytes = {0x02, 0x00, 0x00, 0x00,  // tray_id, required: bare
                                     0x00,                    // media.media_type: absent
                                     0x01, 0x02, 0x00, 0x00, 0x00, 'A', '4',  // media.media_name
                                     0x00,                           // media.media_color: absent
                                     0x01, 0x50, 0x00, 0x00, 0x00};  // media.media_weight
  bytes.resize(bytes.size() + 12, 0x00);                             // the twelve fields after it
  return bytes;
}

// A PageRangesList of 32 bytes: the body with page_range_start 5, and one range with every
// optional field absent.
inline std::vector<std::uint8_t> PageRangesDump() {
  std::vector<std::uint8_t> bytes = {0x02, 0x00, 0x00, 0x00,         // the count
                                     0x01, 0x00, 0x00, 0x00,         // [0].page_range_type: BODY
                                     0x01, 0x05, 0x00, 0x00, 0x00};  // [0].page_range_start
  bytes.resize(bytes.size() + 7, 0x00);                              // [0]'s other fields
  bytes.insert(bytes.end(), {0x00, 0x00, 0x00, 0x00});               // [1].page_range_type: NONE
  bytes.resize(bytes.size() + 8, 0x00);                              // [1]'s eight optional fields
  return bytes;
}

}  // namespace jobspeci_test

#endif  // JOBSPECI_TESTS_SUPPORT_KNOWN_DUMPS_H
