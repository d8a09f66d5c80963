# The optional parts of the project. Each has one cache option, JOBSPECI_BUILD_<PART>:
#   AUTO  built when what it needs is found, left out otherwise (the default)
#   ON    built, or configure stops and names the Debian package to install
#   OFF   left out
# and one result, JOBSPECI_<PART>_ENABLED, which the rest of the build reads (and, when it is
# OFF, JOBSPECI_<PART>_LEFT_OUT, why; JOBSPECI_<PART>_REQUIRED says whether it was asked for with
# ON, so that what else the part needs can be required too). At the end of configure,
# FeatureSummary lists each part as built or left out, and why.
include(FeatureSummary)

# jobspeci_part(<PART> <summary> [DEFAULT AUTO|ON|OFF] [NEEDS <part>...] [RULED_OUT <variable>]
#               [FIND <package> [<find_package argument>...] [TARGETS <target>...] DEBIAN <name>...]...)
# Declares the part <PART>. It is left out when a part it NEEDS is left out, when the variable
# that RULED_OUT names is not empty (it says why the build's own settings, such as a sanitizer,
# rule the part out), or when a FIND package is not found or lacks one of its TARGETS; DEBIAN
# names the Debian packages that bring it. Call it from the top-level directory, so that the
# imported targets of the packages it finds are seen everywhere. A part of two packages that needs
# another part:
#   jobspeci_part(PYTHON "the jobspeci Python module" NEEDS JSON
#     FIND Python3 COMPONENTS Interpreter Development.Module DEBIAN python3-dev
#     FIND pybind11 CONFIG TARGETS pybind11::module DEBIAN pybind11-dev)
function(jobspeci_part part summary)
  # The arguments in groups, each led by its keyword: DEFAULT, NEEDS, RULED_OUT, or FIND (one per
  # package).
  set(default AUTO)
  set(needs "")
  set(ruled_out "")
  set(finds 0)
  set(into "")
  foreach(word IN LISTS ARGN)
    if(word STREQUAL "DEFAULT")
      set(into default)
      set(default "")
    elseif(word STREQUAL "NEEDS")
      set(into needs)
    elseif(word STREQUAL "RULED_OUT")
      set(into ruled_out)
    elseif(word STREQUAL "FIND")
      math(EXPR finds "${finds} + 1")
      set(into find_${finds})
    elseif(word STREQUAL "TARGETS" OR word STREQUAL "DEBIAN")
      set(into ${word}_${finds})
    elseif(into)
      list(APPEND ${into} ${word})
    else()
      message(FATAL_ERROR "jobspeci_part(${part}): unexpected ${word}")
    endif()
  endforeach()

  set(option JOBSPECI_BUILD_${part})
  set(${option} ${default} CACHE STRING "Build ${summary}: AUTO, ON or OFF")
  set_property(CACHE ${option} PROPERTY STRINGS AUTO ON OFF)
  string(TOUPPER "${${option}}" choice)
  if(choice MATCHES "^(ON|YES|TRUE|Y|1)$")
    set(choice ON)
  elseif(choice MATCHES "^(OFF|NO|FALSE|N|0)$")
    set(choice OFF)
  elseif(NOT choice STREQUAL "AUTO")
    message(FATAL_ERROR "${option} is \"${${option}}\": it takes AUTO, ON or OFF")
  endif()

  # Why the part is left out, if it is: its option, a part it needs, the build's settings, or its
  # packages.
  set(missing "")
  if(choice STREQUAL "OFF")
    set(missing "${option} is OFF")
  endif()
  foreach(needed IN LISTS needs)
    if(NOT missing AND NOT JOBSPECI_${needed}_ENABLED)
      set(missing "it needs JOBSPECI_BUILD_${needed}, which is left out (${JOBSPECI_${needed}_LEFT_OUT})")
    endif()
  endforeach()
  foreach(variable IN LISTS ruled_out)
    if(NOT missing AND NOT "${${variable}}" STREQUAL "")
      set(missing "${${variable}}")
    endif()
  endforeach()
  set(look_for_packages TRUE)
  if(missing OR finds EQUAL 0)
    set(look_for_packages FALSE)
  endif()

  # Every package is looked for, so that the summary names all that are missing.
  foreach(index RANGE 1 ${finds})
    if(NOT look_for_packages)
      break()
    endif()
    list(POP_FRONT find_${index} package)
    list(JOIN DEBIAN_${index} " " debian)
    list(LENGTH DEBIAN_${index} count)
    if(count GREATER 1)
      set(debian_packages "Debian packages ${debian}")
    else()
      set(debian_packages "Debian package ${debian}")
    endif()
    set_package_properties(${package} PROPERTIES TYPE OPTIONAL
      PURPOSE "${summary} (${debian_packages})")
    find_package(${package} ${find_${index}} QUIET)
    set(found ${${package}_FOUND})
    foreach(target IN LISTS TARGETS_${index})
      if(NOT TARGET ${target})
        set(found FALSE)
      endif()
    endforeach()
    if(NOT found)
      if(missing)
        string(APPEND missing ", ")
      endif()
      string(APPEND missing "${package} not found: install the ${debian_packages}")
    endif()
  endforeach()

  if(missing AND choice STREQUAL "ON")
    message(FATAL_ERROR "${option} is ON, but ${summary} cannot be built: ${missing}")
  endif()
  if(missing)
    set(enabled OFF)
    set(description "${summary}: left out, ${missing}")
  else()
    set(enabled ON)
    set(description "${summary}")
  endif()
  set(JOBSPECI_${part}_ENABLED ${enabled} PARENT_SCOPE)
  if(choice STREQUAL "ON")
    set(JOBSPECI_${part}_REQUIRED ON PARENT_SCOPE)
  else()
    set(JOBSPECI_${part}_REQUIRED OFF PARENT_SCOPE)
  endif()
  set(JOBSPECI_${part}_LEFT_OUT "${missing}" PARENT_SCOPE)
  add_feature_info(${option} enabled "${description}")
endfunction()
