// The drawing translation: sheets through DXF exports of the host into vexsheet2, scene views
// placed from the host's views, and the parts they show.
#include "ProEDrawingSceneCreator.h"

#include <ProConfigopt.h>
#include <ProWindows.h>
#include <vexcore/Box3d.h>
#include <vexcore/Logger.h>
#include <vexcore/Transform3d.h>
#include <vexcore/VXAssembly.h>
#include <vexcore/VXDrawing.h>
#include <vexcore/VXFeature.h>
#include <vexcore/VXPart.h>
#include <vexcore/VXScene.h>
#include <vexcore/VXSheet.h>
#include <vexcore/VXView.h>
#include <vexsheet2/DWGDirectEngine.h>

#include <algorithm>
#include <cmath>

#include "Appearances.h"
#include "CleanupStep.h"
#include "EntryLog.h"
#include "HoleRecords.h"
#include "ProEAssembly.h"
#include "ProEAssmSceneCreator.h"
#include "ProEBodyHolder.h"
#include "ProEDrawing.h"
#include "ProEDrawingSheet.h"
#include "ProEDrawingView.h"
#include "ProEExportSettings.h"
#include "ProEHoleProps.h"
#include "ProEPart.h"
#include "RunFolder.h"
#include "TranslationLosses.h"
#include "WindowOnScreen.h"

namespace {

// What every sheet of one drawing shares.
struct DrawingRun {
  // The host drawing this run belongs to, kept with the state that every sheet of it shares.
  ProEDrawing* drawing;
  VXScene* scene;
  // The host's background colour, read once per drawing and passed to every DXF read and every
  // scene view that is created.
  std::uint32_t background;
  // Full path names of the models whose bodies are already built into the scene; populateView
  // checks this list, so a model shown in several views or on several sheets is built only once.
  std::vector<ProEString> populatedModels;
  // The folder each DXF export is written to; every export is deleted again once it has been read.
  RunFolder folder;
};

// Sets the host's config options for saveDXF; both sheet paths call it before their first export
// of a sheet.
void setDxfOptions() {
  static const wchar_t* const kOptions[][2] = {
      {L"dxf_out_drawing_scale", L"YES"},    {L"dxf_out_scale_views", L"NO"},
      {L"dxf_out_sep_dim_w_breaks", L"YES"}, {L"intf2d_out_stroke_text", L"ALL"},
      {L"dxf_export_format", L"2000"},       {L"intf2d_out_enhanced_ents", L"none"},
      {L"dxf_block_to_pro_symbol", L"NO"},   {L"intf_out_layer", L"none"}};
  for (const auto& option : kOptions) ProConfigoptSet(option[0], option[1]);
}

// The 2D content of a sheet (or of one view of it) from the host's DXF export; a sheet whose
// export or reading failed is named as left out.
void populateDxf(const ProEString& path, VXSheet* sheet, double scale, DrawingRun& run,
                 VXView* view, bool sheetItems, int sheetNumber) {
  // A uniform scaling by the sheet's unit scale, applied to everything read from the DXF.
  Transform3d transform(scale);
  // An empty path (no export) and a failed read are noted the same way, as one loss naming the
  // sheet; nothing is thrown and the sheet keeps whatever else it gets.
  if (path.IsEmpty() ||
      DWGDirectEngine::populate(path.GetString(), sheet, transform, run.background, run.scene, view,
                                false, true, false, false, false, sheetItems) != VX_SUCCESS)
    noteTranslationLoss(ProEString("the 2D content of Sheet%d", sheetNumber));
}

// The host's current sheet, put back however the translation ends.
class CurrentSheetGuard {
 public:
  // Records the host's current sheet number at construction.
  explicit CurrentSheetGuard(ProEDrawing* drawing)
      : drawing_(drawing), sheet_(drawing->getCurrentSheet()) {}
  ~CurrentSheetGuard() {
    // A number of 0 or less is taken as no current sheet, and nothing is set back; the restore
    // runs from the destructor, so it also happens when populateScene throws.
    if (sheet_ > 0)
      runCleanupStep("ProEDrawing::setCurrentSheet", [this] { drawing_->setCurrentSheet(sheet_); });
  }

 private:
  ProEDrawing* drawing_;
  int sheet_;
};

// The shown or erased state of views, put back exactly as found.
class ViewDisplayGuard {
 public:
  // Records each view's erased flag before the per-view export loop erases and resumes views.
  explicit ViewDisplayGuard(const std::vector<ProEDrawingView*>& views) {
    for (ProEDrawingView* v : views) state_.emplace_back(v, v->isErased());
  }
  ~ViewDisplayGuard() {
    // Each view gets back its own recorded state, whatever the loop left it in; the lambda binds
    // the pointer by reference into state_ and copies the flag.
    for (auto& [view, erased] : state_)
      runCleanupStep("putting a view back", [&view = view, erased = erased] {
        erased ? view->eraseView() : view->resumeView();
      });
  }

 private:
  std::vector<std::pair<ProEDrawingView*, bool>> state_;
};


// The sheet's views in getViews order, leaving out overlay views; a view that is returned twice is
// listed once.
std::vector<ProEDrawingView*> nonOverlayViews(ProEDrawingSheet* sheet) {
  std::vector<ProEDrawingView*> out;
  for (ProEDrawingView* v : sheet->getViews())
    if (!v->isOverlay() && std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  return out;
}

// The scene view of a drawing view, placed on the sheet; null when the scene made none.
VXView* createSceneView(ProEDrawingView* view, VXSheet* sheet, const Transform3d& sheetTransform,
                        std::uint32_t background) {
  Point3d corner1, corner2;
  view->getBoundary(corner1, corner2);
  // The view's boundary in sheet coordinates, through the sheet's transform; this box places the
  // scene view on the sheet.
  corner1 = sheetTransform.apply_to_position(corner1);
  corner2 = sheetTransform.apply_to_position(corner2);
  Transform3d transform = view->getTransform();
  double scale = view->getScale();
  // Without a model outline the depth stays 0, and the view keeps the host's translation.
  double depth = 0;
  Point3d model1, model2;
  if (view->getModelOutline(model1, model2))
    depth = ProEDrawingSceneCreator::getViewExtent(model1, model2, transform.getRotation(), scale);
  // The host's transform pushed back by `depth` along -z, so the 3D content sits behind the sheet;
  // rotation, scale and the has-flags are copied unchanged. Example: depth 250 turns translation
  // (10, 20, 0) into (10, 20, -250).
  Transform3d placed(transform.getRotation(), transform.getTranslation() + Point3d(0, 0, -depth),
                     transform.getScale(), transform.hasRotation(), transform.hasTranslation(),
                     transform.hasScale());
  VXView* sceneView = nullptr;
  ProEString name = view->getName();
  if (sheet->createView(name.GetString(), Box3d(corner1, corner2), placed, float(scale), &sceneView,
                        background, false) != VX_SUCCESS ||
      !sceneView) {
    // A failed creation or a null view is noted as a loss naming the view, and the function
    // returns null; callers check for null before filling the view.
    noteTranslationLoss("the drawing view " + name);
    return nullptr;
  }
  return sceneView;
}

// One export per sheet: the whole sheet's 2D content goes onto the sheet with the sheet items.
// Then one scene view is made per drawing view, and those views get 3D content only when shaded
// export is on.
void populateSheet(ProEDrawingSheet* sheet, VXSheet* sceneSheet, DrawingRun& run) {
  logEntry("populateSheet");
  setDxfOptions();
  ProEString path = sheet->saveDXF(run.folder.path());
  populateDxf(path, sceneSheet, sheet->getUnitScale(), run, nullptr, true, sheet->getNumber());
  Transform3d sheetTransform = sheet->getTransform();
  bool shaded = ProEExportSettings::getInstance()->isExportShaded();
  for (ProEDrawingView* view : nonOverlayViews(sheet)) {
    VXView* sceneView = createSceneView(view, sceneSheet, sheetTransform, run.background);
    if (shaded && sceneView)
      ProEDrawingSceneCreator::populateView(sheet, view, run.scene, sceneView, run.populatedModels);
  }
  // The export is deleted after the read, also when the read failed.
  RunFolder::deleteFile(path);
}

// One export per view: each view is exported on its own, so its 2D content is read into its own
// scene view at the sheet's unit scale.
void populateSheetWithCorrectMeasurement(ProEDrawingSheet* sheet, VXSheet* sceneSheet,
                                         DrawingRun& run) {
  logEntry("populateSheetWithCorrectMeasurement");
  setDxfOptions();
  // The drawing has no length unit of its own: the sheet's unit gives the DXF its scale.
  const double scale = sheet->getUnitScale();
  Transform3d sheetTransform = sheet->getTransform();
  std::vector<ProEDrawingView*> views = nonOverlayViews(sheet);
  // With no views there is nothing to isolate, so one sheet-wide export fills the sheet itself.
  if (views.empty()) {
    // A sheet of its own items only keeps them.
    ProEString path = sheet->saveDXF(run.folder.path());
    populateDxf(path, sceneSheet, scale, run, nullptr, true, sheet->getNumber());
    RunFolder::deleteFile(path);
    return;
  }
  bool shaded = ProEExportSettings::getInstance()->isExportShaded();
  // Only the first view's read takes the sheet items, so they are not added once per view.
  bool first = true;
  // Constructed before the loop erases any view, so every view's state is restored when the
  // function returns or throws.
  ViewDisplayGuard display(views);
  for (ProEDrawingView* view : views) {
    VXView* sceneView = createSceneView(view, sceneSheet, sheetTransform, run.background);
    // All views are erased and then this one is resumed, so the export shows this view alone among
    // the views. Example: with views A, B and C, the export for B has A and C erased.
    for (ProEDrawingView* other : views) other->eraseView();
    view->resumeView();
    ProEString path = sheet->saveDXF(run.folder.path());
    if (sceneView) populateDxf(path, sceneSheet, scale, run, sceneView, first, sheet->getNumber());
    first = false;
    RunFolder::deleteFile(path);
    // 3D content comes after the view's 2D content, and only for shaded export.
    if (shaded && sceneView)
      ProEDrawingSceneCreator::populateView(sheet, view, run.scene, sceneView, run.populatedModels);
  }
}

}  // namespace

bool ProEDrawingSceneCreator::populateScene(ProEDrawing* drawing, VXDrawing* sceneDrawing,
                                            VXScene* scene) {
  logEntry("ProEDrawingSceneCreator::populateScene");
  // Sets the host's current sheet back on every exit from this function.
  CurrentSheetGuard currentSheet(drawing);
  // The colour is the host's, whatever model is current.
  DrawingRun run{drawing, scene, drawing->getBackGroundColor(), {}, {}};
  // One setting picks, for the whole drawing, between one export per sheet and one export per
  // view.
  const bool perView = ProEExportSettings::getInstance()->isAllowCorrectMeasurement();
  for (const auto& sheet : drawing->getSheets()) {
    // Sheets that are not selected get no scene sheet at all.
    if (!sheet->isSelected()) continue;
    VXSheet* sceneSheet = nullptr;
    if (sceneDrawing->createSheet(ProEString("Sheet%d", sheet->getNumber()).GetString(),
                                  sheet->getTransform(), &sceneSheet) != VX_SUCCESS ||
        !sceneSheet) {
      // A scene sheet that cannot be created is noted as a loss, and the remaining sheets still go
      // on; the function returns true however much was lost.
      noteTranslationLoss(ProEString("Sheet%d", sheet->getNumber()));
      continue;
    }
    if (perView)
      populateSheetWithCorrectMeasurement(sheet.get(), sceneSheet, run);
    else
      populateSheet(sheet.get(), sceneSheet, run);
  }
  return true;
}

double ProEDrawingSceneCreator::getViewExtent(const Point3d& p, const Point3d& q,
                                              const Matrix3d& rotation, double scale) {
  // The box centre c and the two half-diagonals a and b from it; each corner takes each of its
  // coordinates from either a or b.
  Point3d c = (p + q) * 0.5, a = p - c, b = q - c;
  // Both values start at 0, so the z range always includes 0.
  double zMax = 0, zMin = 0;
  // Bit 1 of i picks x, bit 2 picks y and bit 4 picks z, so i from 0 to 7 visits all eight
  // corners.
  for (int i = 0; i < 8; ++i) {
    Point3d corner((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
    double z = (rotation.mult(corner) + c).z;
    zMax = std::max(zMax, z);
    zMin = std::min(zMin, z);
  }
  // The rotated depth plus the centre's |z|, with a 10% margin, in sheet terms. Example: box
  // (0,0,0) to (10,10,10) with no rotation gives z from 0 to 10, so (10 + 5) * 1.1 / 0.1 = 165 at
  // scale 0.1, which is returned as it is.
  double d = (std::fabs(zMax - zMin) + std::fabs(c.z)) * 1.1 / scale;
  // The same box at scale 1 gives 16.5, which is outside 100 to 1000, so 1000 is returned.
  return d >= 100 && d <= 1000 ? d : 1000;
}

void ProEDrawingSceneCreator::populateView(ProEDrawingSheet* sheet, ProEDrawingView* view,
                                           VXScene* scene, VXView* sceneView,
                                           std::vector<ProEString>& populatedModels) {
  // The current window comes back, and the window opened for the view's model goes.
  WindowOnScreen windows(WindowOnScreen::Back::kRefreshed);
  Point3d corner1, corner2;
  view->getBoundary(corner1, corner2);
  Transform3d sheetTransform = sheet->getTransform();
  corner1 = sheetTransform.apply_to_position(corner1);
  corner2 = sheetTransform.apply_to_position(corner2);
  // A view that shows no solid data gets no 3D content.
  if (!view->showSolidData()) return;
  int windowId = -1, opened = -1;
  ProEComponent* model = view->getSolid(windowId, opened);
  // Handed over before the null check, so a window that getSolid opened is removed even when no
  // model comes back.
  windows.take(opened);
  if (!model) return;
  // The clip rectangle is taken from the boundary corners in sheet space, in the order x1, y2, x2,
  // y1.
  if (view->isClipNeeded())
    sceneView->setClipRectangle(float(corner1.x), float(corner2.y), float(corner2.x),
                                float(corner1.y));
  // The full path name is the key in `populatedModels`, so a model's bodies are built once per
  // drawing, whichever sheet shows it.
  ProEString key = model->getFullPathName(true, true);
  bool listed =
      std::find(populatedModels.begin(), populatedModels.end(), key) != populatedModels.end();
  // A part is built into the scene the first time it is seen; every view still gets its own scene
  // part with the part's holes, appearance and body.
  if (auto* part = dynamic_cast<ProEPart*>(model)) {
    if (!listed) {
      part->populateScene(scene, false);
      populatedModels.push_back(key);
    }
    VXPart* scenePart = nullptr;
    if (sceneView->createPart(part->getName().GetString(), &scenePart, nullptr, false) ==
            VX_SUCCESS &&
        scenePart)
      processViewPart(part, sceneView, scenePart);
    return;
  }
  auto* assembly = dynamic_cast<ProEAssembly*>(model);
  // A model that is neither a part nor an assembly gets no content.
  if (!assembly) return;
  if (!listed) {
    assembly->populateScene(scene);
    populatedModels.push_back(key);
  }
  VXAssembly* root = nullptr;
  // Each view gets its own "Root" assembly, which mirrors the model's tree.
  if (sceneView->createAssembly("Root", &root) == VX_SUCCESS && root)
    populateDrawAssm(assembly, sceneView, root);
}

bool ProEDrawingSceneCreator::populateDrawAssm(ProEAssembly* assembly, VXView* sceneView,
                                               VXAssembly* level) {
  logEntry("ProEDrawingSceneCreator::populateDrawAssm");
  // Children come in feature-number order; parts that are not displayed are skipped, while
  // sub-assemblies are always walked and their own parts filtered there.
  for (const ProEChildInfo& record : ProEAssmSceneCreator::orderedChildren(assembly)) {
    auto* component = static_cast<ProEComponent*>(record.child);
    ProEString name = component->getName();
    if (auto* part = dynamic_cast<ProEPart*>(record.child)) {
      if (!record.displayed) continue;
      ProESurfaceProps props;
      // The props start from the defaults and take the part's colour if getPartColor finds one;
      // its result is ignored, so a part without a colour keeps the defaults.
      setDefaultProps(props);
      ProEAssmSceneCreator::getPartColor(part, props);
      VXPart* scenePart = nullptr;
      if (level->createPart(name.GetString(), &scenePart, nullptr, false, false) == VX_SUCCESS &&
          scenePart)
        processVXDrawPart(sceneView, scenePart, part, props);
    } else if (auto* sub = dynamic_cast<ProEAssembly*>(record.child)) {
      VXAssembly* subLevel = nullptr;
      if (level->createAssembly(name.GetString(), &subLevel, nullptr, false, false) ==
              VX_SUCCESS &&
          subLevel)
        populateDrawAssm(sub, sceneView, subLevel);
    }
  }
  // The level's in-place geometry is added after all of its children.
  assembly->populateInPlace(level, sceneView);
  return true;
}

bool ProEDrawingSceneCreator::processViewPart(ProEPart* part, VXView* sceneView,
                                              VXPart* scenePart) {
  const double unitScale = part->getLengthUnit().factor / kInchesPerMetre;
  std::vector<ProEHoleProps> holes;
  // The holes are read from the host model here at identity placement, while processVXDrawPart
  // takes them from the body holder, placed with the part.
  findHoleProps(holes, reinterpret_cast<ProSolid>(part->getModel()));
  for (const ProEHoleProps& hole : holes)
    addViewHoleProps(unitScale, Transform3d(), sceneView, hole);
  ProESurfaceProps props;
  setDefaultProps(props);
  part->getProps(props);
  noteUnlessDone(scenePart->setAppearance(getFloatAppearance(props), false) == VX_SUCCESS,
                 "the colour of " + part->getName());
  ProEBodyHolder& holder = ProEBodyHolder::getInstance();
  // Without a body the scene part has no geometry, and no mass properties are added.
  if (VXBody* body = holder.getBody(part->getBodyIndex())) {
    scenePart->addBody(body);
    holder.addMassProps(part->getBodyIndex());
  }
  return true;
}

bool ProEDrawingSceneCreator::processVXDrawPart(VXView* sceneView, VXPart* scenePart,
                                                ProEPart* part, const ProESurfaceProps& props) {
  logEntry("ProEDrawingSceneCreator::processVXDrawPart");
  ProEBodyHolder& holder = ProEBodyHolder::getInstance();
  if (VXBody* body = holder.getBody(part->getBodyIndex())) {
    scenePart->addBody(body);
    holder.addMassProps(part->getBodyIndex());
  }
  // The part's placement from getTransform(false) positions both the scene part and each of its
  // holes.
  Transform3d placement = part->getTransform(false);
  scenePart->setTransform(placement);
  const double unitScale = part->getLengthUnit().factor / kInchesPerMetre;
  for (const ProEHoleProps& hole : holder.getHoles(part->getBodyIndex()))
    addViewHoleProps(unitScale, placement, sceneView, hole);
  noteUnlessDone(scenePart->setAppearance(getFloatAppearance(props), false) == VX_SUCCESS,
                 "the colour of " + part->getName());
  return true;
}
