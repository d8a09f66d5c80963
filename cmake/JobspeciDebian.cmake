# Debian packages from CPack's DEB generator, one per install component
# (cmake/JobspeciPackage.cmake): `cmake --workflow --preset package` writes them to build/package.
#
#   libjobspeci0            the library, named after its soname
#   libjobspeci-standins0   the stand-ins of the four outside components; it provides one virtual
#                           package per component, which the real component's package provides
#                           in its place on a controller
#   libjobspeci-json0       jobspeci::json
#   libjobspeci-dev         headers, the CMake package, the pkg-config files
#   jobspeci-tools          jobspeci-inspect, its manual page, the JSON Schema it prints and
#                           its dissector for tshark
#   python3-jobspeci        the Python module, for Debian's python3
#
# The dependencies on shared libraries come from dpkg-shlibdeps, which reads the shlibs lines
# below: a library that links a stand-in depends on the component's virtual package, not on
# the stand-ins' package.

set(JOBSPECI_DEBIAN_RELEASE 1)
set(jobspeci_debian_version ${PROJECT_VERSION}-${JOBSPECI_DEBIAN_RELEASE})
set(jobspeci_debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)
set(jobspeci_debian_build ${PROJECT_BINARY_DIR}/packaging)

# The changelog, compressed as Debian ships it; its latest entry must be the version being
# packaged, which CPack checks before it packs.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${jobspeci_debian_dir}/changelog)
set(CPACK_JOBSPECI_CHANGELOG ${jobspeci_debian_dir}/changelog)
set(CPACK_JOBSPECI_DEBIAN_VERSION ${jobspeci_debian_version})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/check_debian_changelog.cmake)
file(MAKE_DIRECTORY ${jobspeci_debian_build})
execute_process(
  COMMAND gzip -9 -n -c ${jobspeci_debian_dir}/changelog
  OUTPUT_FILE ${jobspeci_debian_build}/changelog.Debian.gz
  RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip of packaging/debian/changelog failed")
endif()

# The virtual package of each outside component.
set(JOBSPECI_VIRTUAL_linkio linkio-abi-0)
set(JOBSPECI_VIRTUAL_diaglib diaglib-abi-0)
set(JOBSPECI_VIRTUAL_colorprefs colorprefs-abi-0)
set(JOBSPECI_VIRTUAL_pagemarks pagemarks-abi-0)

# component  package  section  summary, then the extended description
set(components runtime standins dev)
set(package_runtime libjobspeci${PROJECT_VERSION_MAJOR})
set(section_runtime libs)
set(description_runtime "job-ticket settings of a print job as values (library)
The data contract for the settings of a print job inside a production-printing
controller: six value records and forty-nine setting enumerations, their
equality and total order, their one-line text, and their byte-exact wire form
on the controller's IPC byte stream.
.
This package holds the shared library.")

set(package_standins libjobspeci-standins${PROJECT_VERSION_MAJOR})
set(section_standins libs)
set(description_standins "stand-ins of the outside components that jobspeci calls
Small stand-ins of the four components of the controller that the jobspeci
library links: the IPC library linkio, the diagnostics library diaglib, and
the interface libraries colorprefs and pagemarks.
.
Each component has a virtual package (${JOBSPECI_VIRTUAL_linkio}, ${JOBSPECI_VIRTUAL_diaglib},
${JOBSPECI_VIRTUAL_colorprefs} and ${JOBSPECI_VIRTUAL_pagemarks}), which this package provides.
On a controller the real component's package provides it instead.")

set(package_json libjobspeci-json${PROJECT_VERSION_MAJOR})
set(section_json libs)
set(description_json "JSON form of jobspeci's job-ticket records (library)
Writes every jobspeci record and sequence as JSON and reads it back strictly
and without loss: fields by name in declared order, enumerations by name.
.
This package holds the shared library.")

set(package_dev libjobspeci-dev)
set(section_dev libdevel)
set(description_dev "job-ticket settings of a print job as values (development files)
The headers of jobspeci, of its JSON library and of the stand-ins of its
outside components, the links to the shared libraries, the CMake package
(find_package(jobspeci CONFIG), with the component json) and the pkg-config
files jobspeci and jobspeci-json.")

set(package_tools jobspeci-tools)
set(section_tools utils)
set(description_tools "decoder of jobspeci wire dumps
jobspeci-inspect decodes dumps of jobspeci's wire format for the people who
debug job tickets: it prints their text, where every field lies, the fields in
which two dumps differ, and their JSON form, which it also encodes back.
.
The package also holds its manual page, the JSON Schema of the JSON form
(/usr/share/jobspeci/ticket-settings.schema.json), the dissector of job tickets
on a TCP stream for tshark and Wireshark that it writes
(/usr/share/jobspeci/jobspeci.lua) and the tools component of jobspeci's CMake
package.")

set(package_python python3-jobspeci)
set(section_python python)
set(description_python "job-ticket settings of a print job as values (Python 3 module)
The Python module jobspeci, for the engineers who test the controller from
Python: the records as classes, their fields as attributes, the enumerations
as IntEnum classes, and the library's wire bytes, JSON, text and field-by-field
difference, exactly as the library makes them.")

if(TARGET jobspeci_json)
  list(APPEND components json)
endif()
if(TARGET jobspeci-inspect)
  list(APPEND components tools)
endif()
if(TARGET jobspeci_python)
  list(APPEND components python)
endif()

# The shlibs lines: each of these sonames and the dependency that a package linking it gets.
set(shlibs_runtime "libjobspeci ${PROJECT_VERSION_MAJOR} ${package_runtime} (>= ${PROJECT_VERSION})")
set(shlibs_json "libjobspeci_json ${PROJECT_VERSION_MAJOR} ${package_json} (>= ${PROJECT_VERSION})")
set(shlibs_standins "")
foreach(stand_in IN LISTS jobspeci_stand_ins)
  string(APPEND shlibs_standins
    "lib${stand_in} ${PROJECT_VERSION_MAJOR} ${JOBSPECI_VIRTUAL_${stand_in}}\n")
endforeach()
string(STRIP "${shlibs_standins}" shlibs_standins)

# The shlibs and triggers files of the packages with shared libraries: the libraries are in the
# loader's path, so installing or removing them runs ldconfig.
set(jobspeci_library_targets "")
set(all_shlibs "")
foreach(component runtime standins json)
  if(NOT component IN_LIST components)
    continue()
  endif()
  set(control ${jobspeci_debian_build}/control-${component})
  file(MAKE_DIRECTORY ${control})
  file(WRITE ${control}/shlibs "${shlibs_${component}}\n")
  file(WRITE ${control}/triggers "activate-noawait ldconfig\n")
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA "${control}/shlibs;${control}/triggers")
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  string(APPEND all_shlibs "${shlibs_${component}}\n")
endforeach()

# dpkg-shlibdeps finds the libraries of the other packages in the build tree (the private
# directories below) and reads their shlibs lines from DEBIAN/shlibs in the nearest folder above
# them that has one: the build tree's own.
file(WRITE ${PROJECT_BINARY_DIR}/DEBIAN/shlibs "${all_shlibs}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "")
foreach(target jobspeci jobspeci_json ${jobspeci_stand_ins})
  if(TARGET ${target})
    get_target_property(directory ${target} LIBRARY_OUTPUT_DIRECTORY)
    if(NOT directory)
      get_target_property(directory ${target} BINARY_DIR)
    endif()
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${directory})
  endif()
endforeach()

# Every package's copyright file and changelog, and nothing else of theirs in a plain install.
foreach(component IN LISTS components)
  install(FILES ${jobspeci_debian_dir}/copyright ${jobspeci_debian_build}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_${component}}
    COMPONENT ${component}
    EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jobspeci)
set(CPACK_PACKAGE_VENDOR "The jobspeci developers")
set(CPACK_PACKAGE_CONTACT "The jobspeci maintainers <jobspeci@zarn.example>")
# Each package's description begins with its own summary line: no summary for all of them.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${JOBSPECI_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SOURCE jobspeci)
foreach(component IN LISTS components)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package_${component}})
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section_${component}})
  set(CPACK_DEBIAN_${upper}_DESCRIPTION "${description_${component}}")
endforeach()
set(virtual_packages "")
foreach(stand_in IN LISTS jobspeci_stand_ins)
  list(APPEND virtual_packages ${JOBSPECI_VIRTUAL_${stand_in}})
endforeach()
list(JOIN virtual_packages ", " CPACK_DEBIAN_STANDINS_PACKAGE_PROVIDES)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_JSON_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_STANDINS_PACKAGE_MULTIARCH same)
# The development links and the CMake package point into the libraries of this very version.
set(dev_depends "${package_runtime} (= ${jobspeci_debian_version})")
if(TARGET jobspeci_json)
  string(APPEND dev_depends ", ${package_json} (= ${jobspeci_debian_version})")
endif()
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${dev_depends}")
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
# The module is built for one version of Python 3 (its file name says which): the python3 of that
# version, as Debian's python3:Depends writes it; the libraries come from dpkg-shlibdeps.
if(TARGET jobspeci_python)
  string(REPLACE "." ";" python_version "${JOBSPECI_PYTHON_VERSION}")
  list(GET python_version 0 python_major)
  list(GET python_version 1 python_minor)
  math(EXPR python_next_minor "${python_minor} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= ${python_major}.${python_minor}~), python3 (<< ${python_major}.${python_next_minor})")
endif()

include(CPack)
