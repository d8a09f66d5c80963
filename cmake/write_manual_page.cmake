# cmake -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DCHANGELOG=... -DOUTPUT=<page>.1.gz -P this file
# Writes the manual page of PROGRAM, a program of subcommands, from its own --help and --version
# with help2man: the program's help, then a section for each subcommand that its help lists,
# made from `PROGRAM <subcommand> --help`. The page is dated by the latest entry of the Debian
# changelog CHANGELOG, so that the same sources make the same page, and compressed as Debian
# ships manual pages (gzip -9n).
get_filename_component(program_name ${PROGRAM} NAME)
get_filename_component(work ${OUTPUT} DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# The date of the latest changelog entry, in its trailer line " -- name <mail>  date".
file(STRINGS ${CHANGELOG} trailers REGEX "^ -- ")
list(GET trailers 0 trailer)
if(NOT trailer MATCHES ">  (.+)$")
  message(FATAL_ERROR "${CHANGELOG}: no date in \"${trailer}\"")
endif()
run(date -u -d "${CMAKE_MATCH_1}" +%s)
string(STRIP "${output}" epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})

# The subcommands, from the lines of the help's "Subcommands:" block: "  name   what it does".
run(${PROGRAM} --help)
string(REGEX MATCH "\nSubcommands:\n(  [^\n]+\n)+" block "${output}")
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" subcommands "${block}")
list(TRANSFORM subcommands REPLACE "^\n  " "")
if(NOT subcommands)
  message(FATAL_ERROR "${program_name} --help lists no subcommands:\n${output}")
endif()
run(${PROGRAM} --version)
string(REGEX REPLACE "^${program_name} ([^\n]+)\n?$" "\\1" version "${output}")

# Each subcommand's help as help2man formats it, without the page's header and name, its
# synopsis as the section's first line and its options a subsection; the closing paragraph on
# the exit status, which every help repeats, is left to the program's own.
set(include "")
foreach(subcommand IN LISTS subcommands)
  run(${HELP2MAN} --no-info --version-string=${version} --name=${subcommand}
    "--help-option=${subcommand} --help" ${PROGRAM})
  string(FIND "${output}" "\n.SH SYNOPSIS\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "help2man wrote no synopsis for ${program_name} ${subcommand}:\n${output}")
  endif()
  math(EXPR start "${start} + 14")
  string(SUBSTRING "${output}" ${start} -1 body)
  string(REPLACE "\n.SH DESCRIPTION\n" "\n.PP\n" body "${body}")
  string(REPLACE "\n.SH OPTIONS\n" "\n.SS \"Options:\"\n" body "${body}")
  string(REGEX REPLACE "\n\\.PP\nExit status:[^\n]*(\n[^.][^\n]*)*\n*$" "\n" body "${body}")
  if(body MATCHES "\n\\.SH ")
    message(FATAL_ERROR "the help of ${program_name} ${subcommand} has a section help2man "
      "names, which this page does not place:\n${body}")
  endif()
  string(APPEND include "[${subcommand} SUBCOMMAND]\n${body}\n")
endforeach()
file(WRITE ${work}/${program_name}.h2m "${include}")

run(${HELP2MAN} --no-info "--name=${NAME}" --include=${work}/${program_name}.h2m
  --output=${page} ${PROGRAM})
run(gzip -9 -n -f ${page})
