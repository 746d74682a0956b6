# Part models of the simulated host: the Open CASCADE geometry kernel `vexgeom` (static, no
# dependency on the rest of the host) and the part host calls, compiled into vextoolkit.
# Included from platform/toolkit/CMakeLists.txt.
find_package(nlohmann_json REQUIRED)
# Constrained Delaunay triangulations of planar faces with many holes (header-only).
find_package(CGAL REQUIRED)

set(VEX_OCCT_LIBS TKernel TKMath TKBRep TKPrim TKBO TKMesh TKG3d TKG2d TKGeomBase TKGeomAlgo
    TKTopAlgo TKHLR TKShHealing TKSTEP TKSTEPBase TKSTEPAttr TKSTEP209 TKXSBase TKXDESTEP TKXCAF TKLCAF
    TKCAF TKCDF)

file(GLOB VEX_GEOM_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../geometry/*.cpp)
add_library(vexgeom STATIC ${VEX_GEOM_SOURCES})
target_include_directories(vexgeom PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../geometry)
target_include_directories(vexgeom SYSTEM PUBLIC /usr/include/opencascade)
target_link_libraries(vexgeom PUBLIC ${VEX_OCCT_LIBS} nlohmann_json::nlohmann_json PRIVATE CGAL::CGAL)

# The kernel's headers alone, for tests of the part host calls (the code is in vextoolkit).
add_library(vexgeom_headers INTERFACE)
target_include_directories(vexgeom_headers INTERFACE ${CMAKE_CURRENT_LIST_DIR}/../geometry)
target_include_directories(vexgeom_headers SYSTEM INTERFACE /usr/include/opencascade)

if(TARGET vextoolkit)
  file(GLOB VEX_PART_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  target_sources(vextoolkit PRIVATE ${VEX_PART_SOURCES})
  target_link_libraries(vextoolkit PRIVATE vexgeom)
endif()
