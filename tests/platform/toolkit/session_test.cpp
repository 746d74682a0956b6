// Tests of the host session: windows and the current model, mode, working directory,
// configuration options, toolkit arrays and failure injection on host calls.
#include <ProArray.h>
#include <ProConfigopt.h>
#include <ProDirectory.h>
#include <ProMdl.h>
#include <ProMode.h>
#include <ProWindows.h>
#include <vexwin/paths.h>

#include <filesystem>
#include <stdexcept>

#include "host/Text.h"
#include "host_fixture.h"

namespace {

using vexhost::Model;

// addModel registers a model with the session directly, without reading a file, and returns the
// handle the toolkit calls take.
class SessionTest : public HostTest {
 protected:
  ProMdl addModel(ProMdlType type, const wchar_t* name) {
    return session().addModel(std::make_unique<Model>(type, name));
  }
};

TEST_F(SessionTest, CurrentModelIsTheModelOfTheCurrentWindow) {
  ProMdl part = addModel(PRO_MDL_PART, L"plate");
  ProMdl drawing = addModel(PRO_MDL_DRAWING, L"plate");
  // The handle is preset to 0x1 so the test can check that a failed ProMdlCurrentGet does not
  // write to it.
  ProMdl current = reinterpret_cast<ProMdl>(0x1);
  // Loaded models without a window are not current (as at headless start).
  EXPECT_EQ(ProMdlCurrentGet(&current), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(current, reinterpret_cast<ProMdl>(0x1));

  int partWindow = 0, drawingWindow = 0;
  // The part's window is named in upper case, yet after it becomes current, ProMdlCurrentGet still
  // returns the part loaded as "plate".
  ASSERT_EQ(ProObjectwindowCreate(L"PLATE", PRO_PART, &partWindow), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProObjectwindowCreate(L"plate", PRO_DRAWING, &drawingWindow), PRO_TK_NO_ERROR);
  // Two windows for models with the same name still get distinct ids.
  EXPECT_NE(partWindow, drawingWindow);
  EXPECT_EQ(ProMdlCurrentGet(&current), PRO_TK_E_NOT_FOUND) << "a new window is not current";

  ASSERT_EQ(ProWindowCurrentSet(drawingWindow), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProMdlCurrentGet(&current), PRO_TK_NO_ERROR);
  EXPECT_EQ(current, drawing);
  // The mode starts at -1 so the check below proves it was written. The call's own outcome is not
  // checked.
  ProMode mode = -1;
  ProModeCurrentGet(&mode);
  EXPECT_EQ(mode, PRO_MODE_DRAWING);

  ASSERT_EQ(ProWindowCurrentSet(partWindow), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProMdlCurrentGet(&current), PRO_TK_NO_ERROR);
  EXPECT_EQ(current, part);
  ProModeCurrentGet(&mode);
  EXPECT_EQ(mode, PRO_MODE_PART);
  int window = 0;
  EXPECT_EQ(ProMdlWindowGet(part, &window), PRO_TK_NO_ERROR);
  EXPECT_EQ(window, partWindow);

  // Deleting the current window leaves no window current. The deleted id is then refused, like id
  // 0, which never names a window.
  ASSERT_EQ(ProWindowDelete(partWindow), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMdlCurrentGet(&current), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProWindowCurrentGet(&window), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProMdlWindowGet(part, &window), PRO_TK_E_NOT_FOUND);
  ProModeCurrentGet(&mode);
  EXPECT_EQ(mode, PRO_MODE_NO_MODEL);
  EXPECT_EQ(ProWindowCurrentSet(partWindow), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(ProWindowCurrentSet(0), PRO_TK_BAD_INPUTS);

  // The host side can leave no window current.
  ASSERT_EQ(ProWindowCurrentSet(drawingWindow), PRO_TK_NO_ERROR);
  // The host side accepts 0 and leaves no window current, whereas ProWindowCurrentSet(0) is
  // refused.
  EXPECT_TRUE(session().setCurrentWindow(0));
  EXPECT_EQ(ProMdlCurrentGet(&current), PRO_TK_E_NOT_FOUND);
}

// A name of 31 characters is accepted and one of 32 is refused. windowIds shows that the refused
// create added no window.
TEST_F(SessionTest, AWindowNameMustFitAProName) {
  int window = 0;
  EXPECT_EQ(ProObjectwindowCreate(std::wstring(31, L'w').c_str(), PRO_PART, &window),
            PRO_TK_NO_ERROR);
  int refused = 0;
  EXPECT_EQ(ProObjectwindowCreate(std::wstring(32, L'w').c_str(), PRO_PART, &refused),
            PRO_TK_BAD_INPUTS);
  EXPECT_EQ(session().windowIds(), std::vector<int>{window});
}

// With no window open, ProMdlDisplay opens one and makes it current. In the second half, an empty
// window is made current first and display fills that window.
TEST_F(SessionTest, DisplayPutsTheModelIntoTheCurrentWindowOrANewOne) {
  ProMdl part = addModel(PRO_MDL_PART, L"plate");
  ASSERT_EQ(ProMdlDisplay(part), PRO_TK_NO_ERROR);
  ProMdl current = nullptr;
  ASSERT_EQ(ProMdlCurrentGet(&current), PRO_TK_NO_ERROR);
  EXPECT_EQ(current, part);
  // An empty window made current, then filled.
  ProMdl other = addModel(PRO_MDL_ASSEMBLY, L"robot");
  int window = 0;
  ASSERT_EQ(ProObjectwindowCreate(L"robot", PRO_ASSEMBLY, &window), PRO_TK_NO_ERROR);
  // The outcome is not checked here. ProMdlDisplay and the current-model check that follow depend
  // on this window being current.
  ProWindowCurrentSet(window);
  ASSERT_EQ(ProMdlDisplay(other), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProMdlCurrentGet(&current), PRO_TK_NO_ERROR);
  EXPECT_EQ(current, other);
  // Closing the current window leaves no current model, even though the models stay loaded.
  EXPECT_EQ(ProWindowCurrentClose(), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMdlCurrentGet(&current), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionTest, ModelQueriesRefuseHandlesThatAreNotModels) {
  ProMdl part = addModel(PRO_MDL_PART, L"plate");
  int notAModel = 0;
  ProMdlType type = PRO_MDL_UNUSED;
  // The handle points at a local int that the session never created, and it is refused rather than
  // read.
  EXPECT_EQ(ProMdlTypeGet(&notAModel, &type), PRO_TK_BAD_INPUTS);
  ASSERT_EQ(ProMdlTypeGet(part, &type), PRO_TK_NO_ERROR);
  EXPECT_EQ(type, PRO_MDL_PART);
  ProMdldata data;
  ASSERT_EQ(ProMdlDataGet(part, &data), PRO_TK_NO_ERROR);
  EXPECT_STREQ(data.name, L"plate");
  EXPECT_STREQ(data.type, L"PRT");
  // After the erase, the same handle is refused.
  ASSERT_EQ(ProMdlErase(part), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMdlTypeGet(part, &type), PRO_TK_BAD_INPUTS) << "an erased model is gone";
}

TEST_F(SessionTest, EraseNotDisplayedKeepsModelsThatAWindowShows) {
  ProMdl shown = addModel(PRO_MDL_PART, L"shown");
  ProMdl hidden = addModel(PRO_MDL_PART, L"hidden");
  ProMdlDisplay(shown);
  // Only "shown" is in a window, so the erase drops "hidden" and ProMdlIdGet refuses its handle
  // afterwards.
  ASSERT_EQ(ProMdlEraseNotDisplayed(), PRO_TK_NO_ERROR);
  int id = 0;
  EXPECT_EQ(ProMdlIdGet(shown, &id), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMdlIdGet(hidden, &id), PRO_TK_BAD_INPUTS);
}

// The reader is registered under "throws", the suffix of the path loaded below. Its exception
// becomes an error string made of the path, a fixed phrase and the exception's what() text, and no
// model is added.
TEST_F(SessionTest, ReaderThatThrowsIsALoadErrorNamingTheFile) {
  vexhost::Session::registerModelReader(
      "throws", [](const std::string&, std::string*) -> std::unique_ptr<Model> {
        throw std::length_error("out of room");
      });
  std::string error;
  EXPECT_EQ(session().loadModel("/nowhere/model.throws", &error), nullptr);
  EXPECT_EQ(error, "/nowhere/model.throws: the host cannot read it: out of room");
  EXPECT_TRUE(session().models().empty());
}

// The working directory is reported in Windows form: a drive letter and colon, then a path ending
// in a backslash.
TEST_F(SessionTest, WorkingDirectoryIsWindowsFormWithTrailingBackslash) {
  ProPath path;
  ASSERT_EQ(ProDirectoryCurrentGet(path), PRO_TK_NO_ERROR);
  std::wstring dir = path;
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), L'\\');
  EXPECT_EQ(dir[1], L':');

  auto target = vextest::makeDir("work dir");
  std::filesystem::create_directories(target / "sub");
  // The target directory is converted to Windows form and widened, so it can be compared with what
  // ProDirectoryCurrentGet returns.
  std::wstring windows = vexhost::widen(vexwin::toWindowsPath(target.string()));
  ASSERT_EQ(ProDirectoryChange(windows.c_str()), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProDirectoryCurrentGet(path), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(path), windows + L"\\");

  // Relative to the working directory, not to the process's current directory.
  ASSERT_EQ(ProDirectoryChange(L"sub"), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProDirectoryCurrentGet(path), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(path), windows + L"\\sub\\");
  // The toolkit directory changes while the process's own current directory stays where it was.
  EXPECT_NE(std::filesystem::current_path(), target / "sub");

  // A missing directory gives PRO_TK_INVALID_DIR.
  EXPECT_EQ(ProDirectoryChange(L"missing"), PRO_TK_INVALID_DIR);
  ASSERT_EQ(ProDirectoryCurrentGet(path), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::wstring(path), windows + L"\\sub\\") << "a failed change keeps the directory";
}

// An unset option returns PRO_TK_E_NOT_FOUND and clears the buffer, so "junk" becomes empty. Names
// are matched regardless of case, and an empty name is refused.
TEST_F(SessionTest, ConfigurationOptionsIgnoreCaseOfNamesAndUnsetReadsEmpty) {
  ProPath value = L"junk";
  EXPECT_EQ(ProConfigoptGet(L"COLOR", value), PRO_TK_E_NOT_FOUND);
  EXPECT_STREQ(value, L"");
  ASSERT_EQ(ProConfigoptSet(L"dxf_export_format", L"2000"), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProConfigoptGet(L"DXF_EXPORT_FORMAT", value), PRO_TK_NO_ERROR);
  EXPECT_STREQ(value, L"2000");
  EXPECT_EQ(ProConfigoptSet(L"", L"x"), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionTest, InjectedFailureAnswersTheNamedCallOnly) {
  ProMdl part = addModel(PRO_MDL_PART, L"plate");
  ProMdlDisplay(part);
  // With 2 as the call number, the first call succeeds, the second returns the injected error and
  // the third succeeds again. callCount counts all three, including the failed one.
  vexctl::injectFailure("ProMdlCurrentGet", 2, PRO_TK_GENERAL_ERROR);
  ProMdl current = nullptr;
  EXPECT_EQ(ProMdlCurrentGet(&current), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMdlCurrentGet(&current), PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(ProMdlCurrentGet(&current), PRO_TK_NO_ERROR);
  EXPECT_EQ(vexctl::callCount("ProMdlCurrentGet"), 3);
  // ThrowKind::CString makes the next ProConfigoptGet throw a const char* instead of returning an
  // outcome, which EXPECT_THROW catches by that type.
  vexctl::injectThrow("ProConfigoptGet", 0, vexctl::ThrowKind::CString, "host fault");
  ProPath value;
  EXPECT_THROW(ProConfigoptGet(L"COLOR", value), const char*);
}

TEST_F(SessionTest, ArraysGrowInsertAndFree) {
  ProArray array = nullptr;
  ASSERT_EQ(ProArrayAlloc(0, sizeof(int), 1, &array), PRO_TK_NO_ERROR);
  // Index -1 appends, so after the loop the array holds 0..99 in order.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(ProArrayObjectAdd(&array, -1, 1, &i), PRO_TK_NO_ERROR);
  int first = -5;
  // Index 0 inserts at the front and shifts the 100 items up by one. The checks below expect -5 at
  // 0, 0 at 1 and 99 at 100.
  ASSERT_EQ(ProArrayObjectAdd(&array, 0, 1, &first), PRO_TK_NO_ERROR);
  int size = 0;
  ASSERT_EQ(ProArraySizeGet(array, &size), PRO_TK_NO_ERROR);
  ASSERT_EQ(size, 101);
  // The array handle points directly at the elements, so it can be indexed once cast to the
  // element type.
  const int* items = static_cast<const int*>(array);
  EXPECT_EQ(items[0], -5);
  EXPECT_EQ(items[1], 0);
  EXPECT_EQ(items[100], 99);
  // Index 200 is past the 101 items, so the insert is refused.
  EXPECT_EQ(ProArrayObjectAdd(&array, 200, 1, &first), PRO_TK_BAD_INPUTS);
  ASSERT_EQ(ProArrayFree(&array), PRO_TK_NO_ERROR);
  // Freeing sets the handle to null, and freeing a null handle again still succeeds.
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(ProArrayFree(&array), PRO_TK_NO_ERROR);
}

}  // namespace
