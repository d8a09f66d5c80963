# cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DGENERATOR=... -DCXX=... -DVERSION=...
#   -DINSPECT=ON|OFF -DJSON=ON|OFF [-DSANITIZER_FLAG=-fsanitize=...] -P this file
# installs BUILD_DIR into WORK_DIR/prefix and checks the consumers against it, built with
# SANITIZER_FLAG where the libraries are; with -DPREFIX=... instead of -DBUILD_DIR, it checks a
# prefix that is filled already (the unpacked packages).
if(PREFIX)
  set(prefix ${PREFIX})
else()
  set(prefix ${WORK_DIR}/prefix)
endif()
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

# The consumer prints the version of the headers it was compiled with first.
function(expect_version output)
  string(REPLACE "." "\\." version_pattern "${VERSION}")
  if(NOT output MATCHES "^jobspeci ${version_pattern} ")
    message(FATAL_ERROR "the consumer does not report version ${VERSION}: ${output}")
  endif()
endfunction()

# What the JSON consumer prints of its ticket.
set(expected_json "{\"job_name\":\"installed\",\"destination\":\"DESTINATION_IP\"}\n")
function(expect_json output)
  if(NOT output STREQUAL expected_json)
    message(FATAL_ERROR "the JSON consumer prints ${output}, not ${expected_json}")
  endif()
endfunction()

if(NOT PREFIX)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
endif()

# The CMake package, with the components of the parts that were built.
set(sanitizer_settings)
if(SANITIZER_FLAG)
  set(sanitizer_settings -DCMAKE_CXX_FLAGS=${SANITIZER_FLAG})
endif()
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DEXPECT_INSPECT=${INSPECT}
    -DEXPECT_JSON=${JSON} ${sanitizer_settings})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${WORK_DIR}/consumer/consumer)
expect_version("${last_output}")
message(STATUS "CMake package consumer: ${last_output}")
if(JSON)
  run(${WORK_DIR}/consumer/json-consumer)
  expect_json("${last_output}")
  message(STATUS "CMake package consumer of jobspeci::json: ${last_output}")
endif()

# The CMake package as an install without its components has it: a consumer that asks for them
# is told which Debian packages bring them, and which parts a build from source needs, with
# their packages. The package's own files, beside an empty targets file.
file(GLOB_RECURSE config_file ${prefix}/*/jobspeciConfig.cmake)
get_filename_component(config_dir ${config_file} DIRECTORY)
set(bare ${WORK_DIR}/bare-package)
file(COPY ${config_dir}/jobspeciConfig.cmake ${config_dir}/jobspeciConfigVersion.cmake
  DESTINATION ${bare}/package)
file(WRITE ${bare}/package/jobspeci-targets.cmake "")
file(WRITE ${bare}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(bare_package_consumer NONE)
string(REPLACE , \\; components \${COMPONENTS})
find_package(jobspeci CONFIG REQUIRED COMPONENTS \${components})
")
# expect_components_message(<components, comma-separated> <text>...): find_package fails with
# the message of the texts joined, white space as one blank.
function(expect_components_message components)
  string(CONCAT expected ${ARGN})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${bare} -B ${bare}/build -G ${GENERATOR}
      -Djobspeci_DIR=${bare}/package -DCOMPONENTS=${components}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(REMOVE_RECURSE ${bare}/build)
  string(REGEX REPLACE "[ \n]+" " " message "${err}")
  string(FIND "${message}" "${expected}" found)
  if(result EQUAL 0 OR found EQUAL -1)
    message(FATAL_ERROR "find_package(jobspeci COMPONENTS ${components}) without them does not "
      "say \"${expected}\":\n${err}")
  endif()
endfunction()
expect_components_message(json
  "lacks the component json: install the Debian package libjobspeci-dev, or, for a jobspeci "
  "built from source, build it with JOBSPECI_BUILD_JSON (which needs nlohmann-json3-dev) and "
  "install it again.")
expect_components_message(json,tools
  "lacks the components json and tools: install the Debian packages libjobspeci-dev "
  "jobspeci-tools, or, for a jobspeci built from source, build it with JOBSPECI_BUILD_JSON "
  "(which needs nlohmann-json3-dev) and JOBSPECI_BUILD_TOOLS (which needs nlohmann-json3-dev "
  "libcli11-dev) and install it again.")
expect_components_message(tools,jsn
  "jobspeci has no component jsn: its components are json and tools. jobspeci in ")
message(STATUS "CMake package without its components: names the packages that bring them")

# The pkg-config file.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  file(GLOB_RECURSE pc_files ${prefix}/*/jobspeci.pc)
  list(GET pc_files 0 pc_file)
  get_filename_component(pc_dir ${pc_file} DIRECTORY)
  set(ENV{PKG_CONFIG_PATH} ${pc_dir})
  run(${PKG_CONFIG} --modversion jobspeci)
  string(STRIP "${last_output}" pc_version)
  if(NOT pc_version STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config reports version ${pc_version}, not ${VERSION}")
  endif()
  run(${PKG_CONFIG} --cflags --libs jobspeci)
  string(STRIP "${last_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # The libraries are shared and outside the loader's path: the README's run path.
  run(${PKG_CONFIG} --variable=libdir jobspeci)
  string(STRIP "${last_output}" libdir)
  run(${CXX} -std=c++17 ${SANITIZER_FLAG} ${CONSUMER_DIR}/main.cpp ${flags} -Wl,-rpath,${libdir}
      -o ${WORK_DIR}/pkg-config-consumer)
  run(${WORK_DIR}/pkg-config-consumer)
  expect_version("${last_output}")
  message(STATUS "pkg-config consumer: ${last_output}")

  # The JSON library's file, which brings jobspeci's with it.
  if(JSON)
    run(${PKG_CONFIG} --cflags --libs jobspeci-json)
    string(STRIP "${last_output}" flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    run(${CXX} -std=c++17 ${SANITIZER_FLAG} ${CONSUMER_DIR}/json_main.cpp ${flags}
        -Wl,-rpath,${libdir} -o ${WORK_DIR}/pkg-config-json-consumer)
    run(${WORK_DIR}/pkg-config-json-consumer)
    expect_json("${last_output}")
    message(STATUS "pkg-config consumer of jobspeci-json: ${last_output}")
  endif()
endif()

# The installed program, which finds the installed libraries by itself: its version, and the
# example dump decoded.
if(INSPECT)
  set(inspect ${prefix}/bin/jobspeci-inspect)
  run(${inspect} --version)
  if(NOT last_output STREQUAL "jobspeci-inspect ${VERSION}\n")
    message(FATAL_ERROR "the installed jobspeci-inspect reports ${last_output}")
  endif()
  run(${inspect} example COMMAND ${inspect} decode --compact)
  if(NOT last_output MATCHES "^TicketSettings; hostname=prepress-07; ")
    message(FATAL_ERROR "the installed jobspeci-inspect decodes its example as ${last_output}")
  endif()
  message(STATUS "installed jobspeci-inspect: decodes its example")
  # The JSON Schema installed beside it is the one it prints.
  run(${inspect} schema)
  file(READ ${prefix}/share/jobspeci/ticket-settings.schema.json installed_schema)
  if(NOT installed_schema STREQUAL last_output)
    message(FATAL_ERROR "share/jobspeci/ticket-settings.schema.json is not what the installed "
                        "jobspeci-inspect schema prints")
  endif()
  message(STATUS "installed jobspeci-inspect: its JSON Schema is installed")
endif()
