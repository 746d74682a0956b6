// Textures of appearances: where a texture file is, whether a record's texture can be used, its
// name in the scene, and its placement as a transform of the texture's unit square.
#pragma once

#include <vexcore/Transform3d.h>

#include "ProEString.h"
#include "ProESurfaceProps.h"

// The texture file of a name from a model: a full path as it is, a bare or relative name
// through the host's texture search. The name itself when the host finds nothing.
ProEString resolveTexturePath(const ProEString& name);

// Whether an image is at a path: none (or a folder), one that opens, or one the system would
// not open (a face meant to show it then cannot).
enum class TextureFile { kNone, kReadable, kRefused };
TextureFile openTextureFile(const ProEString& path);

// True when a readable file (not a folder) is at the path. Nothing is created or deleted.
bool isReadableFile(const ProEString& path);

// The file of the record's texture, when it names one (set, not empty) of image type 2 and its
// placement kind is not 1; kNone otherwise.
TextureFile findTextureFile(const ProESurfaceProps& props);

// Names the record's texture as left out of the file.
void noteRefusedTexture(const ProESurfaceProps& props);

// True when findTextureFile finds a readable file; a refused one is named as left out.
bool hasTextureFile(const ProESurfaceProps& props);

// The file name of a texture path without folder and extension: its name in the scene.
ProEString getTextureBaseName(const char* path);

// The texture placement (flips, rotation about the centre, scale about the centre, offset) as a
// transform of the unit square. A scale of 0 (or one that is not finite) counts as 1.
void getTextureTransform(const ProESurfaceProps& props, Transform3d& transform);
