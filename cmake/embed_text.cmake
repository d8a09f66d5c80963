# cmake -DINPUT=<file> -DOUTPUT=<file>.cpp -DNAMESPACE=<namespace> -DNAME=<name> -P this file
# Writes a C++ source that defines `extern const char NAME[]` in NAMESPACE, holding INPUT's text,
# so that a program carries a text file of its sources built in. Written only when it changes.
file(READ ${INPUT} text)
set(delimiter "embedded")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds )${delimiter}\", which ends the raw string that embeds it")
endif()
get_filename_component(input_name ${INPUT} NAME)
set(source "// Written from ${input_name} by cmake/embed_text.cmake; edit that file instead.
namespace ${NAMESPACE} {
extern const char ${NAME}[];
const char ${NAME}[] = R\"${delimiter}(${text})${delimiter}\";
}  // namespace ${NAMESPACE}
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL source)
  file(WRITE ${OUTPUT} "${source}")
endif()
