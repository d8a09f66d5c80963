// The annotated view in two walks of the library's decoder over the same bytes. A record's or a
// sequence's line comes before its fields but shows its length, which is known only once its
// fields are read: the first walk notes the end of every record and sequence, in the order they
// begin, and the second tells every line and every part as it goes, taking those ends in the
// same order.
#include "annotate.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "dump_types.h"
#include "jobspeci/internal/decode_observer.h"
#include "jobspeci/internal/shown_text.h"
#include "jobspeci/internal/value_text.h"
#include "linkio/linkio.h"

namespace zarn::iface::jobspeci::inspect {
namespace {

using internal::DecodedPart;
using internal::DecodeItem;
using internal::DecodePart;
using internal::DecodeStop;

constexpr std::size_t kUnended = std::numeric_limits<std::size_t>::max();

// The first walk: where each record and sequence ends; kUnended for those the bytes ended in.
class ContainerEnds : public internal::DecodeObserver {
 public:
  void Enter(const DecodeItem&) override { open_.push_back(kNoSlot); }
  void Record(std::string_view) override { Mark(); }
  void Part(const DecodedPart& part) override {
    if (part.part == DecodePart::kCount) Mark();
  }
  void Leave(std::size_t end) override {
    if (open_.back() != kNoSlot) ends_[open_.back()] = end;
    open_.pop_back();
  }

  std::vector<std::size_t> Take() { return std::move(ends_); }

 private:
  static constexpr std::size_t kNoSlot = kUnended;

  void Mark() {
    if (open_.back() == kNoSlot) {
      open_.back() = ends_.size();
      ends_.push_back(kUnended);
    }
  }

  std::vector<std::size_t> open_;  // for each value the walk is inside of, its slot in ends_
  std::vector<std::size_t> ends_;
};

std::string HexByte(std::int64_t byte) {
  return "0x" + internal::HexDigits(static_cast<std::uint64_t>(byte & 0xFF), 2);
}

std::string CountText(std::int64_t count) {
  if (count < 0) return "empty (count " + std::to_string(count) + ")";
  return std::to_string(count) + (count == 1 ? " element" : " elements");
}

std::string LengthText(std::int64_t length) {
  return std::to_string(length) + (length == 1 ? " byte" : " bytes");
}

// The second walk: the lines and the parts.
class Printer : public internal::DecodeObserver {
 public:
  Printer(std::size_t size, std::vector<std::size_t> ends, AnnotationPrinter& printer)
      : size_(size), ends_(std::move(ends)), printer_(printer) {}

  void Enter(const DecodeItem& item) override {
    ReleasePresenceByte();
    open_.push_back({item.offset, std::string(item.path), item.depth, {}, {}, false});
  }

  void Record(std::string_view type_name) override {
    Open& open = open_.back();
    // The top record's line shows its name as its path only.
    open.value = open.depth == 0 ? std::string() : std::string(type_name);
    PrintContainer(open, AnnotationKind::kRecord);
    ReleasePresenceByte();
  }

  void Part(const DecodedPart& part) override {
    Open& open = open_.back();
    switch (part.part) {
      case DecodePart::kPresenceByte:
        if (part.number == 0x00) {
          open.value = internal::kUnassignedText;
          held_text_ = open.value;
        } else {
          held_text_ = "present";
          if (part.number != 0x01) {
            open.note = " (presence byte " + HexByte(part.number) + ")";
            held_text_ += " (byte " + HexByte(part.number) + ")";
          }
        }
        // Told once it is known whether a record's or a sequence's line comes before it.
        held_offset_ = part.offset;
        return;
      case DecodePart::kCount:
        open.value = CountText(part.number);
        PrintContainer(open, AnnotationKind::kSequence);
        ReleasePresenceByte();
        return PrintPart(part.part, part.offset, part.length, open.value);
      case DecodePart::kLength:
        ReleasePresenceByte();
        return PrintPart(part.part, part.offset, part.length, LengthText(part.number));
      case DecodePart::kValue:
        open.value = std::string(part.text);
        // Any byte but 0x00 reads as true; one other than 0x01 is shown.
        if (part.length == 1 && part.number > 0x01) {
          open.value += " (byte " + HexByte(part.number) + ")";
        }
        break;
      case DecodePart::kText:
      case DecodePart::kColorprefsValue:
      case DecodePart::kPagemarksValue:
        open.value = std::string(part.text);
        break;
    }
    ReleasePresenceByte();
    PrintPart(part.part, part.offset, part.length, open.value);
  }

  void Leave(std::size_t end) override {
    ReleasePresenceByte();
    Open& open = open_.back();
    if (!open.printed) Print(open, end - open.offset, false, AnnotationKind::kField);
    open_.pop_back();
  }

  void Stopped(const DecodeStop& stop) override {
    ReleasePresenceByte();
    // What the walk was inside of runs to the end of the bytes; the records and sequences among
    // them have had their lines.
    for (Open& open : open_) {
      if (open.printed) continue;
      if (open.value.empty()) open.value = "(cut short)";
      Print(open, size_ - open.offset, true, AnnotationKind::kField);
    }
    error_.emplace(internal::TruncationError(stop));
    error_depth_ = open_.empty() ? 0 : open_.back().depth;
  }

  std::optional<DecodeError>& error() { return error_; }
  int error_depth() const { return error_depth_; }
  std::size_t parts_end() const { return parts_end_; }

 private:
  struct Open {
    std::size_t offset;
    std::string path;
    int depth;
    std::string value;
    std::string note;  // about its presence byte
    bool printed = false;
  };

  void PrintContainer(Open& open, AnnotationKind kind) {
    const std::size_t end = next_end_ < ends_.size() ? ends_[next_end_] : kUnended;
    ++next_end_;
    if (end == kUnended) {
      Print(open, size_ - open.offset, true, kind);
    } else {
      Print(open, end - open.offset, false, kind);
    }
  }

  void Print(Open& open, std::size_t length, bool cut_short, AnnotationKind kind) {
    text_ = open.value + open.note;
    printer_.Line({open.offset, length, cut_short, open.depth, open.path, text_, kind});
    open.printed = true;
  }

  // A part of the value the walk is in.
  void PrintPart(DecodePart part, std::size_t offset, std::size_t length, std::string_view value) {
    const Open& open = open_.back();
    printer_.Part({part, offset, length, open.depth, open.path, value});
    parts_end_ = offset + length;
  }

  void ReleasePresenceByte() {
    if (!held_offset_) return;
    const std::size_t offset = *held_offset_;
    held_offset_.reset();
    PrintPart(DecodePart::kPresenceByte, offset, 1, held_text_);
  }

  std::size_t size_;
  std::vector<std::size_t> ends_;
  std::size_t next_end_ = 0;
  AnnotationPrinter& printer_;
  std::vector<Open> open_;
  std::string text_;
  std::optional<std::size_t> held_offset_;  // of a presence byte not yet told
  std::string held_text_;                   // what it says
  std::size_t parts_end_ = 0;               // where the last part told ends
  std::optional<DecodeError> error_;
  int error_depth_ = 0;
};

// Lines only, to a function.
class LinePrinter : public AnnotationPrinter {
 public:
  explicit LinePrinter(internal::FunctionRef<void(const AnnotationLine&)> line) : line_(line) {}
  void Line(const AnnotationLine& line) override { line_(line); }
  void Part(const AnnotatedPart&) override {}

 private:
  internal::FunctionRef<void(const AnnotationLine&)> line_;
};

template <class Value>
std::size_t Walk(const std::uint8_t* data, std::size_t size, internal::DecodeObserver& observer) {
  auto stream =
      std::make_shared<proglibs::linkio::ByteStream>(std::vector<std::uint8_t>(data, data + size));
  internal::DecodeObserved<Value>(stream, observer);
  return size - stream->Remaining();
}

}  // namespace

Annotation Annotate(std::string_view type, const std::uint8_t* data, std::size_t size,
                    AnnotationPrinter& printer) {
  Annotation annotation;
  WithDumpType(type, [&](auto* tag) {
    using Value = std::remove_pointer_t<decltype(tag)>;
    ContainerEnds ends;
    try {
      Walk<Value>(data, size, ends);
    } catch (const proglibs::linkio::StreamError&) {
      // Where it stopped, the second walk tells again.
    }
    Printer walk(size, ends.Take(), printer);
    try {
      annotation.size = Walk<Value>(data, size, walk);
    } catch (const proglibs::linkio::StreamError&) {
      if (!walk.error()) throw;
      annotation.error = std::move(walk.error());
      annotation.size = annotation.error->offset();
      annotation.error_depth = walk.error_depth();
      annotation.error_part_offset = walk.parts_end();
    }
  });
  return annotation;
}

Annotation Annotate(std::string_view type, const std::uint8_t* data, std::size_t size,
                    internal::FunctionRef<void(const AnnotationLine&)> line) {
  LinePrinter lines(line);
  return Annotate(type, data, size, lines);
}

std::string FormatAnnotationLine(const AnnotationLine& line) {
  char columns[48];
  std::snprintf(columns, sizeof columns, "%8zu %8zu%c ", line.offset, line.length,
                line.cut_short ? '+' : ' ');
  std::string text = columns;
  text.append(2 * static_cast<std::size_t>(line.depth), ' ');
  text += line.path;
  if (!line.value.empty()) {
    text += " = ";
    text += line.value;
  }
  return text;
}

}  // namespace zarn::iface::jobspeci::inspect
