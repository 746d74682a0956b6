# Tests of the host's assembly models (toolkit_assembly_test). Included from this folder's
# CMakeLists.txt.
file(GLOB VEX_ASSEMBLY_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/assembly_*_test.cpp)
vex_add_test(toolkit_assembly_test SOURCES ${VEX_ASSEMBLY_TESTS}
  LIBS vextoolkit vextoolkit_internal vexcontrol vexwin32 vexgeom)
# The colour test reads its fixture as Open CASCADE's glTF writer does (RWMesh).
find_library(VEX_TKRWMESH_LIBRARY TKRWMesh REQUIRED)
target_link_libraries(toolkit_assembly_test PRIVATE ${VEX_TKRWMESH_LIBRARY})
