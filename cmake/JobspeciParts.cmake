# The optional parts of the project. Each has one cache option, JOBSPECI_BUILD_<PART>:
#   AUTO  built when what it needs is found, left out otherwise (the default)
#   ON    built, or configure stops and names the Debian packages to install
#   OFF   left out
# and the results that the rest of the build reads:
#   JOBSPECI_<PART>_ENABLED         whether it is built
#   JOBSPECI_<PART>_REQUIRED        whether it was asked for with ON, so that what else the part
#                                   needs can be required too
#   JOBSPECI_<PART>_DEBIAN          every Debian package that it and the parts it needs use
# and, for a part left out:
#   JOBSPECI_<PART>_WHY             why: its option, the build's settings, packages not found,
#                                   a part it needs that is left out
#   JOBSPECI_<PART>_LEFT_OUT        the same, with the Debian packages to install
#   JOBSPECI_<PART>_MISSING_DEBIAN  the packages that it and the parts it needs lack
#   JOBSPECI_<PART>_FIXABLE         whether installing them would bring it
# A part asked for with ON that cannot be built does not stop configure at once:
# jobspeci_check_parts(), called after the last part, stops it with every such part and every
# package they lack, so that one install brings them all. At the end of configure, FeatureSummary
# lists each part as built or left out, and why, and jobspeci_part_stand_ins() gives each target
# of a part left out a stand-in that says why it is not built.
include(FeatureSummary)

# jobspeci_part(<PART> <summary> [DEFAULT AUTO|ON|OFF] [NEEDS <part>...] [RULED_OUT <variable>]
#               [BUILDS <target>...]
#               [FIND <package> [<find_package argument>...] [TARGETS <target>...]
#                DEBIAN <name>...]...)
# Declares the part <PART>. It is left out when a part it NEEDS is left out, when the variable
# that RULED_OUT names is not empty (it says why the build's own settings, such as a sanitizer,
# rule the part out), or when a FIND package is not found or lacks one of its TARGETS; DEBIAN
# names the Debian packages that bring it. BUILDS names the targets that a user builds by name
# (a preset's targets), which get a stand-in where the part is left out. Call it from the
# top-level directory, so that the imported targets of the packages it finds are seen
# everywhere. A part of two packages that needs another part:
#   jobspeci_part(PYTHON "the jobspeci Python module" NEEDS JSON
#     FIND Python3 COMPONENTS Interpreter Development.Module DEBIAN python3-dev
#     FIND pybind11 CONFIG TARGETS pybind11::module DEBIAN pybind11-dev)
function(jobspeci_part part summary)
  # The arguments in groups, each led by its keyword: DEFAULT, NEEDS, RULED_OUT, BUILDS, or FIND
  # (one per package).
  set(default AUTO)
  set(needs "")
  set(ruled_out "")
  set(builds "")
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
    elseif(word STREQUAL "BUILDS")
      set(into builds)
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

  # Every Debian package that the part needs, with those of the parts it needs.
  set(debian "")
  foreach(needed IN LISTS needs)
    list(APPEND debian ${JOBSPECI_${needed}_DEBIAN})
  endforeach()
  foreach(index RANGE 1 ${finds})
    list(APPEND debian ${DEBIAN_${index}})
  endforeach()
  list(REMOVE_DUPLICATES debian)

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

  # Why the part is left out, if it is: its option or the build's settings, its packages, the
  # parts it needs; and the Debian packages that it and the parts it needs lack. A part whose
  # prerequisite is left out still looks for its own packages, so that one install brings all.
  # It can be built once they are installed unless a reason of its own or of a part it needs is
  # not a package's (`fixable`).
  set(reasons "")
  set(missing_debian "")
  set(fixable TRUE)
  if(choice STREQUAL "OFF")
    list(APPEND reasons "${option} is OFF")
    set(fixable FALSE)
  else()
    foreach(variable IN LISTS ruled_out)
      if(NOT "${${variable}}" STREQUAL "")
        list(APPEND reasons "${${variable}}")
        set(fixable FALSE)
      endif()
    endforeach()
  endif()
  # Neither its prerequisites nor its packages matter to a part that is OFF or ruled out.
  if(NOT fixable)
    set(needs "")
    set(finds 0)
  endif()

  # Every package is looked for, so that the summary names all that are missing.
  set(own_missing_debian "")
  foreach(index RANGE 1 ${finds})
    if(finds EQUAL 0)
      break()
    endif()
    list(POP_FRONT find_${index} package)
    jobspeci_debian_packages(debian_packages ${DEBIAN_${index}})
    set_package_properties(${package} PROPERTIES TYPE OPTIONAL
      PURPOSE "${summary} (${debian_packages})")
    find_package(${package} ${find_${index}} QUIET)
    set(reason "")
    if(NOT ${package}_FOUND)
      set(reason "${package} not found")
    else()
      set(lacking "")
      foreach(target IN LISTS TARGETS_${index})
        if(NOT TARGET ${target})
          list(APPEND lacking ${target})
        endif()
      endforeach()
      if(lacking)
        jobspeci_join_with_and(lacking ${lacking})
        set(reason "${package} has no ${lacking}")
      endif()
    endif()
    if(reason)
      list(APPEND reasons "${reason}")
      list(APPEND own_missing_debian ${DEBIAN_${index}})
    endif()
  endforeach()

  # A part that it needs and that is left out gives its own line of the summary, which says why;
  # here it adds its packages.
  foreach(needed IN LISTS needs)
    if(JOBSPECI_${needed}_ENABLED)
      continue()
    endif()
    if(JOBSPECI_${needed}_WHY STREQUAL "JOBSPECI_BUILD_${needed} is OFF")
      list(APPEND reasons "it needs JOBSPECI_BUILD_${needed}, which is OFF")
    else()
      list(APPEND reasons "it needs JOBSPECI_BUILD_${needed}, which is left out")
    endif()
    list(APPEND missing_debian ${JOBSPECI_${needed}_MISSING_DEBIAN})
    if(NOT JOBSPECI_${needed}_FIXABLE)
      set(fixable FALSE)
    endif()
  endforeach()
  list(APPEND missing_debian ${own_missing_debian})
  list(REMOVE_DUPLICATES missing_debian)

  if(reasons)
    list(REMOVE_DUPLICATES reasons)
    set(enabled OFF)
    jobspeci_join_with_and(why ${reasons})
    set(left_out "${why}")
    if(missing_debian)
      jobspeci_debian_packages(debian_packages ${missing_debian})
      string(APPEND left_out ": install the ${debian_packages}")
    endif()
    set(description "${summary}: left out, ${left_out}")
    if(choice STREQUAL "ON")
      set_property(GLOBAL APPEND PROPERTY JOBSPECI_PARTS_NOT_BUILDABLE ${part})
    endif()
  else()
    set(enabled ON)
    set(why "")
    set(left_out "")
    set(description "${summary}")
  endif()
  set_property(GLOBAL APPEND PROPERTY JOBSPECI_PARTS ${part})
  set_property(GLOBAL PROPERTY JOBSPECI_PART_${part}_SUMMARY "${summary}")
  set_property(GLOBAL PROPERTY JOBSPECI_PART_${part}_BUILDS "${builds}")
  set(JOBSPECI_${part}_ENABLED ${enabled} PARENT_SCOPE)
  if(choice STREQUAL "ON")
    set(JOBSPECI_${part}_REQUIRED ON PARENT_SCOPE)
  else()
    set(JOBSPECI_${part}_REQUIRED OFF PARENT_SCOPE)
  endif()
  set(JOBSPECI_${part}_LEFT_OUT "${left_out}" PARENT_SCOPE)
  set(JOBSPECI_${part}_WHY "${why}" PARENT_SCOPE)
  set(JOBSPECI_${part}_MISSING_DEBIAN "${missing_debian}" PARENT_SCOPE)
  set(JOBSPECI_${part}_DEBIAN "${debian}" PARENT_SCOPE)
  set(JOBSPECI_${part}_FIXABLE ${fixable} PARENT_SCOPE)
  add_feature_info(${option} enabled "${description}")
endfunction()

# jobspeci_check_parts(): after the last jobspeci_part(), stops configure if a part asked for with
# ON cannot be built, naming every such part, why, and every Debian package that they lack.
function(jobspeci_check_parts)
  get_property(parts GLOBAL PROPERTY JOBSPECI_PARTS_NOT_BUILDABLE)
  if(NOT parts)
    return()
  endif()
  set(lines "")
  set(missing_debian "")
  set(unfixable "")
  foreach(part IN LISTS parts)
    get_property(summary GLOBAL PROPERTY JOBSPECI_PART_${part}_SUMMARY)
    string(APPEND lines "\n    JOBSPECI_BUILD_${part}, ${summary}: ${JOBSPECI_${part}_WHY}")
    list(APPEND missing_debian ${JOBSPECI_${part}_MISSING_DEBIAN})
    if(NOT JOBSPECI_${part}_FIXABLE)
      list(APPEND unfixable JOBSPECI_BUILD_${part})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES missing_debian)
  list(LENGTH parts count)
  if(count EQUAL 1)
    set(text "A part asked for with ON cannot be built:${lines}")
    set(they "it lacks")
  else()
    set(text "${count} parts asked for with ON cannot be built:${lines}")
    set(they "they lack")
  endif()
  if(missing_debian)
    list(JOIN missing_debian " " packages)
    string(APPEND text "\n  Install what ${they}, then configure again:"
      "\n    apt-get install ${packages}")
  endif()
  if(unfixable)
    jobspeci_join_with_and(options ${unfixable})
    string(APPEND text "\n  Packages alone do not bring ${options}: set to AUTO or OFF what "
      "cannot be built here.")
  endif()
  message(FATAL_ERROR "${text}")
endfunction()

# jobspeci_part_stand_ins(): at the end of configure, for each target that a left-out part
# BUILDS, a stand-in of that name that fails and says which part is left out and why, so that
# `cmake --build --preset inspect` without jobspeci-inspect's packages names them.
function(jobspeci_part_stand_ins)
  get_property(parts GLOBAL PROPERTY JOBSPECI_PARTS)
  foreach(part IN LISTS parts)
    get_property(targets GLOBAL PROPERTY JOBSPECI_PART_${part}_BUILDS)
    if(JOBSPECI_${part}_ENABLED OR NOT targets)
      continue()
    endif()
    get_property(summary GLOBAL PROPERTY JOBSPECI_PART_${part}_SUMMARY)
    set(remedy "")
    if(JOBSPECI_${part}_FIXABLE AND JOBSPECI_${part}_MISSING_DEBIAN)
      list(JOIN JOBSPECI_${part}_MISSING_DEBIAN " " packages)
      string(CONCAT remedy "Install what it lacks, then configure again:\n"
        "  apt-get install ${packages}\n  cmake ${CMAKE_BINARY_DIR}\n")
    endif()
    foreach(target IN LISTS targets)
      if(TARGET ${target})
        continue()
      endif()
      set(file ${CMAKE_BINARY_DIR}/not-built/${target}.txt)
      file(CONFIGURE OUTPUT ${file} @ONLY CONTENT
        "${target} is not built here: JOBSPECI_BUILD_${part}, ${summary}, is left out, \
${JOBSPECI_${part}_WHY}.\n${remedy}")
      add_custom_target(${target}
        COMMAND ${CMAKE_COMMAND} -E cat ${file}
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
    endforeach()
  endforeach()
endfunction()

# jobspeci_debian_packages(<variable> <name>...): "Debian package <name>" or "Debian packages
# <name> <name>...".
function(jobspeci_debian_packages variable)
  list(JOIN ARGN " " names)
  if(ARGC GREATER 2)
    set(${variable} "Debian packages ${names}" PARENT_SCOPE)
  else()
    set(${variable} "Debian package ${names}" PARENT_SCOPE)
  endif()
endfunction()

# jobspeci_join_with_and(<variable> <item>...): "a", "a and b", "a, b and c".
function(jobspeci_join_with_and variable)
  set(items ${ARGN})
  list(POP_BACK items last)
  if(items)
    list(JOIN items ", " first)
    set(${variable} "${first} and ${last}" PARENT_SCOPE)
  else()
    set(${variable} "${last}" PARENT_SCOPE)
  endif()
endfunction()
