// The converter's exit codes (listed in README.md): what save_as_exe reads to tell a package
// that was made from one that was not.
#pragma once

inline constexpr int kExitConverted = 0;     // the target was written
inline constexpr int kExitNoInput = 1;       // the viewer file to convert does not exist
inline constexpr int kExitNoControl = 2;     // the viewer control could not be created
inline constexpr int kExitSaveFailed = 3;    // no target, or it was not written in time
inline constexpr int kExitDispatchError = 4; // the control refused to open or to save
inline constexpr int kExitStartFailed = 5;   // the program's window could not be made
