# The headless publish benchmarks (run by hand): the staged host publishing a STEP part and a
# generated part of more than 10^6 triangles (build/<dir>/bench/headless_publish_bench), one STEP
# file through our publish and through Open CASCADE's own STEP -> glTF pipeline
# (step_pipelines_bench), and the models they are measured on: drilled plates (drilled_plate) and
# generated B-spline parts (bspline_part).
if(TARGET vexcad AND TARGET vextoolkit_internal AND TARGET cadhost AND TARGET vexgeom)
  add_library(vexbench_support STATIC ${CMAKE_CURRENT_LIST_DIR}/bench_support.cpp)
  target_link_libraries(vexbench_support PUBLIC vexcad vextoolkit_internal vexgeom_headers)
  add_dependencies(vexbench_support cadhost vexdump)

  add_executable(headless_publish_bench ${CMAKE_CURRENT_LIST_DIR}/headless_publish_bench.cpp)
  target_link_libraries(headless_publish_bench PRIVATE vexbench_support)

  # The generated B-spline part (lofted, filleted, with bosses) the STEP benchmarks run on.
  add_library(vexbench_bspline STATIC ${CMAKE_CURRENT_LIST_DIR}/bspline_part.cpp)
  target_link_libraries(vexbench_bspline PUBLIC vexgeom TKFillet TKOffset)
  add_executable(bspline_part ${CMAKE_CURRENT_LIST_DIR}/bspline_part_main.cpp)
  target_link_libraries(bspline_part PRIVATE vexbench_bspline)

  # The drilled plate (N x N through holes) the STEP benchmarks and the host model file run on.
  add_library(vexbench_plate STATIC ${CMAKE_CURRENT_LIST_DIR}/drilled_plate_part.cpp)
  # vexgeom for the Open CASCADE libraries and headers the host is built with.
  target_link_libraries(vexbench_plate PUBLIC vexgeom)

  add_executable(step_pipelines_bench ${CMAKE_CURRENT_LIST_DIR}/step_pipelines_bench.cpp)
  target_link_libraries(step_pipelines_bench
    PRIVATE vexbench_support vexbench_bspline vexbench_plate TKRWMesh)

  # An assembly of N instances of one part (instanced_assembly_bench [N ...]).
  add_executable(instanced_assembly_bench ${CMAKE_CURRENT_LIST_DIR}/instanced_assembly_bench.cpp)
  target_link_libraries(instanced_assembly_bench PRIVATE vexbench_support)

  add_executable(drilled_plate ${CMAKE_CURRENT_LIST_DIR}/drilled_plate.cpp)
  target_link_libraries(drilled_plate PRIVATE vexbench_plate)

  # The coloured STEP assembly the end-to-end tests keep (examples/coloured_parts.stp).
  add_executable(coloured_assembly ${CMAKE_CURRENT_LIST_DIR}/coloured_assembly.cpp)
  target_link_libraries(coloured_assembly PRIVATE vexgeom)
endif()

# The four-view drawing benchmark (run by hand): build/<dir>/bench/drawing_publish_bench [model].
if(TARGET vexbench_support)
  add_executable(drawing_publish_bench ${CMAKE_CURRENT_LIST_DIR}/drawing_publish_bench.cpp)
  target_link_libraries(drawing_publish_bench PRIVATE vexbench_support)
endif()
