# Findtshark: tshark, the packet analyser's command line (the Debian package tshark), built with
# Lua, which runs Lua dissectors, and text2pcap (in wireshark-common, which tshark depends on),
# which writes captures from hex dumps. Sets tshark_FOUND, TSHARK_EXECUTABLE,
# TEXT2PCAP_EXECUTABLE, tshark_VERSION and tshark_LUA_VERSION, and defines the imported programs
# tshark::tshark and tshark::text2pcap.
find_program(TSHARK_EXECUTABLE tshark DOC "tshark, the packet analyser's command line")
find_program(TEXT2PCAP_EXECUTABLE text2pcap DOC "text2pcap, which writes captures from hex dumps")
# Its version (tshark_VERSION), and the version of its Lua (tshark_LUA_VERSION): a tshark built
# without Lua loads no Lua dissector, and counts as not found.
set(tshark_VERSION "")
set(tshark_LUA_VERSION "")
if(TSHARK_EXECUTABLE)
  execute_process(COMMAND ${TSHARK_EXECUTABLE} --version OUTPUT_VARIABLE version_text
    ERROR_QUIET RESULT_VARIABLE result)
  if(result EQUAL 0 AND version_text MATCHES "^TShark [^0-9]*([0-9]+\\.[0-9]+\\.[0-9]+)")
    set(tshark_VERSION ${CMAKE_MATCH_1})
  endif()
  # The text is wrapped: "with Lua" and its version may be on two lines.
  if(result EQUAL 0 AND version_text MATCHES "with Lua[ \t\r\n]+([0-9.]+[0-9])")
    set(tshark_LUA_VERSION ${CMAKE_MATCH_1})
  endif()
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(tshark
  REQUIRED_VARS TSHARK_EXECUTABLE TEXT2PCAP_EXECUTABLE tshark_LUA_VERSION
  VERSION_VAR tshark_VERSION)
if(tshark_FOUND)
  foreach(program tshark text2pcap)
    string(TOUPPER ${program} variable)
    if(NOT TARGET tshark::${program})
      add_executable(tshark::${program} IMPORTED)
      set_target_properties(tshark::${program} PROPERTIES
        IMPORTED_LOCATION "${${variable}_EXECUTABLE}")
    endif()
  endforeach()
endif()
mark_as_advanced(TSHARK_EXECUTABLE TEXT2PCAP_EXECUTABLE)
