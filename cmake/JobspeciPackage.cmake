# Install rules: headers, libraries, the CMake package `jobspeci` (find_package(jobspeci CONFIG)
# brings jobspeci::jobspeci and the stand-ins, and jobspeci::jobspeci-inspect where the tool is
# built), a pkg-config file and the program jobspeci-inspect.
if(NOT JOBSPECI_INSTALL)
  return()
endif()

include(CMakePackageConfigHelpers)

set(JOBSPECI_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/jobspeci)
get_property(jobspeci_targets GLOBAL PROPERTY JOBSPECI_INSTALLED_TARGETS)

# The libraries find one another beside themselves.
set_target_properties(${jobspeci_targets} PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS ${jobspeci_targets}
  EXPORT jobspeciTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# jobspeci-inspect finds the libraries from the directory of programs.
if(TARGET jobspeci-inspect)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(inspect_rpath "${CMAKE_INSTALL_LIBDIR}")
  else()
    file(RELATIVE_PATH inspect_rpath "/root/${CMAKE_INSTALL_BINDIR}" "/root/${CMAKE_INSTALL_LIBDIR}")
    set(inspect_rpath "$ORIGIN/${inspect_rpath}")
  endif()
  set_target_properties(jobspeci-inspect PROPERTIES INSTALL_RPATH "${inspect_rpath}")
  install(TARGETS jobspeci-inspect EXPORT jobspeciTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(DIRECTORY
    ${PROJECT_SOURCE_DIR}/include/
    ${PROJECT_BINARY_DIR}/include/
    ${PROJECT_SOURCE_DIR}/src/companions/linkio/include/
    ${PROJECT_SOURCE_DIR}/src/companions/diaglib/include/
    ${PROJECT_SOURCE_DIR}/src/companions/colorprefs/include/
    ${PROJECT_SOURCE_DIR}/src/companions/pagemarks/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT jobspeciTargets NAMESPACE jobspeci:: DESTINATION ${JOBSPECI_CMAKE_DIR})
# The same targets for a project that uses this build tree without installing it.
export(EXPORT jobspeciTargets NAMESPACE jobspeci::
  FILE ${PROJECT_BINARY_DIR}/jobspeciTargets.cmake)

configure_package_config_file(cmake/jobspeciConfig.cmake.in
  ${PROJECT_BINARY_DIR}/jobspeciConfig.cmake
  INSTALL_DESTINATION ${JOBSPECI_CMAKE_DIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/jobspeciConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/jobspeciConfig.cmake
    ${PROJECT_BINARY_DIR}/jobspeciConfigVersion.cmake
  DESTINATION ${JOBSPECI_CMAKE_DIR})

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
configure_file(cmake/jobspeci.pc.in ${PROJECT_BINARY_DIR}/jobspeci.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/jobspeci.pc DESTINATION ${pc_dir})

# Everything that `cmake --install` installs, which the demo builds too, so that installing
# after the demo finds every file.
add_custom_target(installables)
add_dependencies(installables ${jobspeci_targets})
if(TARGET jobspeci-inspect)
  add_dependencies(installables jobspeci-inspect)
endif()
