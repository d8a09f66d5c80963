# cmake [-DBUILD_DIR=...] -DPREFIX=... -DPACKAGE_DIR=... -DPYTHON=... -DVERSION=...
#   [-DRUN_ENVIRONMENT=VAR=value;...] -P this file
#
# Installs the build in BUILD_DIR into PREFIX (without BUILD_DIR: takes what PREFIX holds, such
# as unpacked Debian packages) and imports the installed package from PREFIX/PACKAGE_DIR with
# Debian's Python, as a user of the installed files would: PYTHONPATH=<prefix>/lib/python3/
# dist-packages python3 -c 'import jobspeci'. The package must come from the prefix and load the
# libraries installed beside it, not those of the build tree. RUN_ENVIRONMENT is the environment
# that a module built with a sanitizer loads under (its runtime preloaded).
if(BUILD_DIR)
  file(REMOVE_RECURSE ${PREFIX})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${err}")
  endif()
endif()

get_filename_component(site ${PREFIX}/${PACKAGE_DIR}/.. ABSOLUTE)
foreach(file __init__.py _support.py py.typed _native.pyi)
  if(NOT EXISTS ${PREFIX}/${PACKAGE_DIR}/${file})
    message(FATAL_ERROR "the install lacks ${PACKAGE_DIR}/${file}")
  endif()
endforeach()

set(check [=[
import sys
import jobspeci
prefix, version = sys.argv[1], sys.argv[2]
assert jobspeci.__file__.startswith(prefix), jobspeci.__file__
assert jobspeci.__version__ == version, jobspeci.__version__
with open("/proc/self/maps") as maps:
    libraries = {line.split()[-1] for line in maps if "libjobspeci" in line}
assert libraries and all(path.startswith(prefix) for path in libraries), libraries
ticket = jobspeci.TicketSettings(job_name="installed", media=jobspeci.MediaSettings(media_weight=80))
assert jobspeci.TicketSettings.decode(ticket.encode()) == ticket
assert jobspeci.TicketSettings.from_json(ticket.to_json()) == ticket
print("installed jobspeci", jobspeci.__version__, "from", jobspeci.__file__)
]=])
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=PYTHONPATH PYTHONPATH=${site} PYTHONDONTWRITEBYTECODE=1
    ${RUN_ENVIRONMENT} ${PYTHON} -c "${check}" ${PREFIX} ${VERSION}
  # Not in the build tree, whose package Python would find first in its working folder.
  WORKING_DIRECTORY ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed package does not work:\n${out}\n${err}")
endif()
message(STATUS "${out}")
