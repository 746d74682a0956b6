// What a publish does where a model offers several configurations (or a drawing several
// sheets): the values of the configuration and sheet dialog options.
#pragma once

enum DialogOption : int {
  kCurrentOnly = 1,       // the current configuration (sheet) only
  kAllWithoutDialog = 2,  // all of them, no dialog
  kShowDialog = 3,        // the user chooses in a dialog
};
