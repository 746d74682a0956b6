// Configurations of a published part or assembly: family-table instances and simplified
// representations, chosen by the settings or the configuration dialog, each translated with a
// preview image of its own.
#pragma once

#include <ProFamtable.h>
#include <ProMdl.h>

#include <vector>

#include "ProEString.h"

class VXScene;
struct PublishOptions;

// Interactive road: 0 after writing; -1 when the dialog was cancelled; else the result of the
// road it handed over to.
int publishConfigurations(VXScene* scene);
// A part in its master representation with the family-table option of instances: -1 when the
// model's family table cannot be initialised.
int processFamilyTable(ProMdl model, VXScene* scene);
int publishFamilyTableInstances(ProFamtable* table, VXScene* scene,
                                std::vector<ProEString>& previewPaths);
// Non-interactive road: all configurations with previews; 0 when the file was written whole,
// kSaveIncomplete when it was written without configurations or previews the host could not give
// (each named to the user), else 1 (nothing written).
int batchPublishConfigurations(VXScene* scene, PublishOptions* options);
