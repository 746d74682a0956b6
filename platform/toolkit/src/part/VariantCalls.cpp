// Toolkit calls on the variants of parts: family tables and their instances, and simplified
// representations (activating one rebuilds the part without its excluded features).
#include <ProFamtable.h>
#include <ProMdl.h>
#include <ProSimprep.h>
#include <strings.h>

#include <iostream>

#include "ModelFile.h"
#include "PartModel.h"
#include "Visit.h"
#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

using namespace vexhost;

// Declared here with C linkage; solidInSessionOrLoaded calls it for a bare name that has no folder
// separator or drive colon.
extern "C" ProError ProMdlRetrieve(const wchar_t* name, ProMdlType type, ProMdl* model);

namespace {

// Family tables and representations apply only to parts and assemblies, so a null model or any
// other type counts as no solid.
bool isSolid(const Model* m) {
  return m && (m->type == PRO_MDL_PART || m->type == PRO_MDL_ASSEMBLY);
}

// The name is read up to PRO_NAME_SIZE wide characters because the handle's buffer need not be
// terminated. The generic is written only on a match, so a caller's null stays null when the
// lookup fails.
const FamilyInstance* instanceOf(const ProFaminstance* fi, PartModel** generic = nullptr) {
  if (!fi) return nullptr;
  PartModel* p = partOf(fi->parent);
  if (!p) return nullptr;
  std::string name = narrow(std::wstring(fi->name, wcsnlen(fi->name, PRO_NAME_SIZE)));
  const FamilyInstance* found = p->geometry->familyInstance(name);
  if (found && generic) *generic = p;
  return found;
}

// The instance a handle names and its generic; PRO_TK_BAD_INPUTS for no handle or a parent that
// is no part in session, PRO_TK_E_NOT_FOUND for a name the family table lacks.
ProError findInstance(const ProFaminstance* fi, const FamilyInstance** out,
                      PartModel** generic = nullptr) {
  if (!fi) return PRO_TK_BAD_INPUTS;
  *out = instanceOf(fi, generic);
  if (*out) return PRO_TK_NO_ERROR;
  // instanceOf gives null in both cases, so the parent is looked up again to tell an unknown name
  // from a bad handle.
  return partOf(fi->parent) ? PRO_TK_E_NOT_FOUND : PRO_TK_BAD_INPUTS;
}

// An instance counts as in session when there is a session part whose model name is the instance
// name, so any part of that name matches.
Model* instanceInSession(const FamilyInstance& i) {
  return Session::instance().findModel(PRO_MDL_PART, widen(i.name));
}

// True when the representation exists on the solid (the master always does).
bool repExists(ProSolid solid, int id) {
  // The solid check comes first, so the master id -1 is accepted only on a part or assembly in
  // session. User representations are numbered 1 to simpreps.size(): with three of them, ids 1, 2
  // and 3 exist, and 0 is never valid.
  Model* m = Session::instance().model(static_cast<ProMdl>(solid));
  if (!isSolid(m)) return false;
  if (id == -1) return true;
  PartModel* p = partOf(solid);
  return p && id >= 1 && id <= int(p->geometry->simpreps.size());
}

// Asking again for the active id does nothing. A part is rebuilt from its current geometry into
// the requested representation, and the new geometry replaces the old. On failure the old geometry
// stays and the loader's text goes to stderr.
ProError activate(PartModel* p, int id) {
  if (p->geometry->activeRep == id) return PRO_TK_NO_ERROR;
  if (p->type == PRO_MDL_ASSEMBLY) {  // an assembly's representations exclude components
    p->geometry->activeRep = id;
    return PRO_TK_NO_ERROR;
  }
  LoadError error;
  std::unique_ptr<PartGeometry> next = buildRepresentation(*p->geometry, id, &error);
  if (!next) {
    std::cerr << "host: " << error.text() << "\n";
    return PRO_TK_GENERAL_ERROR;
  }
  p->replaceGeometry(std::move(next));
  return PRO_TK_NO_ERROR;
}

}  // namespace

// Looks in session by the name as given, then by the model name inside a path, and loads only when
// both miss. The model-name match needs the extension, in any case, to fit the type: a name ending
// in .asm never finds a part this way. A failed load returns its status and leaves *out unchanged.
ProError vexhost::solidInSessionOrLoaded(const wchar_t* name, ProMdlType type, Model** out) {
  const char* extension = type == PRO_MDL_PART ? "prt" : "asm";
  Model* m = Session::instance().findModel(type, name);
  if (!m) {
    // A path names a model in session by its model name, whatever its folder and version (an
    // instance has no file; a model may come from another folder than the working directory).
    std::string file = narrow(name);
    // The cut is made after the last backslash, slash or drive colon, so both path styles reduce
    // to the file name.
    size_t cut = file.find_last_of("\\/:");
    ModelFileName split = splitModelFileName(cut == std::string::npos ? file : file.substr(cut + 1));
    if (lowerCase(split.extension) == extension)
      m = Session::instance().findModel(type, widen(split.name));
  }
  if (!m) {
    // A path is loaded as it stands, a bare name from the working directory.
    ProMdl loaded = nullptr;
    // The same separators choose the loader: a path goes to ProMdlLoad, anything else to
    // ProMdlRetrieve.
    bool path = std::wstring(name).find_first_of(L":\\/") != std::wstring::npos;
    ProError status = path ? ProMdlLoad(name, type, PRO_B_FALSE, &loaded)
                           : ProMdlRetrieve(name, type, &loaded);
    if (status != PRO_TK_NO_ERROR) return status;
    m = Session::instance().model(loaded);
  }
  *out = m;
  return PRO_TK_NO_ERROR;
}

extern "C" {

// ---- family tables ---------------------------------------------------------------------------

ProError ProFamtableInit(ProMdl model, ProFamtable* table) {
  // The table stores the owner's type, id and handle. The later family calls use only owner and
  // look it up in session again each time, so a table whose model has since been erased is
  // refused.
  VEX_HOST_CALL();
  Model* m = Session::instance().model(model);
  if (!isSolid(m) || !table) return PRO_TK_BAD_INPUTS;
  *table = ProFamtable{m->type == PRO_MDL_PART ? PRO_PART : PRO_ASSEMBLY, m->id, model};
  return PRO_TK_NO_ERROR;
}

ProError ProFamtableCheck(ProFamtable* table) {
  VEX_HOST_CALL();
  if (!table || !isSolid(Session::instance().model(table->owner))) return PRO_TK_BAD_INPUTS;
  PartModel* p = partOf(table->owner);
  // A solid that partOf does not resolve, or a part with no instances, gives E_NOT_FOUND.
  return p && !p->geometry->instances.empty() ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
}

ProError ProFamtableInstanceVisit(ProFamtable* table, ProFamtableInstanceAction action,
                                  ProFamtableInstanceFilter filter, ProAppData data) {
  VEX_HOST_CALL();
  if (!table || !action || !isSolid(Session::instance().model(table->owner)))
    return PRO_TK_BAD_INPUTS;
  // Handles are built from the instance names before the visit starts, so it runs over a fixed
  // list. The alive test resolves each handle again, which skips an instance removed by an earlier
  // callback.
  std::vector<ProFaminstance> list;
  if (PartModel* p = partOf(table->owner))
    for (const auto& i : p->geometry->instances) {
      ProFaminstance fi{};
      copyToBuffer(widen(i.name), fi.name, PRO_NAME_SIZE);
      fi.parent = table->owner;
      list.push_back(fi);
    }
  return runToolkitVisit(
      list, [](const ProFaminstance& fi) { return instanceOf(&fi) != nullptr; }, filter, action,
      data);
}

// An instance already in session is returned as it is. Otherwise it is built from the generic and
// added to the session, so a second call finds it by name.
ProError ProFaminstanceRetrieve(ProFaminstance* instance, ProMdl* model) {
  VEX_HOST_CALL();
  if (!model) return PRO_TK_BAD_INPUTS;
  PartModel* generic = nullptr;
  const FamilyInstance* i = nullptr;
  if (ProError status = findInstance(instance, &i, &generic); status != PRO_TK_NO_ERROR)
    return status;
  if (Model* m = instanceInSession(*i)) {
    *model = m->handle();
    return PRO_TK_NO_ERROR;
  }
  // The instance comes from the generic's file, in its master representation.
  LoadError error;
  PartGeometry* base = generic->geometry.get();
  std::unique_ptr<PartGeometry> master;
  // When the generic has a user representation active, a master rebuild is made first so the
  // instance is built from all features. The generic keeps its own representation.
  if (base->activeRep != -1) {
    master = buildRepresentation(*base, -1, &error);
    base = master.get();
  }
  // base is null only when the master rebuild failed, and error then already holds its text.
  std::unique_ptr<PartGeometry> built =
      base ? buildFamilyInstance(*base, i->name, &error) : nullptr;
  if (!built) {
    std::cerr << "host: " << error.text() << "\n";
    return PRO_TK_GENERAL_ERROR;
  }
  auto m = std::make_unique<PartModel>(std::move(built));
  m->file = generic->file;
  m->version = generic->version;
  // The stamp joins the generic's stamp and the instance name with a hyphen: stamp s1 and instance
  // M8 give s1-M8.
  m->stamp = generic->stamp + "-" + i->name;
  *model = Session::instance().addModel(std::move(m));
  return PRO_TK_NO_ERROR;
}

// Unlike ProFaminstanceRetrieve this never builds: an instance that is not in session gives
// E_NOT_FOUND.
ProError ProFaminstanceMdlGet(ProFaminstance* instance, ProMdl* model) {
  VEX_HOST_CALL();
  if (!model) return PRO_TK_BAD_INPUTS;
  const FamilyInstance* i = nullptr;
  if (ProError status = findInstance(instance, &i); status != PRO_TK_NO_ERROR) return status;
  Model* m = instanceInSession(*i);
  if (!m) return PRO_TK_E_NOT_FOUND;
  *model = m->handle();
  return PRO_TK_NO_ERROR;
}

ProError ProFaminstanceErase(ProFaminstance* instance) {
  VEX_HOST_CALL();
  const FamilyInstance* i = nullptr;
  if (ProError status = findInstance(instance, &i); status != PRO_TK_NO_ERROR) return status;
  Model* m = instanceInSession(*i);
  if (!m) return PRO_TK_E_NOT_FOUND;
  // Only the instance's session model is erased. The generic's family table still lists the name,
  // so Retrieve can build it again.
  return Session::instance().eraseModel(m, false);
}

// ---- simplified representations --------------------------------------------------------------

ProError ProSimprepActiveGet(ProSolid solid, ProSimprep* rep) {
  VEX_HOST_CALL();
  Model* m = Session::instance().model(static_cast<ProMdl>(solid));
  if (!isSolid(m) || !rep) return PRO_TK_BAD_INPUTS;
  PartModel* p = partOf(solid);
  *rep = ProSimprep{solid, p ? p->geometry->activeRep : -1};
  return PRO_TK_NO_ERROR;
}

ProError ProSimprepTypeGet(ProSimprep* rep, ProSimprepType* type) {
  VEX_HOST_CALL();
  // A handle whose id no longer exists on its owner is refused rather than given a type.
  if (!rep || !type || !repExists(rep->owner, rep->id)) return PRO_TK_BAD_INPUTS;
  *type = rep->id == -1 ? PRO_SIMPREP_MASTER_REP : PRO_SIMPREP_USER_DEFINED;
  return PRO_TK_NO_ERROR;
}

ProError ProSimprepInit(const wchar_t* name, int id, ProSolid solid, ProSimprep* rep) {
  VEX_HOST_CALL();
  Model* m = Session::instance().model(static_cast<ProMdl>(solid));
  if (!isSolid(m) || !rep) return PRO_TK_BAD_INPUTS;
  PartModel* p = partOf(solid);
  // A non-empty name overrides id. Master Rep matches in any case. A user name is matched in any
  // case, and with duplicates the last one wins. An unknown name leaves id 0, which repExists
  // refuses, so the call gives E_NOT_FOUND. With a null or empty name, the given id is checked as
  // it is.
  if (name && name[0]) {
    std::string wanted = narrow(name);
    if (strcasecmp(wanted.c_str(), "Master Rep") == 0)
      id = -1;
    else {
      id = 0;
      if (p)
        for (const auto& r : p->geometry->simpreps)
          if (strcasecmp(r.name.c_str(), wanted.c_str()) == 0) id = r.id;
    }
  }
  if (!repExists(solid, id)) return PRO_TK_E_NOT_FOUND;
  *rep = ProSimprep{solid, id};
  return PRO_TK_NO_ERROR;
}

ProError ProSimprepActivate(ProSolid solid, ProSimprep* rep) {
  VEX_HOST_CALL();
  // The handle must belong to this solid. A solid that partOf does not resolve has nothing to
  // rebuild and succeeds.
  if (!rep || rep->owner != solid || !repExists(solid, rep->id)) return PRO_TK_BAD_INPUTS;
  PartModel* p = partOf(solid);
  return p ? activate(p, rep->id) : PRO_TK_NO_ERROR;
}

ProError ProSolidSimprepVisit(ProSolid solid, ProSimprepFilter filter, ProSimprepAction action,
                              ProAppData data) {
  VEX_HOST_CALL();
  Model* m = Session::instance().model(static_cast<ProMdl>(solid));
  if (!isSolid(m) || !action) return PRO_TK_BAD_INPUTS;
  // Only user representations are listed; the master is never visited.
  std::vector<ProSimprep> list;
  if (PartModel* p = partOf(solid))
    for (const auto& r : p->geometry->simpreps) list.push_back(ProSimprep{solid, r.id});
  return runToolkitVisit(
      list, [](const ProSimprep& r) { return repExists(r.owner, r.id); }, filter, action, data);
}

ProError ProPartSimprepRetrieve(const wchar_t* part_name, ProSimprepType type,
                                const wchar_t* rep_name, ProPart* part) {
  VEX_HOST_CALL();
  if (!part_name || !part || !part_name[0]) return PRO_TK_BAD_INPUTS;
  Model* m = nullptr;
  if (ProError status = solidInSessionOrLoaded(part_name, PRO_MDL_PART, &m);
      status != PRO_TK_NO_ERROR)
    return status;
  PartModel* p = dynamic_cast<PartModel*>(m);
  if (!p) return PRO_TK_BAD_INPUTS;
  ProSolid solid = static_cast<ProSolid>(p->handle());
  int id = -1;
  // For a master request, rep_name is ignored. For any other type the name must resolve; the 0
  // passed as id is overridden by that name.
  if (type != PRO_SIMPREP_MASTER_REP) {
    ProSimprep rep;
    if (!rep_name || !rep_name[0] || ProSimprepInit(rep_name, 0, solid, &rep) != PRO_TK_NO_ERROR)
      return PRO_TK_E_NOT_FOUND;
    id = rep.id;
  }
  // The session model is switched in place, so a part that was already in session in another
  // representation changes for every holder of its handle.
  ProError status = activate(p, id);
  if (status != PRO_TK_NO_ERROR) return status;
  *part = solid;
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
