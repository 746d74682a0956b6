// Texture images into the scene: the conversion of a texture image into a temporary BMP by
// vexraster, and taking an image into a scene once.
#pragma once

#include "ProEString.h"

class VXScene;

// Converts the image into a new temporary BMP file with vexraster (the program beside the
// plug-in); `bmp` gets its path. False when the source cannot be read (the user is told
// "IDS_PM_INVALID_FILE_NAME" briefly), no temporary name can be had, the converter cannot be
// started, or it does not end within a minute (it is then stopped and its output removed).
bool convertImageToBMP(const ProEString& source, ProEString& bmp);

// Puts the texture image under `name` into the scene unless an image of that name is there
// already: converted, read, and the temporary BMP removed whether or not it could be read.
// True when the scene holds the image afterwards.
bool importTextureImage(VXScene* scene, const ProEString& source, const ProEString& name);
