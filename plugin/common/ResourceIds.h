// Ids of the texts in the language resource libraries (ProEResources::getString): the captions
// of the configuration choice dialog and the texts of the update check.
#pragma once

enum ResourceId : unsigned {
  // The dialog's caption, prompt and two choices when it lists family-table instances ...
  kTextInstancesTitle = 3,
  kTextInstancesPrompt = 4,
  kTextInstancesCurrentOnly = 5,
  kTextInstancesSelected = 6,
  // ... and its buttons whatever it lists.
  kTextSelectAll = 7,
  kTextClearAll = 8,
  kTextRememberChoice = 9,
  kTextPublish = 10,
  // The same four when it lists configurations (instances in representations).
  kTextConfigurationsTitle = 17,
  kTextConfigurationsPrompt = 18,
  kTextConfigurationsCurrentOnly = 19,
  kTextConfigurationsSelected = 20,
  // The update check: the answer when up to date, its caption, the answer when it failed.
  kTextUpToDate = 21,
  kTextUpdateTitle = 22,
  kTextUpdateFailed = 23,
  kTextCancel = 39,
  // The four when it lists simplified representations.
  kTextRepresentationsTitle = 40,
  kTextRepresentationsPrompt = 41,
  kTextRepresentationsCurrentOnly = 42,
  kTextRepresentationsSelected = 43,
};
