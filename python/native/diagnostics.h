// The diagnostics log's reports in Python: none reaches standard error, and a caller who asks
// gets them as objects.
#ifndef JOBSPECI_PYTHON_DIAGNOSTICS_H
#define JOBSPECI_PYTHON_DIAGNOSTICS_H

#include <pybind11/pybind11.h>

namespace jobspeci_python {

// From now on, every report that no caller captures is kept, not written to standard error;
// adds capture_reports and unclaimed_reports to `module`. `support` is jobspeci._support.
void AddDiagnostics(pybind11::module_& module, pybind11::module_& support);

}  // namespace jobspeci_python

#endif  // JOBSPECI_PYTHON_DIAGNOSTICS_H
