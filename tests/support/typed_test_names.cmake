# cmake -D TESTS_FILE=<file> -P typed_test_names.cmake
# Renames, in the cases of a test binary that gtest_discover_tests wrote to TESTS_FILE, each case
# of a typed suite with a name generator as GoogleTest names it, Suite/TicketSettings.Test:
# CMake's discovery knows only numbered types, and makes of such a case
# Suite.Test<Suite/TicketSettings.  # TypeParam = ...the type's whole C++ name...>.
file(READ "${TESTS_FILE}" text)
string(REGEX REPLACE
  "([A-Za-z0-9_]+)\\.([A-Za-z0-9_]+)<[A-Za-z0-9_]+/([A-Za-z0-9_]+)\\.  # TypeParam = [^]]*>\\]"
  "\\1/\\3.\\2]" renamed "${text}")
if(NOT renamed STREQUAL text)
  file(WRITE "${TESTS_FILE}" "${renamed}")
endif()
