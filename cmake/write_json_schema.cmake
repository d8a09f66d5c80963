# cmake -DPROGRAM=<jobspeci-inspect> -DOUTPUT=<file> -P this file
# Writes the JSON Schema of the JSON form, as PROGRAM's `schema` prints it, to OUTPUT, so that
# the file installed with the program is what it prints.
execute_process(COMMAND ${PROGRAM} schema OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE result
  ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "failed: ${PROGRAM} schema\n${error}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
