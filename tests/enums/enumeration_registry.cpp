/*
 * Gives tests access to every enumeration through its type name and plain 32-bit integers. A call
 * looks up the type's row, follows a function pointer into a template instantiated for that
 * enumeration, and there casts the integer, calls the library's text or wire function and casts
 * the result back. The table is built on the first lookup and is constant afterwards, so
 * references to its rows can be kept.
 */
#include "enumeration_registry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

#include "jobspeci/enumerations.h"
#include "jobspeci/to_string.h"

namespace enums_test {
namespace {

// The operations of E as plain functions: a table of pointers to them costs far less to compile
// than one of std::function objects.
template <class E>
struct OpsOf {
  static std::string ToString(std::int32_t value) {
    return jobspeci::ToString(static_cast<E>(value));
  }

  static std::string Insert(std::int32_t value) {
    std::ostringstream os;
    const E e = static_cast<E>(value);
    os << e;
    return os.str();
  }

  static std::int32_t FromString(const std::string& text) {
    return static_cast<std::int32_t>(jobspeci::FromString<E>(text));
  }

  static std::optional<std::int32_t> TryFromString(const std::string& text) {
    const std::optional<E> value = jobspeci::TryFromString<E>(text);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(*value);
  }

  static std::int32_t Extract(const std::string& text, std::int32_t initial) {
    std::istringstream is(text);
    // If the extraction leaves e untouched, the caller gets its own initial value back and can
    // notice it.
    E e = static_cast<E>(initial);
    is >> e;
    return static_cast<std::int32_t>(e);
  }

  static int SizeOf(std::int32_t value) {
    return jobspeci::EnumerationMarshaller<E>::SizeOf(static_cast<E>(value));
  }

  static Bytes Encode(std::int32_t value) {
    // A new stream for each call, so the returned bytes belong to this value alone.
    auto stream = std::make_shared<linkio::ByteStream>();
    jobspeci::EnumerationMarshaller<E>::Encode(stream, static_cast<E>(value), nullptr);
    return stream->Bytes();
  }

  static std::int32_t Decode(const Bytes& bytes) {
    auto stream = std::make_shared<linkio::ByteStream>(bytes);
    return static_cast<std::int32_t>(jobspeci::EnumerationMarshaller<E>::Decode(stream, nullptr));
  }
};

template <class E>
EnumerationOps MakeOps() {
  EnumerationOps ops;
  // An exact type comparison: an unsigned 32-bit underlying type gives false too.
  ops.underlying_is_int32 = std::is_same_v<std::underlying_type_t<E>, std::int32_t>;
  ops.to_string = &OpsOf<E>::ToString;
  ops.insert = &OpsOf<E>::Insert;
  ops.from_string = &OpsOf<E>::FromString;
  ops.try_from_string = &OpsOf<E>::TryFromString;
  ops.extract = &OpsOf<E>::Extract;
  ops.size_of = &OpsOf<E>::SizeOf;
  ops.encode = &OpsOf<E>::Encode;
  ops.decode = &OpsOf<E>::Decode;
  return ops;
}

}  // namespace

const std::map<std::string, EnumerationOps>& Registry() {
  // The macro must be defined before the include, which expands inside the braces to one pair per
  // row; its variadic part swallows the enumerators.
  static const std::map<std::string, EnumerationOps> registry = {
#define JOBSPECI_ENUMERATION(Name, ...) {#Name, MakeOps<jobspeci::Name>()},
#include "jobspeci/enumerations.def"
  };
  return registry;
}

const EnumerationOps& Ops(const std::string& type) { return Registry().at(type); }

}  // namespace enums_test
