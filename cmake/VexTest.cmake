# vex_add_test(NAME SOURCES ... [LIBS ...]): one GoogleTest program, each case its own CTest test.
# Every test process runs with a near-zero Sleep scale, a private temporary folder and registry
# file (tests/support/test_main.cpp), and the tree's LSan suppressions. A program never drops out
# quietly: no sources, or a link item that names no target, stops the configure.
find_package(GTest REQUIRED)
include(GoogleTest)

set(VEX_TEST_ENV
  "VEXTRA_TIME_SCALE=0.0001"
  "VEXTRA_STAGE=${VEX_STAGE}"
  "VEXTRA_SOURCE=${CMAKE_SOURCE_DIR}"
  "VEXTRA_TOOLS=${CMAKE_SOURCE_DIR}/build/tools"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "ASAN_OPTIONS=detect_leaks=1")

add_library(vex_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/../tests/support/test_main.cpp)
target_include_directories(vex_test_main PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../tests/support)
target_link_libraries(vex_test_main PUBLIC GTest::gtest GTest::gmock)

function(vex_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "test program ${name} has no sources")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vex_test_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  # The environment goes on after discovery: a list given to gtest_discover_tests' PROPERTIES
  # keeps only its first entry.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake)
  file(WRITE ${env_file} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${VEX_TEST_ENV}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
  vex_require_link_targets(${name})
endfunction()

# vex_require_link_targets(PROGRAM): at the end of the current folder (so that links added later
# count too), every link item of PROGRAM that could name a target must be one. A renamed library
# stops the configure here instead of reaching the linker as "-lname".
function(vex_require_link_targets program)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vex_check_link_targets [[${program}]])")
endfunction()

function(vex_check_link_targets program)
  get_target_property(libs ${program} LINK_LIBRARIES)
  if(NOT libs)
    return()
  endif()
  foreach(lib IN LISTS libs)
    # Paths, flags and generator expressions are no target names.
    if(NOT TARGET "${lib}" AND NOT lib MATCHES "[/$<]|^-")
      message(FATAL_ERROR "${program} links ${lib}, which is no target of this build")
    endif()
  endforeach()
endfunction()
