# Window images of the simulated host: the rasteriser and ProRasterFileWrite, compiled into
# vextoolkit. They draw part models, so they come with the part kernel. Included from
# platform/toolkit/CMakeLists.txt.
if(TARGET vextoolkit AND TARGET vexgeom)
  file(GLOB VEX_RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  target_sources(vextoolkit PRIVATE ${VEX_RENDER_SOURCES})
  target_include_directories(vextoolkit PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../part)
  target_include_directories(vextoolkit SYSTEM PRIVATE /usr/include/stb)
endif()
