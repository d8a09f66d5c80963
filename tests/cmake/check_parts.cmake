# cmake -DMODULE=cmake/JobspeciParts.cmake -DPROJECT_DIR=tests/cmake/parts -DWORK_DIR=...
#   -DGENERATOR=Ninja -P this file
# The parts as a user meets them: the made-up project of parts/ configured with each case's
# options, and what configure, or a build of a target, says. Each case is
#   <name> <options> <exit status: 0 or failed> <text that the output holds>...
# with options comma-separated; a text holds its output's white space as one blank.
set(base_left_out
  "JOBSPECI_BUILD_BASE, the base part: left out, Absent1 not found: install the Debian package "
  "absent1-dev")
set(top_left_out
  "JOBSPECI_BUILD_TOP, the top part: left out, Absent2 not found and it needs "
  "JOBSPECI_BUILD_BASE, which is left out: install the Debian packages absent1-dev absent2-dev "
  "absent2-tools")

# configure(<name> <options> <status> <text>...)
function(configure name options status)
  string(REPLACE "," ";" options "${options}")
  list(TRANSFORM options PREPEND -D)
  set(build ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${build})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${PROJECT_DIR} -B ${build} -G ${GENERATOR}
      -DJOBSPECI_PARTS_MODULE=${MODULE} ${options}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("configure, ${name}" ${result} ${status} "${out}${err}" ${ARGN})
  set(last_build ${build} PARENT_SCOPE)
  set(last_output "${out}${err}" PARENT_SCOPE)
endfunction()

# build(<target> <status> <text>...): builds <target> in the last case's build.
function(build target status)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${last_build} --target ${target}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("build of ${target}" ${result} ${status} "${out}${err}" ${ARGN})
endfunction()

# expect(<what> <result> <status> <output> <text>...): one text is the texts of ARGN joined.
function(expect what result status output)
  string(CONCAT expected ${ARGN})
  string(REGEX REPLACE "[ \n]+" " " flat "${output}")
  if(status STREQUAL "0" AND NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed:\n${output}")
  elseif(status STREQUAL "failed" AND result EQUAL 0)
    message(FATAL_ERROR "${what} passed, but should have failed:\n${output}")
  endif()
  string(FIND "${flat}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${what} does not say\n  ${expected}\nbut:\n${output}")
  endif()
endfunction()

# AUTO: a part whose prerequisite is left out names the prerequisite's package and its own; a
# part is found, and its own target is left alone.
configure(auto "" 0 "${base_left_out}")
configure(auto "" 0 "${top_left_out}")
configure(auto "" 0 "The following features have been enabled: * JOBSPECI_BUILD_FINE, a part "
  "that is found")
# A package found without a target that the part needs: the package of that target.
configure(auto "" 0 "JOBSPECI_BUILD_PARTIAL, a part of a package found without all its "
  "targets: left out, Present has no present::extra: install the Debian package "
  "present-extra-dev")
# The target of a part left out says why, and what to install.
build(top-program failed
  "top-program is not built here: JOBSPECI_BUILD_TOP, the top part, is left out, Absent2 not "
  "found and it needs JOBSPECI_BUILD_BASE, which is left out. Install what it lacks, then "
  "configure again: apt-get install absent1-dev absent2-dev absent2-tools cmake ${WORK_DIR}/auto")
build(fine-program 0 "fine-program built")

# A part that the settings rule out is left out for that reason alone: its packages do not matter.
configure(ruled_out "RULE_OUT=the settings rule it out" 0
  "JOBSPECI_BUILD_RULED, a part the settings may rule out: left out, the settings rule it out")
if(last_output MATCHES "absent3-dev")
  message(FATAL_ERROR "a part that the settings rule out names its packages:\n${last_output}")
endif()

# ON: configure stops once, after every part, naming each part that cannot be built and every
# package missing.
configure(every_part_on "JOBSPECI_BUILD_BASE=ON,JOBSPECI_BUILD_TOP=ON" failed
  "2 parts asked for with ON cannot be built: "
  "JOBSPECI_BUILD_BASE, the base part: Absent1 not found "
  "JOBSPECI_BUILD_TOP, the top part: Absent2 not found and it needs JOBSPECI_BUILD_BASE, which "
  "is left out "
  "Install what they lack, then configure again: "
  "apt-get install absent1-dev absent2-dev absent2-tools")
string(REGEX MATCHALL "CMake Error" errors "${last_output}")
list(LENGTH errors count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "configure with every part ON stops with ${count} errors, not one:\n"
    "${last_output}")
endif()
# An ON part whose prerequisite is only AUTO brings the prerequisite's packages too.
configure(top_on "JOBSPECI_BUILD_TOP=ON" failed
  "A part asked for with ON cannot be built: "
  "JOBSPECI_BUILD_TOP, the top part: Absent2 not found and it needs JOBSPECI_BUILD_BASE, which "
  "is left out "
  "Install what it lacks, then configure again: "
  "apt-get install absent1-dev absent2-dev absent2-tools")
# What no package brings: a prerequisite that is OFF, settings that rule a part out.
configure(prerequisite_off "JOBSPECI_BUILD_BASE=OFF,JOBSPECI_BUILD_TOP=ON" failed
  "JOBSPECI_BUILD_TOP, the top part: Absent2 not found and it needs JOBSPECI_BUILD_BASE, which "
  "is OFF Install what it lacks, then configure again: apt-get install absent2-dev "
  "absent2-tools Packages alone do not bring JOBSPECI_BUILD_TOP: set to AUTO or OFF what cannot "
  "be built here.")
configure(ruled_out_on "JOBSPECI_BUILD_RULED=ON,RULE_OUT=the settings rule it out" failed
  "A part asked for with ON cannot be built: "
  "JOBSPECI_BUILD_RULED, a part the settings may rule out: the settings rule it out "
  "Packages alone do not bring JOBSPECI_BUILD_RULED")
# A value that is not a choice.
configure(not_a_choice "JOBSPECI_BUILD_TOP=maybe" failed
  "JOBSPECI_BUILD_TOP is \"maybe\": it takes AUTO, ON or OFF")
