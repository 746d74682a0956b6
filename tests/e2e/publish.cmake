# The publish end-to-end tests: a stand-in viewer that keeps the file it is handed, and the tools
# that read it (vexdump, the glTF validator). Included from this folder's CMakeLists.txt.
add_executable(publish_test_viewer ${CMAKE_CURRENT_LIST_DIR}/tools/publish_viewer.cpp)
add_dependencies(e2e_test publish_test_viewer vexdump)
target_compile_definitions(e2e_test PRIVATE
  PUBLISH_TEST_VIEWER="$<TARGET_FILE:publish_test_viewer>")
