// Textures of appearances: where a texture file is, whether a record's texture can be used, its
// name in the scene, and its placement as a transform of the texture's unit square.
#pragma once

#include <vexcore/Transform3d.h>

#include "ProEString.h"
#include "ProESurfaceProps.h"

// The texture file of a name from a model: a full path as it is, a bare or relative name
// through the host's texture search. The name itself when the host finds nothing.
ProEString resolveTexturePath(const ProEString& name);

// True when a readable file (not a folder) is at the path. Nothing is created or deleted.
bool isReadableFile(const ProEString& path);

// True when the record names a texture (set, not empty) of image type 2, its placement kind is
// not 1, and its file can be read.
bool hasTextureFile(const ProESurfaceProps& props);

// The file name of a texture path without folder and extension: its name in the scene.
ProEString getTextureBaseName(const char* path);

// The texture placement (flips, rotation about the centre, scale about the centre, offset) as a
// transform of the unit square. A scale of 0 (or one that is not finite) counts as 1.
void getTextureTransform(const ProESurfaceProps& props, Transform3d& transform);
