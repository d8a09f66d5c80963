// jobspeci._native: the records, enumerations and functions of the jobspeci package, made at
// import from the library's field and enumeration tables. The package's __init__ re-exports it.
#include <pybind11/pybind11.h>

#include "diagnostics.h"
#include "enumerations.h"
#include "jobspeci/contract.h"
#include "jobspeci/descriptor_json.h"
#include "jobspeci/version.h"
#include "page_numbers.h"
#include "records.h"
#include "sequence_view.h"

namespace py = pybind11;

PYBIND11_MODULE(_native, module) {
  module.doc() = "The records and enumerations of jobspeci, made from its tables.";
  py::module_ support = py::module_::import("jobspeci._support");
  jobspeci_python::AddSequenceViewClass(support);

  jobspeci_python::AddDiagnostics(module, support);
  jobspeci_python::AddEnumerations(module);
  jobspeci_python::AddPageNumbersClass(module);
  jobspeci_python::AddRecordClasses(module, support);
  module.attr("__version__") = JOBSPECI_VERSION_STRING;
  // The contract: the descriptor's JSON, which the package's describe() and fields() read, and
  // the fingerprints of the headers this module was compiled against.
  module.def(
      "_describe_json",
      [] {
        namespace jobspeci = zarn::iface::jobspeci;
        return jobspeci::DescriptorToJson(jobspeci::Describe(), -1);
      },
      "The library's descriptor, as JSON on one line.");
  module.attr("_header_fingerprints") = py::make_tuple(zarn::iface::jobspeci::kWireFingerprint,
                                                       zarn::iface::jobspeci::kNamesFingerprint);
}
