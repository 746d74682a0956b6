# The headless publish benchmark: the staged host publishing a STEP part and a generated part of
# more than 10^6 triangles (run by hand: build/<dir>/bench/headless_publish_bench).
if(TARGET vexcad AND TARGET vextoolkit_internal AND TARGET cadhost)
  add_executable(headless_publish_bench ${CMAKE_CURRENT_LIST_DIR}/headless_publish_bench.cpp)
  target_link_libraries(headless_publish_bench PRIVATE vexcad vextoolkit_internal)
  add_dependencies(headless_publish_bench cadhost vexdump)
endif()
