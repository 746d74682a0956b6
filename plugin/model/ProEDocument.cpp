// ProEDocument: creation by model type and the model queries (type, id, name, full path,
// background colour, view, units).
#include "ProEDocument.h"

#include <ProColor.h>
#include <ProUnits.h>
#include <ProView.h>
#include <vexcore/Logger.h>

#include "CurveRecords.h"
#include "EntryLog.h"
#include "HostMatrix.h"
#include "Paths.h"
#include "ProEComponent.h"
#include "ProEDrawing.h"
#include "ProEExportSettings.h"
#include "TranslationLosses.h"

namespace {

// The host's model type, -1 when the host gives none.
int readModelType(ProMdl model) {
  ProMdlType type = PRO_MDL_UNUSED;
  if (ProMdlTypeGet(model, &type) != PRO_TK_NO_ERROR) return PRO_MDL_UNUSED;
  return type;
}

}  // namespace

template <>
ProEDocument* ProEObject::getObject<ProEDocument>(const ProEObjectKey& key) {
  bool registered = false;
  // `registered` keeps a key already recorded with a null object from being built again.
  ProEDocument* found = ProEObjectRegistry::getInstance().find<ProEDocument>(key, &registered);
  if (found || registered) return found;
  return ProEDocument::create(key);
}

ProEDocument* ProEDocument::create(const ProEObjectKey& key) {
  int type = readModelType(reinterpret_cast<ProMdl>(key.getHandle()));
  // Both drawing types go to ProEDrawing; every other type is handed to ProEComponent, which gives
  // null unless it is a part or assembly.
  if (type == PRO_MDL_DRAWING || type == PRO_MDL_CE_DRAWING)
    return ProEObject::getObject<ProEDrawing>(key);
  return ProEObject::getObject<ProEComponent>(key);
}

int ProEDocument::getType() {
  logEntry("ProEDocument::getType");
  return readModelType(getModel());
}

int ProEDocument::getId() {
  logEntry("ProEDocument::getId");
  int id = 0;
  if (ProMdlIdGet(getModel(), &id) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("the id of a model");
    return 0;
  }
  return id;
}

ProEString ProEDocument::getName() {
  logEntry("ProEDocument::getName");
  ProName name = {};
  if (ProMdlNameGet(getModel(), name) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("the name of a model");
    return ProEString();
  }
  // The last slot is forced to the terminator, so a name that fills the buffer still ends inside
  // it.
  name[PRO_NAME_SIZE - 1] = L'\0';
  return ProEString(name);
}

ProEString ProEDocument::getFullPathName(bool withVersion, bool withType) {
  logEntry("ProEDocument::getFullPathName");
  ProMdldata data = {};
  // data starts zeroed, so if the host fills nothing, the name and type are empty.
  ProMdlDataGet(getModel(), &data);
  data.name[PRO_NAME_SIZE - 1] = L'\0';
  data.type[PRO_TYPE_SIZE - 1] = L'\0';
  // The name follows the directory directly: name bolt, type prt, version 3, with both flags,
  // gives the directory then bolt.prt.3.
  ProEString path = getCurrentDir();
  path += ProEString(data.name);
  if (withType) {
    path += ".";
    path += ProEString(data.type);
    // The version is only added together with the type.
    if (withVersion && data.version > 0) path += ProEString(".%d", data.version);
  }
  return path;
}

std::uint32_t ProEDocument::getBackGroundColor() {
  logEntry("ProEDocument::getBackGroundColor");
  ProColormap map{};
  if (ProColormapGet(PRO_COLOR_BACKGROUND, &map) != PRO_TK_NO_ERROR)
    noteTranslationLoss("the background colour");
  // The colormap starts zeroed, so a refused query packs to 0.
  return packClampedColor(map.red, map.green, map.blue);
}

void ProEDocument::getViewMatrix(ProMatrix& matrix) {
  logEntry("ProEDocument::getViewMatrix");
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix[r][c] = r == c ? 1.0 : 0.0;  // stays when the host fails
  if (ProViewMatrixGet(getModel(), nullptr, matrix) != PRO_TK_NO_ERROR)
    noteTranslationLoss("the view orientation of " + getName());
  normalizeMatrix(matrix);
}

Transform3d ProEDocument::getViewTransform() {
  logEntry("ProEDocument::getViewTransform");
  ProMatrix matrix = {};
  // Starts as the identity, which is kept when the host fails.
  for (int i = 0; i < 4; ++i) matrix[i][i] = 1.0;
  if (ProViewMatrixGet(getModel(), nullptr, matrix) != PRO_TK_NO_ERROR)
    noteTranslationLoss("the view orientation of " + getName());
  // Unlike getViewMatrix, the host's matrix is converted without normalising its rows.
  return toTransform3d(matrix);
}

ProEUnit ProEDocument::getLengthUnit() {
  if (lengthUnitRead_) return lengthUnit_;
  bool answered = false;
  ProEUnit unit = readUnit(0, &answered);
  // Only an answered query is cached; a refusal returns the current lengthUnit_, which is the
  // default unit before any answer.
  if (answered) {
    lengthUnit_ = unit;
    lengthUnitRead_ = true;
  }
  return lengthUnit_;
}

ProEUnit ProEDocument::getUnit(int kind) {
  bool answered = false;
  // Never cached: each call asks the host again and notes any refusal again.
  return readUnit(kind, &answered);
}

ProEUnit ProEDocument::readUnit(int kind, bool* answered) {
  logEntry("ProEDocument::getUnit");
  // Other kinds return the default unit without asking the host or noting a loss.
  if (kind != 0 && kind != 1) return {};
  // Only PRO_MDL_DRAWING is excluded here, with `answered` left false.
  if (readModelType(getModel()) == PRO_MDL_DRAWING) return {};
  ProUnitsystem system = {};
  ProUnititem unit = {};
  ProUnitType type = kind == 0 ? PRO_UNITTYPE_LENGTH : PRO_UNITTYPE_MASS;
  // Whatever is scaled by a unit the host refused is scaled by 0: the loss is named here, for
  // every step that asks.
  if (ProMdlPrincipalunitsystemGet(getModel(), &system) != PRO_TK_NO_ERROR ||
      ProUnitsystemUnitGet(&system, type, &unit) != PRO_TK_NO_ERROR) {
    noteTranslationLoss((kind == 0 ? "the length unit of " : "the mass unit of ") + getName());
    return {};
  }
  *answered = true;
  // Forced termination so a full-length unit name stays inside the buffer.
  unit.name[PRO_NAME_SIZE - 1] = L'\0';
  ProEString name(unit.name);
  // A mass unit is returned without touching the export settings.
  if (kind == 1) return readMassUnit(name.GetString());
  ProEUnit length = readLengthUnit(name.GetString());
  // An id of -1 marks a name readLengthUnit does not know; only known ids reach the export
  // settings.
  if (length.id != -1) ProEExportSettings::getInstance()->setUnitType(length.id);
  return length;
}
