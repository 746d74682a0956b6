# Assembly models of the simulated host and their toolkit calls, compiled into vextoolkit.
# Included from platform/toolkit/CMakeLists.txt after the part models.
if(TARGET vextoolkit)
  file(GLOB VEX_ASSEMBLY_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  target_sources(vextoolkit PRIVATE ${VEX_ASSEMBLY_SOURCES})
endif()
