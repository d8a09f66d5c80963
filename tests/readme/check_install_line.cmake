# cmake -DREADME=README.md -DPREREQUISITES=.ci/prerequisites.txt -P this file
# The README's install line, the one `apt-get install` line of its section "The two commands",
# names the packages of PREREQUISITES (one a line, # for comments), in the same order: what the
# README tells a newcomer to install is what .ci/install-dependencies installs first.
file(READ ${README} readme_text)
string(FIND "${readme_text}" "\n## The two commands\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README} has no section \"The two commands\"")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${readme_text}" ${start} -1 section)
string(FIND "${section}" "\n## " end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${section}" 0 ${end} section)
endif()
string(REGEX MATCHALL "\n(sudo )?apt-get install [^\n]*" lines "${section}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${README}'s section \"The two commands\" has ${count} apt-get install "
    "lines, not one")
endif()
string(REGEX REPLACE "^\n(sudo )?apt-get install +" "" line "${lines}")
string(REGEX REPLACE " *#.*$" "" line "${line}")
string(REGEX REPLACE " +" ";" readme_packages "${line}")

file(STRINGS ${PREREQUISITES} prerequisites REGEX "^[^#]")
if(NOT readme_packages STREQUAL prerequisites)
  list(JOIN readme_packages " " readme_packages)
  list(JOIN prerequisites " " prerequisites)
  message(FATAL_ERROR "${README}'s install line names \"${readme_packages}\", but "
    "${PREREQUISITES} lists \"${prerequisites}\": change them together")
endif()
list(JOIN prerequisites " " prerequisites)
message(STATUS "the README's install line: apt-get install ${prerequisites}")
