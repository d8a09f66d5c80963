// pagemarks: the page-number settings of the sibling interface library.
//
// This is the project's stand-in for the real component: a small value type, its comparisons and
// text, and its marshaller, which puts enabled, first_number and prefix on a linkio stream in
// that order through the linkio marshallers.
#ifndef PAGEMARKS_PAGEMARKS_H
#define PAGEMARKS_PAGEMARKS_H

#include <memory>
#include <ostream>
#include <string>

#include "linkio/linkio.h"

namespace zarn::iface::pagemarks {

// The broker object that this library's marshaller accepts. It carries nothing.
struct InterfaceBrokers {
  virtual ~InterfaceBrokers() = default;
};

// Whether and how pages are numbered. A plain value type.
class PageNumberSettings {
 public:
  bool getEnabled() const;  // default false
  void setEnabled(bool enabled);
  int getFirstNumber() const;  // default 0
  void setFirstNumber(int first_number);
  std::string getPrefix() const;  // default empty
  void setPrefix(std::string prefix);

 private:
  friend bool operator==(const PageNumberSettings& a, const PageNumberSettings& b);
  friend bool operator<(const PageNumberSettings& a, const PageNumberSettings& b);
  friend std::ostream& operator<<(std::ostream& os, const PageNumberSettings& value);
  friend struct PageNumberSettingsMarshaller;

  bool enabled_ = false;
  int first_number_ = 0;
  std::string prefix_;
};

bool operator==(const PageNumberSettings& a, const PageNumberSettings& b);
// Lexicographic over enabled, first_number, prefix.
bool operator<(const PageNumberSettings& a, const PageNumberSettings& b);
// For example "PageNumberSettings{enabled=1, first_number=3, prefix=p-}".
std::ostream& operator<<(std::ostream& os, const PageNumberSettings& value);

struct PageNumberSettingsMarshaller {
  // The bytes Encode writes; std::length_error for a prefix so long that an int cannot count
  // them.
  static int SizeOf(const PageNumberSettings& value);
  // The brokers pointer may be empty; it is not used. A value that SizeOf refuses is refused
  // here too, before anything is written.
  static void Encode(std::shared_ptr<proglibs::linkio::ByteStream> stream,
                     const PageNumberSettings& value,
                     std::shared_ptr<proglibs::linkio::ConnectionHandler> handler,
                     std::shared_ptr<InterfaceBrokers> brokers);
  static PageNumberSettings Decode(std::shared_ptr<proglibs::linkio::ByteStream> stream,
                                   std::shared_ptr<proglibs::linkio::ConnectionHandler> handler,
                                   std::shared_ptr<InterfaceBrokers> brokers);
};

}  // namespace zarn::iface::pagemarks

#endif  // PAGEMARKS_PAGEMARKS_H
