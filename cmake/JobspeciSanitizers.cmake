# The sanitizers that the build's flags ask for, read in this one place, and what they rule out.
# A build with -fsanitize=... in CMAKE_CXX_FLAGS or the linker flags (the asan, tsan and fuzz
# presets, or a controller team's own) calls jobspeci_read_sanitizers(), which sets:
#   JOBSPECI_SANITIZERS                 the sanitizers on ("address;undefined"), empty for none
#   JOBSPECI_SANITIZER_FLAG             the flag that turns them on, "-fsanitize=address,undefined",
#                                       which a program linked with the project's libraries needs
#   JOBSPECI_SANITIZER_RUN_ENVIRONMENT  VAR=value... that a program not built with them, Debian's
#                                       python3, runs under to load the project's libraries: the
#                                       sanitizers' runtimes preloaded
#   JOBSPECI_SANITIZER_PYTHON_LEFT_OUT  why the Python module cannot be built, if it cannot
#   JOBSPECI_OPERATOR_NEW_LEFT_OUT      why a program cannot replace the global operator new
#                                       (the allocation tests and the benchmarks), if it cannot
# Without a sanitizer all are empty, and nothing is looked for.

# Names that -fsanitize= takes for the checks of UndefinedBehaviorSanitizer, one by one or in
# groups, on clang++ and g++: all of them need its runtime, and count here as "undefined".
set(JOBSPECI_UNDEFINED_BEHAVIOR_CHECKS
  undefined integer nullability implicit-conversion implicit-integer-truncation
  alignment array-bounds bool bounds bounds-strict builtin enum float-cast-overflow
  float-divide-by-zero function implicit-integer-sign-change implicit-signed-integer-truncation
  implicit-unsigned-integer-truncation integer-divide-by-zero local-bounds nonnull-attribute null
  nullability-arg nullability-assign nullability-return object-size pointer-overflow return
  returns-nonnull-attribute shift shift-base shift-exponent signed-integer-overflow unreachable
  unsigned-integer-overflow unsigned-shift-base vla-bound vptr)

# jobspeci_sanitizers_in(<variable> <command line>...): the sanitizers that each command line
# leaves on, read left to right (-fsanitize=a,b turns a and b on, -fno-sanitize=a turns a off,
# -fno-sanitize=all all), over all the lines: those of compiling and of each kind of link.
# A check of UndefinedBehaviorSanitizer counts as "undefined"; turning one of them off leaves the
# others, and so "undefined", on. -fsanitize-recover=, -fsanitize-trap= and the like are options
# of a sanitizer, not sanitizers.
function(jobspeci_sanitizers_in variable)
  set(all_lines)
  foreach(line IN LISTS ARGN)
    separate_arguments(words UNIX_COMMAND "${line}")
    set(on)
    foreach(word IN LISTS words)
      if(word MATCHES "^-f(no-)?sanitize=(.*)$")
        set(turn_off "${CMAKE_MATCH_1}")
        string(REPLACE "," ";" names "${CMAKE_MATCH_2}")
        foreach(name IN LISTS names)
          if(name IN_LIST JOBSPECI_UNDEFINED_BEHAVIOR_CHECKS)
            if(turn_off AND NOT name STREQUAL "undefined")
              continue()
            endif()
            set(name undefined)
          endif()
          if(NOT turn_off)
            list(APPEND on ${name})
          elseif(name STREQUAL "all")
            set(on)
          else()
            list(REMOVE_ITEM on ${name})
          endif()
        endforeach()
      endif()
    endforeach()
    list(APPEND all_lines ${on})
  endforeach()
  list(REMOVE_DUPLICATES all_lines)
  set(${variable} "${all_lines}" PARENT_SCOPE)
endfunction()

# jobspeci_sanitizer_runtimes(<variable> <compiler id> <sanitizer>...): the file names of the
# shared runtimes that a process must load first to run code built with the sanitizers: one of
# clang++'s, whose runtimes of AddressSanitizer and ThreadSanitizer hold UndefinedBehaviorSanitizer
# too, or g++'s, one for each. g++'s AddressSanitizer finds the C++ library's __cxa_throw, which it
# intercepts, only if that library is loaded when it starts, and does not load it itself (clang++'s
# does): in a C program such as python3 it comes next, or the first exception thrown aborts.
# Sanitizers that leave the libraries without calls into a runtime (leak, fuzzer-no-link) need none.
function(jobspeci_sanitizer_runtimes variable compiler_id)
  set(sanitizers ${ARGN})
  set(names)
  if(compiler_id MATCHES "Clang")
    set(clang_runtime)
    if("address" IN_LIST sanitizers)
      set(clang_runtime asan)
    elseif("thread" IN_LIST sanitizers)
      set(clang_runtime tsan)
    elseif("undefined" IN_LIST sanitizers)
      set(clang_runtime ubsan_standalone)
    endif()
    if(clang_runtime)
      set(names libclang_rt.${clang_runtime}-${CMAKE_SYSTEM_PROCESSOR}.so)
    endif()
  elseif(compiler_id STREQUAL "GNU")
    if("address" IN_LIST sanitizers)
      list(APPEND names libasan.so libstdc++.so)
    endif()
    if("thread" IN_LIST sanitizers)
      list(APPEND names libtsan.so)
    endif()
    if("undefined" IN_LIST sanitizers)
      list(APPEND names libubsan.so)
    endif()
  endif()
  set(${variable} "${names}" PARENT_SCOPE)
endfunction()

# A program that replaces the global operator new, as tests/support/allocation_counter.cpp does.
set(jobspeci_operator_new_probe [=[
#include <cstdlib>
#include <new>
void* operator new(std::size_t size) {
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
int main() { delete new int(0); }
]=])

# jobspeci_read_sanitizers(): reads the flags and sets the variables above, in the caller's scope.
# Python3_EXECUTABLE is the interpreter that the module is for; the Python module is looked at
# unless JOBSPECI_BUILD_PYTHON is OFF, operator new when the tests are built
# (JOBSPECI_TESTS_ENABLED).
function(jobspeci_read_sanitizers)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(compile "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(lines "${compile}")
  foreach(kind EXE SHARED MODULE)
    list(APPEND lines
      "${compile} ${CMAKE_${kind}_LINKER_FLAGS} ${CMAKE_${kind}_LINKER_FLAGS_${config}}")
  endforeach()
  jobspeci_sanitizers_in(sanitizers ${lines})
  set(JOBSPECI_SANITIZERS "${sanitizers}" PARENT_SCOPE)
  set(JOBSPECI_SANITIZER_FLAG "" PARENT_SCOPE)
  set(JOBSPECI_SANITIZER_RUN_ENVIRONMENT "" PARENT_SCOPE)
  set(JOBSPECI_SANITIZER_PYTHON_LEFT_OUT "" PARENT_SCOPE)
  set(JOBSPECI_OPERATOR_NEW_LEFT_OUT "" PARENT_SCOPE)
  if(NOT sanitizers)
    return()
  endif()
  list(JOIN sanitizers "," flag)
  set(flag "-fsanitize=${flag}")
  set(JOBSPECI_SANITIZER_FLAG "${flag}" PARENT_SCOPE)
  message(STATUS "Sanitizers: ${flag}")

  # The runtimes, preloaded into a program that is not built with them: the module and the
  # libraries it loads call into them, and AddressSanitizer and ThreadSanitizer must start before
  # anything else of the process. PYTHONMALLOC=malloc lets AddressSanitizer see every Python
  # object; leak detection is off, since the interpreter keeps its objects at exit by design.
  jobspeci_sanitizer_runtimes(names ${CMAKE_CXX_COMPILER_ID} ${sanitizers})
  set(runtimes)
  set(python_left_out)
  foreach(name IN LISTS names)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
      OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${runtime}" AND EXISTS "${runtime}")
      list(APPEND runtimes ${runtime})
    elseif(NOT python_left_out)
      string(CONCAT python_left_out "Debian's python3 loads a module built with ${flag} only "
        "with the sanitizer's runtime preloaded, and ${CMAKE_CXX_COMPILER} has no ${name}")
    endif()
  endforeach()
  set(environment)
  if(runtimes)
    list(JOIN runtimes ":" preload)
    list(APPEND environment "LD_PRELOAD=${preload}")
  endif()
  if("address" IN_LIST sanitizers)
    list(APPEND environment "PYTHONMALLOC=malloc" "ASAN_OPTIONS=detect_leaks=0")
  endif()
  set(JOBSPECI_SANITIZER_RUN_ENVIRONMENT "${environment}" PARENT_SCOPE)

  # Whether the interpreter starts with the runtimes preloaded: a runtime that cannot start
  # before the C++ library initializes (clang++'s shared one of ThreadSanitizer, which relies on
  # the early start that only a program linked with it gets) crashes it before its first line.
  string(TOUPPER "${JOBSPECI_BUILD_PYTHON}" python_choice)
  if(NOT python_left_out AND runtimes AND NOT python_choice MATCHES "^(OFF|NO|FALSE|N|0)$"
     AND EXISTS "${Python3_EXECUTABLE}")
    # env(1), not cmake -E env, which would give a crash as exit status 1.
    execute_process(COMMAND env ${environment} ${Python3_EXECUTABLE} -c "pass"
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0)
      string(CONCAT python_left_out "Debian's python3 loads a module built with ${flag} only "
        "with the sanitizer's runtime preloaded, and it does not start with ${preload} "
        "preloaded (${result})")
    endif()
  endif()
  set(JOBSPECI_SANITIZER_PYTHON_LEFT_OUT "${python_left_out}" PARENT_SCOPE)

  # Whether a program can replace operator new: the runtime of clang++'s ThreadSanitizer, linked
  # into each program whole, defines it itself (AddressSanitizer's yields to the program's).
  if(JOBSPECI_TESTS_ENABLED)
    try_compile(replaceable SOURCE_FROM_CONTENT operator_new.cpp "${jobspeci_operator_new_probe}"
      NO_CACHE OUTPUT_VARIABLE output)
    if(NOT replaceable)
      set(reason "a program that replaces the global operator new does not link with ${flag}")
      if(output MATCHES "multiple definition of `operator new")
        string(APPEND reason ", whose runtime defines it")
      endif()
      set(JOBSPECI_OPERATOR_NEW_LEFT_OUT "${reason}" PARENT_SCOPE)
    endif()
  endif()
endfunction()
