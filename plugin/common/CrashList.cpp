// The crash list: "vextraCrashFile.log" in the process's current directory, one model file name
// per line. A publish appends its model's name at the start and removes it at a normal end, so
// a name left behind marks a publish that never ended. The file is replaced atomically.
#include <ProMdl.h>
#include <vexcore/Logger.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "CleanupStep.h"
#include "ProEApp.h"
#include "ProEExportSettings.h"

namespace {

constexpr const char* kCrashFile = "vextraCrashFile.log";
constexpr int kLineBufferSize = 260;
constexpr int kNameBufferSize = 1024;

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
ProEString cutToBytes(const ProEString& text, int limit) {
  int length = text.GetLength();
  if (length <= limit) return text;
  const char* bytes = text.GetString();
  int cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
  return ProEString(CString(bytes, cut));
}

// A folder where the list should be keeps every run from being remembered; the user is told once
// a process, on standard error and in the log, and the publish goes on without the list.
// A notice that cannot be made is left out: it must not stop the publish it is about.
void nameFolderInPlaceOfList() noexcept {
  static bool named = false;
  if (named) return;
  try {
    DWORD attributes = GetFileAttributesA(kCrashFile);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    named = true;
    char full[MAX_PATH] = {};
    DWORD length = GetFullPathNameA(kCrashFile, sizeof full, full, nullptr);
    ProEString text(
        "the crash list %s is a folder: a publish that dies is not remembered; "
        "remove or rename the folder",
        length > 0 && length < sizeof full ? full : kCrashFile);
    std::fprintf(stderr, "Vextra: %s\n", text.GetString());
    std::fflush(stderr);
    Logger::getLogger(nullptr)->warn(text.GetString());
  } catch (...) {
    // The list is read and written all the same.
  }
}

}  // namespace

ProEString ProEExportSettings::getCurrentModelName() const {
  ProMdl model = nullptr;
  ProEApp::getInstance().getCurrent(model);
  if (!model) return ProEString();
  ProMdldata data{};
  if (ProMdlDataGet(model, &data) != PRO_TK_NO_ERROR) return ProEString();
  data.name[PRO_NAME_SIZE - 1] = L'\0';
  data.type[PRO_TYPE_SIZE - 1] = L'\0';
  std::wstring wide = std::wstring(data.name) + L"." + data.type;
  // The narrow code page is UTF-8, so every name has a narrow form.
  return cutToBytes(ProEString(wide.c_str()), kNameBufferSize - 1);
}

std::vector<ProEString> ProEExportSettings::readCrashFile() const {
  std::vector<ProEString> names;
  nameFolderInPlaceOfList();
  FILE* file = nullptr;
  if (fopen_s(&file, kCrashFile, "r") != 0 || !file) return names;
  char line[kLineBufferSize];
  while (std::fgets(line, kLineBufferSize, file)) {
    // Every piece read loses its last character: the line end the writer puts after a name.
    size_t length = std::strlen(line);
    if (length > 0) line[length - 1] = '\0';
    if (line[0] != '\0') names.emplace_back(line);
  }
  std::fclose(file);
  return names;
}

void ProEExportSettings::writeCrashFile(const std::vector<ProEString>& names) const {
  // Written beside the list under a unique name and moved over it only when complete, so a
  // failed write never loses the names that were there.
  char temporary[MAX_PATH] = {};
  if (GetTempFileNameA(".", "vcf", 0, temporary) == 0) return;
  // The temporary goes unless it became the list, also when a call on the way throws.
  struct RemoveUnlessMoved {
    const char* path;
    bool moved = false;
    ~RemoveUnlessMoved() {
      if (!moved) removeTemporaryFile(path);
    }
  } temporaryFile{temporary};
  FILE* file = nullptr;
  if (fopen_s(&file, temporary, "w") != 0 || !file) return;
  bool written = true;
  for (const ProEString& name : names) {
    if (std::fputs(name.GetString(), file) == EOF || std::fputc('\n', file) == EOF) {
      written = false;
    }
  }
  if (std::fclose(file) != 0) written = false;
  temporaryFile.moved = written && MoveFileExA(temporary, kCrashFile, MOVEFILE_REPLACE_EXISTING);
}

void ProEExportSettings::updateCrashFile(const std::vector<ProEString>& names) const {
  writeCrashFile(names);
}
