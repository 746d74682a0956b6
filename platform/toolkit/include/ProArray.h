/* Toolkit arrays: growable arrays the host hands out and the caller frees with ProArrayFree. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* A ProArray points at its first element; the host keeps the size in front of it. */
typedef void* ProArray;

/* Makes an array of n_objs zeroed objects of obj_size bytes; reallocation_size is the growth
 * step (at least 1). */
ProError ProArrayAlloc(int n_objs, int obj_size, int reallocation_size, ProArray* p_array);
/* Frees the array and sets *p_array to null. A null array is accepted. */
ProError ProArrayFree(ProArray* p_array);
ProError ProArraySizeGet(ProArray array, int* p_size);
/* Inserts n_objects objects copied from p_object before index (-1 appends). The array may
 * move. */
ProError ProArrayObjectAdd(ProArray* p_array, int index, int n_objects, const void* p_object);
/* Removes n_objects objects from index (-1: the last one). */
ProError ProArrayObjectRemove(ProArray* p_array, int index, int n_objects);

PRO_END_C_DECLS
