// Configurations of a published part or assembly: family-table instances and simplified
// representations, chosen by the settings or the configuration dialog, each translated with a
// preview image of its own.
#pragma once

#include <ProFamtable.h>
#include <ProMdl.h>

#include <vector>

#include "ProEString.h"
#include "PublishResult.h"

class VXScene;
struct PublishOptions;

// Interactive road, the configurations of the current part or assembly in one file: kWritten
// (configurations, previews or elements left out are each named, and the file said to be not
// whole); kNotWritten
// when a translation failed or nothing could be translated (the user told); kNotRun when the
// dialog was cancelled; kAbandoned without a current model; else the result of the road it
// handed over to (the default configuration, or the family table).
PublishResult publishConfigurations(VXScene* scene);
// A part in its master representation with the family-table option of instances: kNotRun when
// the model's family table cannot be initialised, else publishFamilyTableInstances' result or
// the default configuration's.
PublishResult processFamilyTable(ProMdl model, VXScene* scene);
// The generic and the instances of `table`, each with its preview (whose files are added to
// `previewPaths`); results as publishConfigurations.
PublishResult publishFamilyTableInstances(ProFamtable* table, VXScene* scene,
                                          std::vector<ProEString>& previewPaths);
// Non-interactive road: all configurations with previews; kWritten when the file was written
// (what the host could not give named to the user), else kNotWritten (nothing written, reported
// on standard error).
PublishResult batchPublishConfigurations(VXScene* scene, PublishOptions* options);
