// The viewer page (`view`): one HTML file, self-contained, that shows a dump's bytes beside its
// fields, or two dumps side by side with the fields in which they differ. The page decodes
// nothing: it carries each dump's bytes and what the annotated view's walk (annotate.h) told of
// them, in a compact form, and its script (in viewer_page.html, built into the program) only draws
// them. Every text in it is as the annotated view shows it (escaped by the one quoting
// function), written into the page as JSON that no `<` can end; the script puts texts into the
// page as text nodes only. The pincode's bytes are carried as zeros and shown as **.
//
//   PageDump dump("ticket.bin", "TicketSettings", bytes);
//   const Annotation annotation = Annotate("TicketSettings", bytes.data(), bytes.size(), dump);
//   dump.End(annotation, problem);
//   std::string html = ViewerPage({&dump}, {});
#ifndef JOBSPECI_TOOLS_INSPECT_VIEWER_PAGE_H
#define JOBSPECI_TOOLS_INSPECT_VIEWER_PAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "annotate.h"
#include "jobspeci/diff.h"

namespace zarn::iface::jobspeci::inspect {

// Texts of a table, each kept once and numbered by how often it is used, the most used first,
// so that the numbers that stand for them are short.
class TextTable {
 public:
  // The number of `text` until Finish.
  std::uint32_t Add(std::string_view text);
  // The final number of each number that Add gave.
  std::vector<std::uint32_t> Finish();
  // The texts, in the final order; after Finish.
  const std::vector<std::string>& texts() const { return ordered_; }

 private:
  std::unordered_map<std::string, std::uint32_t> numbers_;
  std::vector<std::string> texts_;
  std::vector<std::size_t> uses_;
  std::vector<std::string> ordered_;
};

// What the page shows of one dump, gathered from the walk of the annotated view.
class PageDump : public AnnotationPrinter {
 public:
  // `name`: the dump's file as messages show it.
  PageDump(std::string name, std::string type, std::vector<std::uint8_t> bytes);

  void Line(const AnnotationLine& line) override;
  void Part(const AnnotatedPart& part) override;

  // How the walk ended, with the program's message where the bytes ended too soon (empty
  // otherwise), and the bytes after the value, if any.
  void End(const Annotation& annotation, std::string_view problem);

  // The dump as the page's script reads it: a JSON object.
  void AppendJson(std::string& out);

 private:
  // A path of the tree: a record, a sequence or a field.
  struct PathEntry {
    std::int64_t parent;  // its index; -1 for the top value
    std::uint32_t tail;   // in tails_: what it adds to its parent's path
    bool absolute;        // the tail is the whole path: the top value and the top record's fields
    int kind;             // 0 a field, 1 a record, 2 a sequence
    bool cut_short;
    std::int64_t value;  // in values_: its line's value; -1 before its line is told
  };
  struct OpenPath {
    std::string path;
    std::size_t index;
  };

  std::size_t PathAt(std::string_view path, int depth, int kind);

  std::string name_;
  std::string type_;
  std::vector<std::uint8_t> bytes_;
  std::vector<PathEntry> paths_;
  std::vector<OpenPath> open_;  // by depth, the paths the walk is in
  TextTable tails_;
  TextTable values_;
  // A column each for the parts: length, kind with the step from the last part's path, value.
  std::vector<std::size_t> part_lengths_;
  std::vector<std::int64_t> part_codes_;
  std::vector<std::uint32_t> part_values_;
  std::size_t last_path_ = 0;
  std::vector<std::size_t> masked_;  // offset, length, ...
  std::string error_;                // the error's JSON object, or empty
  std::string left_over_;            // the left over's JSON object, or empty
};

// The page of one dump (`view DUMP`), or of two, side by side with `differences` marked (`view A
// B`); `left_out` says what --ignore and --only left out, for the page's heading.
std::string ViewerPage(const std::vector<PageDump*>& dumps,
                       const std::vector<FieldDifference>& differences, std::string_view left_out);

}  // namespace zarn::iface::jobspeci::inspect

#endif  // JOBSPECI_TOOLS_INSPECT_VIEWER_PAGE_H
