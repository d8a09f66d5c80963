// The enumerations of the module: this library's forty-nine and colorprefs' five, each an
// enum.IntEnum class made from the enumeration tables.
#ifndef JOBSPECI_PYTHON_ENUMERATIONS_H
#define JOBSPECI_PYTHON_ENUMERATIONS_H

#include <pybind11/pybind11.h>

namespace jobspeci_python {

// Makes the IntEnum classes (EnumerationClass<E>) and adds them to `module`.
void AddEnumerations(pybind11::module_& module);

}  // namespace jobspeci_python

#endif  // JOBSPECI_PYTHON_ENUMERATIONS_H
