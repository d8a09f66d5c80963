#include "pagemarks/pagemarks.h"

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
  return std::tie(a.enabled_, a.first_number_, a.prefix_) ==
         std::tie(b.enabled_, b.first_number_, b.prefix_);
}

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
  // StringMarshaller::SizeOf takes its text by value.
  return BoolMarshaller::SizeOf(value.enabled_) + IntMarshaller::SizeOf(value.first_number_) + 4 +
         static_cast<int>(value.prefix_.size());
}

void PageNumberSettingsMarshaller::Encode(
    std::shared_ptr<proglibs::linkio::ByteStream> stream, const PageNumberSettings& value,
    std::shared_ptr<proglibs::linkio::ConnectionHandler> handler,
    std::shared_ptr<InterfaceBrokers>) {
  BoolMarshaller::Encode(stream, value.enabled_, handler);
  IntMarshaller::Encode(stream, value.first_number_, handler);
  StringMarshaller::Encode(stream, value.prefix_, handler);
}

PageNumberSettings PageNumberSettingsMarshaller::Decode(
    std::shared_ptr<proglibs::linkio::ByteStream> stream,
    std::shared_ptr<proglibs::linkio::ConnectionHandler> handler,
    std::shared_ptr<InterfaceBrokers>) {
  PageNumberSettings value;
  value.setEnabled(BoolMarshaller::Decode(stream, handler));
  value.setFirstNumber(IntMarshaller::Decode(stream, handler));
  value.setPrefix(StringMarshaller::Decode(stream, handler));
  return value;
}

}  // namespace zarn::iface::pagemarks
