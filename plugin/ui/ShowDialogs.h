// The dialogs as the commands show them: each built, shown once and destroyed.
#pragma once

// The export options dialog; its exit status (kDialogConfirmed after OK, which stored the
// options).
int runExportOptionsDialog();
// The About dialog, until it is closed.
void runAboutDialog();
// The save dialog; kDialogConfirmed when the user confirmed it (the settings then hold the
// output name, the file options and the password).
int runSaveDialog();
