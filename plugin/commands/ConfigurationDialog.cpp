// The configuration choice dialog: ten captions from the language library, parallel arrays of
// entry names and ticks for the dialog library, and the ticks copied back into the list.
#include "ConfigurationDialog.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ConfigurationSources.h"
#include "DocumentKind.h"
#include "EntryLog.h"
#include "FamilyTableOption.h"
#include "ProEExportSettings.h"
#include "ProEResources.h"
#include "ResourceIds.h"

namespace {

// The dialog's captions, in its order; between the sixth and the seventh it takes a null text.
constexpr int kCaptionCount = 9;
// The room of each caption buffer, also the limit handed to getString.
constexpr int kCaptionSize = 256;

// The captions that name what the dialog lists.
struct ListCaptions {
  ResourceId title;
  ResourceId prompt;
  ResourceId currentOnly;
  ResourceId selected;
};

constexpr ListCaptions kInstanceCaptions{kTextInstancesTitle, kTextInstancesPrompt,
                                         kTextInstancesCurrentOnly, kTextInstancesSelected};
constexpr ListCaptions kRepresentationCaptions{
    kTextRepresentationsTitle, kTextRepresentationsPrompt, kTextRepresentationsCurrentOnly,
    kTextRepresentationsSelected};
constexpr ListCaptions kConfigurationCaptions{kTextConfigurationsTitle, kTextConfigurationsPrompt,
                                              kTextConfigurationsCurrentOnly,
                                              kTextConfigurationsSelected};

void readCaptions(int familyTableOption, char (&texts)[kCaptionCount][kCaptionSize]) {
  // The family-table option picks the list's captions: instances, simplified representations, or
  // configurations for any other value.
  const ListCaptions& list = familyTableOption == kFamilyInstances  ? kInstanceCaptions
                             : familyTableOption == kSimplifiedReps ? kRepresentationCaptions
                                                                    : kConfigurationCaptions;
  // This order fixes texts[0] to texts[8], which showDialog hands to ShowConfigDlg by position,
  // with the null text between clear-all and remember-choice.
  const ResourceId ids[kCaptionCount] = {list.title,          list.prompt,    list.currentOnly,
                                         list.selected,       kTextSelectAll, kTextClearAll,
                                         kTextRememberChoice, kTextPublish,   kTextCancel};
  for (int i = 0; i < kCaptionCount; ++i) {
    // Emptied first, so a caption stays empty text when getString writes nothing into it.
    texts[i][0] = '\0';
    ProEResources::getResource().getString(ids[i], texts[i], kCaptionSize);
  }
}

int showDialog(int familyTableOption, bool& useCurrentOnly, bool& useSelectedOnly,
               bool& rememberChoice, std::vector<ItemData>& items) {
  char texts[kCaptionCount][kCaptionSize];
  readCaptions(familyTableOption, texts);
  // idCopies is filled in full before any c_str is taken, so its later growth cannot move the
  // strings the ids point into; both must outlive the dialog call.
  std::vector<std::string> idCopies;
  for (const ItemData& item : items) idCopies.emplace_back(item.getId());
  std::vector<const char*> ids;
  std::unique_ptr<bool[]> states(new bool[items.size() + 1]);
  for (size_t i = 0; i < items.size(); ++i) {
    ids.push_back(idCopies[i].c_str());
    states[i] = items[i].getStatus();
  }
  int status =
      ShowConfigDlg(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], nullptr, texts[6],
                    texts[7], texts[8], ids.data(), states.get(), static_cast<int>(items.size()),
                    useCurrentOnly, useSelectedOnly, rememberChoice);
  // The dialog changes the ticks in states; they are copied back whatever the status, so a dialog
  // that was not accepted can still change items.
  for (size_t i = 0; i < items.size(); ++i) items[i].setStatus(states[i]);
  return status;
}

}  // namespace

int showConfigurationDlg(bool& useCurrentOnly, bool& useSelectedOnly, bool& rememberChoice,
                         std::vector<ItemData>& items) {
  logEntry("showConfigurationDlg");
  // The captions follow the stored family-table option; the entries are the caller's.
  return showDialog(ProEExportSettings::getInstance()->getFamilyTableOption(kStoredKind),
                    useCurrentOnly, useSelectedOnly, rememberChoice, items);
}

std::vector<ItemData> showFamilyTableDlg(bool& useCurrentOnly, bool& useSelectedOnly,
                                         ProFaminstance* instances, bool& rememberChoice) {
  logEntry("showFamilyTableDlg");
  // "Default" is entry 0 and the instances follow in array order, so two instances give three
  // entries.
  std::vector<ItemData> items{ItemData("Default")};
  // arraySize gives 0 for a null array and -1 when the size cannot be read; the max turns -1 into
  // 0.
  int count = std::max(arraySize(instances), 0);  // a count the host cannot tell: no instances
  for (int k = 0; k < count; ++k) items.emplace_back(ProEString(instances[k].name).GetString());
  // Unlike showConfigurationDlg, a status other than kDlgAccepted drops the ticks and yields an
  // empty list.
  if (showDialog(kFamilyInstances, useCurrentOnly, useSelectedOnly, rememberChoice, items) !=
      kDlgAccepted)
    return {};
  return items;
}

bool getItemStatus(const std::vector<ItemData>& items, const ProEString& name) {
  logEntry("getItemStatus");
  // With duplicate ids only the first entry's tick is read.
  for (const ItemData& item : items)
    if (name.Compare(item.getId()) == 0) return item.getStatus();
  return false;
}

bool hasMultipleSelected(const std::vector<ItemData>& items) {
  logEntry("hasMultipleSelected");
  // Two or more ticks are needed: with one or none ticked the result is false.
  return std::count_if(items.begin(), items.end(),
                       [](const ItemData& i) { return i.getStatus(); }) > 1;
}
