// A libFuzzer target for FromJson, which reads JSON written by hand or by other tools. The input
// is the JSON text of a TicketSettings, the record that holds all the others.
//
// Strict reading refuses with JsonError; anything else thrown, a crash, a sanitizer report or a
// hang (the reading takes time in proportion to the input, whatever its shape) is a finding, and
// so is a failed check:
//   - a JsonError's message is whole: no byte of what it quotes cuts what() short; every byte
//     of it is printable ASCII, and it is at most 400 bytes long;
//   - the ticket's JSON (pincode revealed) reads back to an equal ticket, whose JSON is the same
//     text again;
//   - the diagnostics log receives nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "diaglib/diaglib.h"
#include "fuzz_check.h"
#include "jobspeci/jobspeci.h"
#include "jobspeci/json.h"

namespace jobspeci = zarn::iface::jobspeci;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  diaglib::ScopedCapture capture;
  jobspeci::TicketSettings ticket;
  try {
    ticket = jobspeci::FromJson<jobspeci::TicketSettings>(input);
  } catch (const jobspeci::JsonError& error) {
    const std::string_view what = error.what();
    JOBSPECI_FUZZ_CHECK(what.size() == std::strlen(error.what()));
    JOBSPECI_FUZZ_CHECK(what.size() == (error.path().empty()
                                            ? error.problem().size()
                                            : error.path().size() + 2 + error.problem().size()));
    JOBSPECI_FUZZ_CHECK(what.size() <= 400);
    for (const char c : what) JOBSPECI_FUZZ_CHECK(c >= 0x20 && c < 0x7F);
    JOBSPECI_FUZZ_CHECK(capture.reports().empty());
    return 0;
  }
  jobspeci::JsonOptions revealed;
  revealed.reveal_pincode = true;
  const std::string json = jobspeci::ToJson(ticket, revealed);
  const auto again = jobspeci::FromJson<jobspeci::TicketSettings>(json);
  JOBSPECI_FUZZ_CHECK(again == ticket);
  JOBSPECI_FUZZ_CHECK(jobspeci::ToJson(again, revealed) == json);
  JOBSPECI_FUZZ_CHECK(capture.reports().empty());
  return 0;
}
