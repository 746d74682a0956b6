# Tests of the part models: the geometry kernel alone (toolkit_kernel_test) and the part host
# calls through the toolkit and cadhost (toolkit_part_test). Included from this folder's
# CMakeLists.txt, after the fake plug-in target.
file(GLOB VEX_KERNEL_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/kernel_*_test.cpp)
if(VEX_KERNEL_TESTS AND TARGET vexgeom)
  vex_add_test(toolkit_kernel_test SOURCES ${VEX_KERNEL_TESTS} LIBS vexgeom)
endif()
file(GLOB VEX_PART_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/part_*_test.cpp)
set(VEX_PART_WITH_CADHOST FALSE)
if(TARGET cadhost AND TARGET toolkit_fake_plugin)
  set(VEX_PART_WITH_CADHOST TRUE)
else()
  list(FILTER VEX_PART_TESTS EXCLUDE REGEX "part_cadhost_test")
endif()
if(VEX_PART_TESTS AND TARGET vextoolkit)
  vex_add_test(toolkit_part_test SOURCES ${VEX_PART_TESTS}
    LIBS vextoolkit vextoolkit_internal vexcontrol vexwin32 vexgeom_headers)
  target_compile_definitions(toolkit_part_test PRIVATE VEX_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
  if(VEX_PART_WITH_CADHOST)
    add_dependencies(toolkit_part_test cadhost toolkit_fake_plugin)
    target_compile_definitions(toolkit_part_test PRIVATE
      CADHOST="$<TARGET_FILE:cadhost>" FAKE_PLUGIN="$<TARGET_FILE:toolkit_fake_plugin>")
  endif()
endif()
