// ProEBodyHolder: the current holder and its records.
#include "ProEBodyHolder.h"

#include "EntryLog.h"

namespace {
// The holder built most recently; getInstance dereferences it, so it may only be called while that
// holder is alive.
ProEBodyHolder* gCurrent = nullptr;
}

ProEBodyHolder& ProEBodyHolder::getInstance() {
  return *gCurrent;
}

ProEBodyHolder::ProEBodyHolder() {
  gCurrent = this;
}

ProEBodyHolder::~ProEBodyHolder() {
  // Only the current holder resets the pointer, so destroying another holder leaves the current
  // one reachable.
  if (gCurrent == this) gCurrent = nullptr;
}

VXBody* ProEBodyHolder::getBody(int index) const {
  logEntry("ProEBodyHolder::getBody");
  auto found = records_.find(index);
  // find is used instead of operator[] so that a lookup of an unknown index adds no empty record.
  return found == records_.end() ? nullptr : found->second.body;
}

void ProEBodyHolder::addPlacedMassProps(int index, const Transform3d& placement) {
  // Works on a copy: only the copy's centre of gravity is placed, and the stored record stays in
  // its own coordinates.
  MassProperties placed = getMassProps(index);
  placed.setCenterOfGravity(placement.apply_to_position(placed.getCenterOfGravity()));
  total_ += placed;
}

MassProperties ProEBodyHolder::getMassProps(int index) const {
  auto found = records_.find(index);
  return found == records_.end() ? MassProperties() : found->second.massProps;
}

std::vector<ProEHoleProps> ProEBodyHolder::getHoles(int index) const {
  auto found = records_.find(index);
  return found == records_.end() ? std::vector<ProEHoleProps>() : found->second.holes;
}

void ProEBodyHolder::setBody(int index, const ProEBodyRecord& record) {
  logEntry("ProEBodyHolder::setBody");
  records_[index] = record;
}

void ProEBodyHolder::clear() {
  logEntry("ProEBodyHolder::clear");
  records_.clear();
  // A default MassProperties restarts the running total from nothing.
  total_ = MassProperties();
}
