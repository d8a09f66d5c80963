// _jobspeci_testing: what the Python tests and benchmarks need of the C++ side and nothing more.
// It is built with the tests and never installed.
//
//   realistic_ticket(page_ranges, seed=1) -> bytes   the wire bytes of the realistic ticket of
//                                                    tests/support, the one seeded generator
//   decode_ticket_in_cpp(data, count) -> int         DecodeBytes<TicketSettings> `count` times;
//   encode_ticket_in_cpp(data, count) -> int         EncodeBytes of the decoded ticket `count`
//                                                    times: the C++ calls that the module's
//                                                    decode and encode are measured against
//   to_string_ticket_in_cpp(data, count) -> int      toString of the decoded ticket `count`
//                                                    times, for the module's str()
//   report_unassigned_read(count=1) -> None          `count` reports of the diagnostics log, as
//                                                    the library makes them (unassigned reads),
//                                                    without the GIL, as another thread's C++
//                                                    code would make them
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "jobspeci/jobspeci.h"
#include "support/realistic_ticket.h"

namespace {

namespace py = pybind11;
using namespace zarn::iface::jobspeci;

std::vector<std::uint8_t> BytesOf(const py::bytes& data) {
  const std::string text = data;
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

PYBIND11_MODULE(_jobspeci_testing, module) {
  module.def(
      "realistic_ticket",
      [](int page_ranges, std::uint32_t seed) {
        const std::vector<std::uint8_t> bytes =
            EncodeBytes(jobspeci_test::RealisticTicket(page_ranges, seed));
        return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      },
      py::arg("page_ranges"), py::arg("seed") = 1);

  // Each returns the bytes it went through, so that no call can be left out.
  module.def(
      "decode_ticket_in_cpp",
      [](const py::bytes& data, int count) {
        const std::vector<std::uint8_t> bytes = BytesOf(data);
        std::size_t total = 0;
        for (int i = 0; i < count; ++i) {
          total += DecodeBytes<TicketSettings>(bytes).hasJobName() ? bytes.size() : 1;
        }
        return total;
      },
      py::arg("data"), py::arg("count"));
  module.def(
      "encode_ticket_in_cpp",
      [](const py::bytes& data, int count) {
        const TicketSettings ticket = DecodeBytes<TicketSettings>(BytesOf(data));
        std::size_t total = 0;
        for (int i = 0; i < count; ++i) total += EncodeBytes(ticket).size();
        return total;
      },
      py::arg("data"), py::arg("count"));
  module.def(
      "to_string_ticket_in_cpp",
      [](const py::bytes& data, int count) {
        const TicketSettings ticket = DecodeBytes<TicketSettings>(BytesOf(data));
        std::size_t total = 0;
        for (int i = 0; i < count; ++i) total += ticket.toString().size();
        return total;
      },
      py::arg("data"), py::arg("count"));

  module.def(
      "report_unassigned_read",
      [](int count) {
        py::gil_scoped_release release;
        const MediaSettings media;
        for (int i = 0; i < count; ++i) static_cast<void>(media.getMediaWeight());
      },
      py::arg("count") = 1);
}
