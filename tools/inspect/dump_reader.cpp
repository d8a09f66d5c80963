// The walk of the dump reader, written once for the six records and the two sequences over the
// library's field tables (src/records/record_impl.h). It reads the tool's own copy of the bytes
// through a cursor and checks every read against the bytes left; the sibling libraries' values
// are read by their own marshallers from one ByteStream over the same bytes, whose read position
// the walk moves up to its own before each of them.
#include "dump_reader.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "jobspeci/compact_text.h"
#include "jobspeci/to_string.h"
#include "jobspeci/wire_basics.h"
#include "records/record_impl.h"
#include "records/sibling_values.h"

namespace zarn::iface::jobspeci::inspect {
namespace {

namespace linkio = proglibs::linkio;

using detail::FieldTable;
using detail::ImplType;
using detail::kIsColorprefs;
using detail::kIsRecord;
using detail::kIsSequence;

// The names the dump reader gives its types.
template <class T>
std::string_view TypeName() {
  if constexpr (kIsRecord<T>) {
    return FieldTable<ImplType<T>>::kRecordName;
  } else {
#define JOBSPECI_INSPECT_SEQUENCE_NAME(List, Element) \
  if constexpr (std::is_same_v<T, std::vector<Element>>) return #List;
    JOBSPECI_FOR_EACH_SEQUENCE(JOBSPECI_INSPECT_SEQUENCE_NAME)
#undef JOBSPECI_INSPECT_SEQUENCE_NAME
  }
}

std::string HexByte(std::uint8_t byte) {
  static const char kDigits[] = "0123456789abcdef";
  return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// A text in double quotes; quotes, backslashes and bytes outside printable ASCII escaped, so
// that every byte shows and the line stays one line.
std::string Quoted(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (byte < 0x20 || byte >= 0x7F) {
      quoted += "\\x";
      quoted += kDigits[byte >> 4];
      quoted += kDigits[byte & 0xF];
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

// An enumeration value as its stream operator writes it; a value without a name with its
// number, which is what a reader of a damaged dump needs.
template <class Enumeration>
std::string EnumerationText(Enumeration value) {
  std::string text = ToString(value);
  if (text.rfind("unknown ", 0) == 0) {
    text += " (" + std::to_string(static_cast<std::int32_t>(value)) + ")";
  }
  return text;
}

std::string CountText(std::int32_t count) {
  if (count < 0) return "empty (count " + std::to_string(count) + ")";
  return std::to_string(count) + (count == 1 ? " element" : " elements");
}

// The count a ByteStream short-read error asked for ("... asked for 12 bytes, 5 remain").
std::optional<std::size_t> AskedFor(std::string_view message) {
  constexpr std::string_view kAsked = "asked for ";
  const std::size_t at = message.find(kAsked);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t count = 0;
  const char* first = message.data() + at + kAsked.size();
  const auto [end, error] = std::from_chars(first, message.data() + message.size(), count);
  if (error != std::errc() || end == first) return std::nullopt;
  return count;
}

// Thrown where the bytes run out, once the walk has noted the error; caught at the top.
struct CutShort {};

class Walker {
 public:
  Walker(const std::uint8_t* data, std::size_t size, std::string_view type_name,
         std::vector<DumpEntry>& entries)
      : data_(data), size_(size), type_name_(type_name), entries_(entries) {}

  template <class Value>
  void Top(Value& value) {
    const std::size_t entry = Open();
    Read(value, entry, false);
    Close(entry);
  }

  // After a CutShort: what the walk was inside of runs to the end of the bytes.
  void MarkCutShort() {
    for (DumpEntry& entry : entries_) {
      if (entry.complete) continue;
      entry.length = size_ - entry.offset;
      if (entry.value.empty()) entry.value = "(cut short)";
    }
  }

  std::size_t position() const { return position_; }
  std::optional<DumpError>& error() { return error_; }

 private:
  // A field name or an element index appended to the path while the walk is inside it.
  class Segment {
   public:
    Segment(Walker& walker, std::string_view name, bool index) : walker_(walker) {
      size_ = walker_.path_.size();
      if (!index && !walker_.path_.empty()) walker_.path_ += '.';
      walker_.path_ += name;
      ++walker_.depth_;
    }
    ~Segment() {
      walker_.path_.resize(size_);
      --walker_.depth_;
    }
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

   private:
    Walker& walker_;
    std::size_t size_;
  };

  std::string CurrentPath() const { return path_.empty() ? std::string(type_name_) : path_; }

  // A new entry at the current position, complete once Close is called.
  std::size_t Open() {
    entries_.push_back({position_, 0, depth_, CurrentPath(), {}, false});
    return entries_.size() - 1;
  }
  void Close(std::size_t entry) {
    entries_[entry].length = position_ - entries_[entry].offset;
    entries_[entry].complete = true;
  }

  [[noreturn]] void Stop(std::size_t offset, std::string_view part, std::size_t needed,
                         std::size_t remaining) {
    error_ = DumpError{offset, CurrentPath(), std::string(part), needed, remaining};
    throw CutShort{};
  }

  // The next `count` bytes, once they are known to be there.
  const std::uint8_t* Take(std::size_t count, std::string_view part) {
    if (size_ - position_ < count) Stop(position_, part, count, size_ - position_);
    const std::uint8_t* bytes = data_ + position_;
    position_ += count;
    return bytes;
  }

  std::int32_t TakeInt32(std::string_view part) {
    return detail::FromLittleEndian32(Take(4, part));
  }

  // A value of a sibling library, read by `decode` from the stream over the same bytes.
  template <class Decode>
  auto Sibling(std::string_view part, Decode decode) {
    if (!stream_) {
      stream_ = std::make_shared<ByteStream>(std::vector<std::uint8_t>(data_, data_ + size_));
    }
    // The stream's read position only ever trails the walk's.
    for (std::size_t behind = position_ - (size_ - stream_->Remaining()); behind != 0;) {
      const auto step = static_cast<std::uint32_t>(
          std::min<std::size_t>(behind, std::numeric_limits<std::uint32_t>::max()));
      stream_->Read(step);
      behind -= step;
    }
    try {
      auto value = decode(stream_);
      position_ = size_ - stream_->Remaining();
      return value;
    } catch (const linkio::StreamError& error) {
      // The failed read did not move the stream: it names where the sibling stopped.
      const std::size_t remaining = stream_->Remaining();
      const std::optional<std::size_t> asked = AskedFor(error.what());
      Stop(size_ - remaining, asked ? std::string(part) : std::string(part) + ": " + error.what(),
           asked.value_or(remaining + 1), remaining);
    }
  }

  template <class Impl>
  void Fields(Impl& impl) {
    detail::ForEachField<Impl>([&](const auto& row) {
      Field(row, impl.*row.member);
      return true;
    });
  }

  template <class Row, class T>
  void Field(const Row& row, std::optional<T>& field) {
    Segment segment(*this, row.name, false);
    const std::size_t entry = Open();
    const std::uint8_t presence = *Take(1, "presence byte");
    if (presence == 0x00) {
      entries_[entry].value = detail::kUnassignedText;
    } else {
      Read(field.emplace(), entry, row.secret);
      if (presence != 0x01) entries_[entry].value += " (presence byte " + HexByte(presence) + ")";
    }
    Close(entry);
  }

  template <class Row, class T>
  void Field(const Row& row, T& field) {
    Segment segment(*this, row.name, false);
    const std::size_t entry = Open();
    Read(field, entry, row.secret);
    Close(entry);
  }

  // Reads `value`, which holds the default of its type, and writes its text into the entry.
  template <class T>
  void Read(T& value, std::size_t entry, bool secret) {
    std::string text;
    if constexpr (std::is_same_v<T, bool>) {
      const std::uint8_t byte = *Take(1, "value");
      value = byte != 0x00;
      text = value ? "1" : "0";
      if (byte > 0x01) text += " (byte " + HexByte(byte) + ")";
    } else if constexpr (std::is_same_v<T, int>) {
      value = TakeInt32("value");
      text = std::to_string(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      const auto length = static_cast<std::uint32_t>(TakeInt32("length"));
      // Held against the bytes left before anything is allocated.
      const std::uint8_t* bytes = Take(length, "text");
      value.assign(reinterpret_cast<const char*>(bytes), length);
      text = Quoted(value);
    } else if constexpr (kIsColorprefs<T>) {
      value = Sibling("colorprefs value", [](const std::shared_ptr<ByteStream>& stream) {
        return detail::ColorprefsMarshaller<T>::type::Decode(stream, nullptr);
      });
      text = EnumerationText(value);
    } else if constexpr (std::is_enum_v<T>) {
      value = static_cast<T>(TakeInt32("value"));
      text = EnumerationText(value);
    } else if constexpr (std::is_same_v<T, pagemarks::PageNumberSettings>) {
      value = Sibling("pagemarks value", [](const std::shared_ptr<ByteStream>& stream) {
        return pagemarks::PageNumberSettingsMarshaller::Decode(stream, nullptr, nullptr);
      });
      text = ToString(value);
    } else if constexpr (kIsRecord<T>) {
      entries_[entry].value = std::string(TypeName<T>());
      Fields(detail::ImplOf(value));
      return;
    } else {
      static_assert(kIsSequence<T>);
      const std::int32_t count = TakeInt32("count");
      entries_[entry].value = CountText(count);
      // No room is reserved from the count: each element is read, and held, only once its
      // bytes are there.
      for (std::int32_t i = 0; i < count; ++i) {
        Segment segment(*this, "[" + std::to_string(i) + "]", true);
        const std::size_t element = Open();
        Read(value.emplace_back(), element, false);
        Close(element);
      }
      return;
    }
    entries_[entry].value = secret ? std::string(detail::kSecretMask) : std::move(text);
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::string_view type_name_;
  std::vector<DumpEntry>& entries_;
  std::size_t position_ = 0;
  std::string path_;
  int depth_ = 0;
  std::shared_ptr<ByteStream> stream_;  // made for the first sibling value
  std::optional<DumpError> error_;
};

template <class Value>
DumpReading ReadAsDumpValue(const std::uint8_t* data, std::size_t size) {
  TypedDumpReading<Value> typed = ReadDumpAs<Value>(data, size);
  return {DumpValue(std::move(typed.value)), std::move(typed.entries), std::move(typed.error),
          typed.consumed};
}

struct DumpType {
  std::string_view name;
  DumpReading (*read)(const std::uint8_t* data, std::size_t size);
};

#define JOBSPECI_INSPECT_RECORD_TYPE(Record, FIELDS) {#Record, &ReadAsDumpValue<Record>},
#define JOBSPECI_INSPECT_SEQUENCE_TYPE(List, Element) \
  {#List, &ReadAsDumpValue<std::vector<Element>>},
const DumpType kDumpTypes[] = {JOBSPECI_FOR_EACH_RECORD(JOBSPECI_INSPECT_RECORD_TYPE)
                                   JOBSPECI_FOR_EACH_SEQUENCE(JOBSPECI_INSPECT_SEQUENCE_TYPE)};
#undef JOBSPECI_INSPECT_SEQUENCE_TYPE
#undef JOBSPECI_INSPECT_RECORD_TYPE

}  // namespace

std::string DumpError::Message() const {
  return "truncated at offset " + std::to_string(offset) + " in " + path + " (" + part +
         "): " + std::to_string(needed) + (needed == 1 ? " byte needed, " : " bytes needed, ") +
         std::to_string(remaining) + (remaining == 1 ? " remains" : " remain");
}

template <class Value>
TypedDumpReading<Value> ReadDumpAs(const std::uint8_t* data, std::size_t size) {
  TypedDumpReading<Value> reading;
  Walker walker(data, size, TypeName<Value>(), reading.entries);
  try {
    walker.Top(reading.value);
  } catch (const CutShort&) {
    walker.MarkCutShort();
    reading.error = std::move(walker.error());
  }
  reading.consumed = walker.position();
  return reading;
}

#define JOBSPECI_INSPECT_INSTANTIATE(Value) \
  template TypedDumpReading<Value> ReadDumpAs<Value>(const std::uint8_t*, std::size_t);
#define JOBSPECI_INSPECT_INSTANTIATE_RECORD(Record, FIELDS) JOBSPECI_INSPECT_INSTANTIATE(Record)
#define JOBSPECI_INSPECT_INSTANTIATE_SEQUENCE(List, Element) \
  JOBSPECI_INSPECT_INSTANTIATE(std::vector<Element>)
JOBSPECI_FOR_EACH_RECORD(JOBSPECI_INSPECT_INSTANTIATE_RECORD)
JOBSPECI_FOR_EACH_SEQUENCE(JOBSPECI_INSPECT_INSTANTIATE_SEQUENCE)
#undef JOBSPECI_INSPECT_INSTANTIATE_SEQUENCE
#undef JOBSPECI_INSPECT_INSTANTIATE_RECORD
#undef JOBSPECI_INSPECT_INSTANTIATE

const std::vector<std::string_view>& DumpTypeNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const DumpType& type : kDumpTypes) names.push_back(type.name);
    return names;
  }();
  return kNames;
}

std::optional<DumpReading> ReadDump(std::string_view type, const std::uint8_t* data,
                                    std::size_t size) {
  for (const DumpType& row : kDumpTypes) {
    if (row.name == type) return row.read(data, size);
  }
  return std::nullopt;
}

std::string TextOf(const DumpValue& value) {
  return std::visit([](const auto& held) { return ToString(held); }, value);
}

std::string CompactTextOf(const DumpValue& value) {
  return std::visit([](const auto& held) { return ToCompactString(held); }, value);
}

std::vector<FieldDifference> DiffOf(const DumpValue& a, const DumpValue& b) {
  return std::visit(
      [](const auto& left, const auto& right) -> std::vector<FieldDifference> {
        if constexpr (std::is_same_v<decltype(left), decltype(right)>) {
          return Diff(left, right);
        } else {
          throw std::invalid_argument("DiffOf: the two values are of different types");
        }
      },
      a, b);
}

}  // namespace zarn::iface::jobspeci::inspect
