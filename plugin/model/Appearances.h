// Host appearance records (ProESurfaceProps): the plug-in's default appearance, copies,
// the comparison that decides face sharing, and the conversion into a scene FloatAppearance.
#pragma once

#include <vexcore/FloatAppearance.h>

#include "ProESurfaceProps.h"

// Writes the default appearance: mid-grey highlight, white colour, no texture (null name),
// placement kind 4. The two flip fields are left as they were.
void setDefaultProps(ProESurfaceProps& props);

// Copies every field from `ambient` through `textureScaleV` (the texture name as a pointer);
// the two host integers become 0 and the flips are not copied.
void copyProps(const ProESurfaceProps& source, ProESurfaceProps& destination);

// True when ambient, diffuse, shininess, transparency, the colour and reflection agree within
// FLT_EPSILON; the highlight values are not compared.
bool compareProps(const ProESurfaceProps& a, const ProESurfaceProps& b);

// The scene appearance: shininess always; the highlight colour times the highlight factor and
// the colour times the diffuse factor when those factors are not negative (NaN counts as
// negative); the transparency only when it is above 0.
FloatAppearance getFloatAppearance(const ProESurfaceProps& props);
