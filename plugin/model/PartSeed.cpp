// ProEPart::seed: what of a part is shown. Items on hidden layers, inactive curves and the
// components of hidden composite curves become invisible ids; visible curves and datum planes
// are collected for the curve body and the datum faces.
#include <ProCurve.h>
#include <ProLayer.h>
#include <ProModelitem.h>
#include <ProSimprep.h>
#include <ProSolid.h>

#include <set>

#include "DocumentKind.h"
#include "EntryLog.h"
#include "HiddenLayerItems.h"
#include "ProEApp.h"
#include "ProECurve.h"
#include "ProEDatumSurface.h"
#include "ProEEdge.h"
#include "ProEExportSettings.h"
#include "ProEPart.h"
#include "TranslationLosses.h"

namespace {

// These are the filters for the layer, feature and item visits. Each one answers PRO_TK_NO_ERROR
// for whatever it is given.
ProError acceptLayer(ProLayer*, ProAppData) {
  return PRO_TK_NO_ERROR;
}
ProError acceptFeature(ProFeature*, ProAppData) {
  return PRO_TK_NO_ERROR;
}
ProError acceptItem(ProGeomitem*, ProAppData) {
  return PRO_TK_NO_ERROR;
}

// data is the std::set<int> handed over by curveComponentIds. Because it is a set, a repeated id
// is kept once, and an id of -1 is not added. Returning no error after a failed piece lets the
// visit go on to the remaining pieces.
ProError collectComponentId(ProCurve component, ProCurve, int, ProBoolean, ProError,
                            ProAppData data) {
  int id = -1;
  if (ProCurveIdGet(component, &id) != PRO_TK_NO_ERROR)
    noteTranslationLoss("a piece of a composite curve");
  else if (id != -1)
    static_cast<std::set<int>*>(data)->insert(id);
  return PRO_TK_NO_ERROR;
}

}  // namespace

std::set<int> curveComponentIds(ProCurve composite) {
  std::set<int> ids;
  // A curve that is not composite has no pieces: the host says so with its status.
  ProError status = ProCurveCompVisit(composite, &collectComponentId, nullptr, &ids);
  // Ids collected before a visit broke off are still returned to the caller.
  if (status != PRO_TK_BAD_CONTEXT) noteBrokenVisit(status, "the pieces of a composite curve");
  return ids;
}

namespace {

// The current model, or null when there is none.
ProMdl currentModel() {
  ProMdl model = nullptr;
  ProEApp::getInstance().getCurrent(model);
  return model;
}

}  // namespace

void ProEPart::seed() {
  logEntry("ProEPart::seed");
  // Seeding is skipped only when an earlier seed found edges or curves. A part whose seed found
  // only datum planes, or nothing at all, is seeded again on each call.
  if (seeded_ && (!seeded_->edges.empty() || !seeded_->curves.empty())) return;
  // Layers are visited first, so the ids they mark invisible are already added when the feature
  // visit calls isFeatureVisible.
  noteBrokenVisit(ProMdlLayerVisit(getModel(), &ProEPart::visitLayer, &acceptLayer, this),
                  "the layers of " + getName());
  noteBrokenVisit(ProSolidFeatVisit(static_cast<ProSolid>(getModel()), &ProEPart::visitFeature,
                                    &acceptFeature, this),
                  "curves and datum planes of " + getName());
}

ProError ProEPart::visitLayer(ProLayer* layer, ProAppData data) {
  auto* part = static_cast<ProEPart*>(data);
  for (const ProLayerItem& item : hiddenLayerItems(layer, part)) {
    part->addInvisibleFeature(item.id);
    ProCurve curve = nullptr;
    // For every item, the host is asked for a curve handle, and the item is treated as a curve
    // only when its type is PRO_CURVE. The pieces of such a curve are hidden along with the curve
    // itself.
    if (ProCurveInit(static_cast<ProSolid>(part->getModel()), item.id, &curve) == PRO_TK_NO_ERROR &&
        item.type == PRO_CURVE) {
      for (int id : curveComponentIds(curve)) part->addInvisibleFeature(id);
    }
  }
  return PRO_TK_NO_ERROR;
}

ProError ProEPart::visitFeature(ProFeature* feature, ProError, ProAppData data) {
  auto* part = static_cast<ProEPart*>(data);
  ProFeatStatus status = PRO_FEAT_FAILED;
  ProBoolean visible = PRO_B_FALSE;
  // When either host call fails, status stays PRO_FEAT_FAILED or visible stays PRO_B_FALSE. Either
  // way, the feature does not count as shown below.
  if (ProFeatureStatusGet(feature, &status) != PRO_TK_NO_ERROR ||
      ProFeatureVisibilityGet(feature, &visible) != PRO_TK_NO_ERROR)
    noteTranslationLoss("a feature of " + part->getName());
  ProBoolean hidden = PRO_B_FALSE;
  // The status of this call is not checked, and a failure leaves hidden as PRO_B_FALSE.
  ProModelitemIsHidden(feature, &hidden);
  bool ok = part->isFeatureVisible(feature->id) && !hidden;

  // With no current model nothing counts as a part or as a special representation.
  ProMdl current = currentModel();
  ProMdlType type = PRO_MDL_UNUSED;
  // The value -1 stays unless an active simplified representation gives its type, so it never
  // matches PRO_SIMPREP_GEOM_REP.
  ProSimprepType representation = -1;
  if (current) {
    ProMdlTypeGet(current, &type);
    ProSimprep rep{};
    if (ProSimprepActiveGet(static_cast<ProSolid>(current), &rep) == PRO_TK_NO_ERROR)
      ProSimprepTypeGet(&rep, &representation);
  }

  // shown is the host's own view: visible and active. ok is the plug-in's invisible list together
  // with the hidden flag.
  bool shown = visible == PRO_B_TRUE && status == PRO_FEAT_ACTIVE;
  auto visit = [&](ProType kind, ProGeomitemAction action) {
    noteUnlessDone(
        !isBrokenVisit(ProFeatureGeomitemVisit(feature, kind, action, &acceptItem, part)),
        [&] { return "curves and datum planes of " + part->getName(); });
  };
  // In a geometry representation, curves are visited when either test passes, and datum planes are
  // never visited. For example, an active, visible feature on a hidden layer has its curves read
  // there, but not in any other representation. Elsewhere both tests must pass, and datum planes
  // are visited only when the current model is a part.
  if (representation == PRO_SIMPREP_GEOM_REP) {
    if (shown || ok) visit(PRO_CURVE, &ProEPart::visitItem);
  } else if (shown && ok) {
    visit(PRO_CURVE, &ProEPart::visitItem);
    if (type == PRO_MDL_PART) visit(PRO_SURFACE, &ProEPart::visitDatumPlane);
  }
  return PRO_TK_NO_ERROR;
}

ProError ProEPart::visitItem(ProGeomitem* item, ProError, ProAppData data) {
  auto* part = static_cast<ProEPart*>(data);
  // Visibility here is looked up by the item's own id in the part's invisible list.
  bool visible = part->isFeatureVisible(item->id);
  ProBoolean inactive = PRO_B_FALSE;
  ProGeomitemIsInactive(item, &inactive);

  if (item->type == PRO_EDGE) {
    ProEdge edge = nullptr;
    // An inactive or invisible edge, or one the host cannot convert, is skipped without noting a
    // loss.
    if (!inactive && visible && ProGeomitemToEdge(item, &edge) == PRO_TK_NO_ERROR) {
      if (auto* wrapper = ProEObject::getObject<ProEEdge>(ProEObjectKey(edge)))
        part->seeded().edges.emplace(item->id, wrapper);
    }
    return PRO_TK_NO_ERROR;
  }
  // Items other than edges and curves are ignored.
  if (item->type != PRO_CURVE) return PRO_TK_NO_ERROR;

  ProCurve curve = nullptr;
  if (ProGeomitemToCurve(item, &curve) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("a curve of " + part->getName());
    return PRO_TK_NO_ERROR;
  }
  // Without its type a curve could be a composite's parts or no curve at all.
  int type = -1;
  if (!ProECurve::readType(curve, &type)) {
    noteTranslationLoss("a curve of " + part->getName());
    return PRO_TK_NO_ERROR;
  }
  // An inactive composite hides its pieces, not its own id. Any other inactive curve hides its own
  // id.
  if (inactive) {
    if (type == PRO_ENT_CMP_CRV) {
      for (int id : curveComponentIds(curve)) part->addInvisibleFeature(id);
    } else {
      part->addInvisibleFeature(item->id);
    }
    return PRO_TK_NO_ERROR;
  }
  if (type == PRO_ENT_CMP_CRV) {
    // The pieces are stored under their own ids, not the composite's id, and each needs its own
    // handle from the host.
    for (int id : curveComponentIds(curve)) {
      if (!visible) {
        part->addInvisibleFeature(id);
        continue;
      }
      // A component the host cannot give has no handle to translate.
      ProCurve component = nullptr;
      if (ProCurveInit(static_cast<ProSolid>(part->getModel()), id, &component) !=
          PRO_TK_NO_ERROR) {
        noteTranslationLoss("a curve of " + part->getName());
        continue;
      }
      if (auto* wrapper = ProEObject::getObject<ProECurve>(ProEObjectKey(component)))
        part->seeded().curves.emplace(id, wrapper);
    }
  } else if (type == PRO_ENT_NONE) {
    // A curve of type none is never collected. When it is invisible, its id is marked invisible.
    if (!visible) part->addInvisibleFeature(item->id);
  } else if (visible) {
    if (auto* wrapper = ProEObject::getObject<ProECurve>(ProEObjectKey(curve)))
      part->seeded().curves.emplace(item->id, wrapper);
  } else {
    // A visible curve reaches the curve list, and an invisible one only marks its id invisible.
    part->addInvisibleFeature(item->id);
  }
  return PRO_TK_NO_ERROR;
}

ProError ProEPart::visitDatumPlane(ProGeomitem* item, ProError, ProAppData data) {
  auto* part = static_cast<ProEPart*>(data);
  ProBoolean inactive = PRO_B_FALSE;
  ProGeomitemIsInactive(item, &inactive);
  // Inactive items and items that are not surfaces are ignored without noting a loss.
  if (inactive || item->type != PRO_SURFACE) return PRO_TK_NO_ERROR;
  ProSurface surface = nullptr;
  ProBoolean isDatum = PRO_B_FALSE;
  ProMdl current = currentModel();
  // The datum test uses the current model when there is one, and otherwise the part's own model.
  if (ProGeomitemToSurface(item, &surface) != PRO_TK_NO_ERROR ||
      ProSurfaceIsDatumPlane(current ? current : part->getModel(), surface, &isDatum) !=
          PRO_TK_NO_ERROR) {
    // Only datum planes the file is to show can be lost from it.
    if (ProEExportSettings::getInstance()->isExportDatums(kStoredKind))
      noteTranslationLoss("a datum plane of " + part->getName());
    return PRO_TK_NO_ERROR;
  }
  // Surfaces that are not datum planes are dropped silently.
  if (isDatum == PRO_B_TRUE) {
    if (auto* wrapper = ProEObject::getObject<ProEDatumSurface>(ProEObjectKey(surface)))
      part->seeded().datumSurfaces.emplace(item->id, wrapper);
  }
  return PRO_TK_NO_ERROR;
}
