// A libFuzzer target for FromString of the forty-nine enumerations. The first input byte chooses
// the enumeration (modulo 49, in the order of enumerations.def), the rest is the text.
//
// The checks: when the text of the result is the input, nothing was reported; otherwise exactly
// one "Value is not a E: <text>" report was made and the result is the enumerator whose value is
// 0. Either way the result has a name, and extraction from a string stream that holds the text
// gives the same result and the same reports and leaves the stream's state good.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "diaglib/diaglib.h"
#include "fuzz_check.h"
#include "jobspeci/enumerations.h"

namespace {

namespace jobspeci = zarn::iface::jobspeci;

template <class Enumeration>
void CheckFromString(const std::string& type_name, const std::string& text,
                     diaglib::ScopedCapture& capture) {
  capture.clear();
  const Enumeration result = jobspeci::FromString<Enumeration>(text);
  const std::vector<diaglib::Report> reports = capture.reports();
  const std::string result_text = jobspeci::ToString(result);

  JOBSPECI_FUZZ_CHECK(result_text != "unknown " + type_name);
  if (result_text == text) {
    JOBSPECI_FUZZ_CHECK(reports.empty());
  } else {
    JOBSPECI_FUZZ_CHECK(reports.size() == 1);
    JOBSPECI_FUZZ_CHECK(static_cast<std::int32_t>(result) == 0);
    // The text goes into the message as a C string: up to its first NUL byte.
    JOBSPECI_FUZZ_CHECK(reports[0].text ==
                        "Value is not a " + type_name + ": " + std::string(text.c_str()));
  }

  capture.clear();
  std::istringstream is(text);
  Enumeration extracted = static_cast<Enumeration>(-1);
  is >> extracted;
  JOBSPECI_FUZZ_CHECK(extracted == result);
  JOBSPECI_FUZZ_CHECK(is.rdstate() == std::ios_base::goodbit);
  JOBSPECI_FUZZ_CHECK(capture.reports().size() == reports.size());
}

struct EnumerationCase {
  const char* type_name;
  void (*check)(const std::string& type_name, const std::string& text,
                diaglib::ScopedCapture& capture);
};

constexpr EnumerationCase kEnumerations[] = {
#define JOBSPECI_ENUMERATION(Name, ...) {#Name, &CheckFromString<jobspeci::Name>},
#include "jobspeci/enumerations.def"
};
static_assert(std::size(kEnumerations) == 49, "one case per enumeration");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const EnumerationCase& enumeration = kEnumerations[data[0] % std::size(kEnumerations)];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  diaglib::ScopedCapture capture;
  enumeration.check(enumeration.type_name, text, capture);
  return 0;
}
