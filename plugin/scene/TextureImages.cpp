// Texture images: the BMP conversion through vexraster, started from an argument list with no
// inherited handles and waited for with a time limit, the image read into the scene, and the
// scene names of texture files.
#include "TextureImages.h"

#include <vexcore/ImageData.h>
#include <vexcore/ImageReader.h>
#include <vexcore/Logger.h>
#include <vexcore/VXScene.h>
#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "CleanupStep.h"
#include "EntryLog.h"
#include "HostMessages.h"
#include "Paths.h"
#include "ProEApp.h"
#include "ProEStatic.h"
#include "Textures.h"

namespace {

// A conversion of one image takes well under a second; a converter that hangs must not hold
// the host's UI thread for ever.
constexpr DWORD kConvertTimeoutMs = 60000;

void closeProcess(PROCESS_INFORMATION& info) {
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
}

// What a scene holds of texture files: each file's scene name (empty when its image could not
// be taken), and the names given out.
struct SceneTextures {
  std::map<std::string, std::string> nameOfFile;
  std::set<std::string> names;
};

SceneTextures& texturesOf(const VXScene* scene) {
  // A scene lives within one command; the command's end forgets its files.
  static ProEStatic<std::map<const VXScene*, SceneTextures>> kept({});
  return kept.value()[scene];
}

// The base name, or the first of "<base>-2", "<base>-3" ... that neither another file nor the
// scene has taken.
std::string freshName(VXScene* scene, const SceneTextures& known, const std::string& base) {
  const std::string stem = base.empty() ? "texture" : base;
  std::string name = stem;
  for (int n = 2; known.names.count(name) || scene->isTextureDataPresent(name.c_str()); ++n)
    name = stem + "-" + std::to_string(n);
  return name;
}

}  // namespace

bool convertImageToBMP(const ProEString& source, ProEString& bmp) {
  logEntry("convertImageToBMP");
  ProEString path = resolveTexturePath(source);
  if (!isReadableFile(path)) {
    Logger::getLogger(nullptr)->warn(
        (ProEString("convertImageToBMP: no readable image ") + path).GetString());
    return false;
  }
  ProEString folder;
  bmp = getTempFile("bmp", folder);
  if (bmp.IsEmpty()) {
    showMessage("IDS_PM_INVALID_FILE_NAME", ProEString());
    showMessage(nullptr);
    return false;
  }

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
    removeTemporaryFile(bmp.GetString());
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
  // The temporary BMP goes also when it could not be read, and when a call on the way throws.
  struct RemoveBmp {
    ProEString& path;
    ~RemoveBmp() {
      if (!path.IsEmpty()) removeTemporaryFile(path.GetString());
    }
  } removeBmp{bmp};
  if (!convertImageToBMP(source, bmp)) return false;
  ImageReader reader;
  ImageData data;
  if (reader.getImageData(bmp.GetString(), data, false) != VX_SUCCESS) return false;
  return scene->createTexture(name.GetString(), 1.0, data, 2, false) == VX_SUCCESS;
}

ProEString takeTextureIntoScene(VXScene* scene, const char* textureName) {
  logEntry("takeTextureIntoScene");
  if (!scene || !textureName || !*textureName) return ProEString();
  ProEString file = resolveTexturePath(textureName);
  SceneTextures& known = texturesOf(scene);
  auto found = known.nameOfFile.find(file.GetString());
  if (found != known.nameOfFile.end() &&
      (found->second.empty() || scene->isTextureDataPresent(found->second.c_str())))
    return ProEString(found->second.c_str());
  std::string name =
      found != known.nameOfFile.end()
          ? found->second
          : freshName(scene, known, getTextureBaseName(file.GetString()).GetString());
  bool taken = importTextureImage(scene, file, name.c_str());
  if (!taken) {
    Logger::getLogger(nullptr)->warn(
        (ProEString("takeTextureIntoScene: the image of ") + file + " is not taken").GetString());
    // The file's own name: a message line holds 80 characters, too few for most paths.
    std::string path = file.GetString();
    showWarning("IDS_PM_TEXTURE_LEFT_OUT", path.substr(path.find_last_of("\\/") + 1).c_str());
  }
  known.nameOfFile[file.GetString()] = taken ? name : std::string();
  if (taken) known.names.insert(name);
  return taken ? ProEString(name.c_str()) : ProEString();
}

int texturesLeftOut(const VXScene* scene) {
  int count = 0;
  for (const auto& entry : texturesOf(scene).nameOfFile) count += entry.second.empty() ? 1 : 0;
  return count;
}
