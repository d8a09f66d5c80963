# cmake -DMODULE=<cmake/JobspeciSanitizers.cmake> -P this file
# The sanitizers read from the flags, and the runtimes preloaded for them, on a table of command
# lines as presets and users write them.
cmake_minimum_required(VERSION 3.25)
include(${MODULE})

set(failures)

# expect_sanitizers(<expected, comma-separated> <command line>...)
function(expect_sanitizers expected)
  jobspeci_sanitizers_in(found ${ARGN})
  list(JOIN found "," found)
  if(NOT found STREQUAL expected)
    list(JOIN ARGN " | " lines)
    set(failures ${failures} "[${lines}]: found \"${found}\", not \"${expected}\"" PARENT_SCOPE)
  endif()
endfunction()

expect_sanitizers("" "")
expect_sanitizers("" "-O2 -g -Wall")
# The presets: asan, tsan, fuzz.
expect_sanitizers("address,undefined"
  "-fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all")
expect_sanitizers("thread" "-fno-omit-frame-pointer -fsanitize=thread")
expect_sanitizers("address,undefined,fuzzer-no-link"
  "-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link")
# In the linker flags only, and on one line of several: the lines are taken together.
expect_sanitizers("thread" "-O2" "-O2 -fsanitize=thread")
expect_sanitizers("thread,address" "-fsanitize=thread" "-fsanitize=address")
# Turned off later on the same line, wholly or by "all"; a line's own order counts, not another's.
expect_sanitizers("" "-fsanitize=address -fno-sanitize=address")
expect_sanitizers("" "-fsanitize=address,undefined -fno-sanitize=all")
expect_sanitizers("address" "-fsanitize=address,undefined -fno-sanitize=undefined")
expect_sanitizers("thread" "-fno-sanitize=thread" "-fsanitize=thread")
# The checks of UndefinedBehaviorSanitizer are "undefined"; turning one off leaves the others.
expect_sanitizers("undefined" "-fsanitize=signed-integer-overflow,vptr")
expect_sanitizers("undefined" "-fsanitize=undefined -fno-sanitize=vptr")
expect_sanitizers("undefined" "-fsanitize=integer -fsanitize=undefined")
# Options of a sanitizer are not sanitizers.
expect_sanitizers("" "-fsanitize-recover=address -fsanitize-address-use-after-scope")
expect_sanitizers("" "-fsanitize-trap=undefined -fno-sanitize-recover=all")
# Quoted words, as separate_arguments reads them.
expect_sanitizers("leak" "-DNAME=\"a b\" -fsanitize=leak")

# expect_runtimes(<compiler id> <sanitizers, comma-separated> <expected, comma-separated>)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
function(expect_runtimes compiler sanitizers expected)
  string(REPLACE "," ";" sanitizer_list "${sanitizers}")
  jobspeci_sanitizer_runtimes(found ${compiler} ${sanitizer_list})
  list(JOIN found "," found)
  if(NOT found STREQUAL expected)
    set(failures ${failures}
      "${compiler} ${sanitizers}: runtimes \"${found}\", not \"${expected}\"" PARENT_SCOPE)
  endif()
endfunction()

# clang++: one runtime, which holds UndefinedBehaviorSanitizer where it is AddressSanitizer's or
# ThreadSanitizer's.
expect_runtimes(Clang "address,undefined" "libclang_rt.asan-x86_64.so")
expect_runtimes(Clang "address,undefined,fuzzer-no-link" "libclang_rt.asan-x86_64.so")
expect_runtimes(Clang "thread" "libclang_rt.tsan-x86_64.so")
expect_runtimes(Clang "thread,undefined" "libclang_rt.tsan-x86_64.so")
expect_runtimes(Clang "undefined" "libclang_rt.ubsan_standalone-x86_64.so")
expect_runtimes(Clang "leak" "")
# g++: one for each, and the C++ library after AddressSanitizer's.
expect_runtimes(GNU "address" "libasan.so,libstdc++.so")
expect_runtimes(GNU "address,undefined" "libasan.so,libstdc++.so,libubsan.so")
expect_runtimes(GNU "thread" "libtsan.so")
expect_runtimes(GNU "undefined" "libubsan.so")
expect_runtimes(GNU "" "")

if(failures)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "the sanitizers read from the flags:\n  ${failures}")
endif()
