# Findselenium: Selenium's Python bindings (the Debian package python3-selenium) for the Python
# that the tests run on, Python3_EXECUTABLE (Debian's /usr/bin/python3). Sets selenium_FOUND and
# selenium_VERSION.
set(selenium_VERSION "")
if(Python3_EXECUTABLE)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} -c "import selenium.webdriver; print(selenium.__version__)"
    OUTPUT_VARIABLE selenium_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    set(selenium_VERSION "")
  endif()
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(selenium REQUIRED_VARS selenium_VERSION
  VERSION_VAR selenium_VERSION)
