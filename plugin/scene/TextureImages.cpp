// Texture images: the BMP conversion through vexraster, started from an argument list with no
// inherited handles and waited for with a time limit, and the image read into the scene.
#include "TextureImages.h"

#include <vexcore/ImageData.h>
#include <vexcore/ImageReader.h>
#include <vexcore/Logger.h>
#include <vexcore/VXScene.h>
#include <windows.h>

#include "EntryLog.h"
#include "HostMessages.h"
#include "Paths.h"
#include "ProEApp.h"
#include "Textures.h"

namespace {

// A conversion of one image takes well under a second; a converter that hangs must not hold
// the host's UI thread for ever.
constexpr DWORD kConvertTimeoutMs = 60000;

void closeProcess(PROCESS_INFORMATION& info) {
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
}

}  // namespace

bool convertImageToBMP(const ProEString& source, ProEString& bmp) {
  logEntry("convertImageToBMP");
  ProEString path = resolveTexturePath(source);
  if (!isReadableFile(path)) {
    showMessage("IDS_PM_INVALID_FILE_NAME", ProEString());
    showMessage(nullptr);
    return false;
  }
  ProEString folder;
  bmp = getTempFile("bmp", folder);
  if (bmp.IsEmpty()) return false;

  // The program and both files are quoted: any of them may hold blanks.
  ProEString program = ProEApp::getAddinLocation() + "\\vexraster.exe";
  ProEString commandLine("\"%s\" \"%s\" -O BMP \"%s\"", program.GetString(), path.GetString(),
                         bmp.GetString());
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(program.GetString(), commandLine.GetBuffer(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info)) {
    commandLine.ReleaseBuffer();
    return false;
  }
  commandLine.ReleaseBuffer();
  if (WaitForSingleObject(info.hProcess, kConvertTimeoutMs) != WAIT_OBJECT_0) {
    Logger::getLogger(nullptr)->warn("convertImageToBMP: vexraster did not end; stopped");
    TerminateProcess(info.hProcess, 1);
    WaitForSingleObject(info.hProcess, kConvertTimeoutMs);
    closeProcess(info);
    DeleteFileA(bmp.GetString());
    return false;
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(info.hProcess, &exitCode);  // the image read decides
  closeProcess(info);
  return true;
}

bool importTextureImage(VXScene* scene, const ProEString& source, const ProEString& name) {
  if (!scene) return false;
  if (scene->isTextureDataPresent(name.GetString())) return true;
  ProEString bmp;
  if (!convertImageToBMP(source, bmp)) return false;
  ImageReader reader;
  ImageData data;
  bool read = reader.getImageData(bmp.GetString(), data, false) == VX_SUCCESS;
  DeleteFileA(bmp.GetString());  // also when it could not be read
  if (!read) return false;
  return scene->createTexture(name.GetString(), 1.0, data, 2, false) == VX_SUCCESS;
}
