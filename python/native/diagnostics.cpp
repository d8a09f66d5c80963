// The module holds one diaglib::ScopedCapture from its import to the end of the process, under
// every capture that a caller opens: the library's reports never reach the standard error of
// the Python process (the stand-in writes a report to standard error only when no capture is
// alive), and a caller sees them through capture_reports(), or takes the rest with
// unclaimed_reports().
#include "diagnostics.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "diaglib/diaglib.h"
#include "value_classes.h"

namespace jobspeci_python {
namespace {

namespace py = pybind11;

// jobspeci.Report, of the package's Python part.
PyObject* g_report = nullptr;

py::list ReportsOf(const std::vector<diaglib::Report>& reports, std::size_t from = 0) {
  py::list list;
  for (std::size_t i = from; i < reports.size(); ++i) {
    const diaglib::Report& report = reports[i];
    list.append(py::handle(g_report)(report.severity, report.code, StrOf(report.text),
                                     StrOf(report.file), report.line, StrOf(report.function),
                                     StrOf(report.component)));
  }
  return list;
}

// The capture that lives as long as the process; never destroyed, since reports may arrive
// while other libraries' static objects are torn down.
struct Unclaimed {
  diaglib::ScopedCapture capture;
  std::size_t taken = 0;  // how many of its reports unclaimed_reports() has handed out
};
Unclaimed* g_unclaimed = nullptr;

// The context manager capture_reports(): while its block runs, the reports go to it.
class ReportCapture {
 public:
  void Begin() {
    if (capture_) throw py::value_error("capture_reports: this capture is open already");
    capture_ = std::make_unique<diaglib::ScopedCapture>();
  }
  void End() {
    if (!capture_) return;
    reports_ = capture_->reports();
    capture_.reset();
  }
  py::list Reports() const { return ReportsOf(capture_ ? capture_->reports() : reports_); }

 private:
  std::unique_ptr<diaglib::ScopedCapture> capture_;
  std::vector<diaglib::Report> reports_;
};

}  // namespace

void AddDiagnostics(py::module_& module, py::module_& support) {
  g_report = py::object(support.attr("Report")).release().ptr();
  g_unclaimed = new Unclaimed();

  py::class_<ReportCapture>(module, "capture_reports",
                            "with capture_reports() as capture: the reports of the diagnostics "
                            "log made while the block runs, in capture.reports (a list of "
                            "Report, oldest first); the innermost open capture receives them.")
      .def(py::init<>())
      .def("__enter__",
           [](py::object self) {
             self.cast<ReportCapture&>().Begin();
             return self;
           })
      .def("__exit__", [](ReportCapture& capture, const py::args&) { capture.End(); })
      .def_property_readonly("reports", &ReportCapture::Reports,
                             "The reports so far, or all of them once the block has ended.");

  module.def(
      "unclaimed_reports",
      [] {
        const std::vector<diaglib::Report> reports = g_unclaimed->capture.reports();
        py::list list = ReportsOf(reports, g_unclaimed->taken);
        g_unclaimed->taken = reports.size();
        return list;
      },
      "unclaimed_reports() -> list[Report]: the reports that no capture_reports() received, "
      "since the last call; the module keeps them from standard error.");
}

}  // namespace jobspeci_python
