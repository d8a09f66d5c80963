#include "viewer_page.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "jobspeci/internal/base64.h"
#include "jobspeci/internal/decode_observer.h"
#include "jobspeci/internal/shown_text.h"

namespace zarn::iface::jobspeci::inspect {

// The page's HTML, style and script, built into the program (embed_text.cmake).
extern const char kViewerPage[];

namespace {

// Where the page's data goes, inside its <script type="application/json">.
constexpr std::string_view kDataMark = "/*JOBSPECI_PAGE_DATA*/";

// `text` as a JSON string that cannot end the script element it stands in: besides the quote,
// the backslash and the controls, <, >, & as \u escapes, and = and : too, so that no text of a
// ticket puts a src= or an http: into the page. The texts are printable ASCII already (the one
// quoting function's), but any other byte is written as an escape too.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' &&
        std::string_view("<>&=:").find(c) == std::string_view::npos) {
      out += c;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += "\\u00";
      out += internal::kHexDigits[byte >> 4];
      out += internal::kHexDigits[byte & 0xF];
    }
  }
  out += '"';
}

template <class Numbers>
void AppendNumbers(std::string& out, const Numbers& numbers) {
  out += '[';
  bool first = true;
  for (const auto number : numbers) {
    if (!first) out += ',';
    first = false;
    out += std::to_string(number);
  }
  out += ']';
}

void AppendTexts(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i != 0) out += ',';
    AppendJsonString(out, texts[i]);
  }
  out += ']';
}

void AppendKey(std::string& out, std::string_view key) {
  if (out.back() != '{') out += ',';
  AppendJsonString(out, key);
  out += ':';
}

// The bytes as base64, which the page's script reads with atob.
void AppendBase64(std::string& out, const std::vector<std::uint8_t>& bytes) {
  out += '"';
  const std::size_t start = out.size();
  out.resize(start + internal::Base64Length(bytes.size()));
  internal::WriteBase64(
      out.data() + start,
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  out += '"';
}

// A part that stands for a secret: its value is shown masked, never quoted as a text is.
bool IsMasked(const AnnotatedPart& part) {
  return part.part == internal::DecodePart::kValue && part.value == "****";
}

int KindNumber(AnnotationKind kind) {
  switch (kind) {
    case AnnotationKind::kRecord:
      return 1;
    case AnnotationKind::kSequence:
      return 2;
    default:
      return 0;
  }
}

// The tail of `path` below `parent`: what follows it, from its "." or "[", or nothing where
// `path` does not go on from it.
std::string_view TailBelow(std::string_view path, std::string_view parent) {
  if (path.size() > parent.size() && path.substr(0, parent.size()) == parent &&
      (path[parent.size()] == '.' || path[parent.size()] == '[')) {
    return path.substr(parent.size());
  }
  return {};
}

}  // namespace

std::uint32_t TextTable::Add(std::string_view text) {
  const auto [where, added] =
      numbers_.try_emplace(std::string(text), static_cast<std::uint32_t>(texts_.size()));
  if (added) {
    texts_.emplace_back(text);
    uses_.push_back(0);
  }
  ++uses_[where->second];
  return where->second;
}

std::vector<std::uint32_t> TextTable::Finish() {
  std::vector<std::uint32_t> order(texts_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return uses_[a] > uses_[b]; });
  std::vector<std::uint32_t> final_number(texts_.size());
  ordered_.clear();
  ordered_.reserve(texts_.size());
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    final_number[order[rank]] = static_cast<std::uint32_t>(rank);
    ordered_.push_back(std::move(texts_[order[rank]]));
  }
  numbers_.clear();
  texts_.clear();
  uses_.clear();
  return final_number;
}

PageDump::PageDump(std::string name, std::string type, std::vector<std::uint8_t> bytes)
    : name_(std::move(name)), type_(std::move(type)), bytes_(std::move(bytes)) {}

// The path's index: the one the walk is in at `depth` where it is the same, or a new one, a
// child of the path at the depth above.
std::size_t PageDump::PathAt(std::string_view path, int depth, int kind) {
  const auto level = static_cast<std::size_t>(depth);
  if (level < open_.size() && open_[level].path == path) {
    open_.resize(level + 1);
    return open_[level].index;
  }
  open_.resize(std::min(open_.size(), level));
  PathEntry entry{-1, 0, true, kind, false, -1};
  std::string_view tail = path;
  if (level > 0 && level <= open_.size()) {
    const OpenPath& parent = open_[level - 1];
    entry.parent = static_cast<std::int64_t>(parent.index);
    const std::string_view below = TailBelow(path, parent.path);
    if (!below.empty()) {
      tail = below;
      entry.absolute = false;
    }
  }
  entry.tail = tails_.Add(tail);
  const std::size_t index = paths_.size();
  paths_.push_back(entry);
  if (open_.size() == level) open_.push_back({std::string(path), index});
  return index;
}

void PageDump::Line(const AnnotationLine& line) {
  if (line.kind == AnnotationKind::kLeftOver) return;
  const std::size_t index = PathAt(line.path, line.depth, KindNumber(line.kind));
  PathEntry& entry = paths_[index];
  entry.kind = KindNumber(line.kind);
  entry.cut_short = line.cut_short;
  // The top record's line shows its name as its path only.
  const bool top_record = line.kind == AnnotationKind::kRecord && line.depth == 0;
  entry.value = values_.Add(top_record ? line.path : line.value);
}

void PageDump::Part(const AnnotatedPart& part) {
  const std::size_t index = PathAt(part.path, part.depth, 0);
  part_lengths_.push_back(part.length);
  constexpr std::int64_t kKinds = 8;
  part_codes_.push_back(
      static_cast<std::int64_t>(part.part) +
      kKinds * (static_cast<std::int64_t>(index) - static_cast<std::int64_t>(last_path_)));
  last_path_ = index;
  part_values_.push_back(values_.Add(part.value));
  if (IsMasked(part)) {
    masked_.push_back(part.offset);
    masked_.push_back(part.length);
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(part.offset), part.length, 0);
  }
}

void PageDump::End(const Annotation& annotation, std::string_view problem) {
  if (annotation.error) {
    const DecodeError& error = *annotation.error;
    const std::size_t end = error.offset() + error.remaining();
    error_ = "{";
    AppendKey(error_, "offset");
    error_ += std::to_string(annotation.error_part_offset);
    AppendKey(error_, "length");
    error_ += std::to_string(end - annotation.error_part_offset);
    AppendKey(error_, "stopped");
    error_ += std::to_string(error.offset());
    AppendKey(error_, "depth");
    error_ += std::to_string(annotation.error_depth);
    AppendKey(error_, "path");
    AppendJsonString(error_, error.path());
    AppendKey(error_, "part");
    AppendJsonString(error_, error.part());
    AppendKey(error_, "message");
    AppendJsonString(error_, problem);
    error_ += '}';
    return;
  }
  const std::size_t left = bytes_.size() - annotation.size;
  if (left == 0) return;
  left_over_ = "{";
  AppendKey(left_over_, "offset");
  left_over_ += std::to_string(annotation.size);
  AppendKey(left_over_, "length");
  left_over_ += std::to_string(left);
  AppendKey(left_over_, "value");
  AppendJsonString(left_over_,
                   std::to_string(left) + (left == 1 ? " byte" : " bytes") + " after the " + type_);
  AppendKey(left_over_, "message");
  AppendJsonString(left_over_, problem);
  left_over_ += '}';
}

void PageDump::AppendJson(std::string& out) {
  const std::vector<std::uint32_t> tail_numbers = tails_.Finish();
  const std::vector<std::uint32_t> value_numbers = values_.Finish();
  out += '{';
  AppendKey(out, "name");
  AppendJsonString(out, name_);
  AppendKey(out, "type");
  AppendJsonString(out, type_);
  AppendKey(out, "bytes");
  AppendBase64(out, bytes_);
  AppendKey(out, "masked");
  AppendNumbers(out, masked_);
  AppendKey(out, "partLengths");
  AppendNumbers(out, part_lengths_);
  AppendKey(out, "partCodes");
  AppendNumbers(out, part_codes_);
  for (std::uint32_t& value : part_values_) value = value_numbers[value];
  AppendKey(out, "partValues");
  AppendNumbers(out, part_values_);
  // Each path: the step back to its parent (0 for the top), its tail (negative, -1 - number,
  // where the tail is the whole path), its kind (a field 0, a record 1, a sequence 2, plus 4
  // where cut short) and its line's value (-1 for none).
  std::vector<std::int64_t> column(paths_.size());
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    column[i] = paths_[i].parent < 0 ? 0 : static_cast<std::int64_t>(i) - paths_[i].parent;
  }
  AppendKey(out, "pathParents");
  AppendNumbers(out, column);
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    const std::int64_t tail = tail_numbers[paths_[i].tail];
    column[i] = paths_[i].absolute ? -1 - tail : tail;
  }
  AppendKey(out, "pathTails");
  AppendNumbers(out, column);
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    column[i] = paths_[i].kind + (paths_[i].cut_short ? 4 : 0);
  }
  AppendKey(out, "pathKinds");
  AppendNumbers(out, column);
  for (std::size_t i = 0; i < paths_.size(); ++i) {
    column[i] = paths_[i].value < 0 ? -1 : value_numbers[static_cast<std::size_t>(paths_[i].value)];
  }
  AppendKey(out, "pathValues");
  AppendNumbers(out, column);
  AppendKey(out, "tails");
  AppendTexts(out, tails_.texts());
  AppendKey(out, "values");
  AppendTexts(out, values_.texts());
  AppendKey(out, "error");
  out += error_.empty() ? "null" : error_;
  AppendKey(out, "leftOver");
  out += left_over_.empty() ? "null" : left_over_;
  out += '}';
}

std::string ViewerPage(const std::vector<PageDump*>& dumps,
                       const std::vector<FieldDifference>& differences, std::string_view left_out) {
  std::string data = "{";
  AppendKey(data, "partKinds");
  std::vector<std::string> kinds;
  for (int kind = 0; kind <= static_cast<int>(internal::DecodePart::kPagemarksValue); ++kind) {
    kinds.emplace_back(internal::PartName(static_cast<internal::DecodePart>(kind)));
  }
  AppendTexts(data, kinds);
  AppendKey(data, "compared");
  data += dumps.size() > 1 ? "true" : "false";
  AppendKey(data, "leftOut");
  AppendJsonString(data, left_out);
  AppendKey(data, "differences");
  data += '[';
  for (std::size_t i = 0; i < differences.size(); ++i) {
    if (i != 0) data += ',';
    data += '[';
    AppendJsonString(data, differences[i].path);
    data += ',';
    AppendJsonString(data, differences[i].left);
    data += ',';
    AppendJsonString(data, differences[i].right);
    data += ']';
  }
  data += ']';
  AppendKey(data, "dumps");
  data += '[';
  for (std::size_t i = 0; i < dumps.size(); ++i) {
    if (i != 0) data += ',';
    dumps[i]->AppendJson(data);
  }
  data += "]}";

  const std::string_view page = kViewerPage;
  const std::size_t mark = page.find(kDataMark);
  std::string html;
  html.reserve(page.size() + data.size());
  html.append(page.substr(0, mark));
  html += data;
  html.append(page.substr(mark + kDataMark.size()));
  return html;
}

}  // namespace zarn::iface::jobspeci::inspect
