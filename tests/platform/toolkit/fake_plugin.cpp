// A tiny plug-in for testing cadhost's load, start-up, commands, end request and unload. What it
// does is chosen by FAKE_PLUGIN_MODE; it appends what it sees to the file FAKE_PLUGIN_REPORT.
#include <ProArray.h>
#include <ProCmd.h>
#include <ProConfigopt.h>
#include <ProMenuBar.h>
#include <ProMessage.h>
#include <ProToolkitDll.h>
#include <ProUIDialog.h>
#include <ProUIPushbutton.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Appends one line to the file named by FAKE_PLUGIN_REPORT. The file is opened in append mode and
// closed again for every line, so each line is already on disk before the plug-in's next step.
// With the variable unset, nothing is written.
void report(const std::string& line) {
  const char* path = std::getenv("FAKE_PLUGIN_REPORT");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

std::string narrowPath(const wchar_t* w) {
  std::string out;
  for (; *w; ++w) out += *w < 0x80 ? static_cast<char>(*w) : '?';
  return out;
}

// Its destructor runs only when the host unloads the library (or the process ends).
struct UnloadWitness {
  // Static objects are destroyed only at unload, so this line tells the test that the library
  // really left the process.
  ~UnloadWitness() { report("static destructor"); }
} witness;

int fakeCommand(uiCmdCmdId, uiCmdValue*, void*) {
  report("command ran");
  return 0;
}

// Shows the message keys FAKE_PLUGIN_SAY lists (comma-separated; "clear" clears the area).
int sayCommand(uiCmdCmdId, uiCmdValue*, void*) {
  // If the variable is unset, the list is empty and no message is shown.
  std::string keys = std::getenv("FAKE_PLUGIN_SAY") ? std::getenv("FAKE_PLUGIN_SAY") : "";
  size_t begin = 0;
  // Splits the list on commas. For example, "hello,clear" shows the key hello and then clears the
  // area. begin steps past each comma, so a trailing comma ends the loop without another key.
  while (begin < keys.size()) {
    size_t end = keys.find(',', begin);
    if (end == std::string::npos) end = keys.size();
    std::string key = keys.substr(begin, end - begin);
    if (key == "clear")
      ProMessageClear();
    else
      ProMessageDisplay(L"pm_messages.txt", key.c_str(), L"fake");
    begin = end + 1;
  }
  return 0;
}

// The OK button's action: it ends the dialog's activation with status 1.
void exitWith1(char* dialog, char*, ProAppData) {
  ProUIDialogExit(dialog, 1);
}
// The dialog's close action: it ends the activation with status 2, so the report can tell the two
// ways of leaving apart.
void exitWith2(char* dialog, char*, ProAppData) {
  ProUIDialogExit(dialog, 2);
}

// Shows "fake_dlg" from the text folder and reports how the user left it.
int dialogCommand(uiCmdCmdId, uiCmdValue*, void*) {
  if (ProUIDialogCreate("fake_dlg", "fake_dlg") != PRO_TK_NO_ERROR) {
    report("dialog not created");
    return 0;
  }
  // Both actions are set before ProUIDialogActivate, which returns only after one of them exits
  // the dialog.
  ProUIPushbuttonActivateActionSet("fake_dlg", "btnOK", exitWith1, nullptr);
  ProUIDialogCloseActionSet("fake_dlg", exitWith2, nullptr);
  int status = 0;
  ProUIDialogActivate("fake_dlg", &status);
  ProUIDialogDestroy("fake_dlg");
  report("dialog status " + std::to_string(status));
  return 0;
}

// Access function for FAKE_LOCKED: that command is always unavailable.
uiCmdAccessState neverAvailable(uiCmdAccessMode) {
  return ACCESS_UNAVAILABLE;
}

}  // namespace

extern "C" int user_initialize(int argc, char** argv, const char* version, const char* build,
                               wchar_t* errbuf) {
  report("argc " + std::to_string(argc));
  // Starts at 1, so argv[0] is never reported as an argument.
  for (int i = 1; i < argc; ++i) report(std::string("arg ") + argv[i]);
  report(std::string("version ") + version + " build " + build);
  ProPath path;
  if (ProToolkitApplExecPathGet(path) == PRO_TK_NO_ERROR) report("exec " + narrowPath(path));
  ProPath color;
  if (ProConfigoptGet(L"color", color) == PRO_TK_NO_ERROR)
    report("option COLOR " + narrowPath(color));
  std::string mode = std::getenv("FAKE_PLUGIN_MODE") ? std::getenv("FAKE_PLUGIN_MODE") : "";
  // The "end:N" mode ends the host session from inside start-up and returns N, which atoi reads
  // after the four-character prefix. For example, "end:3" returns 3, and a non-number returns 0.
  if (mode.rfind("end:", 0) == 0) {
    endHostSession();
    return std::atoi(mode.c_str() + 4);
  }
  if (mode == "fail") {
    // At most 79 wide characters are copied into errbuf. The function returns -1 before any
    // command is registered.
    std::wcsncpy(errbuf, L"cannot start", 79);
    return -1;
  }
  uiCmdCmdId id = nullptr;
  // The same id variable receives every command's id, so only FAKE_CMD's id goes to the menu
  // button added under Utilities.
  ProCmdActionAdd("FAKE_CMD", fakeCommand, uiProeImmediate, nullptr, PRO_B_FALSE, PRO_B_FALSE, &id);
  ProMenubarmenuPushbuttonAdd("Utilities", "FAKE_CMD", "FAKE_CMD", "FAKE_CMD_HELP", nullptr,
                              PRO_B_TRUE, id, L"pm_messages.txt");
  ProCmdActionAdd("FAKE_DIALOG", dialogCommand, uiProeImmediate, nullptr, PRO_B_FALSE, PRO_B_FALSE,
                  &id);
  ProCmdActionAdd("FAKE_SAY", sayCommand, uiProeImmediate, nullptr, PRO_B_FALSE, PRO_B_FALSE, &id);
  ProCmdActionAdd("FAKE_LOCKED", fakeCommand, uiProeImmediate, neverAvailable, PRO_B_FALSE,
                  PRO_B_FALSE, &id);
  return 0;
}

extern "C" void user_terminate(void) {
  report("terminate");
}

// A task a J-Link program would run: reports its arguments with their value types, returns the one labelled
// "result".
extern "C" PRO_TK_EXPORT int fakeTask(ProArgument* args) {
  // Returns 0 unless some string argument is labelled "result".
  int count = 0, result = 0;
  ProArraySizeGet(args, &count);
  for (int i = 0; i < count; ++i) {
    std::string label = narrowPath(args[i].label);
    const ProValueData& v = args[i].value;
    // Each value type gets its own report line. A boolean is printed as its integer value.
    if (v.type == PRO_VALUE_TYPE_INT) report("task " + label + ":int=" + std::to_string(v.v.i));
    if (v.type == PRO_VALUE_TYPE_DOUBLE)
      report("task " + label + ":double=" + std::to_string(v.v.d));
    if (v.type == PRO_VALUE_TYPE_BOOLEAN)
      report("task " + label + ":bool=" + std::to_string(v.v.l));
    if (v.type == PRO_VALUE_TYPE_WSTRING) report("task " + label + ":wstring=" + narrowPath(v.v.w));
    // Only string values reach the "result" check. If "result" appears twice, the later one wins,
    // and a non-numeric string gives 0.
    if (v.type != PRO_VALUE_TYPE_STRING) continue;
    report("task " + label + "=" + args[i].value.v.s);
    if (label == "result") result = std::atoi(args[i].value.v.s);
  }
  return result;
}
