// ProEBodyHolder: the process-wide store of the bodies the part translation made, by body
// index, each with its hole records and mass properties, and the running total of mass
// properties that the document translation publishes.
#pragma once

#include <vexcore/MassProperties.h>
#include <vexcore/Transform3d.h>

#include <map>
#include <vector>

#include "ProEHoleProps.h"

class VXBody;

struct ProEBodyRecord {
  std::vector<ProEHoleProps> holes;
  VXBody* body = nullptr;
  MassProperties massProps;
};

class ProEBodyHolder {
 public:
  // The one holder, built when the library loads.
  static ProEBodyHolder& getInstance();

  ProEBodyHolder();
  ~ProEBodyHolder();
  ProEBodyHolder(const ProEBodyHolder&) = delete;
  ProEBodyHolder& operator=(const ProEBodyHolder&) = delete;

  // The body of the index; null when the index has no record.
  VXBody* getBody(int index) const;
  // A copy of the record's mass properties; empty when the index has no record.
  MassProperties getMassProps(int index) const;
  // A copy of the record's hole records; empty when the index has no record.
  std::vector<ProEHoleProps> getHoles(int index) const;
  // Creates or overwrites the record of the index.
  void setBody(int index, const ProEBodyRecord& record);
  // Drops the record of the index, if any.
  void removeBody(int index) { records_.erase(index); }
  // total += the mass properties of the index.
  void addMassProps(int index) { total_ += getMassProps(index); }
  // total += the mass properties of the index, its centre of gravity moved by `placement` (an
  // occurrence placed in an assembly, in metres).
  void addPlacedMassProps(int index, const Transform3d& placement);

  const MassProperties& getTotalMassProps() const { return total_; }
  void setTotalMassProps(const MassProperties& total) { total_ = total; }
  // Drops every record and empties the total (the start of every publish).
  void clear();

 private:
  MassProperties total_;
  std::map<int, ProEBodyRecord> records_;
};
