# Tests of drawings made from templates (ProDrawingFromTmpltCreate with the stage's templates).
# Included from this folder's CMakeLists.txt.
vex_add_test(toolkit_template_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_template_test.cpp
  LIBS vextoolkit vextoolkit_internal vexcontrol vexwin32 vexgeom_headers)
target_compile_definitions(toolkit_template_test PRIVATE VEX_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
