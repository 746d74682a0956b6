// Healing of BRepMesh's discrete model before its faces are meshed: BRepMesh's own healer for
// every face but planar faces with many holes, whose wires are closed here and checked for
// crossings in n log n (BRepMesh's check grows with the square of a face's wires). A face whose
// wires do not close or cross goes to BRepMesh's healer with the rest.
#pragma once

#include <IMeshData_Types.hxx>
#include <IMeshTools_ModelAlgo.hxx>

#include "ShapeMesher.h"

namespace vexhost {

// A planar face past kInnerWiresForOwnPlaneMesh of holes, its wires plain loops and no vertex
// inside it.
bool isPlaneWithManyHoles(const IMeshData::IFaceHandle& face);

Handle(IMeshTools_ModelAlgo) makeHoledPlaneHealer();

}  // namespace vexhost
