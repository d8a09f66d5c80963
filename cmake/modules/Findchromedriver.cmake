# Findchromedriver: Chromium's WebDriver server (the Debian package chromium-driver), through
# which Selenium drives the browser. Sets chromedriver_FOUND, CHROMEDRIVER_EXECUTABLE and
# chromedriver_VERSION, and defines the imported program chromium::chromedriver.
find_program(CHROMEDRIVER_EXECUTABLE chromedriver DOC "ChromeDriver, Chromium's WebDriver server")
set(chromedriver_VERSION "")
if(CHROMEDRIVER_EXECUTABLE)
  execute_process(COMMAND ${CHROMEDRIVER_EXECUTABLE} --version OUTPUT_VARIABLE version_text
    ERROR_QUIET RESULT_VARIABLE result)
  if(result EQUAL 0 AND version_text MATCHES "ChromeDriver ([0-9]+(\\.[0-9]+)+)")
    set(chromedriver_VERSION ${CMAKE_MATCH_1})
  endif()
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(chromedriver
  REQUIRED_VARS CHROMEDRIVER_EXECUTABLE chromedriver_VERSION VERSION_VAR chromedriver_VERSION)
if(chromedriver_FOUND AND NOT TARGET chromium::chromedriver)
  add_executable(chromium::chromedriver IMPORTED)
  set_target_properties(chromium::chromedriver PROPERTIES
    IMPORTED_LOCATION "${CHROMEDRIVER_EXECUTABLE}")
endif()
mark_as_advanced(CHROMEDRIVER_EXECUTABLE)
