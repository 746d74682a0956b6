# The package save benchmark (run by hand): serialising a viewer file beside the staged
# converter packaging it, at time scale 0 (build/<dir>/bench/package_save_bench).
if(TARGET vexbench_support AND TARGET vexbench_scene AND TARGET VexWrap)
  add_executable(package_save_bench ${CMAKE_CURRENT_LIST_DIR}/package_save_bench.cpp)
  target_link_libraries(package_save_bench PRIVATE vexbench_support vexbench_scene
    benchmark::benchmark)
  target_compile_definitions(package_save_bench PRIVATE VEX_STAGE_DIR="${VEX_STAGE}")
  add_dependencies(package_save_bench VexWrap vexview vexview_stub)
endif()
