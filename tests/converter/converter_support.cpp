// Running the converter's program entry in process.
#include "converter_support.h"

#include <afxwin.h>

#include "CFlintorApp.h"

namespace convertertest {

int ConverterTest::run(const std::vector<std::string>& arguments) {
  setenv("VEXTRA_CONTROL_LOG", (work / "control.log").c_str(), 1);
  setenv("VEXTRA_SLEEP_LOG", (work / "sleep.log").c_str(), 1);
  ScopedArguments command(arguments);
  CFlintorApp app;
  char commandLine[] = "";
  return AfxWinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
}

}  // namespace convertertest
