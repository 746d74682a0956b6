// How many threads the host's meshing runs on: the processors this process may use, capped by
// VEXTRA_THREADS; Open CASCADE's own thread pool is sized to match.
#pragma once

namespace vexhost {

// The processors this process may run on, at most VEXTRA_THREADS when that holds a positive
// whole number; at least 1.
int meshingThreads();

// `processors` capped by `cap` (the variable's text, null when unset) when that is a positive
// whole number.
int cappedThreads(int processors, const char* cap);

// Fixes the count for the rest of the process (tests); 0 goes back to the machine's.
void setMeshingThreads(int threads);

// Sizes Open CASCADE's default thread pool to the count and makes its parallel loops use it;
// the count. Called before each meshing, so a changed count takes effect at the next one.
int prepareMeshingThreads();

}  // namespace vexhost
