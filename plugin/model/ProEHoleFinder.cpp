// ProEHoleFinder: half-cylinder pairs, their shared seams, and the hole records, with
// findHoleProps.
#include "ProEHoleFinder.h"

#include <ProArray.h>
#include <ProEdge.h>
#include <ProQuilt.h>

#include <algorithm>

#include "Angles.h"
#include "EntryLog.h"
#include "TranslationLosses.h"

namespace {

// What a refused step of the finder loses: the records of the holes it could not check.
constexpr char kHolesLost[] = "hole records";

// A point of the surface; false (and no point) when the host cannot evaluate it.
bool evaluate(ProSurface surface, double u, double v, Point3d& point) {
  ProUvParam uv = {u, v};
  Pro3dPnt xyz = {0, 0, 0};
  // On failure point is left untouched.
  if (ProSurfaceXyzdataEval(surface, uv, xyz, nullptr, nullptr, nullptr) != PRO_TK_NO_ERROR) {
    noteTranslationLoss(kHolesLost);
    return false;
  }
  point = Point3d(xyz[0], xyz[1], xyz[2]);
  return true;
}

}  // namespace

bool findHoleProps(std::vector<ProEHoleProps>& holes, ProSolid solid) {
  logEntry("findHoleProps");
  ProEHoleFinder finder(solid);
  // Replaces the caller's list and returns true even when no hole was found.
  holes = finder.find();
  return true;
}

std::vector<ProEHoleProps> ProEHoleFinder::find() {
  // A failed surface visit is noted, but the quilt surfaces are still visited; a surface reached
  // by both visits is caught by paired_.
  noteBrokenVisit(
      ProSolidSurfaceVisit(solid_, &ProEHoleFinder::visitSurface, &ProEHoleFinder::acceptAll, this),
      kHolesLost);
  ProError status =
      ProSolidQuiltVisit(solid_, &ProEHoleFinder::visitQuilt, &ProEHoleFinder::acceptAll, this);
  // A broken quilt visit discards the pairs found so far.
  if (noteBrokenVisit(status, kHolesLost)) return {};
  return computeHoles();
}

ProError ProEHoleFinder::visitQuilt(ProQuilt quilt, ProError, ProAppData data) {
  noteBrokenVisit(ProQuiltSurfaceVisit(quilt, &ProEHoleFinder::visitSurface, nullptr, data),
                  kHolesLost);
  // Always no error, so the visit goes on to the next quilt even when this quilt's surfaces
  // failed; the null filter takes every surface.
  return PRO_TK_NO_ERROR;
}

ProError ProEHoleFinder::visitSurface(ProSurface surface, ProError, ProAppData data) {
  auto* finder = static_cast<ProEHoleFinder*>(data);
  ProSrftype type = PRO_SRF_NONE;
  // Surfaces that are not cylinders, or whose type cannot be read, are skipped, and the visit
  // continues.
  if (ProSurfaceTypeGet(surface, &type) != PRO_TK_NO_ERROR || type != PRO_SRF_CYL)
    return PRO_TK_NO_ERROR;
  ProArray array = nullptr;
  if (ProArrayAlloc(0, sizeof(ProSurface), 1, &array) != PRO_TK_NO_ERROR) return PRO_TK_NO_ERROR;
  auto* halves = static_cast<ProSurface*>(array);
  int count = 0;
  // Only exactly two matching surfaces make a pair; a cylinder in one piece or in three pieces is
  // ignored.
  if (ProSurfaceSameSrfsFind(finder->solid_, surface, &halves, &count) == PRO_TK_NO_ERROR &&
      count == 2) {
    Pair pair(halves[0], halves[1]);
    // Visiting the second half finds the same two surfaces, already in paired_, so each cylinder
    // is paired once.
    if (!finder->sharesSurface(pair)) finder->addPair(pair.first, pair.second);
  }
  // halves is the pointer the find call left, so that is the one freed.
  array = halves;
  ProArrayFree(&array);
  return PRO_TK_NO_ERROR;
}

void ProEHoleFinder::addPair(ProSurface first, ProSurface second) {
  pairs_.push_back({first, second});
  paired_.insert(first);
  paired_.insert(second);
}

bool ProEHoleFinder::sharesSurface(const Pair& pair) const {
  return paired_.count(pair.first) || paired_.count(pair.second);
}

std::vector<ProEHoleProps> ProEHoleFinder::computeHoles() const {
  std::vector<ProEHoleProps> holes;
  for (const Pair& pair : pairs_) {
    std::vector<std::pair<double, double>> ranges;
    // A pair whose contours do not match gives no hole.
    if (!matchContours(pair.first, pair.second, ranges)) continue;
    for (const auto& [lo, hi] : ranges) {
      Point3d p1, p2, p3, p4;
      // A record from points the host could not give would be made up.
      if (!evaluate(pair.first, 0, lo, p1) || !evaluate(pair.first, kPi, lo, p2) ||
          !evaluate(pair.first, 0, hi, p3) || !evaluate(pair.first, kPi, hi, p4))
        continue;
      ProEHoleProps hole;
      // The diameter is the distance from p1 to p2: p1 (5,0,z) and p2 (-5,0,z) give 10, with end1
      // at (0,0,z).
      hole.diameter = 2 * ((p2 - p1) * 0.5).norm();
      hole.end1 = (p1 + p2) * 0.5;
      hole.end2 = (p3 + p4) * 0.5;
      holes.push_back(hole);
    }
  }
  return holes;
}

ProError ProEHoleFinder::collectContour(ProContour contour, ProError, ProAppData data) {
  // Appends each contour to the list passed as data and keeps visiting.
  static_cast<std::vector<ProContour>*>(data)->push_back(contour);
  return PRO_TK_NO_ERROR;
}

ProError ProEHoleFinder::collectEdge(ProEdge edge, ProError, ProAppData data) {
  static_cast<std::vector<ProEdge>*>(data)->push_back(edge);
  return PRO_TK_NO_ERROR;
}

ProError ProEHoleFinder::isLineEdge(ProEdge edge, ProAppData) {
  ProEnttype type = PRO_ENT_NONE;
  // An edge of unknown kind cannot close a hole: the hole goes unrecorded.
  if (!noteUnlessDone(ProEdgeTypeGet(edge, &type) == PRO_TK_NO_ERROR, kHolesLost))
    return PRO_TK_CONTINUE;
  // Only straight edges are collected; CONTINUE makes the visit skip an edge without stopping.
  return type == PRO_ENT_LINE ? PRO_TK_NO_ERROR : PRO_TK_CONTINUE;
}

// Filters that let every item through to the visit action.
ProError ProEHoleFinder::acceptAll(ProSurface, ProAppData) {
  return PRO_TK_NO_ERROR;
}
ProError ProEHoleFinder::acceptAll(ProQuilt, ProAppData) {
  return PRO_TK_NO_ERROR;
}
ProError ProEHoleFinder::acceptAll(ProContour, ProAppData) {
  return PRO_TK_NO_ERROR;
}

bool ProEHoleFinder::matchContours(ProSurface a, ProSurface b,
                                   std::vector<std::pair<double, double>>& ranges) const {
  std::vector<ProContour> contoursA, contoursB;
  // If either contour visit fails, this pair gives no ranges.
  if (noteBrokenVisit(ProSurfaceContourVisit(a, &ProEHoleFinder::collectContour,
                                             &ProEHoleFinder::acceptAll, &contoursA),
                      kHolesLost) ||
      noteBrokenVisit(ProSurfaceContourVisit(b, &ProEHoleFinder::collectContour,
                                             &ProEHoleFinder::acceptAll, &contoursB),
                      kHolesLost))
    return false;
  if (contoursA.size() != contoursB.size()) return false;
  // Every contour of A is tried against every contour of B, so one contour of A can give several
  // ranges.
  for (ProContour ca : contoursA) {
    for (ProContour cb : contoursB) {
      ProUvParam boxA[2] = {}, boxB[2] = {};
      // A contour pair whose boxes cannot be computed is noted and skipped.
      if (!noteUnlessDone(ProContourBoundbox2dCompute(ca, a, boxA) == PRO_TK_NO_ERROR &&
                              ProContourBoundbox2dCompute(cb, b, boxB) == PRO_TK_NO_ERROR,
                          kHolesLost))
        continue;
      // The range is the v extent of A's box: boxA[0] and boxA[1] are its corners, and index 1 is
      // their v.
      if (matchEdges(ca, cb, a, b)) ranges.push_back({boxA[0][1], boxA[1][1]});
    }
  }
  return true;
}

bool ProEHoleFinder::matchEdges(ProContour ca, ProContour cb, ProSurface a, ProSurface b) const {
  std::vector<ProEdge> edgesA, edgesB;
  ProError visitedA = ProContourEdgeVisit(a, ca, &ProEHoleFinder::collectEdge,
                                          &ProEHoleFinder::isLineEdge, &edgesA);
  // B's edges are visited only when A's visit succeeded; otherwise A's failure is passed on.
  ProError visitedB = visitedA != PRO_TK_NO_ERROR
                          ? visitedA
                          : ProContourEdgeVisit(b, cb, &ProEHoleFinder::collectEdge,
                                                &ProEHoleFinder::isLineEdge, &edgesB);
  noteBrokenVisit(visitedB, kHolesLost);
  if (visitedB != PRO_TK_NO_ERROR) return false;
  // Each side needs at least two straight edges.
  if (edgesA.size() < 2 || edgesB.size() < 2) return false;
  int count = 0;
  for (ProEdge edge : edgesA) {
    Pro3dPnt* points = nullptr;
    double* params = nullptr;
    ProSurface neighbours[2] = {nullptr, nullptr};
    int n = 0;
    bool ok = ProEdgeTessellationGet(edge, &points, neighbours, &params, &n) == PRO_TK_NO_ERROR;
    // Only the neighbours are used, so the tessellation arrays are freed at once.
    ProArray array = points;
    ProArrayFree(&array);
    array = params;
    ProArrayFree(&array);
    if (!noteUnlessDone(ok, kHolesLost)) continue;
    bool between =
        (neighbours[0] == a && neighbours[1] == b) || (neighbours[0] == b && neighbours[1] == a);
    // An edge counts when it borders both halves and is also among B's straight edges.
    if (between && std::find(edgesB.begin(), edgesB.end(), edge) != edgesB.end()) ++count;
  }
  // An even count of at least 2 matches: 2 or 4 shared edges pass, 1 or 3 do not.
  return count > 1 && count % 2 == 0;
}
