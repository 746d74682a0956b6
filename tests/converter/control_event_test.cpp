// The control's event 3: property 14 is set to 6 unless the loaded file is a drawing (its path
// ends in ".vdrw" in any case); property 13 is set to 0 every time.
#include <afxwin.h>
#include <gtest/gtest.h>

#include "CFlintorApp.h"
#include "CFlintorView.h"
#include "CMainFrame.h"
#include "converter_support.h"

namespace {

using convertertest::ConverterTest;

struct EventCase {
  const char* loaded;  // the file the control holds ("" for none)
  bool setsProperty14;
};

class ControlEvent : public ConverterTest, public testing::WithParamInterface<EventCase> {};

TEST_P(ControlEvent, SetsProperty14OnlyForNonDrawings) {
  const EventCase& c = GetParam();
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof previous, previous);
  ASSERT_TRUE(SetCurrentDirectoryA(convertertest::windowsForm(work).c_str()));
  CFlintorApp app;
  start(app, true);
  CFlintorView* view = static_cast<CMainFrame*>(app.GetMainWnd())->getView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->m_bControlCreated);
  if (*c.loaded) {
    vextest::writeFile(work / c.loaded, convertertest::viewerFileBytes());
    view->openFile(c.loaded);  // the control raises the event once the file is in
  } else {
    view->onControlEvent3("");
  }
  std::vector<std::string> expected;
  if (*c.loaded) expected.push_back(std::string("open \"") + c.loaded + "\", 0, 0, 0, \"\"");
  if (c.setsProperty14) expected.push_back("14 := 6");
  expected.push_back("13 := 0");
  EXPECT_EQ(controlLog(), expected);
  SendMessageA(app.GetMainWnd()->m_hWnd, WM_CLOSE, 0, 0);
  app.ExitInstance();
  SetCurrentDirectoryA(previous);
}

INSTANTIATE_TEST_SUITE_P(Names, ControlEvent,
                         testing::Values(EventCase{"x.vDRW", false}, EventCase{"x.vdrw", false},
                                         EventCase{"X.VDRW", false}, EventCase{"x.vPRT", true},
                                         EventCase{"x.vdrw.zip", true}, EventCase{"", true},
                                         EventCase{"drw", true}));

}  // namespace
