# cmake -D CTEST=<ctest> -D BUILD_DIR=<dir> -P check_test_names.cmake
# Every test of the build is named in at most 100 characters, so that ctest's lines stay
# readable: a name longer than that is listed with its length.
execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} --show-only
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest --show-only failed: ${status}")
endif()
# "  Test  #12: name", a line a test.
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" lines "${listing}")
list(LENGTH lines count)
set(too_long "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
  string(LENGTH "${name}" length)
  if(length GREATER 100)
    string(APPEND too_long "\n  ${length}: ${name}")
  endif()
endforeach()
if(too_long)
  message(FATAL_ERROR "test names longer than 100 characters:${too_long}")
endif()
message(STATUS "${count} test names, none longer than 100 characters")
