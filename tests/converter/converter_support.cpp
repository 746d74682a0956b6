// Running the converter's program entry in process.
#include "converter_support.h"

#include <afxwin.h>

#include "CFlintorApp.h"

namespace convertertest {

int ConverterTest::run(const std::vector<std::string>& arguments) {
  setenv("VEXTRA_CONTROL_LOG", (work / "control.log").c_str(), 1);
  setenv("VEXTRA_SLEEP_LOG", (work / "sleep.log").c_str(), 1);
  std::vector<std::string> store{"VexWrap.exe"};
  store.insert(store.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (auto& a : store) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  int oldCount = __argc;
  char** oldValues = __argv;
  __argc = int(store.size());
  __argv = pointers.data();
  int code;
  {
    CFlintorApp app;
    char commandLine[] = "";
    code = AfxWinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
  }
  __argc = oldCount;
  __argv = oldValues;
  return code;
}

}  // namespace convertertest
