# Findhelp2man: help2man (the Debian package help2man), which writes a manual page from what a
# program prints for --help and --version. Sets help2man_FOUND and HELP2MAN_EXECUTABLE, and
# defines the imported program help2man::help2man.
find_program(HELP2MAN_EXECUTABLE help2man
  DOC "help2man, which writes a manual page from a program's --help and --version")
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(help2man REQUIRED_VARS HELP2MAN_EXECUTABLE)
if(help2man_FOUND AND NOT TARGET help2man::help2man)
  add_executable(help2man::help2man IMPORTED)
  set_target_properties(help2man::help2man PROPERTIES IMPORTED_LOCATION "${HELP2MAN_EXECUTABLE}")
endif()
mark_as_advanced(HELP2MAN_EXECUTABLE)
