// ProEBodyHolder: the process-wide store of what the part translation made, with the running
// total of mass properties that the document translation publishes. For now only the total;
// the part translation adds the body records.
#pragma once

#include <vexcore/MassProperties.h>

class ProEBodyHolder {
 public:
  // The one holder, built when the library loads.
  static ProEBodyHolder& getInstance();

  ProEBodyHolder();
  ~ProEBodyHolder();
  ProEBodyHolder(const ProEBodyHolder&) = delete;
  ProEBodyHolder& operator=(const ProEBodyHolder&) = delete;

  const MassProperties& getTotalMassProps() const { return total_; }
  void setTotalMassProps(const MassProperties& total) { total_ = total; }
  // Empties the holder.
  void clear() { total_ = MassProperties(); }

 private:
  MassProperties total_;
};
