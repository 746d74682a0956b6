// ProEHoleFinder: the search behind findHoleProps. It pairs the two halves of each cylinder of
// a solid, checks that they share straight seams through their contours, and evaluates the
// cylinder at the ends of the first half's contour box.
#pragma once

#include <ProSolid.h>

#include <set>
#include <utility>
#include <vector>

#include "ProEHoleProps.h"

class ProEHoleFinder {
 public:
  explicit ProEHoleFinder(ProSolid solid) : solid_(solid) {}

  ProSolid getSolid() const { return solid_; }
  void addPair(ProSurface first, ProSurface second);

  // The holes of the solid; empty when the quilt visit fails with anything but "not found".
  std::vector<ProEHoleProps> find();

  // Host visit callbacks; `data` is the finder or the list being filled.
  static ProError visitSurface(ProSurface surface, ProError status, ProAppData data);
  static ProError visitQuilt(ProQuilt quilt, ProError status, ProAppData data);
  static ProError collectContour(ProContour contour, ProError status, ProAppData data);
  static ProError collectEdge(ProEdge edge, ProError status, ProAppData data);
  static ProError isLineEdge(ProEdge edge, ProAppData data);
  static ProError acceptAll(ProSurface surface, ProAppData data);
  static ProError acceptAll(ProQuilt quilt, ProAppData data);
  static ProError acceptAll(ProContour contour, ProAppData data);

 private:
  using Pair = std::pair<ProSurface, ProSurface>;

  bool sharesSurface(const Pair& pair) const;
  std::vector<ProEHoleProps> computeHoles() const;
  // The v ranges of A's contours whose straight edges B shares; false when the halves have
  // different numbers of contours.
  bool matchContours(ProSurface a, ProSurface b,
                     std::vector<std::pair<double, double>>& ranges) const;
  bool matchEdges(ProContour ca, ProContour cb, ProSurface a, ProSurface b) const;

  // In the order the host visits the cylinders, so that the records come out the same in every
  // run (handles are addresses, and their order is not).
  std::vector<Pair> pairs_;
  std::set<ProSurface> paired_;  // the surfaces in pairs_, for the test of a new pair
  ProSolid solid_;
};
