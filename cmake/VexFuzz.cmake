# vex_add_fuzz_target(NAME SOURCES ... [LIBS ...] [INCLUDES ...] [DEFINES ...] DATA dir): one fuzz
# target. With VEX_FUZZ (clang, the fuzz preset) it is a libFuzzer program and every object of the
# build carries libFuzzer's coverage; otherwise the same source is linked with a main that replays
# the files and folders it is given. In every build CTest replays the target's seed corpus
# (DATA/seeds) and the crash reproducers kept in the tree (DATA/crashes). scripts/fuzz runs the
# targets listed in <build>/fuzz-targets.txt (name, program, data folder).
option(VEX_FUZZ "Build the fuzz targets as libFuzzer programs (clang only)" OFF)
if(VEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VEX_FUZZ needs clang (the fuzz preset sets it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

add_custom_target(fuzz_targets)
set(VEX_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
file(WRITE ${VEX_FUZZ_LIST} "")

function(vex_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "DATA" "SOURCES;LIBS;INCLUDES;DEFINES" ${ARGN})
  if(VEX_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(replay -runs=0)
  else()
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    set(replay "")
  endif()
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  vex_require_link_targets(${name})
  add_dependencies(fuzz_targets ${name})
  file(APPEND ${VEX_FUZZ_LIST} "${name}\t${CMAKE_CURRENT_BINARY_DIR}/${name}\t${ARG_DATA}\n")

  set(inputs ${ARG_DATA}/seeds)
  if(EXISTS ${ARG_DATA}/crashes)
    list(APPEND inputs ${ARG_DATA}/crashes)
  endif()
  add_test(NAME ${name}.replay COMMAND ${name} ${replay} ${inputs})
  set_tests_properties(${name}.replay PROPERTIES ENVIRONMENT "${VEX_TEST_ENV}" LABELS fuzz)
endfunction()
