# Fails, naming them, if the public headers leave a macro defined that a component should not
# see: one without the prefix JOBSPECI_, or a prefixed one that is no include guard, no version,
# no export macro and no field table. Run by the test headers.leave_no_helper_macro.
#   -DCXX=<compiler> -DINCLUDE_DIRS_FILE=<file, one a line> -DHEADERS=<a;b> -DPUBLIC_DIR=<dir>
#   -DWORK_DIR=<dir>
file(STRINGS ${INCLUDE_DIRS_FILE} include_dirs)
set(flags -std=c++17 -dM -E)
foreach(dir IN LISTS include_dirs)
  if(dir)
    list(APPEND flags -I${dir})
  endif()
endforeach()

# What the public headers include from outside the library: the standard headers and the
# companions' headers. Their own macros are not the library's.
file(GLOB public_headers ${PUBLIC_DIR}/*.h)
set(outside_includes)
foreach(header IN LISTS public_headers)
  file(STRINGS ${header} lines REGEX "^#include [<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "\"jobspeci/")
      list(APPEND outside_includes "${line}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES outside_includes)
string(REPLACE ";" "\n" outside_text "${outside_includes}")
file(WRITE ${WORK_DIR}/outside.cpp "${outside_text}\n")

set(library_text "")
foreach(header IN LISTS HEADERS)
  string(APPEND library_text "#include \"${header}\"\n")
endforeach()
file(WRITE ${WORK_DIR}/library.cpp "${outside_text}\n${library_text}")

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
defined_macros(${WORK_DIR}/library.cpp library)
list(REMOVE_ITEM library ${outside})

# What a component may see: include guards, the version, the export macros of
# GenerateExportHeader, and the field tables, which record_pattern.h documents.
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
  message(FATAL_ERROR "the public headers leave these macros defined: ${leaked_text}")
endif()
list(LENGTH library count)
message(STATUS "the public headers define ${count} macros, each one a component may use")
