// The class of pagemarks' PageNumberSettings, a value that a record field holds.
#ifndef JOBSPECI_PYTHON_PAGE_NUMBERS_H
#define JOBSPECI_PYTHON_PAGE_NUMBERS_H

#include <pybind11/pybind11.h>

namespace jobspeci_python {

// Makes jobspeci.PageNumberSettings and adds it to `module`.
void AddPageNumbersClass(pybind11::module_& module);

}  // namespace jobspeci_python

#endif  // JOBSPECI_PYTHON_PAGE_NUMBERS_H
