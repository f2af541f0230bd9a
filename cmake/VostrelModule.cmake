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
  target_precompile_headers(${M_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/qt_pch.h)
endfunction()

# vostrel_add_test_suite(NAME <target> DIR <folder> DEPENDS <targets...>)
#
# One test executable per module, every *_test.cpp under DIR.
function(vostrel_add_test_suite)
  cmake_parse_arguments(T "" "NAME;DIR" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${T_DIR}/*_test.cpp" "${T_DIR}/*.h" "${T_DIR}/*.qrc")
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPENDS} vostrel_testsupport)
  # Absolute, so tests find their fixtures whatever folder they run in.
  target_compile_definitions(${T_NAME} PRIVATE VOSTREL_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  target_precompile_headers(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/qt_pch.h)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
  # The zone, locale and platform plugin are pinned by the test main itself.
endfunction()
