# The part translation benchmark: the plug-in's face building for parts of 10^5 and 10^6
# triangles, the host's meshing left out (run by hand: build/<dir>/bench/part_translation_bench).
if(TARGET vexcad AND TARGET vextoolkit)
  add_executable(part_translation_bench ${CMAKE_CURRENT_LIST_DIR}/part_translation_bench.cpp)
  target_include_directories(part_translation_bench PRIVATE
    ${CMAKE_SOURCE_DIR}/platform/vexcore/src)
  target_link_libraries(part_translation_bench PRIVATE vexcad vextoolkit vexcore
    benchmark::benchmark)
endif()
