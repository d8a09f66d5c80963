# cmake -DPROGRAM=<program> -DSUBCOMMAND=<subcommand> -DOUTPUT=<file> -P this file
# Writes what `PROGRAM SUBCOMMAND` prints to OUTPUT, whole or not at all, and fails where the
# program does: the files that jobspeci-inspect writes at build time (its JSON Schema, its
# dissector), installed with it, so that each is what the program prints.
execute_process(COMMAND ${PROGRAM} ${SUBCOMMAND} OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE result
  ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${PROGRAM} ${SUBCOMMAND} failed (${result}): ${error}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
