# Tests of the host's drawing models: reading drawing files, the drawing calls, the projections
# and the DXF files (read back with the sheet library's reader). Included from this folder's
# CMakeLists.txt.
find_library(VEX_DXFLIB_FOR_TESTS dxflib REQUIRED)
vex_add_test(toolkit_drawing_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_test.cpp
    ${CMAKE_SOURCE_DIR}/platform/vexsheet2/src/DxfEntities.cpp
  LIBS vextoolkit vextoolkit_internal vexcontrol vexwin32 vexgeom_headers ${VEX_DXFLIB_FOR_TESTS})
target_include_directories(toolkit_drawing_test PRIVATE ${CMAKE_SOURCE_DIR}/platform/vexsheet2/src)
target_compile_definitions(toolkit_drawing_test PRIVATE VEX_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
