// Texture images into the scene: the conversion of a texture image into a temporary BMP by
// vexraster, taking an image into a scene once, and the scene name of each texture file.
#pragma once

#include "ProEString.h"

class VXScene;

// Converts the image into a new temporary BMP file with vexraster (the program beside the
// plug-in); `bmp` gets its path. False when the source cannot be read, no temporary name can be
// had (the user is told "IDS_PM_INVALID_FILE_NAME" briefly), the converter cannot be started,
// or it does not end within a minute (it is then stopped and its output removed).
bool convertImageToBMP(const ProEString& source, ProEString& bmp);

// Puts the texture image under `name` into the scene unless an image of that name is there
// already: converted, read, and the temporary BMP removed whether or not it could be read.
// True when the scene holds the image afterwards.
bool importTextureImage(VXScene* scene, const ProEString& source, const ProEString& name);

// The scene's name for the texture file a model names (found as hasTextureFile finds it), its
// image taken into the scene on first use: the file's base name, or "<base>-2", "<base>-3" ...
// when another file of that base name came first. Empty when the image cannot be converted,
// read or taken; that file is not tried again in this scene. Kept per scene until the
// command's wrappers go (ProEObjectRegistry::deleteAll).
ProEString takeTextureIntoScene(VXScene* scene, const char* textureName);

// How many texture files this scene could not take in the current command. Each was named to
// the user ("IDS_PM_TEXTURE_LEFT_OUT") when it failed; its faces keep their colours.
int texturesLeftOut(const VXScene* scene);
