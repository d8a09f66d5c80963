# cmake -DPROGRAM=<jobspeci-inspect> -DOUTPUT=<file>.lua -P this file
# Writes the dissector that `PROGRAM dissector` prints into OUTPUT, and fails if the program does.
execute_process(COMMAND ${PROGRAM} dissector OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE result
  ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${PROGRAM} dissector failed (${result}): ${error}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
