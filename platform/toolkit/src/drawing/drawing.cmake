# Drawing models of the simulated host (projected views, DXF output), compiled into vextoolkit.
# Included from platform/toolkit/CMakeLists.txt after the part models.
find_library(VEX_DXFLIB dxflib REQUIRED)
file(GLOB VEX_DRAWING_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
target_sources(vextoolkit PRIVATE ${VEX_DRAWING_SOURCES})
target_link_libraries(vextoolkit PRIVATE ${VEX_DXFLIB})
# The drawing templates the stage ships (templates/).
file(GLOB VEX_DRAWING_TEMPLATES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../../templates/*.drw)
vex_stage_files(DIR templates FILES ${VEX_DRAWING_TEMPLATES})
