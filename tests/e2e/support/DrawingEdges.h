// Reading a published drawing as vexdump prints it: views by name, the edges of a sheet's own 2D
// bodies, and the lines, circles and stroked texts among them, in metres on the sheet.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

constexpr double kSheetTolerance = 1e-7;  // metres

// The item of `list` with that "name" (a failure and a null value when there is none).
const nlohmann::json& findNamed(const nlohmann::json& list, const std::string& name);

// The edges of a sheet's own 2D bodies.
std::vector<nlohmann::json> sheetEdges(const nlohmann::json& scene, const nlohmann::json& sheet);

// The point [x, y, ...] lies at (x, y) within kSheetTolerance.
bool near(const nlohmann::json& point, double x, double y);

// A line between the two points (either way round), with the pattern given.
bool hasLine(const std::vector<nlohmann::json>& edges, std::array<double, 2> a,
             std::array<double, 2> b, int pattern);

// A full circle of that centre and radius (its three points on it).
bool hasCircle(const std::vector<nlohmann::json>& edges, double x, double y, double r);

// The polylines of two points or more lying wholly inside the box (a stroked text's strokes,
// which come as the runs of one edge).
std::vector<nlohmann::json> strokesInside(const std::vector<nlohmann::json>& edges,
                                          std::array<double, 2> lo, std::array<double, 2> hi);

}  // namespace e2e
