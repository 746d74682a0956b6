// Toolkit calls on part models as a whole: creating an empty one, feature, surface, quilt and layer visits, features
// and model items, mass properties, outline, units, material and appearances.
#include <ProArray.h>
#include <ProLayer.h>
#include <ProMaterial.h>
#include <ProModelitem.h>
#include <ProSimprep.h>
#include <ProSolid.h>
#include <ProUnits.h>
#include <prodb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>

#include "Measure.h"
#include "PartModel.h"
#include "assembly/AssemblyModel.h"
#include "Visit.h"
#include "host/Arrays.h"
#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

using namespace vexhost;

namespace {

// A handle of another type or an owner that is no part in session gives null; owner is set as soon
// as the part is found, even when the id then names no feature.
Feature* featureOf(const ProModelitem* f, PartModel** owner = nullptr) {
  if (!f || f->type != PRO_FEATURE) return nullptr;
  PartModel* p = partOf(f->owner);
  if (!p) return nullptr;
  if (owner) *owner = p;
  return p->geometry->feature(f->id);
}

// Layer ids are 1-based positions in the part's layer list: id 1 is layers[0], while 0 and any id
// past the last layer are refused.
const Layer* layerOf(const ProLayer* l) {
  if (!l || l->type != PRO_LAYER) return nullptr;
  PartModel* p = partOf(l->owner);
  if (!p || l->id < 1 || l->id > int(p->geometry->layers.size())) return nullptr;
  return &p->geometry->layers[l->id - 1];
}

// Any kernel type name not listed here, an empty one included, is reported as PRO_FEAT_SURFACE.
int featureType(const std::string& t) {
  if (t == "protrusion") return PRO_FEAT_PROTRUSION;
  if (t == "cut") return PRO_FEAT_CUT;
  if (t == "hole") return PRO_FEAT_HOLE;
  if (t == "import") return PRO_FEAT_IMPORT;
  if (t == "quilt") return PRO_FEAT_QUILT;
  if (t == "datum_plane") return PRO_FEAT_DATUM;
  if (t == "datum_axis") return PRO_FEAT_DATUM_AXIS;
  if (t == "csys") return PRO_FEAT_CSYS;
  if (t == "curve") return PRO_FEAT_CURVE;
  if (t == "component") return PRO_FEAT_COMPONENT;
  return PRO_FEAT_SURFACE;
}

// Resetting the whole record first leaves every field not set below at zero.
void fillProps(const Appearance& a, ProSurfaceProps* p) {
  *p = ProSurfaceProps{};
  p->ambient = a.ambient;
  p->diffuse = a.diffuse;
  p->highlight = a.highlight;
  p->shininess = a.shininess;
  p->threshold = a.threshold;
  p->transparency = a.transparency;
  for (int i = 0; i < 3; ++i) {
    p->colorRgb[i] = a.color[i];
    p->highlightRgb[i] = a.highlightColor[i];
  }
  p->reflection = a.reflection;
  p->reserved1 = 1.0;
  // The name pointer borrows the appearance's string, so the filled props are only usable while
  // that appearance lives.
  p->textureName = a.textureName ? a.textureName->c_str() : nullptr;
  p->reserved4 = 0.5;
  p->texturePlacementKind = a.texturePlacementKind;
  for (int i = 0; i < 12; ++i) p->texturePlacement[i] = a.texturePlacement[i];
  p->textureType = a.textureType;
  p->textureOffsetU = a.textureOffset[0];
  p->textureOffsetV = a.textureOffset[1];
  p->textureAngle = a.textureAngle;
  p->textureScaleU = a.textureScale[0];
  p->textureScaleV = a.textureScale[1];
  p->textureFlipU = a.textureFlip[0];
  p->textureFlipV = a.textureFlip[1];
}

// Moves mass properties into the frame of a coordinate system (origin o, axes as rows of r).
void toFrame(MassProps& m, const CsysItem& c) {
  // rot takes the dot product of a vector with each axis row, which gives that vector's components
  // in the coordinate system's frame.
  const Vec3* rows[3] = {&c.x, &c.y, &c.z};
  auto rot = [&](const Vec3& v) {
    Vec3 out{};
    for (int i = 0; i < 3; ++i)
      out[i] = (*rows[i])[0] * v[0] + (*rows[i])[1] * v[1] + (*rows[i])[2] * v[2];
    return out;
  };
  // The centre is shifted to the frame origin before rotating: centre (3,0,0), origin (1,0,0) and
  // identity axes give (2,0,0).
  m.centre = rot({m.centre[0] - c.origin[0], m.centre[1] - c.origin[1], m.centre[2] - c.origin[2]});
  double t[3][3] = {};
  // The central tensor is rotated as R·T·Rᵀ, with R holding the frame axes as rows, so it keeps
  // its meaning about the centre.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) t[i][j] += (*rows[i])[k] * m.centreTensor[k][l] * (*rows[j])[l];
  std::memcpy(m.centreTensor, t, sizeof t);
  // Parallel-axis shift from the centre to the frame origin: add mass·(r²·I − c·cᵀ). For mass 2
  // and centre (1,0,0), xx is unchanged, yy and zz each grow by 2 and the off-diagonals stay as
  // they were.
  double r2 = m.centre[0] * m.centre[0] + m.centre[1] * m.centre[1] + m.centre[2] * m.centre[2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      m.csysTensor[i][j] =
          m.centreTensor[i][j] + m.mass * ((i == j ? r2 : 0) - m.centre[i] * m.centre[j]);
      // The inertia matrix takes the tensor's diagonal and the negated off-diagonal terms.
      m.csysInertia[i][j] = i == j ? m.csysTensor[i][j] : -m.csysTensor[i][j];
    }
  // Principal axes are directions, so they are rotated without the origin shift.
  for (auto& axis : m.principalAxes) {
    Vec3 a = rot({axis[0], axis[1], axis[2]});
    for (int i = 0; i < 3; ++i) axis[i] = a[i];
  }
}

}  // namespace

extern "C" {

// Only parts can be created. The name must be non-empty and shorter than PRO_NAME_SIZE, and a part
// already in session under that name gives PRO_TK_E_FOUND; the new geometry is empty apart from
// its name.
ProError ProSolidCreate(const wchar_t* name, ProType type, ProSolid* solid) {
  VEX_HOST_CALL();
  if (!name || !solid || type != PRO_PART) return PRO_TK_BAD_INPUTS;
  size_t length = std::wcslen(name);
  if (length == 0 || length >= PRO_NAME_SIZE) return PRO_TK_BAD_INPUTS;
  Session& s = Session::instance();
  if (s.findModel(PRO_MDL_PART, name)) return PRO_TK_E_FOUND;
  auto geometry = std::make_unique<PartGeometry>();
  geometry->name = narrow(name);
  *solid = static_cast<ProSolid>(s.addModel(std::make_unique<PartModel>(std::move(geometry))));
  return PRO_TK_NO_ERROR;
}

// ---- visits of solids ----------------------------------------------------------------------

ProError ProSolidFeatVisit(ProSolid solid, ProFeatureVisitAction action,
                           ProFeatureFilterAction filter, ProAppData data) {
  VEX_HOST_CALL();
  PartModel* p = partOf(solid);
  if (!p || !action) return PRO_TK_BAD_INPUTS;
  std::vector<ProFeature> list;
  for (const auto& f : p->geometry->features)
    list.push_back(ProFeature{PRO_FEATURE, f->id, p->handle()});
  // Features are visited in order of feature number; stable_sort keeps the features-list order
  // among features that share a number.
  std::stable_sort(list.begin(), list.end(), [&](const ProFeature& a, const ProFeature& b) {
    return p->geometry->feature(a.id)->number < p->geometry->feature(b.id)->number;
  });
  // The predicate given to runToolkitVisit accepts a handle only while it still resolves to a
  // feature of a part in session.
  return runToolkitVisit(
      list, [](const ProFeature& f) { return featureOf(&f) != nullptr; }, filter, action, data);
}

ProError ProSolidSurfaceVisit(ProSolid solid, ProSurfaceVisitAction action,
                              ProSurfaceFilterAction filter, ProAppData data) {
  VEX_HOST_CALL();
  PartModel* p = partOf(solid);
  if (!p || !action) return PRO_TK_BAD_INPUTS;
  std::vector<ProSurface> list;
  // Only the surfaces that solidSurfaces returns are listed; quilts have their own visit below.
  for (SurfaceItem* s : p->geometry->solidSurfaces())
    list.push_back(reinterpret_cast<ProSurface>(s));
  return runToolkitVisit(
      list, [](ProSurface s) { return itemOf<SurfaceItem>(s) != nullptr; }, filter, action, data);
}

ProError ProSolidQuiltVisit(ProSolid solid, ProQuiltVisitAction action, ProQuiltFilterAction filter,
                            ProAppData data) {
  VEX_HOST_CALL();
  PartModel* p = partOf(solid);
  if (!p || !action) return PRO_TK_BAD_INPUTS;
  std::vector<ProQuilt> list;
  for (QuiltItem* q : p->geometry->itemsOf<QuiltItem>(ItemType::Quilt))
    list.push_back(reinterpret_cast<ProQuilt>(q));
  return runToolkitVisit(
      list, [](ProQuilt q) { return itemOf<QuiltItem>(q) != nullptr; }, filter, action, data);
}

// ---- features ------------------------------------------------------------------------------

ProError ProFeatureStatusGet(ProFeature* feature, ProFeatStatus* status) {
  VEX_HOST_CALL();
  Feature* f = featureOf(feature);
  if (!f || !status) return PRO_TK_BAD_INPUTS;
  *status = f->status;
  return PRO_TK_NO_ERROR;
}

ProError ProFeatureVisibilityGet(ProFeature* feature, ProBoolean* visible) {
  VEX_HOST_CALL();
  Feature* f = featureOf(feature);
  if (!f || !visible) return PRO_TK_BAD_INPUTS;
  *visible = f->visible ? PRO_B_TRUE : PRO_B_FALSE;
  return PRO_TK_NO_ERROR;
}

ProError ProFeatureNumberGet(ProFeature* feature, int* number) {
  VEX_HOST_CALL();
  Feature* f = featureOf(feature);
  if (!f || !number) return PRO_TK_BAD_INPUTS;
  *number = f->number;
  return PRO_TK_NO_ERROR;
}

ProError ProFeatureTypeGet(ProFeature* feature, ProFeattype* type) {
  VEX_HOST_CALL();
  Feature* f = featureOf(feature);
  if (!f || !type) return PRO_TK_BAD_INPUTS;
  *type = featureType(f->type);
  return PRO_TK_NO_ERROR;
}

ProError ProFeatureGeomitemVisit(ProFeature* feature, ProType item_type, ProGeomitemAction action,
                                 ProGeomitemFilter filter, ProAppData data) {
  VEX_HOST_CALL();
  PartModel* p = nullptr;
  Feature* f = featureOf(feature, &p);
  if (!f || !action) return PRO_TK_BAD_INPUTS;
  std::vector<ProGeomitem> list;
  for (Item* i : f->items) {
    // Curves that are components of another curve are left out. An item_type of PRO_TYPE_UNUSED
    // admits every type, and any other value must equal the item's host type.
    if (i->type == ItemType::Curve && static_cast<CurveItem*>(i)->component) continue;
    ProType t = proTypeOf(i->type);
    if (item_type != PRO_TYPE_UNUSED && t != item_type) continue;
    list.push_back(ProGeomitem{t, i->id, p->handle()});
  }
  return runToolkitVisit(
      list,
      [](const ProGeomitem& g) {
        // The predicate checks only that the owner and id still resolve; the item's type is not
        // checked again.
        PartModel* q = partOf(g.owner);
        return q && q->geometry->item(g.id);
      },
      filter, action, data);
}

// ---- model items ---------------------------------------------------------------------------

ProError ProModelitemNameGet(ProModelitem* item, ProName name) {
  VEX_HOST_CALL();
  if (!item || !name) return PRO_TK_BAD_INPUTS;
  PartModel* p = partOf(item->owner);
  if (!p) return PRO_TK_BAD_INPUTS;
  std::string text;
  // Names are looked up by the handle's type: features and layers by their own tables, simplified
  // representations by position, and everything else as a geometry item.
  if (item->type == PRO_FEATURE) {
    Feature* f = p->geometry->feature(item->id);
    if (!f) return PRO_TK_BAD_INPUTS;
    text = f->name;
  } else if (item->type == PRO_LAYER) {
    const Layer* l = layerOf(item);
    if (!l) return PRO_TK_BAD_INPUTS;
    text = l->name;
  } else if (item->type == PRO_SIMP_REP) {
    // Id -1 is the master representation with a fixed name; other ids are 1-based positions in
    // simpreps.
    if (item->id == -1) {
      text = "Master Rep";
    } else {
      const auto& reps = p->geometry->simpreps;
      if (item->id < 1 || item->id > int(reps.size())) return PRO_TK_BAD_INPUTS;
      text = reps[item->id - 1].name;
    }
  } else {
    Item* i = p->geometry->item(item->id);
    if (!i || proTypeOf(i->type) != item->type) return PRO_TK_BAD_INPUTS;
    // Only curves, axes, coordinate systems and datum-plane surfaces report their feature's name;
    // any other item, or one without a feature, gives PRO_TK_E_NOT_FOUND.
    bool named = i->type == ItemType::Curve || i->type == ItemType::Axis ||
                 i->type == ItemType::Csys ||
                 (i->type == ItemType::Surface && static_cast<SurfaceItem*>(i)->datumPlane);
    if (!named || !i->feature) return PRO_TK_E_NOT_FOUND;
    text = i->feature->name;
  }
  // An empty name from any source is also reported as not found instead of being copied as an
  // empty string.
  if (text.empty()) return PRO_TK_E_NOT_FOUND;
  copyToBuffer(widen(text), name, PRO_NAME_SIZE);
  return PRO_TK_NO_ERROR;
}

ProError ProModelitemIsHidden(ProModelitem* item, ProBoolean* hidden) {
  VEX_HOST_CALL();
  if (!item || !hidden) return PRO_TK_BAD_INPUTS;
  PartModel* p = partOf(item->owner);
  if (!p) return PRO_TK_BAD_INPUTS;
  if (item->type == PRO_FEATURE) {
    Feature* f = p->geometry->feature(item->id);
    if (!f) return PRO_TK_BAD_INPUTS;
    *hidden = f->hidden ? PRO_B_TRUE : PRO_B_FALSE;
    return PRO_TK_NO_ERROR;
  }
  // Only features can be hidden, yet the handle is still checked: an unknown id or a type that
  // does not match the item is bad input, and every valid item reports false.
  Item* i = p->geometry->item(item->id);
  if (!i || proTypeOf(i->type) != item->type) return PRO_TK_BAD_INPUTS;
  *hidden = PRO_B_FALSE;
  return PRO_TK_NO_ERROR;
}

// A feature is looked up by id, a layer by its 1-based position, and anything else as an item
// whose host type must equal type. Every miss gives PRO_TK_E_NOT_FOUND rather than bad input.
ProError ProModelitemInit(ProMdl model, int id, ProType type, ProModelitem* item) {
  VEX_HOST_CALL();
  PartModel* p = partOf(model);
  if (!p || !item) return PRO_TK_BAD_INPUTS;
  bool found = false;
  if (type == PRO_FEATURE)
    found = p->geometry->feature(id) != nullptr;
  else if (type == PRO_LAYER)
    found = id >= 1 && id <= int(p->geometry->layers.size());
  else if (Item* i = p->geometry->item(id))
    found = proTypeOf(i->type) == type;
  if (!found) return PRO_TK_E_NOT_FOUND;
  *item = ProModelitem{type, id, p->handle()};
  return PRO_TK_NO_ERROR;
}

// ---- layers --------------------------------------------------------------------------------

ProError ProMdlLayerVisit(ProMdl model, ProLayerAction action, ProLayerFilter filter,
                          ProAppData data) {
  VEX_HOST_CALL();
  PartModel* p = partOf(model);
  if (!p || !action) return PRO_TK_BAD_INPUTS;
  std::vector<ProLayer> list;
  for (size_t i = 0; i < p->geometry->layers.size(); ++i)
    list.push_back(ProLayer{PRO_LAYER, int(i) + 1, p->handle()});
  // The filter and action each receive a copy, so they cannot alter the visit list; without a
  // filter, every layer is passed to the action.
  return runVisit(
      list, [](const ProLayer& l) { return layerOf(&l) != nullptr; },
      [&](const ProLayer& l) {
        ProLayer copy = l;
        return filter ? filter(&copy, data) : PRO_TK_NO_ERROR;
      },
      [&](const ProLayer& l, ProError) {
        ProLayer copy = l;
        return action(&copy, data);
      });
}

ProError ProLayerDisplaystatusGet(ProLayer* layer, ProLayerDisplay* status) {
  VEX_HOST_CALL();
  const Layer* l = layerOf(layer);
  if (!l || !status) return PRO_TK_BAD_INPUTS;
  *status = l->status;
  return PRO_TK_NO_ERROR;
}

ProError ProLayerItemsGet(ProLayer* layer, ProLayerItem** items, int* count) {
  VEX_HOST_CALL();
  const Layer* l = layerOf(layer);
  if (!l || !items) return PRO_TK_BAD_INPUTS;
  PartModel* p = partOf(layer->owner);
  ProArray array = nullptr;
  if (vexhost::arrayAlloc(0, sizeof(ProLayerItem), 8, &array) != PRO_TK_NO_ERROR)
    return PRO_TK_OUT_OF_MEMORY;
  // Each id defaults to a feature. An id that names no feature but does name an item takes that
  // item's type, and an id naming neither stays PRO_FEATURE. Component features are marked with
  // kind 1.
  for (int id : l->ids) {
    ProLayerItem li{PRO_FEATURE, id, 0};
    Feature* f = p->geometry->feature(id);
    if (!f) {
      if (Item* i = p->geometry->item(id)) li.type = proTypeOf(i->type);
    } else if (f->type == "component") {
      li.kind = 1;
    }
    vexhost::arrayAdd(&array, PRO_VALUE_UNUSED, 1, &li);
  }
  *items = static_cast<ProLayerItem*>(array);
  // The count equals the number of ids, which is also the number of entries added; count may be
  // null.
  if (count) *count = int(l->ids.size());
  return PRO_TK_NO_ERROR;
}

// ---- measures ------------------------------------------------------------------------------

ProError ProSolidMassPropertyGet(ProSolid solid, const wchar_t* csys_name, ProMassProperty* out) {
  VEX_HOST_CALL();
  PartModel* p = partOf(solid);
  if (!p || !out) return PRO_TK_BAD_INPUTS;
  auto* assembly = assemblyOf(solid);
  // An assembly reports its combined properties, and anything else reports those of its own part
  // geometry.
  MassProps m = assembly ? assemblyMass(*assembly) : massProperties(*p->geometry);
  // The name is compared case-insensitively with the coordinate-system features of this model's
  // geometry; when several match, the last one in itemsOf order is used. A null or empty name
  // keeps the model's own frame.
  if (csys_name && csys_name[0]) {
    const CsysItem* frame = nullptr;
    for (CsysItem* c : p->geometry->itemsOf<CsysItem>(ItemType::Csys))
      if (c->feature && lowerCase(widen(c->feature->name)) == lowerCase(std::wstring(csys_name)))
        frame = c;
    if (!frame) return PRO_TK_E_NOT_FOUND;
    toFrame(m, *frame);
  }
  *out = ProMassProperty{};
  out->volume = m.volume;
  out->surface_area = m.area;
  out->density = m.density;
  out->mass = m.mass;
  std::memcpy(out->center_of_gravity, m.centre.data(), sizeof out->center_of_gravity);
  std::memcpy(out->coor_sys_inertia, m.csysInertia, sizeof out->coor_sys_inertia);
  std::memcpy(out->coor_sys_inertia_tensor, m.csysTensor, sizeof out->coor_sys_inertia_tensor);
  std::memcpy(out->cg_inertia_tensor, m.centreTensor, sizeof out->cg_inertia_tensor);
  std::memcpy(out->principal_moments, m.principalMoments.data(), sizeof out->principal_moments);
  std::memcpy(out->principal_axes, m.principalAxes, sizeof out->principal_axes);
  return PRO_TK_NO_ERROR;
}

ProError ProSolidOutlineGet(ProSolid solid, Pro3dPnt outline[2]) {
  VEX_HOST_CALL();
  PartModel* p = partOf(solid);
  if (!p || !outline) return PRO_TK_BAD_INPUTS;
  Vec3 lo{}, hi{};
  // A model without geometry has the point outline 0.
  if (auto* assembly = assemblyOf(solid))
    assemblyOutline(*assembly, &lo, &hi);
  else
    outlineBox(*p->geometry, &lo, &hi);
  std::memcpy(outline[0], lo.data(), sizeof(Pro3dPnt));
  std::memcpy(outline[1], hi.data(), sizeof(Pro3dPnt));
  return PRO_TK_NO_ERROR;
}

// ---- units and material ------------------------------------------------------------------

ProError ProMdlPrincipalunitsystemGet(ProMdl model, ProUnitsystem* system) {
  VEX_HOST_CALL();
  PartModel* p = partOf(model);
  if (!p || !system) return PRO_TK_BAD_INPUTS;
  *system = ProUnitsystem{};
  system->owner = model;
  // The system's owner is set to the model, so ProUnitsystemUnitGet can find the part again from
  // the system alone.
  copyToBuffer(widen(p->geometry->unitSystem), system->name, PRO_NAME_SIZE);
  return PRO_TK_NO_ERROR;
}

ProError ProUnitsystemUnitGet(ProUnitsystem* system, ProUnitType type, ProUnititem* unit) {
  VEX_HOST_CALL();
  if (!system || !unit) return PRO_TK_BAD_INPUTS;
  PartModel* p = partOf(system->owner);
  if (!p) return PRO_TK_BAD_INPUTS;
  std::string name;
  // Length and mass take their names from the geometry, time is always "sec", and any other unit
  // type is not found.
  if (type == PRO_UNITTYPE_LENGTH)
    name = p->geometry->lengthUnit.name;
  else if (type == PRO_UNITTYPE_MASS)
    name = p->geometry->massUnit.name;
  else if (type == PRO_UNITTYPE_TIME)
    name = "sec";
  else
    return PRO_TK_E_NOT_FOUND;
  *unit = ProUnititem{};
  unit->owner = system->owner;
  copyToBuffer(widen(name), unit->name, PRO_NAME_SIZE);
  return PRO_TK_NO_ERROR;
}

ProError ProMaterialCurrentGet(ProSolid part, ProMaterial* material) {
  VEX_HOST_CALL();
  PartModel* p = partOf(part);
  if (!p || !material) return PRO_TK_BAD_INPUTS;
  // A part without a material gives PRO_TK_E_NOT_FOUND and leaves material untouched.
  if (!p->geometry->material) return PRO_TK_E_NOT_FOUND;
  *material = ProMaterial{};
  copyToBuffer(widen(p->geometry->material->name), material->matl_name, PRO_NAME_SIZE);
  material->part = part;
  return PRO_TK_NO_ERROR;
}

// ---- appearances ---------------------------------------------------------------------------

int prodb_get_surface_props(ProMdl model, int type, int id, int, ProSurfaceProps* props) {
  // Returns an int instead of a status: an injected value is returned as it is, 0 means a bad
  // model, item or type, 2 means the matched appearance holds nothing, and 1 means props was
  // filled.
  int injected = 0;
  if (vexctl::injected(__func__, &injected)) return injected;
  PartModel* p = partOf(model);
  if (!p || !props) return 0;
  const OwnAppearance* a = nullptr;
  // For PRODB_SURFACE, id is a geometry item id that must be a surface.
  if (type == PRODB_SURFACE) {
    Item* i = p->geometry->item(id);
    if (!i || i->type != ItemType::Surface) return 0;
    a = &static_cast<SurfaceItem*>(i)->appearance;
  } else if (auto* assembly = assemblyOf(model); assembly && type == PRODB_SOLID) {
    // The assembly's own appearance (-1), or that of one of its components.
    const AssemblyComponent* c = id == -1 ? nullptr : assembly->component(id);
    if (id != -1 && !c) return 0;
    a = c ? &c->appearance : &p->geometry->appearance;
  } else if (type == PRODB_SOLID && id == p->id) {
    a = &p->geometry->appearance;
  } else {
    return 0;
  }
  // When the appearance slot holds nothing, 2 is returned and props is left as it was.
  if (!*a) return 2;
  fillProps(**a, props);
  return 1;
}

}  // extern "C"
