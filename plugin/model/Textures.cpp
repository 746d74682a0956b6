// Texture files, placements and the BMP conversion through vexraster, started from an argument
// list with no inherited handles and waited for with a time limit.
#include "Textures.h"

#include <ProTexture.h>
#include <vexcore/ImageData.h>
#include <vexcore/ImageReader.h>
#include <vexcore/Logger.h>
#include <vexcore/VXScene.h>
#include <windows.h>

#include <cmath>

#include "EntryLog.h"
#include "HostMessages.h"
#include "Paths.h"
#include "ProEApp.h"

namespace {

constexpr double kPi = 3.141592653589793;
// A conversion of one image takes well under a second; a converter that hangs must not hold
// the host's UI thread for ever.
constexpr DWORD kConvertTimeoutMs = 60000;

float reciprocal(float scale) {
  float r = 1.0f / scale;
  return std::isfinite(r) && scale != 0.0f ? r : 1.0f;
}

void closeProcess(PROCESS_INFORMATION& info) {
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
}

}  // namespace

ProEString resolveTexturePath(const ProEString& name) {
  if (name.IsEmpty() || isFullPath(name)) return name;
  ProPath found = {};
  if (ProTexturePathGet(name.getWideString(), nullptr, nullptr, found) == PRO_TK_NO_ERROR &&
      found[0] != L'\0')
    return ProEString(found);
  return name;
}

bool isReadableFile(const ProEString& path) {
  if (path.IsEmpty()) return false;
  DWORD attributes = GetFileAttributesA(path.GetString());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  HANDLE file = CreateFileA(path.GetString(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool hasTextureFile(const ProESurfaceProps& props) {
  logEntry("hasTextureFile");
  if (!props.textureName || props.textureName[0] == '\0') return false;
  if (props.textureType != 2 || props.texturePlacementKind == 1) return false;
  return isReadableFile(resolveTexturePath(props.textureName));
}

ProEString getTextureBaseName(const char* path) {
  if (!path) return ProEString();
  char name[_MAX_FNAME] = {};
  _splitpath(path, nullptr, nullptr, name, nullptr);
  return ProEString(name);
}

void getTextureTransform(const ProESurfaceProps& props, Transform3d& transform) {
  logEntry("getTextureTransform");
  Transform3d flip(Matrix3d(props.textureFlipU ? -1.0 : 1.0, 0, 0, 0,
                            props.textureFlipV ? -1.0 : 1.0, 0, 0, 0, 1),
                   Point3d(), 1.0);

  double angle = props.textureAngle * kPi / 180.0;
  Transform3d rotation(Point3d(0, 0, 1), angle);
  Point3d centre = rotation.apply_to_position(Point3d(0.5, 0.5, 0));
  Transform3d rotate(
      rotation.getRotation(),
      Point3d(static_cast<float>(0.5 - centre.x), static_cast<float>(0.5 - centre.y), 0),
      rotation.getScale());

  float su = reciprocal(props.textureScaleU);
  float sv = reciprocal(props.textureScaleV);
  Transform3d scale(
      Matrix3d(su, 0, 0, 0, sv, 0, 0, 0, 1),
      Point3d(static_cast<float>(0.5 * (1 - su)), static_cast<float>(0.5 * (1 - sv)), 0), 1.0);

  float ou = props.textureOffsetU * su;
  float ov = props.textureOffsetV * sv;
  float radians = static_cast<float>(angle);
  float c = std::cos(radians), s = std::sin(radians);
  Transform3d offset(
      Matrix3d(),
      Point3d(static_cast<float>(c * ou + s * ov), static_cast<float>(c * ov - s * ou), 0), 1.0);

  transform = flip.mult(rotate).mult(scale).mult(offset);
}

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
