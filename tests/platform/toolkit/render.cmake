# Tests of the host's window images (ProRasterFileWrite and its rasteriser) and of the host
# calls the configurations of a publish drive. Included from this folder's CMakeLists.txt.
file(GLOB VEX_RENDER_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/render_*_test.cpp
     ${CMAKE_CURRENT_LIST_DIR}/config_*_test.cpp)
vex_add_test(toolkit_render_test
  SOURCES ${VEX_RENDER_TESTS} ${CMAKE_SOURCE_DIR}/platform/toolkit/src/render/Raster.cpp
  LIBS vextoolkit vextoolkit_internal vexcontrol vexwin32)
target_include_directories(toolkit_render_test PRIVATE ${CMAKE_SOURCE_DIR}/platform/toolkit/src/render)
target_include_directories(toolkit_render_test SYSTEM PRIVATE /usr/include/stb)
target_compile_definitions(toolkit_render_test PRIVATE VEX_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
