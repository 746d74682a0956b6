// Texture images of appearances: whether a record's texture can be used, its placement as a
// transform of the texture's unit square, the conversion of the image into a temporary BMP by
// vexraster, and taking an image into a scene once.
#pragma once

#include <vexcore/Transform3d.h>

#include "ProEString.h"
#include "ProESurfaceProps.h"

class VXScene;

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

// Converts the image into a new temporary BMP file with vexraster (the program beside the
// plug-in); `bmp` gets its path. False when the source cannot be read (the user is told
// "IDS_PM_INVALID_FILE_NAME" briefly), no temporary name can be had, the converter cannot be
// started, or it does not end within a minute (it is then stopped and its output removed).
bool convertImageToBMP(const ProEString& source, ProEString& bmp);

// Puts the texture image under `name` into the scene unless an image of that name is there
// already: converted, read, and the temporary BMP removed whether or not it could be read.
// True when the scene holds the image afterwards.
bool importTextureImage(VXScene* scene, const ProEString& source, const ProEString& name);
