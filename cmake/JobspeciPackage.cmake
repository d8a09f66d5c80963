# Install rules: headers, libraries, the CMake package `jobspeci`, the pkg-config files and the
# program jobspeci-inspect, each in the install component of the Debian package that holds it
# (cmake/JobspeciDebian.cmake):
#   runtime   libjobspeci.so.0                                  libjobspeci0
#   standins  the stand-ins of the four outside components      libjobspeci-standins0
#   json      libjobspeci_json.so.0                             libjobspeci-json0
#   dev       headers, the libraries' links, the CMake package
#             with its json component, the pkg-config files     libjobspeci-dev
#   tools     jobspeci-inspect, its manual page, the JSON Schema
#             of the JSON form, its dissector for tshark and the
#             CMake package's tools
#             component                                         jobspeci-tools
#   python    the Python module (python/CMakeLists.txt)         python3-jobspeci
# find_package(jobspeci CONFIG) brings jobspeci::jobspeci and the stand-ins; COMPONENTS json
# adds jobspeci::json, COMPONENTS tools jobspeci::jobspeci-inspect.
if(NOT JOBSPECI_INSTALL)
  return()
endif()

include(CMakePackageConfigHelpers)

set(JOBSPECI_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/jobspeci)
set(jobspeci_stand_ins linkio diaglib colorprefs pagemarks)
get_property(jobspeci_targets GLOBAL PROPERTY JOBSPECI_INSTALLED_TARGETS)

# The libraries find one another beside themselves.
set_target_properties(${jobspeci_targets} PROPERTIES INSTALL_RPATH "$ORIGIN")

# jobspeci_install_libraries(<component> <export set> <target>...): shared libraries, whose
# soname files go to <component> and whose development links go to dev.
function(jobspeci_install_libraries component export)
  install(TARGETS ${ARGN}
    EXPORT ${export}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component} NAMELINK_COMPONENT dev
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endfunction()

# jobspeci_export(<export set> <file> <component>): the targets file of an export set, installed
# with <component>, and the same file for a project that uses this build tree without installing.
function(jobspeci_export set_name file component)
  install(EXPORT ${set_name} NAMESPACE jobspeci:: FILE ${file} DESTINATION ${JOBSPECI_CMAKE_DIR}
    COMPONENT ${component})
  export(EXPORT ${set_name} NAMESPACE jobspeci:: FILE ${PROJECT_BINARY_DIR}/${file})
endfunction()

# The core: the library and its stand-ins, one export set, since each needs the others.
jobspeci_install_libraries(runtime jobspeciTargets jobspeci)
jobspeci_install_libraries(standins jobspeciTargets ${jobspeci_stand_ins})
jobspeci_export(jobspeciTargets jobspeci-targets.cmake dev)
if(TARGET jobspeci_json)
  jobspeci_install_libraries(json jobspeciJsonTargets jobspeci_json)
  jobspeci_export(jobspeciJsonTargets jobspeci-json-targets.cmake dev)
endif()

# jobspeci_find_libraries_from(<target> <install dir>): the installed <target>, in <install dir>
# under the prefix, finds the libraries from its own folder.
function(jobspeci_find_libraries_from target dir)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(rpath "${CMAKE_INSTALL_LIBDIR}")
  else()
    file(RELATIVE_PATH rpath "/root/${dir}" "/root/${CMAKE_INSTALL_LIBDIR}")
    set(rpath "$ORIGIN/${rpath}")
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
endfunction()

if(TARGET jobspeci_python)
  jobspeci_find_libraries_from(jobspeci_python ${JOBSPECI_PYTHON_INSTALL_DIR}/jobspeci)
endif()

if(TARGET jobspeci-inspect)
  jobspeci_find_libraries_from(jobspeci-inspect ${CMAKE_INSTALL_BINDIR})
  install(TARGETS jobspeci-inspect EXPORT jobspeciToolsTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  # The program's targets file goes with the program.
  jobspeci_export(jobspeciToolsTargets jobspeci-tools-targets.cmake tools)
endif()
# Its manual page, where the part MANUAL is built (tools/inspect/CMakeLists.txt).
if(TARGET jobspeci-inspect-manual)
  get_target_property(manual_page jobspeci-inspect-manual JOBSPECI_MANUAL_PAGE)
  install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
endif()
# The JSON Schema that it prints (tools/inspect/CMakeLists.txt), for editors and validators.
if(TARGET jobspeci-inspect-schema)
  get_target_property(json_schema jobspeci-inspect-schema JOBSPECI_JSON_SCHEMA)
  install(FILES ${json_schema} DESTINATION ${CMAKE_INSTALL_DATADIR}/jobspeci COMPONENT tools)
endif()

# The dissector for tshark that the program writes (tools/inspect/CMakeLists.txt), beside it.
if(TARGET jobspeci-dissector)
  get_target_property(dissector jobspeci-dissector JOBSPECI_DISSECTOR)
  install(FILES ${dissector} DESTINATION ${CMAKE_INSTALL_DATADIR}/jobspeci COMPONENT tools)
endif()

# json.h and descriptor_json.h only with the library that defines what they declare.
set(headers_left_out)
if(NOT TARGET jobspeci_json)
  set(headers_left_out PATTERN json.h EXCLUDE PATTERN descriptor_json.h EXCLUDE)
endif()
install(DIRECTORY
    ${PROJECT_SOURCE_DIR}/include/
    ${PROJECT_BINARY_DIR}/include/
    ${PROJECT_SOURCE_DIR}/src/companions/linkio/include/
    ${PROJECT_SOURCE_DIR}/src/companions/diaglib/include/
    ${PROJECT_SOURCE_DIR}/src/companions/colorprefs/include/
    ${PROJECT_SOURCE_DIR}/src/companions/pagemarks/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT dev
  ${headers_left_out})

# The Debian packages that the parts of the components are built with, which the package's
# message for a missing component names.
foreach(part JSON TOOLS)
  list(JOIN JOBSPECI_${part}_DEBIAN " " JOBSPECI_CONFIG_${part}_DEBIAN)
endforeach()
configure_package_config_file(cmake/jobspeciConfig.cmake.in
  ${PROJECT_BINARY_DIR}/jobspeciConfig.cmake
  INSTALL_DESTINATION ${JOBSPECI_CMAKE_DIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/jobspeciConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/jobspeciConfig.cmake
    ${PROJECT_BINARY_DIR}/jobspeciConfigVersion.cmake
  DESTINATION ${JOBSPECI_CMAKE_DIR}
  COMPONENT dev)

# pkg-config: relative install dirs are written relative to the file's own place, so the
# package stays right wherever `cmake --install --prefix` puts it; absolute ones as they are.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(JOBSPECI_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH pc_up "/root/${pc_dir}" "/root")
  # Without its trailing slash, so that ${prefix}/lib is not "../..//lib" in a run path.
  string(REGEX REPLACE "/$" "" pc_up "${pc_up}")
  set(JOBSPECI_PC_PREFIX "\${pcfiledir}/${pc_up}")
endif()
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(JOBSPECI_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(JOBSPECI_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
set(pc_files jobspeci)
if(TARGET jobspeci_json)
  list(APPEND pc_files jobspeci-json)
endif()
foreach(pc IN LISTS pc_files)
  configure_file(cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${pc_dir} COMPONENT dev)
endforeach()

# Everything that `cmake --install` installs, which the demo builds too, so that installing
# after the demo finds every file.
add_custom_target(installables)
add_dependencies(installables ${jobspeci_targets} jobspeci_contract_header)
if(TARGET jobspeci-inspect)
  add_dependencies(installables jobspeci-inspect)
endif()
if(TARGET jobspeci-dissector)
  add_dependencies(installables jobspeci-dissector)
endif()
if(TARGET jobspeci-inspect-manual)
  add_dependencies(installables jobspeci-inspect-manual)
endif()
if(TARGET jobspeci-inspect-schema)
  add_dependencies(installables jobspeci-inspect-schema)
endif()
if(TARGET jobspeci_python_stub)
  add_dependencies(installables jobspeci_python_stub)  # the module, and its stub made from it
endif()

if(PROJECT_IS_TOP_LEVEL)
  include(cmake/JobspeciDebian.cmake)
endif()
