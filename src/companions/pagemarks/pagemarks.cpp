/*
 * Implements the page-number settings value and its wire form. Comparisons and streaming read the
 * private fields directly, in the order enabled, first number, prefix, and the marshaller uses
 * that same order. Encode runs SizeOf first as a check and then delegates each field to a linkio
 * marshaller; Decode mirrors those calls and fills a fresh value through the setters.
 */
#include "pagemarks/pagemarks.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace zarn::iface::pagemarks {

using proglibs::linkio::BoolMarshaller;
using proglibs::linkio::IntMarshaller;
using proglibs::linkio::StringMarshaller;

bool PageNumberSettings::getEnabled() const { return enabled_; }
void PageNumberSettings::setEnabled(bool enabled) { enabled_ = enabled; }
int PageNumberSettings::getFirstNumber() const { return first_number_; }
void PageNumberSettings::setFirstNumber(int first_number) { first_number_ = first_number; }
std::string PageNumberSettings::getPrefix() const { return prefix_; }
void PageNumberSettings::setPrefix(std::string prefix) { prefix_ = std::move(prefix); }

bool operator==(const PageNumberSettings& a, const PageNumberSettings& b) {
  // std::tie builds tuples of references, so comparing copies no prefix.
  return std::tie(a.enabled_, a.first_number_, a.prefix_) ==
         std::tie(b.enabled_, b.first_number_, b.prefix_);
}

// Later fields count only when earlier ones are equal: any disabled value sorts before any enabled
// one, whatever their numbers.
bool operator<(const PageNumberSettings& a, const PageNumberSettings& b) {
  return std::tie(a.enabled_, a.first_number_, a.prefix_) <
         std::tie(b.enabled_, b.first_number_, b.prefix_);
}

std::ostream& operator<<(std::ostream& os, const PageNumberSettings& value) {
  return os << "PageNumberSettings{enabled=" << value.enabled_
            << ", first_number=" << value.first_number_ << ", prefix=" << value.prefix_ << "}";
}

int PageNumberSettingsMarshaller::SizeOf(const PageNumberSettings& value) {
  // Four bytes of length before the prefix, as linkio writes a text; measured in place because
  // StringMarshaller::SizeOf takes its text by value. Added up in 64 bits, so that no sum wraps.
  const std::uint64_t size =
      static_cast<std::uint64_t>(BoolMarshaller::SizeOf(value.enabled_)) +
      static_cast<std::uint64_t>(IntMarshaller::SizeOf(value.first_number_)) + 4 +
      value.prefix_.size();
  // The fixed part is 1 + 4 + 4 = 9 bytes, so the prefix "p-" gives 11 and the longest prefix
  // accepted is 2147483638 bytes.
  if (size > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
    throw std::length_error("PageNumberSettingsMarshaller::SizeOf: the encoding takes " +
                            std::to_string(size) + " bytes, more than an int can count");
  }
  return static_cast<int>(size);
}

void PageNumberSettingsMarshaller::Encode(
    std::shared_ptr<proglibs::linkio::ByteStream> stream, const PageNumberSettings& value,
    std::shared_ptr<proglibs::linkio::ConnectionHandler> handler,
    std::shared_ptr<InterfaceBrokers>) {
  SizeOf(value);  // refuses what the wire cannot carry, before the first byte
  BoolMarshaller::Encode(stream, value.enabled_, handler);
  IntMarshaller::Encode(stream, value.first_number_, handler);
  StringMarshaller::Encode(stream, value.prefix_, handler);
}

PageNumberSettings PageNumberSettingsMarshaller::Decode(
    std::shared_ptr<proglibs::linkio::ByteStream> stream,
    std::shared_ptr<proglibs::linkio::ConnectionHandler> handler,
    std::shared_ptr<InterfaceBrokers>) {
  PageNumberSettings value;
  // These reads must stay in Encode's order, each as its own statement. If one throws StreamError,
  // no value is returned, but the fields already read stay consumed in the caller's stream.
  value.setEnabled(BoolMarshaller::Decode(stream, handler));
  value.setFirstNumber(IntMarshaller::Decode(stream, handler));
  value.setPrefix(StringMarshaller::Decode(stream, handler));
  return value;
}

}  // namespace zarn::iface::pagemarks
