// A viewer file as a generic glTF client sees it: core glTF only, read with tinygltf and no
// extension looked at; every primitive's points placed on the scene by its nodes' transforms, with
// its material's base colour.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace e2e {

using Point3 = std::array<double, 3>;
using Colour = std::array<double, 4>;  // linear red, green, blue and alpha

struct ClientPrimitive {
  std::vector<std::string> path;  // the node names from the scene's root down to the mesh
  int mode = 4;                   // glTF mode: 0 points, 1 lines, 2 loop, 3 strip, 4 triangles
  std::vector<Point3> points;     // in the primitive's order (indices applied), placed
  int material = -1;              // the glTF material, -1: none
  Colour color{1, 1, 1, 1};       // the material's base colour (glTF's default)
};

struct ClientScene {
  std::string name;
  std::vector<ClientPrimitive> primitives;
};

// The scenes of the GLB bytes; false with `error` set when tinygltf refuses them.
bool readAsClient(const std::string& bytes, std::vector<ClientScene>* scenes, std::string* error);

// The base colour a client draws material `material` of `model` in: its factor, glTF's white
// when there is none (-1).
Colour baseColourOf(const tinygltf::Model& model, int material);

// The line segments a line primitive draws (lines, loop or strip), in pairs of points.
std::vector<std::array<Point3, 2>> segmentsOf(const ClientPrimitive& primitive);

// Whether `name` is one of the nodes above the primitive.
bool isUnder(const ClientPrimitive& primitive, const std::string& name);

}  // namespace e2e
