// ProEApp: the version number, the current model (host's first, then the remembered one, else
// untouched), the mode, the plug-in's folder, and the entry logging.
#include "ProEApp.h"

#include <gtest/gtest.h>
#include <vexcore/Logger.h>

#include <memory>
#include <string>

#include "host/Session.h"
#include "string_printing.h"
#include "vex_control.h"

namespace {

class ProEAppTest : public testing::Test {
 protected:
  // Every test starts from an empty host session, no injected host failures, no remembered model
  // and no log records. The ProEApp singleton outlives each test, so its remembered model must be
  // cleared here or an earlier test's model would show up as the fallback.
  void SetUp() override {
    vexhost::Session::instance().reset();
    vexctl::clearInjections();
    ProEApp::getInstance().setCurrent(nullptr);
    Logger::clearRecords();
  }
  // Injected failures are cleared on the way out too, so a failing host call cannot reach a later
  // test before its SetUp runs.
  void TearDown() override { vexctl::clearInjections(); }

  // A model in session, shown in a window that is made current when `current` is set.
  ProMdl addModel(const wchar_t* name, bool current) {
    auto& session = vexhost::Session::instance();
    ProMdl handle = session.addModel(std::make_unique<vexhost::Model>(PRO_MDL_PART, name));
    int window = session.createWindow(name, session.model(handle));
    if (current) session.setCurrentWindow(window);
    return handle;
  }

  // The address of a member int, never a model handle, so a test can tell whether getCurrent wrote
  // its argument.
  ProMdl sentinel() { return reinterpret_cast<ProMdl>(&sentinel_); }

 private:
  int sentinel_ = 0;
};

// Only leading digits count. "28.0" gives 28, while "Wildfire 2" and "" give 0 because no digit
// comes first. Fourteen nines overflow an int, so the result is held at the largest int instead of
// wrapping.
TEST_F(ProEAppTest, VersionNumberIsTheLeadingInteger) {
  ProEApp& app = ProEApp::getInstance();
  EXPECT_EQ(app.setVersion("28.0", "M040"), 28);
  EXPECT_EQ(app.getVersionNumber(), 28);
  EXPECT_EQ(app.getVersion(), "28.0");
  EXPECT_EQ(app.getBuild(), "M040");
  EXPECT_EQ(app.setVersion("Wildfire 2", "B"), 0);
  EXPECT_EQ(app.getVersionNumber(), 0);
  EXPECT_EQ(app.setVersion("", ""), 0);
  EXPECT_EQ(app.setVersion("99999999999999", ""), 2147483647);
}

TEST_F(ProEAppTest, CurrentModelIsTheHostsThenTheRememberedOne) {
  ProEApp& app = ProEApp::getInstance();
  ProMdl shown = addModel(L"shown", true);
  ProMdl loaded = addModel(L"loaded", false);

  // The sentinel goes in before each call, so a match afterwards proves the call wrote the
  // argument.
  ProMdl model = sentinel();
  app.getCurrent(model);
  EXPECT_EQ(model, shown);

  app.setCurrent(loaded);
  model = sentinel();
  app.getCurrent(model);
  EXPECT_EQ(model, shown);  // the host's current model comes first

  // From here the host has no current model, which the expectation below needs, so the remembered
  // model is returned.
  vexhost::Session::instance().setCurrentWindow(0);
  model = sentinel();
  app.getCurrent(model);
  EXPECT_EQ(model, loaded);
}

// With neither a host model nor a remembered one, getCurrent leaves its argument as it was.
TEST_F(ProEAppTest, NoCurrentModelLeavesTheArgumentAndTheRememberedModelAlone) {
  ProEApp& app = ProEApp::getInstance();
  ProMdl model = sentinel();
  app.getCurrent(model);
  EXPECT_EQ(model, sentinel());

  // Asking while the host has a current model does not remember it.
  addModel(L"briefly", true);
  // Here the argument receives "briefly", but that model must not become the remembered fallback.
  app.getCurrent(model);
  vexhost::Session::instance().setCurrentWindow(0);
  model = sentinel();
  app.getCurrent(model);
  EXPECT_EQ(model, sentinel());
}

TEST_F(ProEAppTest, FailingHostCallFallsBackToTheRememberedModel) {
  ProEApp& app = ProEApp::getInstance();
  addModel(L"shown", true);
  ProMdl loaded = addModel(L"loaded", false);
  app.setCurrent(loaded);
  // The host's ProMdlCurrentGet now returns PRO_TK_GENERAL_ERROR. Even with "shown" current, the
  // remembered "loaded" is returned.
  vexctl::injectFailure("ProMdlCurrentGet", 0, PRO_TK_GENERAL_ERROR);
  ProMdl model = sentinel();
  app.getCurrent(model);
  EXPECT_EQ(model, loaded);
}

TEST_F(ProEAppTest, ModeIsTheHostsMode) {
  addModel(L"shown", true);
  vexhost::Session::instance().setModeOverride(PRO_MODE_DRAWING);
  EXPECT_EQ(ProEApp::getInstance().getCurrentMode(), PRO_MODE_DRAWING);
  // The override is cleared before leaving, so later tests see the host's own mode.
  vexhost::Session::instance().setModeOverride(std::nullopt);
}

// A Unix plug-in path comes back as a Z: drive path with backslashes, without the file name and
// without a trailing separator: "/opt/vextra/stage/vexcad.dll" gives "Z:\opt\vextra\stage".
TEST_F(ProEAppTest, AddinLocationIsThePluginFolderWithoutTrailingSeparator) {
  vexhost::Session::instance().setPlugin("/opt/vextra/stage/vexcad.dll", "/opt/vextra/stage/text");
  EXPECT_EQ(ProEApp::getAddinLocation(), "Z:\\opt\\vextra\\stage");
}

// The three host-facing calls each log their qualified name to the "default" log in call order.
// setVersion is called too but adds no record.
TEST_F(ProEAppTest, HostFacingMembersLogTheirNames) {
  ProMdl model = nullptr;
  ProEApp::getInstance().getCurrent(model);
  ProEApp::getInstance().getCurrentMode();
  ProEApp::getAddinLocation();
  ProEApp::getInstance().setVersion("28", "");
  std::vector<std::string> expected = {"ProEApp::getCurrent", "ProEApp::getCurrentMode",
                                       "ProEApp::getAddinLocation"};
  EXPECT_EQ(Logger::texts("default"), expected);
}

}  // namespace
