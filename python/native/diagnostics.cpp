// The module holds a diaglib::ScopedCapture from its import to the end of the process, under every
// capture that a caller opens: the library's reports never reach the standard error of the
// Python process (the stand-in writes a report to standard error only when no capture is alive),
// and a caller sees them through capture_reports(), or takes the rest with unclaimed_reports().
//
// A capture offers only reports() (a copy) and clear(), and other threads report at any time
// (decode without the GIL, other C++ code): a report that arrives between the copy and the
// clear, or between the copy and the end of a capture, would be lost, and no lock of the
// module's can hold diag_log off. So the module never clears a capture that receives: whenever
// the receiver changes (a capture_reports() block opens or closes, unclaimed_reports() takes),
// it swaps its capture for a fresh one, which receives from then on, and only then copies the
// old one, which nothing adds to any more, and ends it. Its one live capture always receives for
// the innermost open block, or for the unclaimed reports when none is open.
//
// Unclaimed reports wait in the module, UNCLAIMED_REPORTS_KEPT at most (the oldest; the ones past
// them are counted and dropped), and unclaimed_reports() hands them out and drops them. Between
// two swaps they wait in the live capture, which has no limit and tells nobody of a report; a
// process that never takes them holds them until it does.
#include "diagnostics.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "arguments.h"
#include "diaglib/diaglib.h"
#include "value_classes.h"

namespace jobspeci_python {
namespace {

namespace py = pybind11;

// How many unclaimed reports the module keeps until unclaimed_reports() takes them.
constexpr std::size_t kUnclaimedReportsKept = 10000;

// jobspeci.Report and jobspeci.ReportList, of the package's Python part.
PyObject* g_report = nullptr;
PyObject* g_report_list = nullptr;

py::list PythonReports(const std::vector<diaglib::Report>& reports) {
  py::list list;
  for (const diaglib::Report& report : reports) {
    list.append(py::handle(g_report)(report.severity, report.code, StrOf(report.text),
                                     StrOf(report.file), report.line, StrOf(report.function),
                                     StrOf(report.component)));
  }
  return list;
}

// The reports of one receiver: the unclaimed ones, or one capture_reports() block's.
struct Receiver {
  std::vector<diaglib::Report> reports;
  std::size_t bound = std::numeric_limits<std::size_t>::max();
  std::size_t dropped = 0;  // past the bound

  void Add(std::vector<diaglib::Report> received) {
    const std::size_t room = bound - std::min(bound, reports.size());
    const std::size_t kept = std::min(room, received.size());
    reports.insert(reports.end(), std::make_move_iterator(received.begin()),
                   std::make_move_iterator(received.begin() + static_cast<std::ptrdiff_t>(kept)));
    dropped += received.size() - kept;
  }
};

// Who receives: the unclaimed receiver at the bottom, the open blocks above it in the order
// they opened; the live capture receives for the top one. Every change holds the lock and runs
// no Python code.
class Receivers {
 public:
  Receivers() : live_(std::make_unique<diaglib::ScopedCapture>()) {
    unclaimed_.bound = kUnclaimedReportsKept;
    stack_.push_back(&unclaimed_);
  }

  void Open(Receiver& receiver) {
    const std::lock_guard<std::mutex> guard(lock_);
    stack_.reserve(stack_.size() + 1);  // so that nothing fails once swapped
    Swap(*stack_.back());
    stack_.push_back(&receiver);
  }

  // Closed out of turn (another block is above it), a block receives nothing any more: it has
  // all of its reports already.
  void Close(Receiver& receiver) {
    const std::lock_guard<std::mutex> guard(lock_);
    const auto place = std::find(stack_.begin(), stack_.end(), &receiver);
    if (place == stack_.end()) return;
    const bool on_top = place + 1 == stack_.end();
    stack_.erase(place);
    if (on_top) Swap(receiver);
  }

  // The reports of an open block so far, without taking any.
  std::vector<diaglib::Report> SoFar(const Receiver& receiver) {
    const std::lock_guard<std::mutex> guard(lock_);
    std::vector<diaglib::Report> reports = receiver.reports;
    if (stack_.back() == &receiver) {
      std::vector<diaglib::Report> live = live_->reports();
      reports.insert(reports.end(), std::make_move_iterator(live.begin()),
                     std::make_move_iterator(live.end()));
    }
    return reports;
  }

  // The unclaimed reports and the number dropped, which the module forgets.
  std::pair<std::vector<diaglib::Report>, std::size_t> TakeUnclaimed() {
    const std::lock_guard<std::mutex> guard(lock_);
    if (stack_.back() == &unclaimed_) Swap(unclaimed_);
    std::pair<std::vector<diaglib::Report>, std::size_t> taken(std::move(unclaimed_.reports),
                                                               unclaimed_.dropped);
    unclaimed_.reports = {};
    unclaimed_.dropped = 0;
    return taken;
  }

 private:
  // A fresh capture receives from here on; the old one, which nothing adds to once the fresh
  // one is innermost, gives its reports to `receiver` and ends. Were the copy to fail
  // (MemoryError), the old one's reports would be lost, never those that come after.
  void Swap(Receiver& receiver) {
    std::unique_ptr<diaglib::ScopedCapture> old =
        std::exchange(live_, std::make_unique<diaglib::ScopedCapture>());
    receiver.Add(old->reports());
  }

  std::mutex lock_;
  std::unique_ptr<diaglib::ScopedCapture> live_;
  Receiver unclaimed_;
  std::vector<Receiver*> stack_;
};

// Never destroyed, since reports may arrive while other libraries' static objects are torn down.
Receivers* g_receivers = nullptr;

// The class capture_reports, as its methods' signatures show it.
struct CaptureReportsClass {
  static constexpr auto kName = py::detail::const_name("capture_reports");
};

// The context manager capture_reports(): while its block runs, the reports go to it.
class ReportCapture {
 public:
  ReportCapture() = default;
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;
  ~ReportCapture() {
    if (!open_) return;  // left without __exit__
    try {
      g_receivers->Close(receiver_);
    } catch (...) {
      // Out of memory for the swap: the block is off the stack, what it received goes on top.
    }
  }

  void Begin() {
    if (open_) throw py::value_error("capture_reports: this capture is open already");
    receiver_ = Receiver();
    g_receivers->Open(receiver_);
    open_ = true;
  }
  void End() {
    if (!open_) return;
    open_ = false;
    g_receivers->Close(receiver_);
  }
  Argument<ListOf<ReportName>> Reports() const {
    return Argument<ListOf<ReportName>>(
        PythonReports(open_ ? g_receivers->SoFar(receiver_) : receiver_.reports));
  }

 private:
  Receiver receiver_;
  bool open_ = false;
};

}  // namespace

void AddDiagnostics(py::module_& module, py::module_& support) {
  g_report = py::object(support.attr("Report")).release().ptr();
  g_report_list = py::object(support.attr("ReportList")).release().ptr();
  g_receivers = new Receivers();

  py::class_<ReportCapture>(module, "capture_reports",
                            "with capture_reports() as capture: the reports of the diagnostics "
                            "log made while the block runs, in capture.reports (a list of "
                            "Report, oldest first); the innermost open capture receives them.")
      .def(py::init<>())
      .def("__enter__",
           [](Argument<CaptureReportsClass> self) {
             self.cast<ReportCapture&>().Begin();
             return self;
           })
      .def("__exit__", [](ReportCapture& capture, const py::args&) { capture.End(); })
      .def_property_readonly("reports", &ReportCapture::Reports,
                             "The reports so far, or all of them once the block has ended.");

  module.attr("UNCLAIMED_REPORTS_KEPT") = kUnclaimedReportsKept;
  module.def(
      "unclaimed_reports",
      [] {
        std::pair<std::vector<diaglib::Report>, std::size_t> taken = g_receivers->TakeUnclaimed();
        return Argument<ReportListName>(
            py::handle(g_report_list)(PythonReports(taken.first), taken.second));
      },
      "The reports that no capture_reports() received since the last call, oldest first, and "
      "no more than UNCLAIMED_REPORTS_KEPT of them; ReportList.dropped counts those past that "
      "bound, which are dropped. The module keeps them from standard error, and forgets them "
      "once handed out.");
  WithTextSignature(module.attr("unclaimed_reports"));
}

}  // namespace jobspeci_python
