// jobspeci.RecordList: what a sequence field reads as, a view of the sequence inside its record.
//
// The view holds the record's object and the field, nothing of the sequence: its length, and
// each element as it is read (a view of the element, objects.h), come from the record at that
// moment, so a read costs the same whatever the sequence holds, and a view read before the
// sequence changed reads the sequence as it is now. Indexing takes negative indices, a slice
// gives a list of element views, iteration reads the length anew at each step, and `==` (and
// `<`, ...) with a list or another view compares the elements as a list of them would; the repr
// is the list's. What changes the sequence is assigned to the field: the methods that would
// change the view itself raise TypeError, and `+`, `+=` and `*` give lists (jobspeci/_support.py,
// which writes those methods in Python).
//
// Every index is converted (its __index__ run) before the length is read, so that code that
// replaces the sequence meanwhile leaves nothing stale behind.
#ifndef JOBSPECI_PYTHON_SEQUENCE_VIEW_H
#define JOBSPECI_PYTHON_SEQUENCE_VIEW_H

#include <pybind11/pybind11.h>

#include "objects.h"

namespace jobspeci_python {

// A new view of the sequence `field` of `owner`, a record's object.
PyObject* NewSequenceView(PyObject* owner, const FieldSlot& field);

// Makes the class of the views from `support`'s RecordList (jobspeci._support), which gives it
// its documentation and the methods it writes in Python, and puts the class in that one's place.
void AddSequenceViewClass(pybind11::module_& support);

}  // namespace jobspeci_python

#endif  // JOBSPECI_PYTHON_SEQUENCE_VIEW_H
