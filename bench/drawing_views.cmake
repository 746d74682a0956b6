# The drawing views benchmark (run by hand): the staged host's four projected views of a STEP
# model against Open CASCADE's hidden-line removal alone (build/<dir>/bench/drawing_views_bench).
if(TARGET vexbench_support AND TARGET vexgeom)
  add_executable(drawing_views_bench ${CMAKE_CURRENT_LIST_DIR}/drawing_views_bench.cpp)
  # vexgeom for the Open CASCADE libraries and headers the host is built with.
  target_link_libraries(drawing_views_bench PRIVATE vexbench_support vexgeom)
endif()
