// The dict form of a record, which to_dict() gives and from_dict() takes: its JSON form as
// json.loads reads it and json.dumps writes it, so that its names, values and strictness are
// those of the library's JSON writer and reader, with no rules of its own.
#ifndef JOBSPECI_PYTHON_DICT_FORM_H
#define JOBSPECI_PYTHON_DICT_FORM_H

#include <pybind11/pybind11.h>

#include <string>

namespace jobspeci_python {

// Takes json's decoder and encoder, once at import.
void LoadJsonModule();

// What json.loads makes of `json`, a JSON text that ToJson wrote.
pybind11::object ObjectsOfJson(const std::string& json);

// What json.dumps writes of `objects` (a dict, which the caller checks), in one line of ASCII;
// throws JsonError with the path of a value that has no JSON form, or that is nested deeper than
// the JSON reader reads.
pybind11::str JsonOfObjects(pybind11::handle objects);

}  // namespace jobspeci_python

#endif  // JOBSPECI_PYTHON_DICT_FORM_H
