# The textured part benchmark: a drilled plate with half its surfaces textured, translated on the
# per-surface route (host option texture=yes) and on the whole-part route, host meshing included
# (run by hand: build/<dir>/bench/textured_part_bench).
if(TARGET vexcad AND TARGET vextoolkit)
  add_executable(textured_part_bench ${CMAKE_CURRENT_LIST_DIR}/textured_part_bench.cpp)
  target_include_directories(textured_part_bench PRIVATE
    ${CMAKE_SOURCE_DIR}/platform/vexcore/src)
  target_link_libraries(textured_part_bench PRIVATE vexcad vextoolkit_internal vexcore
    benchmark::benchmark)
  target_compile_definitions(textured_part_bench PRIVATE VEX_STAGE_DIR="${VEX_STAGE}")
  add_dependencies(textured_part_bench vexraster)
endif()
