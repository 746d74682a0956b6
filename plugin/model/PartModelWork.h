// PartModelWork: the bodies each part model got within one assembly translation, so that every
// further occurrence of the model takes them instead of asking the host for the same geometry,
// holes and mass properties again: an assembly of many instances of one part translates the part
// once, and its occurrences share the part's bodies in the scene.
#pragma once

#include <ProMdl.h>

#include <map>
#include <utility>

// The bodies one occurrence made, as the body holder keeps them, and whether the part's
// geometry reached the scene whole.
struct PartModelBodies {
  int bodyIndex = -1;
  int geometryBodyIndex = -1;
  bool translated = false;
};

class PartModelWork {
 public:
  // The bodies an earlier occurrence of the model made, seen with the same appearance choice
  // (`sameAppearance`, which changes the faces); null when none did.
  const PartModelBodies* find(ProMdl model, bool sameAppearance) const {
    auto found = byModel_.find({model, sameAppearance});
    return found == byModel_.end() ? nullptr : &found->second;
  }
  void add(ProMdl model, bool sameAppearance, const PartModelBodies& bodies) {
    byModel_.emplace(std::make_pair(model, sameAppearance), bodies);
  }

 private:
  std::map<std::pair<ProMdl, bool>, PartModelBodies> byModel_;
};
