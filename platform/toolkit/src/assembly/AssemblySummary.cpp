// What cadhost --summary prints about an assembly: its units and its component tree.
#include <sstream>

#include "AssemblyModel.h"
#include "host/Text.h"
#include "part/ModelSummary.h"

namespace vexhost {
namespace {

// Writes one line per component in file order, indented two spaces per level, then recurses into
// each component that is itself an assembly, so a sub-assembly used by two components is listed in
// full under each of them.
void tree(const AssemblyModel& a, int depth, std::ostringstream& out) {
  for (const AssemblyComponent& c : a.components) {
    out << std::string(2 * depth, ' ') << "component " << c.id;
    // The feature part is optional: a component without a feature gets no number, no name, no
    // suppression mark and no group.
    if (c.feature) out << " #" << c.feature->number << " \"" << c.feature->name << "\"";
    out << ": " << (c.model->type == PRO_MDL_ASSEMBLY ? "assembly " : "part ")
        << narrow(c.model->name);
    if (c.feature && c.feature->status != kFeatureActive) out << " suppressed";
    if (c.feature && !c.feature->group.empty()) out << " group " << c.feature->group;
    out << "\n";
    if (auto* sub = dynamic_cast<const AssemblyModel*>(c.model)) tree(*sub, depth + 1, out);
  }
}

}  // namespace

std::string assemblySummary(const Model& model) {
  auto* a = dynamic_cast<const AssemblyModel*>(&model);
  // Anything but an assembly gives an empty text, so a caller can append this for every model.
  if (!a) return "";
  std::ostringstream out;
  out.precision(10);
  out << "assembly " << a->geometry->name << ": units " << a->geometry->lengthUnit.name << " "
      << a->geometry->massUnit.name << (a->exploded ? ", exploded" : "");
  // Only the representation whose id matches the active one is named; none is printed when no id
  // matches.
  for (const SimpRep& r : a->geometry->simpreps)
    if (r.id == a->geometry->activeRep) out << ", representation " << r.name;
  out << "\n";
  tree(*a, 1, out);
  for (const HarnessModel* h : a->harnesses)
    out << "  harness " << narrow(h->name) << ": " << h->points.size() << " points\n";
  MassProps m = assemblyMass(*a);
  out << "  mass properties: volume " << m.volume << " area " << m.area << " mass " << m.mass
      << " centre " << m.centre[0] << " " << m.centre[1] << " " << m.centre[2] << "\n";
  return out.str();
}

}  // namespace vexhost
