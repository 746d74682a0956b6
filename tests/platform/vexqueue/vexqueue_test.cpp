// The scripted batch dialog: what it asks the application when it opens, the files it lists,
// the jobs it runs on "publish" with a fresh record each, the choices it keeps under the key it
// got, and the lines it cannot use.
#include "vexqueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "vex_control.h"
#include "vex_test_support.h"

namespace {

using vexctl::UiEvent;
using vexctl::UiEventKind;

// A snapshot of one job call: the input path, whether a folder pointer came and its text, a copy
// of the options record, its stamp file as a string, and whether the owner window was still alive
// at that moment.
struct JobCall {
  std::string input;
  bool hasFolder;
  std::string folder;
  BatchJobOptions job;
  std::string stampFile;
  bool liveOwner;
};

// Function-local statics let the free callback functions, which get no context argument, reach the
// test's state. SetUp empties them before each test.
std::vector<JobCall>& jobCalls() {
  static std::vector<JobCall> calls;
  return calls;
}
std::vector<std::string>& displayNames() {
  static std::vector<std::string> names;
  return names;
}
// The registry key fakeAppData hands to the dialog. Tests change it so the dialog saves and loads
// its choices elsewhere.
const char* gKey = "Software\\Test\\Batch";
// The value every fake job returns.
int gJobResult = 0;

int fakeJob(const char* input, const char* folder, BatchJobOptions* job, HWND owner) {
  // The record is copied before it is altered below, so the stored options are exactly what the
  // dialog passed in.
  jobCalls().push_back({input, folder != nullptr, folder ? folder : "", *job, job->stampFile,
                        IsWindow(owner) != FALSE});
  // A job that changes its record must not change the next job's.
  job->quality = -7;
  job->measure = 0;
  return gJobResult;
}

// Fills the buffer to its full room, kBatchFilterRoom - 1 letters plus the terminator, so the
// recorded filter shows that a full-length answer reaches the record intact.
int fakeFilter(char* buffer) {
  std::memset(buffer, 'f', kBatchFilterRoom - 1);
  buffer[kBatchFilterRoom - 1] = '\0';
  return 0;
}

// Lists parts only; anything else gives 3.
int fakeDisplayName(const char* name, unsigned mask, char* buffer) {
  // Stores the name as received, which the tests show is the file's last path part rather than the
  // full path.
  displayNames().push_back(name);
  std::string text(name);
  if (text.find(".prt") == std::string::npos) return 3;
  // Writes "name/mask" with the mask in hex, e.g. "a.prt" with mask 0x101 gives "a.prt/101".
  std::snprintf(buffer, kBatchDisplayNameRoom, "%s/%x", name, mask);
  return 0;
}

// Supplies the defaults a fresh key starts from (quality 40, exportSTL 1) and names the registry
// key under which the dialog keeps its choices.
int fakeAppData(ApplicationData* data) {
  data->quality = 40;
  data->exportSTL = 1;
  data->SetAppRegKey(gKey);
  return 0;
}

int fakeLanguage(char* buffer) {
  std::strcpy(buffer, "german");
  return 0;
}

BatchCallBacks fakeCallBacks() {
  // The sixth callback is left null, and the dialog still opens with it.
  return {fakeJob, fakeFilter, fakeDisplayName, fakeAppData, fakeLanguage, nullptr};
}

class BatchDialogTest : public testing::Test {
 protected:
  // Besides the script and record, the injections, the fakes' lists and the job result are reset.
  // Both registry keys are deleted so that choices saved by an earlier test do not turn up as
  // starting values.
  void SetUp() override {
    vexctl::uiScriptClear();
    vexctl::uiRecordClear();
    vexctl::clearInjections();
    jobCalls().clear();
    displayNames().clear();
    gJobResult = 0;
    gKey = "Software\\Test\\Batch";
    RegDeleteKeyA(HKEY_CURRENT_USER, gKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Test\\Other");
  }
  void TearDown() override {
    vexctl::uiScriptClear();
    vexctl::clearInjections();
  }

  static void queue(std::vector<UiEvent> events) {
    // Adds one showing of the batch dialog whose events run in the given order.
    vexctl::uiScriptAdd("StartBatchDlg", std::move(events));
  }
  static UiEvent set(const std::string& name, const std::string& value) {
    return {UiEventKind::Set, name, value};
  }
  static UiEvent publish() { return {UiEventKind::Press, "publish", ""}; }
  // Runs one showing with a fresh set of fake callbacks, kept on the stack for the length of the
  // call.
  static BatchStatus show() {
    BatchCallBacks cb = fakeCallBacks();
    return StartBatchDlg(&cb);
  }
};

TEST_F(BatchDialogTest, OpeningAsksTheApplicationAndClosesAtOnceWithNothingQueued) {
  // With nothing queued, the dialog still makes its opening calls, asking for application data,
  // language and filter in that order. It records each one and closes with status 0.
  EXPECT_EQ(show(), kBatchClosed);
  EXPECT_TRUE(jobCalls().empty());
  std::vector<std::string> expected{
      "StartBatchDlg cad 0 number 0", "appData result 0 key \"Software\\Test\\Batch\"",
      "language \"german\" result 0",
      "filter \"" + std::string(kBatchFilterRoom - 1, 'f') + "\" result 0",
      "StartBatchDlg status 0"};
  EXPECT_EQ(vexctl::uiRecorded(), expected);
}

TEST_F(BatchDialogTest, PublishRunsEveryListedFileInOrderWithAFreshRecordAndItsOwnWindow) {
  // Three files are listed, but only the two whose display-name call returns 0 become jobs. Fields
  // not set by the script, such as exportSTL, keep the application's default.
  queue({set("file", "C:\\models\\a.prt"), set("file", "C:\\models\\notes.txt"),
         set("file", "C:\\models\\b.prt.3"), set("folder", "D:\\out"), set("quality", "50"),
         set("overwriteMode", "1"), set("saveType", "2"), set("stampFile", "C:\\s t\\logo.bmp"),
         set("exportBOM", "1"), publish()});
  // A job result of 3 does not stop the run. Both jobs still run, and each result is recorded.
  gJobResult = 3;
  EXPECT_EQ(show(), kBatchClosed);
  EXPECT_EQ(displayNames(), (std::vector<std::string>{"a.prt", "notes.txt", "b.prt.3"}));
  ASSERT_EQ(jobCalls().size(), 2u);
  EXPECT_EQ(jobCalls()[0].input, "C:\\models\\a.prt");
  EXPECT_EQ(jobCalls()[1].input, "C:\\models\\b.prt.3");
  for (const JobCall& c : jobCalls()) {
    EXPECT_TRUE(c.hasFolder);
    EXPECT_EQ(c.folder, "D:\\out");
    EXPECT_EQ(c.job.quality, 50);
    EXPECT_EQ(c.job.overwriteMode, 1);
    EXPECT_EQ(c.job.saveType, 2);
    EXPECT_EQ(c.job.exportSTL, 1);  // the application's default
    EXPECT_EQ(c.job.exportBOM, 1);
    EXPECT_EQ(c.stampFile, "C:\\s t\\logo.bmp");
    EXPECT_TRUE(c.liveOwner);
  }
  auto recorded = vexctl::uiRecorded();
  // "b.prt.3/7" shows, in hex, the mask the dialog passed when the script set none.
  EXPECT_NE(std::find(recorded.begin(), recorded.end(),
                      "file \"C:\\models\\b.prt.3\" display \"b.prt.3/7\" result 0"),
            recorded.end());
  EXPECT_NE(std::find(recorded.begin(), recorded.end(),
                      "file \"C:\\models\\notes.txt\" display \"\" result 3"),
            recorded.end());
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "job \"C:\\models\\b.prt.3\" result 3"),
            recorded.end());
}

TEST_F(BatchDialogTest, WithoutAFolderTheJobGetsNoneAndPosixPathsComeInWindowsForm) {
  // No folder is set, so the job gets a null folder pointer.
  queue({set("file", "/tmp/x/a.prt"), publish(), publish()});
  EXPECT_EQ(show(), kBatchClosed);
  // The list is used up by the first publish.
  ASSERT_EQ(jobCalls().size(), 1u);
  EXPECT_FALSE(jobCalls()[0].hasFolder);
  // The POSIX path reaches the job with a Z: drive and backslashes.
  EXPECT_EQ(jobCalls()[0].input, "Z:\\tmp\\x\\a.prt");
}

// The first showing only sets fields and closes. Its choices are saved under gKey and become the
// starting values of the next showing that gets the same key.
TEST_F(BatchDialogTest, TheChoicesStayUnderTheKeyTheApplicationGave) {
  queue({set("quality", "70"), set("mask", "0x101"), set("exportMass", "1")});
  EXPECT_EQ(show(), kBatchClosed);
  queue({set("file", "C:\\m\\a.prt"), publish()});
  EXPECT_EQ(show(), kBatchClosed);
  ASSERT_EQ(jobCalls().size(), 1u);
  EXPECT_EQ(jobCalls()[0].job.quality, 70);
  EXPECT_EQ(jobCalls()[0].job.exportMass, 1);
  EXPECT_EQ(displayNames().back(), "a.prt");
  auto recorded = vexctl::uiRecorded();
  EXPECT_NE(std::find(recorded.begin(), recorded.end(),
                      "file \"C:\\m\\a.prt\" display \"a.prt/101\" result 0"),
            recorded.end());

  // Another key starts from the application's defaults.
  gKey = "Software\\Test\\Other";
  jobCalls().clear();
  queue({set("file", "C:\\m\\a.prt"), publish()});
  EXPECT_EQ(show(), kBatchClosed);
  ASSERT_EQ(jobCalls().size(), 1u);
  EXPECT_EQ(jobCalls()[0].job.quality, 40);
  EXPECT_EQ(jobCalls()[0].job.exportMass, 0);
}

TEST_F(BatchDialogTest, CloseEndsTheShowingWithTheStatusTheScriptSet) {
  // Close ends the showing at once: the file and publish after it never run, and the dialog
  // returns the status set before it.
  queue({set("status", "4"), {UiEventKind::Close, "", ""}, set("file", "C:\\m\\a.prt"), publish()});
  EXPECT_EQ(show(), 4);
  EXPECT_TRUE(jobCalls().empty());
  EXPECT_EQ(vexctl::uiRecorded().back(), "StartBatchDlg status 4");
}

// One bad event, plus a piece of the message it must produce.
struct BadLine {
  const char* name;
  UiEvent event;
  const char* reason;
};

void PrintTo(const BadLine& c, std::ostream* os) {
  *os << c.name;
}

class BadLines : public BatchDialogTest, public testing::WithParamInterface<BadLine> {};

// The bad event sits between a listed file and a publish. The dialog stops there, so no job runs.
// The message is the record's second-to-last line, is written to standard error exactly as
// recorded, and the showing ends with kBatchBadScript, recorded as status 1.
TEST_P(BadLines, AreRecordedOnStandardErrorAndEndTheDialogWithStatus1) {
  queue({set("file", "C:\\m\\a.prt"), GetParam().event, publish()});
  testing::internal::CaptureStderr();
  EXPECT_EQ(show(), kBatchBadScript);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(jobCalls().empty());
  auto recorded = vexctl::uiRecorded();
  ASSERT_GE(recorded.size(), 2u);
  std::string line = recorded[recorded.size() - 2];
  EXPECT_NE(line.find("StartBatchDlg: unusable line"), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
  EXPECT_EQ(err, line + "\n");
  EXPECT_EQ(recorded.back(), "StartBatchDlg status 1");
}

// Rows: an unknown field, a non-number, a byte field over 255, a negative mask, a non-numeric
// status, a press on any button but publish, and a Type event.
INSTANTIATE_TEST_SUITE_P(
    Script, BadLines,
    testing::Values(BadLine{"UnknownField", {UiEventKind::Set, "colour", "red"}, "unknown field"},
                    BadLine{"NotANumber", {UiEventKind::Set, "quality", "high"}, "whole number"},
                    BadLine{"ByteTooBig", {UiEventKind::Set, "stamp", "256"}, "0 to 255"},
                    BadLine{"BadMask", {UiEventKind::Set, "mask", "-1"}, "mask"},
                    BadLine{"BadStatus", {UiEventKind::Set, "status", "x"}, "status"},
                    BadLine{"OtherButton", {UiEventKind::Press, "cancel", ""}, "no such event"},
                    BadLine{"Typing", {UiEventKind::Type, "file", "x"}, "no such event"}),
    [](const testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

// Both a table without its batch callback and a null table return kBatchNoCallBacks.
TEST_F(BatchDialogTest, WithoutAWorkCallbackTheDialogIsNotShown) {
  BatchCallBacks cb = fakeCallBacks();
  cb.batch = nullptr;
  EXPECT_EQ(StartBatchDlg(&cb), kBatchNoCallBacks);
  EXPECT_EQ(StartBatchDlg(nullptr), kBatchNoCallBacks);
}

// A fresh ApplicationData has an empty key and quality 25. A key of kKeyRoom characters leaves no
// room for the terminator and is refused, as is null, and in both cases the previous key stays.
TEST(ApplicationDataTest, KeepsAKeyThatFitsAndRefusesOthers) {
  ApplicationData data;
  EXPECT_STREQ(data.appRegKey(), "");
  EXPECT_EQ(data.quality, 25);
  EXPECT_TRUE(data.SetAppRegKey("Software\\A"));
  EXPECT_STREQ(data.appRegKey(), "Software\\A");
  EXPECT_FALSE(data.SetAppRegKey(std::string(ApplicationData::kKeyRoom, 'k').c_str()));
  EXPECT_FALSE(data.SetAppRegKey(nullptr));
  EXPECT_STREQ(data.appRegKey(), "Software\\A");
}

}  // namespace
