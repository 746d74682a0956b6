# Tests of the part models: the geometry kernel alone (toolkit_kernel_test) and the part host
# calls through the toolkit (toolkit_part_test). Included from this folder's CMakeLists.txt.
file(GLOB VEX_KERNEL_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/kernel_*_test.cpp)
if(VEX_KERNEL_TESTS AND TARGET vexgeom)
  vex_add_test(toolkit_kernel_test SOURCES ${VEX_KERNEL_TESTS} LIBS vexgeom)
endif()
file(GLOB VEX_PART_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/part_*_test.cpp)
if(VEX_PART_TESTS AND TARGET vextoolkit)
  vex_add_test(toolkit_part_test SOURCES ${VEX_PART_TESTS}
    LIBS vextoolkit vextoolkit_internal vexcontrol vexwin32 vexgeom_headers)
  target_compile_definitions(toolkit_part_test PRIVATE VEX_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
endif()
