// The plug-in's version and build code, named once: the About dialog shows them, the update
// check sends the build code, and every scene header carries it.
#pragma once

inline constexpr char kProductVersion[] = "10.3";
inline constexpr char kBuildCode[] = "10.3.0.102";
