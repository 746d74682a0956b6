# The textured-part end-to-end tests: the image converter the plug-in starts, and what the tests
# read the file with (tinygltf, stb for the source images, libsodium for their pixel digests).
# Included from this folder's CMakeLists.txt.
find_library(VEX_SODIUM_LIBRARY sodium REQUIRED)
add_dependencies(e2e_test vexraster)
target_include_directories(e2e_test PRIVATE ${VEX_STB_INCLUDE})
target_link_libraries(e2e_test PRIVATE ${VEX_STB_LIBRARY} ${VEX_SODIUM_LIBRARY})
