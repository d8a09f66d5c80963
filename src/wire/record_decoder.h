// The one decoder of the records and sequences: a walk over the field tables in declared order,
// written once for all six records, that reads what the marshallers of marshallers.h read and
// tells an observer, a compile-time policy, of every part on the way.
//
// The marshallers decode with NoObserver, whose policy tells nothing: the walk is then exactly
// the plain decoder, every call to the observer compiled away. DecodeObserved and DecodeBytes
// decode with an observer that forwards to a DecodeObserver (jobspeci/internal/decode_observer.h).
//
// An observing policy has, besides `static constexpr bool kObserves = true`:
//   EnterTop(offset)  EnterField(row, offset)  EnterElement(index, offset)  Leave(end)
//   Record(type_name)
//   Part(part, offset, length, number)         a presence byte, a text's length, a count
//   Value(part, offset, length, value, number) a value, a text's bytes, a sibling's value; the
//                                              number is a bool's byte, an int's or an
//                                              enumeration's value, a text's length
//   Stopped(part, offset, needed, needed_at_least, remaining)
// with offsets counted from where the decode began.
#ifndef JOBSPECI_SRC_WIRE_RECORD_DECODER_H
#define JOBSPECI_SRC_WIRE_RECORD_DECODER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "jobspeci/brokers.h"
#include "jobspeci/internal/decode_observer.h"
#include "jobspeci/internal/moved_from.h"
#include "jobspeci/internal/reflection.h"
#include "jobspeci/internal/source_macros.inc"
#include "jobspeci/wire_basics.h"
#include "wire/wire_layout.h"

namespace zarn::iface::jobspeci::detail {

using internal::DecodePart;

// The policy of the marshallers: nothing is told.
struct NoObserver {
  static constexpr bool kObserves = false;
};

// Reads one decode's bytes through a cursor over what the stream holds, and hands the stream
// its position before a sibling library reads and at the end. Where the bytes run out, the
// stream itself is asked for them, so that its StreamError, naming what was asked for and what
// remains, reaches the caller with the stream just past the last value read whole.
template <class Observer>
class Decoder {
 public:
  static constexpr bool kObserves = Observer::kObserves;

  Decoder(const std::shared_ptr<ByteStream>& stream,
          const std::shared_ptr<ConnectionHandler>& handler,
          const std::shared_ptr<InterfaceBrokers>& brokers, Observer& observer)
      : stream_(stream), handler_(handler), brokers_(brokers), observer_(observer) {}

  // The cursor at the stream's read position.
  const std::uint8_t* Start() {
    const std::vector<std::uint8_t>& bytes = stream_->Bytes();
    const std::size_t remaining = stream_->Remaining();
    start_ = bytes.data() + (bytes.size() - remaining);
    end_ = start_ + remaining;
    if (origin_ == nullptr) origin_ = start_;
    return start_;
  }

  // Moves the stream's read position to the cursor, in reads of at most what one Read takes:
  // a record may pass 4 GiB, though none of its parts does.
  void Hand(const std::uint8_t* position) {
    const auto count = static_cast<std::size_t>(position - start_);
    if (__builtin_expect(count > kLargestRead, 0)) {
      ReadInSteps(count);
    } else if (count != 0) {
      stream_->Read(static_cast<std::uint32_t>(count));
    }
    start_ = position;
  }

  std::size_t Left(const std::uint8_t* position) const {
    return static_cast<std::size_t>(end_ - position);
  }

  // Where `position` is, counted from where the decode began.
  std::size_t Offset(const std::uint8_t* position) const {
    return static_cast<std::size_t>(position - origin_);
  }

  Observer& observer() { return observer_; }

  // `position`, once `count` bytes of `part` are known to follow it. A part takes at most what
  // a four-byte length says, which one Read takes.
  const std::uint8_t* Need(const std::uint8_t* position, std::uint32_t count, DecodePart part) {
    return Left(position) >= count ? position : Short(position, count, part);
  }

  template <class T>
  const std::uint8_t* Sibling(const std::uint8_t* position, T& value) {
    constexpr bool kColorprefs = internal::kIsColorprefs<T>;
    constexpr DecodePart kPart =
        kColorprefs ? DecodePart::kColorprefsValue : DecodePart::kPagemarksValue;
    Hand(position);
    if constexpr (kObserves) {
      try {
        DecodeSibling(value);
      } catch (const proglibs::linkio::StreamError&) {
        // The failed read did not move the stream: its position is where the sibling stopped.
        // colorprefs' values take the size its SizeOf says in one read; what pagemarks asked
        // for is known only to be more than what remains.
        const std::uint8_t* stopped = Start();
        if constexpr (kColorprefs) {
          const auto size =
              static_cast<std::size_t>(internal::ColorprefsMarshaller<T>::type::SizeOf(value));
          observer_.Stopped(kPart, Offset(stopped), size, false, Left(stopped));
        } else {
          observer_.Stopped(kPart, Offset(stopped), Left(stopped) + 1, true, Left(stopped));
        }
        throw;
      }
      const std::uint8_t* after = Start();
      observer_.Value(kPart, Offset(position), static_cast<std::size_t>(after - position), value,
                      0);
      return after;
    } else {
      DecodeSibling(value);
      return Start();
    }
  }

 private:
  template <class T>
  void DecodeSibling(T& value) {
    if constexpr (internal::kIsColorprefs<T>) {
      value = internal::ColorprefsMarshaller<T>::type::Decode(stream_, handler_);
    } else {
      // pagemarks takes its own broker type: the base of the same object, sharing ownership.
      value = pagemarks::PageNumberSettingsMarshaller::Decode(
          stream_, handler_, std::shared_ptr<pagemarks::InterfaceBrokers>(brokers_));
    }
  }

  // Kept out of line, so that Hand stays a test and one Read.
  [[gnu::noinline, gnu::cold]] void ReadInSteps(std::size_t count) {
    for (; count > kLargestRead; count -= kLargestRead) stream_->Read(kLargestRead);
    if (count != 0) stream_->Read(static_cast<std::uint32_t>(count));
  }

  [[gnu::noinline, gnu::cold]] const std::uint8_t* Short(const std::uint8_t* position,
                                                         std::uint32_t count, DecodePart part) {
    if constexpr (kObserves)
      observer_.Stopped(part, Offset(position), count, false, Left(position));
    Hand(position);
    const std::uint8_t* bytes = stream_->Read(count);  // throws
    // Reached only if the stream held more than it said: go on from what it handed out.
    start_ = bytes + count;
    end_ = start_ + stream_->Remaining();
    return bytes;
  }

  static constexpr std::uint32_t kLargestRead = std::numeric_limits<std::uint32_t>::max();

  const std::shared_ptr<ByteStream>& stream_;
  const std::shared_ptr<ConnectionHandler>& handler_;
  const std::shared_ptr<InterfaceBrokers>& brokers_;
  Observer& observer_;
  const std::uint8_t* origin_ = nullptr;  // where the decode began
  const std::uint8_t* start_ = nullptr;   // where the stream's read position is
  const std::uint8_t* end_ = nullptr;
};

template <class Observer, class Impl>
const std::uint8_t* DecodeFields(Decoder<Observer>& decoder, Impl& impl,
                                 const std::uint8_t* position);

// Decodes into `value`, which holds the default of its type.
template <class Observer, class T>
const std::uint8_t* DecodeValue(Decoder<Observer>& decoder, T& value,
                                const std::uint8_t* position) {
  using internal::ValueKind;
  constexpr ValueKind kKind = internal::kValueKind<T>;
  constexpr bool kObserves = Decoder<Observer>::kObserves;
  if constexpr (kKind == ValueKind::kBool) {
    position = decoder.Need(position, 1, DecodePart::kValue);
    value = *position != 0x00;
    if constexpr (kObserves) {
      decoder.observer().Value(DecodePart::kValue, decoder.Offset(position), 1, value, *position);
    }
    return position + 1;
  } else if constexpr (kKind == ValueKind::kInt || kKind == ValueKind::kEnumeration) {
    position = decoder.Need(position, 4, DecodePart::kValue);
    value = static_cast<T>(FromLittleEndian32(position));
    if constexpr (kObserves) {
      decoder.observer().Value(DecodePart::kValue, decoder.Offset(position), 4, value,
                               static_cast<std::int32_t>(value));
    }
    return position + 4;
  } else if constexpr (kKind == ValueKind::kText) {
    position = decoder.Need(position, 4, DecodePart::kLength);
    const auto length = static_cast<std::uint32_t>(FromLittleEndian32(position));
    if constexpr (kObserves) {
      decoder.observer().Part(DecodePart::kLength, decoder.Offset(position), 4, length);
    }
    // The length is held against what remains before anything is allocated.
    position = decoder.Need(position + 4, length, DecodePart::kText);
    value.assign(reinterpret_cast<const char*>(position), length);
    if constexpr (kObserves) {
      decoder.observer().Value(DecodePart::kText, decoder.Offset(position), length, value, length);
    }
    return position + length;
  } else if constexpr (kKind == ValueKind::kColorprefsEnumeration ||
                       kKind == ValueKind::kPageNumbers) {
    return decoder.Sibling(position, value);
  } else if constexpr (kKind == ValueKind::kRecord) {
    if constexpr (kObserves) decoder.observer().Record(internal::TypeName<T>());
    return DecodeFields(decoder, internal::ImplOrSilentlyRevive(value), position);
  } else if constexpr (kKind == ValueKind::kSequence) {
    using Element = typename T::value_type;
    position = decoder.Need(position, 4, DecodePart::kCount);
    const std::int32_t count = FromLittleEndian32(position);
    if constexpr (kObserves) {
      decoder.observer().Part(DecodePart::kCount, decoder.Offset(position), 4, count);
    }
    position += 4;
    // A negative count reads as empty. A count larger than the input fails at the stream, one
    // element at a time; room is reserved only for what the remaining bytes can hold.
    constexpr std::size_t kElementSize = MinimumSize<Element>();
    static_assert(kElementSize > 0);
    if (count > 0) {
      value.reserve(
          std::min(static_cast<std::size_t>(count), decoder.Left(position) / kElementSize));
    }
    for (std::int32_t i = 0; i < count; ++i) {
      if constexpr (kObserves) {
        decoder.observer().EnterElement(static_cast<std::size_t>(i), decoder.Offset(position));
      }
      position = DecodeValue(decoder, value.emplace_back(), position);
      if constexpr (kObserves) decoder.observer().Leave(decoder.Offset(position));
    }
    return position;
  } else {
    static_assert(internal::kNoKindLeft<T>, "a value kind that the decoder does not know");
  }
}

template <class Observer, class Storage>
[[gnu::always_inline]] inline const std::uint8_t* DecodeField(Decoder<Observer>& decoder,
                                                              Storage& field,
                                                              const std::uint8_t* position) {
  using T = internal::ValueOf<Storage>;
  constexpr bool kObserves = Decoder<Observer>::kObserves;
  if constexpr (!internal::kIsOptional<Storage>) {
    return DecodeValue(decoder, field, position);
  } else {
    if constexpr (kFixedWidth<T> != 0 && !kObserves) {
      // The presence byte and the value in one check of what remains, and no branch on the
      // presence byte: the field is assigned or not as it says, in plain stores. Where fields
      // are assigned at random, as a page range's exceptions are, a branch on it missed every
      // other time.
      if (__builtin_expect(decoder.Left(position) >= 1 + kFixedWidth<T>, 1)) {
        const bool present = *position != 0x00;
        if constexpr (kFixedWidth<T> == 1) {
          field.Assign(present, position[1] != 0x00);
        } else {
          field.Assign(present, static_cast<T>(FromLittleEndian32(position + 1)));
        }
        return position + 1 + kFixedWidth<T> * static_cast<std::size_t>(present);
      }
    }
    position = decoder.Need(position, 1, DecodePart::kPresenceByte);
    if constexpr (kObserves) {
      decoder.observer().Part(DecodePart::kPresenceByte, decoder.Offset(position), 1, *position);
    }
    if (*position == 0x00) return position + 1;
    if constexpr (internal::kValueKind<T> == internal::ValueKind::kText && !kObserves) {
      // Built once from its bytes, not assigned into an empty text.
      position = decoder.Need(position + 1, 4, DecodePart::kLength);
      const auto length = static_cast<std::uint32_t>(FromLittleEndian32(position));
      position = decoder.Need(position + 4, length, DecodePart::kText);
      field.emplace(reinterpret_cast<const char*>(position), length);
      return position + length;
    } else {
      ++position;
      internal::WriteEmplaced(field,
                              [&](T& value) { position = DecodeValue(decoder, value, position); });
      return position;
    }
  }
}

template <class Observer, class Impl>
const std::uint8_t* DecodeFields(Decoder<Observer>& decoder, Impl& impl,
                                 const std::uint8_t* position) {
  return internal::FoldValues(impl, position,
                              [&](const internal::FieldInfo& row, auto& field,
                                  const std::uint8_t* at) JOBSPECI_INLINE_VISITOR {
                                if constexpr (Decoder<Observer>::kObserves) {
                                  decoder.observer().EnterField(row, decoder.Offset(at));
                                  at = DecodeField(decoder, field, at);
                                  decoder.observer().Leave(decoder.Offset(at));
                                  return at;
                                } else {
                                  return DecodeField(decoder, field, at);
                                }
                              });
}

// Decodes a Value from the stream's read position, telling `observer`; the stream ends just past
// the value, or, where the bytes ran out, just past the last value read whole.
template <class Value, class Observer>
Value DecodeWith(const std::shared_ptr<ByteStream>& stream,
                 const std::shared_ptr<ConnectionHandler>& handler,
                 const std::shared_ptr<InterfaceBrokers>& brokers, Observer& observer) {
  Value value;
  Decoder<Observer> decoder(stream, handler, brokers, observer);
  const std::uint8_t* start = decoder.Start();
  if constexpr (Observer::kObserves) observer.EnterTop(0);
  const std::uint8_t* end = DecodeValue(decoder, value, start);
  if constexpr (Observer::kObserves) observer.Leave(decoder.Offset(end));
  decoder.Hand(end);
  return value;
}

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_WIRE_RECORD_DECODER_H
