// Host curve-data records as scene edge geometry, by entity type.
#pragma once

#include <ProGeomitem.h>

class VXEdge;

// Sets the edge's geometry from the record: points, lines, circular arcs, ellipses, Hermite
// splines (as cubic B-splines), B-splines and polygons. Other types, and records without the
// points they need, leave the edge without geometry.
void addCurvesToVX(const ProCurvedata& data, VXEdge* edge);
