// The decoder with an observer (DecodeObserved), and on it the one-call bytes functions
// (DecodeBytes, DecodeBytesPrefix, EncodeBytes) with their DecodeError.
#include "jobspeci/internal/decode_observer.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jobspeci/bytes.h"
#include "jobspeci/internal/field_path.h"
#include "jobspeci/internal/value_text.h"
#include "jobspeci/marshallers.h"
#include "wire/record_decoder.h"

namespace zarn::iface::jobspeci {
namespace internal {

// Gives the word that TruncationError puts in brackets in its message and stores as the error's
// part.
std::string_view PartName(DecodePart part) {
  switch (part) {
    case DecodePart::kPresenceByte:
      return "presence byte";
    case DecodePart::kValue:
      return "value";
    case DecodePart::kLength:
      return "length";
    case DecodePart::kText:
      return "text";
    case DecodePart::kCount:
      return "count";
    case DecodePart::kColorprefsValue:
      return "colorprefs value";
    case DecodePart::kPagemarksValue:
      return "pagemarks value";
  }
  // Reached only by a value outside the enumerators above; without it such a value would run off
  // the end of the function, which is undefined.
  return "part";
}

// The callbacks do nothing by default, so an observer overrides just those it needs, as
// StopLocator does with Stopped alone.
DecodeObserver::~DecodeObserver() = default;
void DecodeObserver::Enter(const DecodeItem&) {}
void DecodeObserver::Record(std::string_view) {}
void DecodeObserver::Part(const DecodedPart&) {}
void DecodeObserver::Leave(std::size_t) {}
void DecodeObserver::Stopped(const DecodeStop&) {}

namespace {

// The decoder's policy for a DecodeObserver: it keeps the path of what the walk is inside,
// writes each value's text, masks the secret ones, and forwards.
class Forwarding {
 public:
  static constexpr bool kObserves = true;

  Forwarding(DecodeObserver& target, std::string_view top_name)
      : target_(target), top_name_(top_name) {}

  // The top value gets a flag in secret_ but no step in path_, so it is told at depth 0 under its
  // type name, and secret_ stays one entry longer than the path is deep.
  void EnterTop(std::size_t offset) {
    secret_.push_back(false);
    target_.Enter({offset, top_name_, 0});
  }
  // The path is extended before the target hears of the field. What the target gets is a view of
  // text that the next step changes, so an observer that keeps it must copy it, as SizeWatch does.
  void EnterField(const FieldInfo& row, std::size_t offset) {
    path_.EnterField(row.name);
    secret_.push_back(row.secret);
    target_.Enter({offset, path_.str(), path_.depth()});
  }
  void EnterElement(std::size_t index, std::size_t offset) {
    path_.EnterElement(index);
    secret_.push_back(false);
    target_.Enter({offset, path_.str(), path_.depth()});
  }
  // The target is told first, while the value's path still stands. The top value added no step to
  // path_, hence the test of the depth before one is taken off.
  void Leave(std::size_t end) {
    target_.Leave(end);
    secret_.pop_back();
    if (path_.depth() != 0) path_.Leave();
  }
  void Record(std::string_view type_name) { target_.Record(type_name); }

  void Part(DecodePart part, std::size_t offset, std::size_t length, std::int64_t number) {
    target_.Part({part, offset, length, number, {}});
  }
  template <class T>
  void Value(DecodePart part, std::size_t offset, std::size_t length, const T& value,
             std::int64_t number) {
    // One buffer serves every value, so the text told to the target holds only until the next
    // Value call.
    text_.clear();
    if (secret_.back()) {
      text_ = kSecretMask;
    } else {
      AppendValueText(text_, value, ValueStyle::kShown);
    }
    // A secret's number would show what its text masks.
    target_.Part({part, offset, length, secret_.back() ? 0 : number, text_});
  }

  // At depth 0 the top value itself was cut short, for example in the count of a sequence, and its
  // type name stands in for the empty path.
  void Stopped(DecodePart part, std::size_t offset, std::size_t needed, bool needed_at_least,
               std::size_t remaining) {
    const std::string_view path = path_.depth() == 0 ? top_name_ : std::string_view(path_.str());
    target_.Stopped({part, offset, path, needed, needed_at_least, remaining});
  }

 private:
  DecodeObserver& target_;
  std::string_view top_name_;
  FieldPath path_;
  // One flag for each value the walk is inside, the top value's first; the last one decides
  // whether Value masks.
  std::vector<bool> secret_;
  std::string text_;
};

std::string Bytes(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

}  // namespace

// For a four-byte value at offset 8 with two bytes left, the message ends "(value): 4 bytes
// needed, 2 remain". The path is copied into a string, since the stop holds only a view of it.
DecodeError TruncationError(const DecodeStop& stop) {
  std::string message = "truncated at offset " + std::to_string(stop.offset) + " in " +
                        std::string(stop.path) + " (" + std::string(PartName(stop.part)) + "): ";
  // When only a lower bound is known, needed is remaining + 1, so the words are built from what
  // remains: with 3 bytes left, "more than 3 bytes needed, 3 remain".
  message += stop.needed_at_least ? "more than " + Bytes(stop.remaining) + " needed, "
                                  : Bytes(stop.needed) + " needed, ";
  message += std::to_string(stop.remaining) + (stop.remaining == 1 ? " remains" : " remain");
  return DecodeError(DecodeError::Kind::kTruncated, message, stop.offset, std::string(stop.path),
                     std::string(PartName(stop.part)), stop.needed, stop.remaining);
}

// Needs consumed <= size, or the subtraction wraps. With 20 bytes of which 16 were read, it
// reports 4 bytes left over from offset 16, and gives 4 as both needed and remaining.
DecodeError LeftOverError(std::string_view type_name, std::size_t consumed, std::size_t size) {
  const std::size_t left = size - consumed;
  const std::string type(type_name);
  return DecodeError(
      DecodeError::Kind::kLeftOver,
      Bytes(left) + " left over after the " + type + ", from offset " + std::to_string(consumed),
      consumed, type, "left over", left, left);
}

// Decodes from the stream's read position, with no handler and no brokers. A StreamError passes
// through to the caller after Stopped was told; the values still open then get no Leave, so an
// observer can't count on every Enter being matched.
template <class Value>
Value DecodeObserved(const std::shared_ptr<ByteStream>& stream, DecodeObserver& observer) {
  detail::RequireStream(stream, "zarn::iface::jobspeci::internal::DecodeObserved");
  Forwarding forwarding(observer, TypeName<Value>());
  return detail::DecodeWith<Value>(stream, nullptr, nullptr, forwarding);
}

}  // namespace internal

DecodeError::DecodeError(Kind kind, const std::string& message, std::size_t offset,
                         std::string path, std::string part, std::size_t needed,
                         std::size_t remaining)
    : std::runtime_error(message),
      kind_(kind),
      offset_(offset),
      path_(std::move(path)),
      part_(std::move(part)),
      needed_(needed),
      remaining_(remaining) {}

namespace detail {
namespace {

// Notes where a decode stopped, as a DecodeError.
class StopLocator : public internal::DecodeObserver {
 public:
  // The error is built here and not later because the stop's path is a view into the Forwarding
  // object, which is gone once the StreamError has left DecodeObserved.
  void Stopped(const internal::DecodeStop& stop) override {
    error_.emplace(internal::TruncationError(stop));
  }

  const std::optional<DecodeError>& error() const { return error_; }

 private:
  std::optional<DecodeError> error_;
};

// Copies the bytes into a stream of their own, so each decode starts at the first byte and the
// caller's buffer is left alone.
std::shared_ptr<ByteStream> StreamOf(const std::uint8_t* data, std::size_t size) {
  return std::make_shared<ByteStream>(std::vector<std::uint8_t>(data, data + size));
}

}  // namespace
}  // namespace detail

template <class Value>
DecodedPrefix<Value> DecodeBytesPrefix(const std::uint8_t* data, std::size_t size) {
  const std::shared_ptr<ByteStream> stream = detail::StreamOf(data, size);
  try {
    detail::NoObserver nothing;
    Value value = detail::DecodeWith<Value>(stream, nullptr, nullptr, nothing);
    // DecodeWith has moved the stream to the end of the value, so what remains is what was not
    // consumed: 20 bytes with 4 remaining give a prefix of 16.
    return {std::move(value), size - stream->Remaining()};
  } catch (const proglibs::linkio::StreamError&) {
    // The same walk again over the same bytes, this time noting where it stops: the decode
    // that succeeds pays nothing for the error it might have had.
    detail::StopLocator locator;
    try {
      // A fresh stream is needed, as the failed decode has already advanced the first one.
      internal::DecodeObserved<Value>(detail::StreamOf(data, size), locator);
    } catch (const proglibs::linkio::StreamError&) {
      if (locator.error()) throw *locator.error();
    }
    // Reached when the second walk noted no stop; it passes on the StreamError of the first
    // decode.
    throw;
  }
}

namespace detail {
namespace {

// `error` with its hint: one that explains the whole failure first, the sizes past the bytes
// and a likely absent dump after it, and for bytes left over the option that allows them.
DecodeError WithHint(const DecodeError& error, const DecodeHint& hint, std::string_view type) {
  std::string message = error.what();
  // The order matters for the reading: the size that can't fit follows the plain error, then the
  // likely absent dump, and a hint that comes first is put before all of it.
  if (!hint.beyond.empty()) message += "; " + hint.beyond;
  if (hint.mistake == DecodeHint::Mistake::kNoDump) message += ": " + hint.words;
  if (error.kind() == DecodeError::Kind::kLeftOver) message += " (allow_trailing accepts them)";
  if (hint.ComesFirst()) message = hint.words + "; as a " + std::string(type) + ": " + message;
  // Only the message changes; kind, offset, path, part and sizes are those of the error passed in.
  return DecodeError(error.kind(), message, error.offset(), error.path(), error.part(),
                     error.needed(), error.remaining());
}

}  // namespace
}  // namespace detail

// Fails with a DecodeError both for bytes that end too soon and, unless allow_trailing is set, for
// bytes left over.
template <class Value>
Value DecodeBytes(const std::uint8_t* data, std::size_t size, const DecodeOptions& options) {
  try {
    DecodedPrefix<Value> decoded = DecodeBytesPrefix<Value>(data, size);
    if (decoded.size != size && !options.allow_trailing) {
      // Thrown inside the try, so that the catch below adds a hint to this error as it does to a
      // truncation.
      throw internal::LeftOverError(internal::TypeName<Value>(), decoded.size, size);
    }
    // A member of a local is not moved by a plain return, so without std::move the whole value
    // would be copied.
    return std::move(decoded.value);
  } catch (const DecodeError& error) {
    // HintFor may decode the input again as every type, a cost paid only on failure. It does so
    // through DecodeBytesPrefix; going through DecodeBytes would come back to this catch without
    // end.
    throw detail::WithHint(error, HintFor<Value>(error, data, size), internal::TypeName<Value>());
  }
}

// The templates are defined in this source file, so other files can link only against the types
// instantiated here. EncodeBytes is no template but one overload for each type, which encodes into
// a new stream and returns a copy of its bytes.
#define JOBSPECI_DEFINE_BYTES(Value)                                                               \
  template JOBSPECI_EXPORT Value internal::DecodeObserved<Value>(                                  \
      const std::shared_ptr<ByteStream>& stream, internal::DecodeObserver& observer);              \
  template JOBSPECI_EXPORT DecodedPrefix<Value> DecodeBytesPrefix<Value>(const std::uint8_t* data, \
                                                                         std::size_t size);        \
  template JOBSPECI_EXPORT Value DecodeBytes<Value>(const std::uint8_t* data, std::size_t size,    \
                                                    const DecodeOptions& options);                 \
  std::vector<std::uint8_t> EncodeBytes(const Value& value) {                                      \
    auto stream = std::make_shared<ByteStream>();                                                  \
    MarshallerOf<Value>::type::Encode(stream, value, nullptr, nullptr);                            \
    return stream->Bytes();                                                                        \
  }
#define JOBSPECI_RECORD_ROW(Record, FIELDS) JOBSPECI_DEFINE_BYTES(Record)
// The list's own name is unused: the functions are defined for the std::vector of its element
// type.
#define JOBSPECI_SEQUENCE_ROW(List, Element) JOBSPECI_DEFINE_BYTES(std::vector<Element>)
#include "jobspeci/internal/record_list.def"
#undef JOBSPECI_DEFINE_BYTES

}  // namespace zarn::iface::jobspeci
