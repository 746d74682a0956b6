// ProESurface: the surface id and the surface's own appearance.
#include "ProESurface.h"

#include "EntryLog.h"
#include "ProEDocument.h"
#include "TranslationLosses.h"

int ProESurface::getId() {
  logEntry("ProESurface::getId");
  int id = 0;
  if (ProSurfaceIdGet(getSurface(), &id) != PRO_TK_NO_ERROR) return 0;
  return id;
}

bool ProESurface::getProps(ProESurfaceProps& props) {
  logEntry("ProESurface::getProps");
  if (!owner_) return false;  // no model to ask yet
  // Without its id the surface would take its model's appearance for its own.
  int id = 0;
  if (ProSurfaceIdGet(getSurface(), &id) != PRO_TK_NO_ERROR) {
    auto* document = dynamic_cast<ProEDocument*>(owner_);
    noteTranslationLoss("the colour of a surface" +
                        (document ? " of " + document->getName() : ProEString()));
    return false;
  }
  ProMdl model = reinterpret_cast<ProMdl>(owner_->getKey().getHandle());
  int answer = prodb_get_surface_props(model, PRODB_SURFACE, id, 0, &props);
  // 2: the surface has no colour of its own.
  if (answer != 1 && answer != 2) noteTranslationLoss("the colour of a surface");
  return answer == 1;
}
