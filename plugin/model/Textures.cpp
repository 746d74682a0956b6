// Texture files and placements: where a model's texture file is, whether it can be used, its
// name in the scene and its placement as a transform.
#include "Textures.h"

#include <ProTexture.h>
#include <vexcore/Logger.h>
#include <windows.h>

#include <cmath>

#include "Angles.h"
#include "EntryLog.h"
#include "Paths.h"
#include "TranslationLosses.h"

namespace {

// A scale of 0 gives an infinite reciprocal and a NaN scale gives NaN; both fall back to 1. A
// scale of 4 gives 0.25.
float reciprocal(float scale) {
  float r = 1.0f / scale;
  return std::isfinite(r) && scale != 0.0f ? r : 1.0f;
}

}  // namespace

ProEString resolveTexturePath(const ProEString& name) {
  // An empty name or a full path is returned unchanged without asking the host. Only bare or
  // relative names go through the texture search.
  if (name.IsEmpty() || isFullPath(name)) return name;
  ProPath found = {};
  // A successful search that leaves the path empty is treated as not found, and the name comes
  // back unchanged.
  if (ProTexturePathGet(name.getWideString(), nullptr, nullptr, found) == PRO_TK_NO_ERROR &&
      found[0] != L'\0')
    return ProEString(found);
  return name;
}

TextureFile openTextureFile(const ProEString& path) {
  if (path.IsEmpty()) return TextureFile::kNone;
  // Reading the attributes first separates a missing file (kNone) from one that exists but cannot
  // be reached (kRefused), before any open is tried.
  DWORD attributes = GetFileAttributesA(path.GetString());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // No file there means no texture; one the system could not look at is refused.
    DWORD error = GetLastError();
    bool absent = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                  error == ERROR_INVALID_NAME;
    return absent ? TextureFile::kNone : TextureFile::kRefused;
  }
  // A folder at the path counts as no texture, not as a refused one.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return TextureFile::kNone;
  // OPEN_EXISTING never creates a file. The handle is closed at once, so this only tests that the
  // file can be opened for reading with read sharing.
  HANDLE file = CreateFileA(path.GetString(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TextureFile::kRefused;
  CloseHandle(file);
  return TextureFile::kReadable;
}

bool isReadableFile(const ProEString& path) {
  return openTextureFile(path) == TextureFile::kReadable;
}

TextureFile findTextureFile(const ProESurfaceProps& props) {
  logEntry("findTextureFile");
  if (!props.textureName || props.textureName[0] == '\0') return TextureFile::kNone;
  // Only image type 2 with a placement kind other than 1 is looked for. Every other record is
  // kNone without touching the file system.
  if (props.textureType != 2 || props.texturePlacementKind == 1) return TextureFile::kNone;
  // A bare name is resolved through the host's search before the file is checked.
  return openTextureFile(resolveTexturePath(props.textureName));
}

void noteRefusedTexture(const ProESurfaceProps& props) {
  // Only the file name, without its folders, goes into the loss note.
  noteTranslationLoss("the texture " + splitPath(ProEString(props.textureName)).name);
}

bool hasTextureFile(const ProESurfaceProps& props) {
  TextureFile found = findTextureFile(props);
  // Only a refused file is reported. A missing texture stays silent.
  if (found == TextureFile::kRefused) noteRefusedTexture(props);
  return found == TextureFile::kReadable;
}

ProEString getTextureBaseName(const char* path) {
  if (!path) return ProEString();
  // The model names the path: a name longer than the C runtime's buffers is cut here, never
  // written past them.
  ProEString name = splitPath(ProEString(path)).name;
  // ReverseFind finds the last dot, so "wood.grain.png" gives "wood.grain", and a name without a
  // dot is kept whole.
  int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Left(dot) : name;
}

void getTextureTransform(const ProESurfaceProps& props, Transform3d& transform) {
  logEntry("getTextureTransform");
  // The diagonal negates u when textureFlipU is set and v when textureFlipV is set, leaving the
  // third axis as it is.
  Transform3d flip(Matrix3d(props.textureFlipU ? -1.0 : 1.0, 0, 0, 0,
                            props.textureFlipV ? -1.0 : 1.0, 0, 0, 0, 1),
                   Point3d(), 1.0);

  double angle = props.textureAngle * kPi / 180.0;
  Transform3d rotation(Point3d(0, 0, 1), angle);
  // Rotating about the origin moves the square's centre; the translation 0.5 minus the rotated
  // centre puts it back. At 90°, (0.5, 0.5) goes to (-0.5, 0.5), so the translation is (1, 0).
  Point3d centre = rotation.apply_to_position(Point3d(0.5, 0.5, 0));
  Transform3d rotate(
      rotation.getRotation(),
      Point3d(static_cast<float>(0.5 - centre.x), static_cast<float>(0.5 - centre.y), 0),
      rotation.getScale());

  // Texture coordinates are scaled by the reciprocal, so a texture scale of 2 gives su = 0.5.
  float su = reciprocal(props.textureScaleU);
  float sv = reciprocal(props.textureScaleV);
  // The translation 0.5·(1−su) keeps the centre fixed: 0.5·su + 0.5·(1−su) = 0.5. With su = 0.5 it
  // is 0.25.
  Transform3d scale(
      Matrix3d(su, 0, 0, 0, sv, 0, 0, 0, 1),
      Point3d(static_cast<float>(0.5 * (1 - su)), static_cast<float>(0.5 * (1 - sv)), 0), 1.0);

  // The offset is scaled like the coordinates, then rotated by the negative of the texture angle:
  // (c·ou + s·ov, c·ov − s·ou).
  float ou = props.textureOffsetU * su;
  float ov = props.textureOffsetV * sv;
  float radians = static_cast<float>(angle);
  float c = std::cos(radians), s = std::sin(radians);
  Transform3d offset(
      Matrix3d(),
      Point3d(static_cast<float>(c * ou + s * ov), static_cast<float>(c * ov - s * ou), 0), 1.0);

  // The four parts are composed in the order flip, rotate, scale, offset.
  transform = flip.mult(rotate).mult(scale).mult(offset);
}
#include "Angles.h"
#include "EntryLog.h"
