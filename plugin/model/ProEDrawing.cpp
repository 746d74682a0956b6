// The drawing wrapper: the choice of sheets (setting, dialog), the sheets with their views, the
// current sheet and the drawing's view transform.
#include "ProEDrawing.h"

#include <ProArray.h>
#include <ProDrawing.h>
#include <vexcore/Logger.h>

#include <cstring>
#include <string>

#include "DialogOption.h"
#include "EntryLog.h"
#include "ExportMode.h"
#include "ProEArray.h"
#include "ProEDrawingView.h"
#include "ProEExportSettings.h"
#include "ProEResources.h"
#include "TranslationLosses.h"

namespace {

constexpr int kCaptionSize = 256;
// The dialog's captions, in the order of its positions (the seventh is none).
constexpr unsigned kCaptionIds[] = {11, 12, 13, 14, 7, 8, 9, 15, 39};

ProEDrawingView* viewWrapper(ProView view) {
  return ProEObject::getObject<ProEDrawingView>(ProEObjectKey(static_cast<const void*>(view)));
}

}  // namespace

// Destroys the sheets while this drawing is still whole, so each sheet's destructor can clear its
// views' back-pointers; the views themselves stay in the registry.
ProEDrawing::~ProEDrawing() {
  sheets_.clear();
}

Transform3d ProEDrawing::getViewTransform() {
  logEntry("ProEDrawing::getViewTransform");
  Transform3d t = ProEDocument::getViewTransform();
  // Keeps the document transform's translation, scale and its three flags, with a
  // default-constructed Matrix3d in place of its rotation part.
  return Transform3d(Matrix3d(), t.getTranslation(), t.getScale(), t.hasRotation(),
                     t.hasTranslation(), t.hasScale());
}

int ProEDrawing::getCurrentSheet() {
  logEntry("ProEDrawing::getCurrentSheet");
  int sheet = -1;
  // A failed query reads as -1, which matches no sheet number, so a current-only choice then
  // selects nothing.
  if (ProDrawingCurrentSheetGet(getDrawing(), &sheet) != PRO_TK_NO_ERROR) return -1;
  return sheet;
}

bool ProEDrawing::setCurrentSheet(int sheet) {
  logEntry("ProEDrawing::setCurrentSheet");
  return ProDrawingCurrentSheetSet(getDrawing(), sheet) == PRO_TK_NO_ERROR;
}

std::vector<ItemData> ProEDrawing::selectSheets(int count, bool& useCurrentOnly,
                                                bool& useSelectedOnly, bool& rememberChoice) {
  std::vector<std::string> ids;
  // The ids are Sheet1 to SheetN, the same format seed uses to look up a sheet's answer, so the
  // two must stay in step.
  for (int i = 1; i <= count; ++i) ids.push_back(ProEString("Sheet%d", i).GetString());
  std::vector<const char*> idTexts;
  // The dialog gets pointers into ids, so ids must live until the dialog returns.
  for (const auto& id : ids) idTexts.push_back(id.c_str());
  // One zeroed flag per sheet plus one spare, so every sheet starts unticked unless the dialog
  // sets it.
  std::unique_ptr<bool[]> states(new bool[size_t(count) + 1]());
  char captions[9][kCaptionSize];
  // Each caption starts empty, so a resource lookup that writes nothing leaves an empty caption.
  for (int i = 0; i < 9; ++i) {
    captions[i][0] = '\0';
    ProEResources::getResource().getString(kCaptionIds[i], captions[i], kCaptionSize);
  }
  // The seventh caption slot gets nullptr, so captions[6] to captions[8] fill slots eight to ten.
  // The dialog sets the three flags, and seed reads them.
  DlgStatus status =
      ShowConfigDlg(captions[0], captions[1], captions[2], captions[3], captions[4], captions[5],
                    nullptr, captions[6], captions[7], captions[8], idTexts.data(), states.get(),
                    count, useCurrentOnly, useSelectedOnly, rememberChoice);
  std::vector<ItemData> items;
  // Any status but acceptance yields an empty list, which seed takes as a cancel.
  if (status != kDlgAccepted) return items;
  // Gives one item per sheet in sheet order, with the state the dialog left: for count 3 with only
  // Sheet2 ticked, the states are false, true, false.
  for (int i = 0; i < count; ++i) items.emplace_back(states[size_t(i)], ids[size_t(i)].c_str());
  return items;
}

bool ProEDrawing::populateDrawing() {
  logEntry("ProEDrawing::populateDrawing");
  return seed();
}

bool ProEDrawing::seed() {
  logEntry("ProEDrawing::seed");
  // Runs once. A later call returns false and leaves sheets_ and cancelled_ as they are.
  if (!sheets_.empty()) return false;
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  int count = 0;
  // A failed count reads as zero sheets: no dialog, no sheets, and seed ends by refusing the
  // export.
  if (ProDrawingSheetsCount(getDrawing(), &count) != PRO_TK_NO_ERROR) count = 0;
  bool useCurrentOnly = false, useSelectedOnly = false, rememberChoice = false;
  std::vector<ItemData> items;
  const int option = settings->getSheetDialogOption();
  const int mode = settings->getExportMode();
  // The dialog is offered only for two or more sheets, in publish or save mode, when the setting
  // asks for it. Otherwise items stays empty and all three flags stay false.
  if (count > 1 && (mode == kExportPublish || mode == kExportSave) && option == kShowDialog) {
    items = selectSheets(count, useCurrentOnly, useSelectedOnly, rememberChoice);
    // An empty answer is a cancel. sheets_ stays empty, so the guard at the top does not block a
    // later call.
    if (items.empty()) {
      cancelled_ = true;
      return false;
    }
  }
  int current = -1;
  // The current sheet is read only when it can matter: a current-only answer from the dialog or
  // the current-only setting.
  if (useCurrentOnly || option == kCurrentOnly) current = getCurrentSheet();
  for (int number = 1; number <= count; ++number) {
    auto sheet = std::make_unique<ProEDrawingSheet>(this, number);
    bool selected = true;
    // In selected-only mode a sheet is exported only if the item with its id says so; a sheet with
    // no item stays unselected.
    if (useSelectedOnly) {
      std::string id = ProEString("Sheet%d", number).GetString();
      selected = false;
      for (const ItemData& item : items)
        if (id == item.getId()) selected = item.getStatus();
    } else if (useCurrentOnly) {
      // In current-only mode, with current 2 of 3 sheets, only sheet 2 stays selected.
      selected = number == current;
    }
    sheet->setSelected(selected);
    ProView overlay = nullptr;
    // If the host gives the sheet an overlay view and that view has a wrapper, it is filed before
    // the collected views.
    if (ProDrawingOverlayviewGet(getDrawing(), number, &overlay) == PRO_TK_NO_ERROR && overlay)
      if (ProEDrawingView* view = viewWrapper(overlay)) sheet->addVirtualview(view);
    sheets_.push_back(std::move(sheet));
  }
  ProView* collected = nullptr;
  // A failed collection is noted and treated as no views; the sheets are still kept.
  if (ProDrawingViewsCollect(getDrawing(), &collected) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("the views of " + getName());
    collected = nullptr;
  }
  ProEArray<ProView> views(collected);
  int viewCount = 0;
  // Without a size, viewCount stays 0 and no view is filed.
  if (!views.readSize(&viewCount)) noteTranslationLoss("the views of " + getName());
  for (int i = 0; i < viewCount; ++i) {
    int number = -1;
    if (ProDrawingViewSheetGet(getDrawing(), views[i], &number) != PRO_TK_NO_ERROR) {
      noteTranslationLoss("a view of " + getName());
      number = -1;
    }
    ProEDrawingView* view = viewWrapper(views[i]);
    // Views without a wrapper or with a sheet number outside 1..count are skipped, which keeps the
    // index below in range; a view on sheet 3 goes to sheets_[2].
    if (!view || number < 1 || number > count) continue;
    sheets_[size_t(number - 1)]->addVirtualview(view);
  }
  bool anySelected = false;
  for (auto& sheet : sheets_) {
    sheet->seed();
    // The current-only setting is applied after each sheet is seeded and overrides the earlier
    // selection; a current of -1 deselects every sheet.
    if (option == kCurrentOnly && sheet->getNumber() != current) sheet->setSelected(false);
    anySelected = anySelected || sheet->isSelected();
  }
  // Only answers that cover every sheet are stored: current-only as kCurrentOnly, all sheets as
  // kAllWithoutDialog. A per-sheet selection is not remembered.
  if (rememberChoice) {
    if (useCurrentOnly)
      settings->setSheetDialogOption(kCurrentOnly);
    else if (!useSelectedOnly)
      settings->setSheetDialogOption(kAllWithoutDialog);
  }
  // The user's answer of no sheet is honoured: the drawing is written without sheets. When no
  // sheet is selected for another reason (the host gave no current sheet), an export with
  // nothing inside would be reported as written, so it is refused.
  if (!anySelected && !useSelectedOnly) {
    Logger::getLogger(nullptr)->warn("ProEDrawing::seed: no sheet of the drawing is selected");
    return false;
  }
  return true;
}
