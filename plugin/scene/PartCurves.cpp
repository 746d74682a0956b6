// ProEPartSceneCreator::populateCurves: the part's visible curves as edges of its curve body,
// lines from their own data and every other curve in the host's NURBS form, in metres.
#include <ProCurve.h>
#include <vexcore/VXBody.h>
#include <vexcore/VXEdge.h>

#include "CurveGeometry.h"
#include "CurveRecords.h"
#include "EntryLog.h"
#include "ProECurve.h"
#include "ProEPart.h"
#include "ProEPartSceneCreator.h"
#include "SceneGeometry.h"
#include "TranslationLosses.h"

void addCurveEdge(ProECurve* curve, VXBody* body, const Transform3d& toMetres) {
  VXEdge* edge = nullptr;
  if (body->createEdge(&edge, nullptr, false) != VX_SUCCESS || !edge) {
    noteTranslationLoss("a curve");
    return;
  }
  noteUnlessDone(edge->setColor(curve->getColor()) == VX_SUCCESS, "the colour of a curve");
  noteUnlessDone(edge->setPattern(curve->getLinePattern()) == VX_SUCCESS, "the line of a curve");

  ProCurvedata own{};
  bool hasOwn = curve->getData(own);
  // A type the host would not tell is the one the curve's own data holds.
  int type = -1;
  bool typed = ProECurve::readType(curve->getCurve(), &type);
  if ((type != -1 || !typed) && hasOwn && getCurveEntityType(own) == PRO_ENT_LINE) {
    transformCurveData(own, toMetres);
    addCurvesToVX(own, edge);
    return;
  }
  ProCurvedata* nurbs = nullptr;
  if (ProCurveToNURBS(curve->getCurve(), &nurbs) != PRO_TK_NO_ERROR || !nurbs) {
    noteTranslationLoss("a curve");
    return;
  }
  // The copy shares the host record's arrays, which are freed right after.
  ProCurvedata copy = *nurbs;
  transformCurveData(copy, toMetres);
  addCurvesToVX(copy, edge);
  ProCurveDataFree(&nurbs);
}

bool ProEPartSceneCreator::populateCurves(ProEPart* part, VXBody* curveBody) {
  logEntry("ProEPartSceneCreator::populateCurves");
  if (!part || !curveBody) return true;
  Transform3d toMetres;
  toMetres.scale(part->getMetreFactor());
  for (ProECurve* curve : part->getCurves()) {
    int id = -1;
    if (ProCurveIdGet(curve->getCurve(), &id) != PRO_TK_NO_ERROR || id == -1) {
      noteTranslationLoss("a curve of " + part->getName());
      continue;
    }
    if (!part->isFeatureVisible(id)) continue;
    addCurveEdge(curve, curveBody, toMetres);
  }
  return true;
}
