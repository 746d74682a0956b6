// The plug-in's one value of pi: a half turn of a cylinder's angle parameter, a full circle of
// an arc, and degrees into radians.
#pragma once

inline constexpr double kPi = 3.141592653589793;
