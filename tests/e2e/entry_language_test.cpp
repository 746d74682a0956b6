// The update check in the staged host: the texts of the user's language reach it, English when
// that library is missing, and empty texts (and no crash) when there is no library at all.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

using e2e::HostFolder;
using e2e::HostRun;

// The German title, up-to-date notice and failure notice of the update check; each must appear in
// the host's log.
const char* const kGerman[] = {"Vextra-Aktualisierung", "Ihre Version von Vextra ist aktuell.",
                               "Die Suche nach Aktualisierungen ist fehlgeschlagen."};
// The English texts in the same order, expected when the German library is absent.
const char* const kEnglish[] = {"Vextra Update", "Your version of Vextra is up to date.",
                                "The update check could not be completed."};

// Runs the update command under a German LANG; a non-empty registration goes before the command,
// and an empty one leaves the folder's own.
HostRun checkForUpdate(const HostFolder& folder, const std::string& registration) {
  std::vector<std::string> args{"--command", "IDS_PM_VEXTRA_CHECKUPDATE"};
  if (!registration.empty()) args.insert(args.begin(), {"--registration", registration});
  return folder.run(args, {{"LANG", "german"}});
}

bool holds(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

TEST(EntryLanguage, GermanUserGetsTheGermanUpdateTexts) {
  HostFolder folder("update-german");
  HostRun run = checkForUpdate(folder, "");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(holds(run.log, "Check_Update")) << run.log;
  for (const char* text : kGerman) EXPECT_TRUE(holds(run.log, text)) << text << "\n" << run.log;
}

TEST(EntryLanguage, WithoutTheGermanLibraryTheEnglishTextsAreUsed) {
  HostFolder folder("update-no-german");
  // The plugin copy is given a library list with English, French and Japanese but no German one.
  std::string registration =
      folder.pluginCopy({"vexcadResEng.dll", "vexcadResFre.dll", "vexcadResJap.dll"}).string();
  HostRun run = checkForUpdate(folder, registration);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* text : kEnglish) EXPECT_TRUE(holds(run.log, text)) << text << "\n" << run.log;
  // The German title's absence shows German texts were not picked up anyway.
  EXPECT_FALSE(holds(run.log, kGerman[0]));
}

TEST(EntryLanguage, WithoutAnyLibraryTheTextsAreEmpty) {
  HostFolder folder("update-no-languages");
  // An empty list leaves the copy with no language library.
  std::string registration = folder.pluginCopy({}).string();
  HostRun run = checkForUpdate(folder, registration);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(holds(run.log, "Check_Update")) << run.log;
  // The three texts reach the check empty, shown as the three empty brackets after the version.
  EXPECT_TRUE(holds(run.log, "checkForUpdates: proe_vexpub 10.3.0.102 [] [] []")) << run.log;
}

}  // namespace
