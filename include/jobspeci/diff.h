// Diff: the fields in which two records of one type differ, by path, with both values as text.
//
// == only says whether two records are equal; Diff says where they are not: one entry for each
// differing field, in declared order, at every depth. Nested records present on both sides are
// compared field by field, sequences element by element; a field assigned on one side only, and
// an element present on one side only, are differences of their own.
//
// @code
//   for (const FieldDifference& difference : Diff(sent, received)) std::clog << difference << '\n';
//   // page_program[2].media.media_weight: 80 != 90
//   // media.media_name: "Satin 150" != 'none'
//   // media.preferred_feed_edge: unknown FeedEdge (7) != unknown FeedEdge (8)
//   // misc.pincode: **** != 'none'
// @endcode
//
// Values are written so that two different values never read the same: a text in double quotes,
// with quotes, backslashes and every byte outside printable ASCII escaped (`\n`, `\t`,
// `\x01`), so that it stays one line, no byte of it acts on a terminal, and a text "'none'" is
// not an unassigned field; a PageNumberSettings value as its library writes it, escaped so too;
// an enumeration value by its name, or one without a name with its number; an unassigned field as
// 'none'. This is how the inspector (jobspeci-inspect) shows values. A nested record or
// sequence present on one side only is written as its compact text (compact_text.h) with its
// values written so too: its texts quoted and escaped. The pincode
// stays masked on both sides, so that its entry says only that the pincodes differ. Equal records
// give no entry; Diff(a, b) is empty exactly when a == b.
//
// ForEachDifference hands out the same entries one at a time, for records too large to hold all
// their differences at once.
//
// DiffOptions leave fields out by their paths, written as the entries write them, with [*] for
// any element of a sequence; a path that names a record or a sequence covers everything under it:
//
// @code
//   DiffOptions options;
//   options.ignore = {"hostname", "page_program[*].media"};
//   options.only = {"media", "page_program"};
//   for (const FieldDifference& difference : Diff(sent, received, options)) use(difference);
// @endcode
//
// An entry is left out where an `ignore` path covers it: names its path or one above it. Where
// `only` holds paths, an entry is kept only where one of them covers it, or where the entry is a
// record or element on one side only that holds what an `only` path names. Such an entry is one
// entry at its own path, which a path under it does not leave out. Where paths of both cover an
// entry, ignore wins: the entry is left out. Before anything is compared, a path is refused with
// std::invalid_argument where it names no field (the message gives the nearest names), gives an
// index to what is no sequence, or goes on past a value that has no fields.
#ifndef JOBSPECI_DIFF_H
#define JOBSPECI_DIFF_H

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "jobspeci/jobspeci_export.h"
#include "jobspeci/ticket_settings.h"

namespace zarn::iface::jobspeci {

// One differing field.
struct FieldDifference {
  std::string path;   // as a reader names the field: page_program[2].media.media_weight
  std::string left;   // its value in the first record
  std::string right;  // its value in the second record
};

// Equal in the path and in both values.
JOBSPECI_EXPORT bool operator==(const FieldDifference& a, const FieldDifference& b);
// Not equal in the path or in a value.
inline bool operator!=(const FieldDifference& a, const FieldDifference& b) { return !(a == b); }
// "path: left != right".
JOBSPECI_EXPORT std::ostream& operator<<(std::ostream& os, const FieldDifference& difference);

// What ForEachDifference calls with each difference.
using DifferenceVisitor = std::function<void(const FieldDifference& difference)>;

// The fields that Diff leaves out, by path (above); empty, it leaves out none.
struct DiffOptions {
  // Left out, with everything under them: "hostname", "page_program[*].media".
  std::vector<std::string> ignore;
  // When not empty, only these are compared, with everything under them; ignore wins over it.
  std::vector<std::string> only;
};

#define JOBSPECI_DECLARE_DIFF(Record, FIELDS)                                          \
  JOBSPECI_EXPORT std::vector<FieldDifference> Diff(const Record& a, const Record& b); \
  JOBSPECI_EXPORT void ForEachDifference(const Record& a, const Record& b,             \
                                         const DifferenceVisitor& visit);              \
  JOBSPECI_EXPORT std::vector<FieldDifference> Diff(const Record& a, const Record& b,  \
                                                    const DiffOptions& options);       \
  JOBSPECI_EXPORT void ForEachDifference(const Record& a, const Record& b,             \
                                         const DifferenceVisitor& visit,               \
                                         const DiffOptions& options);
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DECLARE_DIFF(Record, FIELDS)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DECLARE_DIFF

// Sequences element by element; the paths begin with the index: [2].media.media_weight, and so
// do those of the options: [*].media.
#define JOBSPECI_DECLARE_SEQUENCE_DIFF(List, Element)                                            \
  JOBSPECI_EXPORT std::vector<FieldDifference> Diff(const std::vector<Element>& a,               \
                                                    const std::vector<Element>& b);              \
  JOBSPECI_EXPORT void ForEachDifference(const std::vector<Element>& a,                          \
                                         const std::vector<Element>& b,                          \
                                         const DifferenceVisitor& visit);                        \
  JOBSPECI_EXPORT std::vector<FieldDifference> Diff(                                             \
      const std::vector<Element>& a, const std::vector<Element>& b, const DiffOptions& options); \
  JOBSPECI_EXPORT void ForEachDifference(                                                        \
      const std::vector<Element>& a, const std::vector<Element>& b,                              \
      const DifferenceVisitor& visit, const DiffOptions& options);
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DECLARE_SEQUENCE_DIFF(List, Element)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DECLARE_SEQUENCE_DIFF

}  // namespace zarn::iface::jobspeci

#endif  // JOBSPECI_DIFF_H
