# Findchromium: Debian's Chromium (the package chromium), the browser that the tests of the
# viewer page run headless. Sets chromium_FOUND, CHROMIUM_EXECUTABLE and chromium_VERSION, and
# defines the imported program chromium::chromium.
find_program(CHROMIUM_EXECUTABLE chromium DOC "Chromium, the web browser")
set(chromium_VERSION "")
if(CHROMIUM_EXECUTABLE)
  execute_process(COMMAND ${CHROMIUM_EXECUTABLE} --version OUTPUT_VARIABLE version_text
    ERROR_QUIET RESULT_VARIABLE result)
  if(result EQUAL 0 AND version_text MATCHES "([0-9]+(\\.[0-9]+)+)")
    set(chromium_VERSION ${CMAKE_MATCH_1})
  endif()
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(chromium
  REQUIRED_VARS CHROMIUM_EXECUTABLE chromium_VERSION VERSION_VAR chromium_VERSION)
if(chromium_FOUND AND NOT TARGET chromium::chromium)
  add_executable(chromium::chromium IMPORTED)
  set_target_properties(chromium::chromium PROPERTIES IMPORTED_LOCATION "${CHROMIUM_EXECUTABLE}")
endif()
mark_as_advanced(CHROMIUM_EXECUTABLE)
