// The application object and AfxWinInit: the handles and values it records, and its failure.
#include <afxwin.h>
#include <gtest/gtest.h>

#include "vex_control.h"

namespace {

// Builds distinct fake module handles from n (n = 1 gives 0x1000 and n = 2 gives 0x2000) that are
// only compared by value and never loaded.
HINSTANCE fakeModule(int n) {
  return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x1000 * n));
}

class AppTest : public testing::Test {
 protected:
  // Injections are cleared before and after each test, so call counts and injected failures never
  // carry over to another test.
  void SetUp() override { vexctl::clearInjections(); }
  void TearDown() override { vexctl::clearInjections(); }
};

TEST_F(AppTest, ApplicationObjectIsTheAppWhileItLives) {
  // AfxGetApp returns the CWinApp only while it is alive, and returns null again once it is
  // destroyed.
  EXPECT_EQ(AfxGetApp(), nullptr);
  {
    CWinApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetAppName(), nullptr);
    EXPECT_TRUE(app.InitInstance());
    EXPECT_EQ(app.ExitInstance(), 0);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
  CWinApp named("Vextra");
  EXPECT_STREQ(AfxGetAppName(), "Vextra");
}

TEST_F(AppTest, AfxWinInitSetsTheModuleAndTheApplicationAndIsCounted) {
  CWinApp app;
  char commandLine[] = "xtop -g:no_graphics";
  EXPECT_TRUE(AfxWinInit(fakeModule(1), nullptr, commandLine, 0));
  EXPECT_EQ(vexctl::callCount("AfxWinInit"), 1);
  EXPECT_EQ(AfxGetInstanceHandle(), fakeModule(1));
  EXPECT_EQ(AfxGetResourceHandle(), fakeModule(1));
  EXPECT_EQ(app.m_hInstance, fakeModule(1));
  EXPECT_EQ(app.m_lpCmdLine, commandLine);
  EXPECT_EQ(app.m_nCmdShow, 0);
  // Changing the resource handle leaves the instance handle from AfxWinInit unchanged.
  AfxSetResourceHandle(fakeModule(2));
  EXPECT_EQ(AfxGetResourceHandle(), fakeModule(2));
  EXPECT_EQ(AfxGetInstanceHandle(), fakeModule(1));
}

TEST_F(AppTest, InjectedFailureLeavesTheModuleAlone) {
  EXPECT_TRUE(AfxWinInit(fakeModule(3), nullptr, nullptr, 1));
  vexctl::injectFailure("AfxWinInit", 0, 1);
  // After the injected failure AfxWinInit returns false, and the instance handle stays the one
  // from the earlier successful call.
  EXPECT_FALSE(AfxWinInit(fakeModule(4), nullptr, nullptr, 1));
  EXPECT_EQ(AfxGetInstanceHandle(), fakeModule(3));
}

}  // namespace
