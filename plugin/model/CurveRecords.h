// Host colours and curve-data records: packing a colour of the host's colour map, copying the
// curve record of a data item, its entity type, and moving a curve record through a transform.
#pragma once

#include <ProGeomitem.h>
#include <vexcore/Transform3d.h>

#include <cstdint>

// The colour-map entry of a host colour code (three values 0 to 1) packed as red in bits 0-7,
// green in 8-15, blue in 16-23: each value times 255, truncated toward zero, low 8 bits kept.
std::uint32_t getColorRGB(int hostColor);

// Three colour values (0 to 1) packed the same way, each times 255 and truncated, but held to
// 0..255: a value outside 0..1 (or not a number) gives the nearest end, never a spill into the
// next byte.
std::uint32_t packClampedColor(double red, double green, double blue);

// Copies the curve record of a host data item (a curve's or an edge's) into `data`; false, with
// `data` zeroed, when the item carries none.
bool copyCurveRecord(const ProGeomitemdata* item, ProCurvedata& data);

// The low byte of the record's first 32-bit word.
int getCurveEntityType(const ProCurvedata& data);

// Moves the record in place by `transform`: positions as positions, directions as unit
// vectors, tangents as free vectors, radii as lengths; angles, knots and weights stay. Points,
// lines, arcs, Hermite splines, B-splines, ellipses and polygons change; composite curves and
// every other type stay as they are. Splines and polygons change the arrays their pointers
// name, so only a record whose arrays belong to the caller may be moved.
void transformCurveData(ProCurvedata& data, const Transform3d& transform);
