// The batch dialog's showing: asks the application for its defaults, language and filter, lists
// the files the UI script adds, runs the work callback for each of them on "publish", and keeps
// the user's choices under the application's registry key.
#include <vexwin/paths.h>
#include <vexwin/window_table.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "JobChoices.h"
#include "vex_control.h"
#include "vexqueue.h"

namespace vexqueue {
namespace {

constexpr const char* kDialog = "StartBatchDlg";

std::string quoted(const char* text, size_t room) {
  return "\"" + std::string(text, strnlen(text, room)) + "\"";
}

// A path as the script gives it, in the Windows form a file chooser hands out: a path with a
// drive letter as written, a POSIX one (absolute, or against the current folder) converted.
std::string windowsForm(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path;
  return vexwin::toWindowsPath(path);
}

// The file name of a Windows path: the text after its last '\' or '/'.
std::string fileNameOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// An event as the script wrote it.
std::string lineOf(const vexctl::UiEvent& event) {
  static const char* const kWords[] = {"set", "press", "type", "close", "answer"};
  std::string line = kWords[static_cast<int>(event.kind)];
  if (!event.component.empty()) line += " " + event.component;
  if (!event.value.empty()) line += " " + event.value;
  return line;
}

// The dialog's own window for as long as it shows.
struct DialogWindow {
  HWND handle = vexwin::createWindow(nullptr);
  ~DialogWindow() { vexwin::forgetWindow(handle); }
};

class Showing {
 public:
  Showing(BatchCallBacks& callBacks, HWND window) : cb_(callBacks), window_(window) {}

  void open() {
    if (cb_.getAppData) {
      ApplicationData data;
      int result = cb_.getAppData(&data);
      data.regKey[ApplicationData::kKeyRoom - 1] = '\0';
      key_ = data.appRegKey();
      choices_.takeDefaults(data);
      vexctl::uiRecord("appData result " + std::to_string(result) + " key " +
                       quoted(key_.c_str(), key_.size()));
      if (!key_.empty()) choices_.load(key_);
    }
    if (cb_.getAppLang) {
      char language[kBatchLanguageRoom] = {};
      int result = cb_.getAppLang(language);
      vexctl::uiRecord("language " + quoted(language, sizeof language) + " result " +
                       std::to_string(result));
    }
    if (cb_.getFilter) {
      char filter[kBatchFilterRoom] = {};
      int result = cb_.getFilter(filter);
      vexctl::uiRecord("filter " + quoted(filter, sizeof filter) + " result " +
                       std::to_string(result));
    }
  }

  // Plays one event; false with *error when the dialog cannot use it, true with *closed when it
  // closed the dialog.
  bool play(const vexctl::UiEvent& event, bool* closed, std::string* error) {
    using vexctl::UiEventKind;
    switch (event.kind) {
      case UiEventKind::Close:
        *closed = true;
        return true;
      case UiEventKind::Press:
        if (event.component != "publish") break;
        publish();
        return true;
      case UiEventKind::Set:
        return set(event.component, event.value, error);
      default:
        break;
    }
    *error = "the dialog has no such event";
    return false;
  }

  // The user's choices stay for the next showing.
  void keepChoices() const {
    if (!key_.empty() && !choices_.save(key_))
      vexctl::uiRecord(std::string(kDialog) + ": the choices could not be kept under " + key_);
  }

  int status() const { return status_; }

 private:
  bool set(const std::string& name, const std::string& value, std::string* error) {
    if (name == "file") {
      addFile(windowsForm(value));
      return true;
    }
    if (name == "folder") {
      folder_ = value.empty() ? std::string() : windowsForm(value);
      return true;
    }
    if (name == "status") {
      errno = 0;
      char* end = nullptr;
      long status = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || errno != 0 || status < INT32_MIN || status > INT32_MAX) {
        *error = "the status must be a whole number";
        return false;
      }
      status_ = static_cast<int>(status);
      return true;
    }
    return choices_.set(name, value, error);
  }

  void addFile(const std::string& path) {
    if (!cb_.getDisplayName) {
      files_.push_back(path);
      return;
    }
    char display[kBatchDisplayNameRoom] = {};
    int result = cb_.getDisplayName(fileNameOf(path).c_str(), choices_.mask(), display);
    vexctl::uiRecord("file " + quoted(path.c_str(), path.size()) + " display " +
                     quoted(display, sizeof display) + " result " + std::to_string(result));
    if (result == 0) {
      files_.push_back(path);
      return;
    }
    // The dialog keeps only the files the plug-in publishes; the user sees which were not taken.
    std::string line = std::string(kDialog) + ": " + path +
                       " is not listed: the plug-in does not publish files of its type";
    std::fprintf(stderr, "%s\n", line.c_str());
  }

  // Runs the work for each listed file in order; the list is empty afterwards.
  void publish() {
    std::vector<std::string> files;
    files.swap(files_);
    for (const std::string& file : files) {
      BatchJobOptions job = choices_.job();
      int result = cb_.batch(file.c_str(), folder_.empty() ? nullptr : folder_.c_str(), &job,
                             window_);
      vexctl::uiRecord("job " + quoted(file.c_str(), file.size()) + " result " +
                       std::to_string(result));
    }
  }

  BatchCallBacks& cb_;
  HWND window_;
  JobChoices choices_;
  std::string key_;
  std::vector<std::string> files_;
  std::string folder_;
  int status_ = kBatchClosed;
};

}  // namespace
}  // namespace vexqueue

BatchStatus StartBatchDlg(BatchCallBacks* callBacks, int cadKind, int number) {
  using namespace vexqueue;
  int injectedStatus = 0;
  if (vexctl::injected("StartBatchDlg", &injectedStatus))
    return static_cast<BatchStatus>(injectedStatus);
  if (!callBacks || !callBacks->batch) {
    vexctl::uiRecord(std::string(kDialog) + ": no work callback; not shown");
    return kBatchNoCallBacks;
  }
  vexctl::uiRecord(std::string(kDialog) + " cad " + std::to_string(cadKind) + " number " +
                   std::to_string(number));
  DialogWindow window;
  Showing showing(*callBacks, window.handle);
  showing.open();

  // Nothing queued: the user closes the window at once.
  std::vector<vexctl::UiEvent> events;
  vexctl::uiScriptNext(kDialog, &events);
  int status = kBatchClosed;
  bool closed = false;
  for (const vexctl::UiEvent& event : events) {
    std::string error;
    if (!showing.play(event, &closed, &error)) {
      std::string line =
          std::string(kDialog) + ": unusable line '" + lineOf(event) + "': " + error;
      vexctl::uiRecord(line);
      std::fprintf(stderr, "%s\n", line.c_str());
      status = kBatchBadScript;
      break;
    }
    if (closed) break;
  }
  if (status == kBatchClosed) {
    showing.keepChoices();
    status = showing.status();
  }
  vexctl::uiRecord(std::string(kDialog) + " status " + std::to_string(status));
  return static_cast<BatchStatus>(status);
}
