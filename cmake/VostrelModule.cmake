# The precompiled header holds the headers cmake/qt_pch.h names. They are handed over one by one
# in angle brackets rather than as that file's path, so the generated header names no checkout
# folder and a clone elsewhere still hits ccache for every file that uses it.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/qt_pch.h vostrel_pch_lines REGEX "^#include <.+>")
set(VOSTREL_PCH_HEADERS "")
foreach(line IN LISTS vostrel_pch_lines)
  string(REGEX REPLACE "^#include (<.+>).*$" "\\1" header "${line}")
  list(APPEND VOSTREL_PCH_HEADERS "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/qt_pch.h)

function(vostrel_precompile_headers target)
  target_precompile_headers(${target} PRIVATE ${VOSTREL_PCH_HEADERS})
endfunction()

# vostrel_add_module(NAME <target> DIR <folder> [DEPENDS <targets...>] [EXCLUDE <regex>])
#
# One static library per module. Sources are every .cpp/.h under the module's folder, so
# adding a file needs no edit here. A module links only what it names in DEPENDS, which
# keeps it from reaching a room above it.
function(vostrel_add_module)
  cmake_parse_arguments(M "" "NAME;DIR;EXCLUDE" "DEPENDS" ${ARGN})
  if(NOT M_NAME OR NOT M_DIR)
    message(FATAL_ERROR "vostrel_add_module needs NAME and DIR")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${M_DIR}/*.cpp" "${M_DIR}/*.h" "${M_DIR}/*.qrc")
  if(M_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  add_library(${M_NAME} STATIC ${sources})
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPENDS})
  vostrel_precompile_headers(${M_NAME})
endfunction()

# vostrel_add_test_suite(NAME <target> DIR <folder> DEPENDS <targets...> [SHARDS <n>])
#
# One test executable per module, every *_test.cpp under DIR. CTest runs it as SHARDS processes,
# each with its share of the tests: starting a Qt test process costs far more than most tests, so
# one process per test case would spend the suite's time on start-up.
function(vostrel_add_test_suite)
  cmake_parse_arguments(T "" "NAME;DIR;SHARDS" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${T_DIR}/*_test.cpp" "${T_DIR}/*.h" "${T_DIR}/*.qrc")
  if(NOT sources)
    return()
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 2)
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPENDS} vostrel_testsupport)
  # Absolute, so tests find their fixtures whatever folder they run in.
  target_compile_definitions(${T_NAME} PRIVATE VOSTREL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  vostrel_precompile_headers(${T_NAME})
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test_name ${T_NAME}_${shard})
    add_test(NAME ${test_name} COMMAND ${T_NAME} --gtest_brief=1)
    set_tests_properties(${test_name} PROPERTIES
      TIMEOUT 600
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
  # The zone, locale and platform plugin are pinned by the test main itself.
endfunction()

# vostrel_skip_unity_clashes()
#
# Every file named in cmake/unity-skip.txt (one path from the source root a line, # comments)
# compiles on its own. Called once all targets exist; the property is set in every folder that
# declares targets, since source properties belong to a folder.
function(vostrel_skip_unity_clashes)
  set(list_file ${CMAKE_SOURCE_DIR}/cmake/unity-skip.txt)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  if(NOT EXISTS ${list_file})
    return()
  endif()
  file(STRINGS ${list_file} lines)
  set(files "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    list(APPEND files ${CMAKE_SOURCE_DIR}/${line})
  endforeach()
  if(NOT files)
    return()
  endif()
  set(dirs ${CMAKE_SOURCE_DIR})
  get_property(subdirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  list(APPEND dirs ${subdirs})
  set_source_files_properties(${files} DIRECTORY ${dirs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
