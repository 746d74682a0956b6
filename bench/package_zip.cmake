# The .zip package benchmark (run by hand): the staged converter against `zip -6` on one viewer
# file (build/<dir>/bench/package_zip_bench [VIEWER-FILE] [RUNS]).
if(TARGET vexbench_support AND TARGET vexbench_scene AND TARGET VexWrap)
  add_executable(package_zip_bench ${CMAKE_CURRENT_LIST_DIR}/package_zip_bench.cpp)
  target_link_libraries(package_zip_bench PRIVATE vexbench_support vexbench_scene)
  add_dependencies(package_zip_bench VexWrap vexview vexview_stub)
endif()
