/*
 * Generates a SizeOfRecord and an EncodeRecord specialisation for each record row of
 * record_list.def, using the records' has and get accessors. A record's FIELDS macro is expanded
 * twice, once with the size macro and once with the encode macro, so both walk the same fields in
 * the same order. The two sets of macros must agree on the layout of each kind, or the size would
 * no longer match the bytes written.
 */
#include "support/plain_marshalling.h"

#include <cstdint>
#include <memory>

namespace jobspeci_test::plain {

// The kind is pasted onto the macro's name to choose the expansion: Optional with the stem
// MediaWeight becomes JOBSPECI_PLAIN_SIZE_Optional(MediaWeight), which calls hasMediaWeight. A new
// kind needs both a size and an encode macro.
#define JOBSPECI_PLAIN_SIZE(kind, name, Stem, T) JOBSPECI_PLAIN_SIZE_##kind(Stem)
// The presence byte counts even when the field is absent: a four-byte int takes 5 bytes when set,
// 1 when not.
#define JOBSPECI_PLAIN_SIZE_Optional(Stem) \
  size += 1 + (record.has##Stem() ? SizeOf(record.get##Stem()) : 0);
#define JOBSPECI_PLAIN_SIZE_Secret JOBSPECI_PLAIN_SIZE_Optional
#define JOBSPECI_PLAIN_SIZE_Required(Stem) size += SizeOf(record.get##Stem());
#define JOBSPECI_PLAIN_ENCODE(kind, name, Stem, T) JOBSPECI_PLAIN_ENCODE_##kind(Stem)
// The braces give each field its own presence variable, as many of these expand into one function
// body. An absent field's getter is not called.
#define JOBSPECI_PLAIN_ENCODE_Optional(Stem)                  \
  {                                                           \
    const std::uint8_t presence = record.has##Stem() ? 1 : 0; \
    stream->Write(&presence, 1);                              \
    if (presence != 0) Encode(stream, record.get##Stem());    \
  }
#define JOBSPECI_PLAIN_ENCODE_Secret JOBSPECI_PLAIN_ENCODE_Optional
// No presence byte, so the value is written whether or not it was ever set.
#define JOBSPECI_PLAIN_ENCODE_Required(Stem) Encode(stream, record.get##Stem());
#define JOBSPECI_PLAIN_RECORD(Record, FIELDS)                                                  \
  template <>                                                                                  \
  int SizeOfRecord<Record>(const Record& record) {                                             \
    int size = 0;                                                                              \
    FIELDS(JOBSPECI_PLAIN_SIZE)                                                                \
    return size;                                                                               \
  }                                                                                            \
  template <>                                                                                  \
  void EncodeRecord<Record>(const std::shared_ptr<ByteStream>& stream, const Record& record) { \
    FIELDS(JOBSPECI_PLAIN_ENCODE)                                                              \
  }
// Must be defined before the include below, whose rows expand through it.
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_PLAIN_RECORD(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_PLAIN_RECORD
#undef JOBSPECI_PLAIN_ENCODE_Required
#undef JOBSPECI_PLAIN_ENCODE_Secret
#undef JOBSPECI_PLAIN_ENCODE_Optional
#undef JOBSPECI_PLAIN_ENCODE
#undef JOBSPECI_PLAIN_SIZE_Required
#undef JOBSPECI_PLAIN_SIZE_Secret
#undef JOBSPECI_PLAIN_SIZE_Optional
#undef JOBSPECI_PLAIN_SIZE

}  // namespace jobspeci_test::plain
