// The toolkit arrays as the simulated host itself uses them when it builds the arrays it hands
// out: the same operations as ProArrayAlloc, ProArrayFree, ProArraySizeGet, ProArrayObjectAdd
// and ProArrayObjectRemove, but outside failure injection, so a failure injected into the
// plug-in's call of one of these never breaks the host's own bookkeeping.
#pragma once

#include <ProArray.h>

namespace vexhost {

ProError arrayAlloc(int n_objs, int obj_size, int reallocation_size, ProArray* p_array);
ProError arrayFree(ProArray* p_array);
ProError arraySize(ProArray array, int* p_size);
ProError arrayAdd(ProArray* p_array, int index, int n_objects, const void* p_object);
ProError arrayRemove(ProArray* p_array, int index, int n_objects);

}  // namespace vexhost
