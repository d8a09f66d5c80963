# Fails, naming the header and the macros, if an installed header leaves a macro defined that a
# component should not see: one without the prefix JOBSPECI_, or a prefixed one that is no include
# guard, no version, no export macro and no field table. Each header is preprocessed alone, so
# that one header's #undef cannot hide what another leaves. Run by headers.leave_no_helper_macro.
#   -DCXX=<compiler> -DINCLUDE_DIRS_FILE=<file, one a line> -DHEADERS=<a;b> (as included)
#   -DHEADER_DIRS=<the dirs that hold them> -DWORK_DIR=<dir>
file(STRINGS ${INCLUDE_DIRS_FILE} include_dirs)
set(flags -std=c++17 -dM -E)
foreach(dir IN LISTS include_dirs)
  if(dir)
    list(APPEND flags -I${dir})
  endif()
endforeach()

# What the installed headers include from outside the library: the standard headers and the
# companions' headers. Their own macros are not the library's.
set(outside_includes)
foreach(header IN LISTS HEADERS)
  foreach(dir IN LISTS HEADER_DIRS)
    if(EXISTS ${dir}/${header})
      file(STRINGS ${dir}/${header} lines REGEX "^#include [<\"]")
      foreach(line IN LISTS lines)
        if(NOT line MATCHES "[<\"]jobspeci/")
          list(APPEND outside_includes "${line}")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES outside_includes)
string(REPLACE ";" "\n" outside_text "${outside_includes}")
file(WRITE ${WORK_DIR}/outside.cpp "${outside_text}\n")

function(defined_macros source out)
  execute_process(COMMAND ${CXX} ${flags} ${source}
    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the preprocessor failed on ${source}:\n${errors}")
  endif()
  string(REGEX MATCHALL "#define [A-Za-z_][A-Za-z0-9_]*" defines "${text}")
  list(TRANSFORM defines REPLACE "#define " "")
  set(${out} ${defines} PARENT_SCOPE)
endfunction()

defined_macros(${WORK_DIR}/outside.cpp outside)

# What a component may see: include guards, the version, the export macros of
# GenerateExportHeader, and the field tables, which record_pattern.h documents.
set(failures)
set(count 0)
foreach(header IN LISTS HEADERS)
  string(MAKE_C_IDENTIFIER "${header}" stem)
  file(WRITE ${WORK_DIR}/alone_${stem}.cpp "${outside_text}\n#include \"${header}\"\n")
  defined_macros(${WORK_DIR}/alone_${stem}.cpp library)
  list(REMOVE_ITEM library ${outside})
  set(leaked)
  foreach(name IN LISTS library)
    if(name MATCHES "^JOBSPECI_[A-Z0-9_]+_H$" OR
       name MATCHES "^JOBSPECI_VERSION_(MAJOR|MINOR|PATCH|STRING)$" OR
       name MATCHES "^JOBSPECI_(JSON_)?(EXPORT|NO_EXPORT|DEPRECATED|DEPRECATED_EXPORT|DEPRECATED_NO_EXPORT|NO_DEPRECATED)$" OR
       name MATCHES "^JOBSPECI_[A-Z_]+_SETTINGS_FIELDS$" OR
       name STREQUAL "JOBSPECI_TRAY_CONFIGURATION_FIELDS")
      continue()
    endif()
    list(APPEND leaked ${name})
  endforeach()
  if(leaked)
    list(JOIN leaked ", " leaked_text)
    list(APPEND failures "  ${header}: ${leaked_text}")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(failures)
  list(JOIN failures "\n" failures_text)
  message(FATAL_ERROR "installed headers leave these macros defined:\n${failures_text}")
endif()
message(STATUS "${count} installed headers, each alone, leave only macros a component may use")
