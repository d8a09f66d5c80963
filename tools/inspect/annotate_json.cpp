#include "annotate_json.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace zarn::iface::jobspeci::inspect {
namespace {

// Members in the order they are written.
using Object = nlohmann::ordered_json;

std::string_view KindName(AnnotationKind kind) {
  switch (kind) {
    case AnnotationKind::kRecord:
      return "record";
    case AnnotationKind::kSequence:
      return "sequence";
    case AnnotationKind::kLeftOver:
      return "left over";
    case AnnotationKind::kField:
      break;
  }
  return "field";
}

Object Common(std::string_view kind, std::size_t offset, std::size_t length, int depth,
              std::string_view path) {
  return Object{
      {"kind", kind}, {"offset", offset}, {"length", length}, {"depth", depth}, {"path", path}};
}

// One line. nlohmann/json escapes the strings: quotes, backslashes, controls and, as \u
// escapes, whatever is not ASCII, though the view's texts are printable ASCII already.
void AppendLine(std::string& out, const Object& object) {
  out += object.dump(-1, ' ', /*ensure_ascii=*/true);
  out += '\n';
}

}  // namespace

struct AnnotationJsonPrinter::PartObject {
  Object object = [] {
    Object empty = Common("part", 0, 0, 0, "");
    empty["part"] = "";
    empty["value"] = "";
    return empty;
  }();
  // Its members, which stay where they are since none is added.
  Object& offset = object["offset"];
  Object& length = object["length"];
  Object& depth = object["depth"];
  std::string& path = object["path"].get_ref<std::string&>();
  std::string& part = object["part"].get_ref<std::string&>();
  std::string& value = object["value"].get_ref<std::string&>();
};

AnnotationJsonPrinter::AnnotationJsonPrinter(std::function<void(std::string_view)> write)
    : write_(std::move(write)), part_(std::make_unique<PartObject>()) {}

AnnotationJsonPrinter::~AnnotationJsonPrinter() = default;

void AnnotationJsonPrinter::Line(const AnnotationLine& line) {
  if (line.kind == AnnotationKind::kField) return;
  Object object = Common(KindName(line.kind), line.offset, line.length, line.depth, line.path);
  // The top record's line shows its name as its path only; the object has it as its value too.
  const bool top_record = line.kind == AnnotationKind::kRecord && line.depth == 0;
  object["value"] = top_record ? line.path : line.value;
  if (line.kind != AnnotationKind::kLeftOver) object["cut_short"] = line.cut_short;
  text_.clear();
  AppendLine(text_, object);
  write_(text_);
}

void AnnotationJsonPrinter::Part(const AnnotatedPart& part) {
  part_->offset = part.offset;
  part_->length = part.length;
  part_->depth = part.depth;
  part_->path.assign(part.path);
  part_->part.assign(internal::PartName(part.part));
  part_->value.assign(part.value);
  text_.clear();
  AppendLine(text_, part_->object);
  write_(text_);
}

std::string AnnotationErrorJson(const Annotation& annotation, std::string_view message) {
  const DecodeError& error = *annotation.error;
  const std::size_t end = error.offset() + error.remaining();
  Object object = Common("error", annotation.error_part_offset, end - annotation.error_part_offset,
                         annotation.error_depth, error.path());
  object["part"] = error.part();
  object["message"] = message;
  std::string text;
  AppendLine(text, object);
  return text;
}

}  // namespace zarn::iface::jobspeci::inspect
