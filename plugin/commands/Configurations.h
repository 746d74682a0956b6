// Configurations of a published part or assembly: family-table instances and simplified
// representations, chosen by the settings or the configuration dialog, each translated with a
// preview image of its own.
#pragma once

#include <ProFamtable.h>
#include <ProMdl.h>
#include <ProSimprep.h>

#include <vector>

#include "ProEString.h"
#include "vexdlg.h"

class ProEDocument;
class VXScene;
struct PublishOptions;

// Interactive road: 0 after writing; -1 when the dialog was cancelled; else the result of the
// road it handed over to.
int publishConfigurations(VXScene* scene);
// A part in its master representation with family-table option 1: -1 when the model's family
// table cannot be initialised.
int processFamilyTable(ProMdl model, VXScene* scene);
int publishFamilyTableInstances(ProFamtable* table, VXScene* scene,
                                std::vector<ProEString>& previewPaths);
// Non-interactive road: all configurations with previews; 0 when the file was written whole,
// kSaveIncomplete when it was written without configurations or previews the host could not give
// (each named to the user), else 1 (nothing written).
int batchPublishConfigurations(VXScene* scene, PublishOptions* options);

// The configuration dialog over `items`; the chosen ticks are written back. 0 when accepted.
int showConfigurationDlg(bool& useCurrentOnly, bool& useSelectedOnly, bool& rememberChoice,
                         std::vector<ItemData>& items);
// "Default" and the instances with the chosen ticks; empty when the dialog was not accepted.
std::vector<ItemData> showFamilyTableDlg(bool& useCurrentOnly, bool& useSelectedOnly,
                                         ProFaminstance* instances, bool& rememberChoice);
// A BMP of the model in a window of its own, in the temporary folder; empty when none was made.
ProEString createPreviewBitmap(ProMdl model);
void deletePreviewBitmaps(const std::vector<ProEString>& paths);
// Status of the first entry whose id equals the name byte for byte; false when none does.
bool getItemStatus(const std::vector<ItemData>& items, const ProEString& name);
bool hasMultipleSelected(const std::vector<ItemData>& items);
// Host arrays of the model's representations / the table's instances (null after a failed
// visit); the caller frees them with ProArrayFree.
ProError collectSimpreps(ProEDocument* document, ProSimprep** reps);
ProError collectFamInstances(ProFamtable* table, ProFaminstance** instances);
