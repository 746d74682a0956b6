# The publish tests read the viewer files they make through the scene library's reader and
# open the example models. Included from this folder's CMakeLists.txt.
target_link_libraries(plugin_commands_test PRIVATE vexcore vexcontrol vexwin32 vexsheet2 vexgeom_headers)
target_include_directories(plugin_commands_test PRIVATE ${CMAKE_SOURCE_DIR}/platform/vexcore/src
  ${CMAKE_SOURCE_DIR}/plugin/common ${CMAKE_SOURCE_DIR}/plugin/model ${CMAKE_SOURCE_DIR}/plugin/commands)
target_compile_definitions(plugin_commands_test PRIVATE VEX_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples"
  VEX_DRAWING_FIXTURES="${CMAKE_SOURCE_DIR}/tests/e2e/fixtures")
# The converter tests load a language library under the plug-in's name.
add_dependencies(plugin_commands_test vexcadResEng)
