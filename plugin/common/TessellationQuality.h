// The tessellation quality: the user's 0..100 setting, its default, and how it becomes the
// chord height and the angle a component is tessellated with.
#pragma once

// The quality a fresh installation, a reset dialog and a record asking for the default use.
inline constexpr int kDefaultQuality = 25;
inline constexpr int kMaxQuality = 100;

// The chord height is the component's diagonal divided by a number running linearly from the
// coarsest divisor at quality 0 to the finest at kMaxQuality.
inline constexpr int kCoarsestChordDivisor = 10;
inline constexpr int kFinestChordDivisor = 10000;
// The angle runs linearly from the coarsest at quality 0 to the finest at kMaxQuality (degrees).
inline constexpr int kCoarsestAngleDegrees = 30;
inline constexpr int kFinestAngleDegrees = 5;
