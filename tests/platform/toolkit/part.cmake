# Tests of the part models: the geometry kernel alone (toolkit_kernel_test) and the part host
# calls through the toolkit and cadhost (toolkit_part_test). Included from this folder's
# CMakeLists.txt, after the fake plug-in target.
file(GLOB VEX_KERNEL_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/kernel_*_test.cpp)
vex_add_test(toolkit_kernel_test SOURCES ${VEX_KERNEL_TESTS} LIBS vexgeom)

file(GLOB VEX_PART_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/part_*_test.cpp)
vex_add_test(toolkit_part_test SOURCES ${VEX_PART_TESTS}
  LIBS vextoolkit vextoolkit_internal vexcontrol vexwin32 vexgeom_headers)
target_compile_definitions(toolkit_part_test PRIVATE VEX_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
add_dependencies(toolkit_part_test cadhost toolkit_fake_plugin)
target_compile_definitions(toolkit_part_test PRIVATE
  CADHOST="$<TARGET_FILE:cadhost>" FAKE_PLUGIN="$<TARGET_FILE:toolkit_fake_plugin>")
