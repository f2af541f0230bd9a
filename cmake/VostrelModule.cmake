# A precompiled header holds the headers a list file names (cmake/qt_pch.h for the libraries and
# benchmarks, cmake/test_pch.h for the test programs). They are handed over one by one in angle
# brackets rather than as the file's path, so the generated header names no checkout folder and a
# clone elsewhere still hits ccache for every file that uses it.
function(vostrel_read_pch_headers list_file out)
  file(STRINGS ${list_file} lines REGEX "^#include <.+>")
  set(headers "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include (<.+>).*$" "\\1" header "${line}")
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# vostrel_add_pch(NAME <target> HEADERS <list files...> LIBS <targets...>)
#
# A target that only builds a precompiled header for others to reuse. Building one costs about
# 10 CPU seconds, far more than parsing the same headers once, so every module shares one and
# every test program another instead of each building its own. GCC checks that a user's flags
# match (-Winvalid-pch with -Werror), so a target whose flags differ fails to build rather than
# silently parsing the headers again. Declare it in the folder whose compile options its users
# share.
function(vostrel_add_pch)
  cmake_parse_arguments(P "" "NAME" "HEADERS;LIBS" ${ARGN})
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${P_NAME}_anchor.cpp)
  if(NOT EXISTS ${anchor})
    file(WRITE ${anchor} "// Compiled only so that its target builds the shared precompiled header.\n")
  endif()
  add_library(${P_NAME} OBJECT ${anchor})
  target_link_libraries(${P_NAME} PRIVATE ${P_LIBS})
  set_target_properties(${P_NAME} PROPERTIES AUTOMOC OFF AUTORCC OFF UNITY_BUILD OFF)
  foreach(list_file IN LISTS P_HEADERS)
    vostrel_read_pch_headers(${list_file} headers)
    target_precompile_headers(${P_NAME} PRIVATE ${headers})
  endforeach()
endfunction()

function(vostrel_precompile_headers target)
  target_precompile_headers(${target} REUSE_FROM vostrel_pch)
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
  target_precompile_headers(${T_NAME} REUSE_FROM vostrel_test_pch)
  # Test files are small beside the headers every one of them loads: larger batches load them
  # fewer times.
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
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
