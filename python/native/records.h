// The six record classes of the module.
#ifndef JOBSPECI_PYTHON_RECORDS_H
#define JOBSPECI_PYTHON_RECORDS_H

#include <pybind11/pybind11.h>

namespace jobspeci_python {

// Makes the record classes from the field tables and adds them to `module`, with diff();
// `support` is the package's Python part (jobspeci._support), whose classes they use.
void AddRecordClasses(pybind11::module_& module, pybind11::module_& support);

}  // namespace jobspeci_python

#endif  // JOBSPECI_PYTHON_RECORDS_H
