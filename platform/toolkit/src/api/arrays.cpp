// Toolkit arrays and the freeing of string arrays the host hands out. The host's own code uses
// the arrays through vexhost::array*, which failure injection does not reach.
#include "host/Arrays.h"

#include <ProArray.h>
#include <ProUtil.h>

#include <cstdlib>
#include <cstring>

#include "host/HostCall.h"

namespace {

// Kept in front of the elements; the array handle points just past it.
struct alignas(16) ArrayHeader {
  // Elements in use; `capacity` counts the slots allocated and `growth` is the step by which
  // `capacity` rises when an add needs more room.
  int size;
  int capacity;
  int objSize;
  int growth;
};

// Valid only for handles made by `arrayAlloc` or moved by `arrayAdd`, since the header sits just
// before the first element.
ArrayHeader* header(ProArray array) {
  return static_cast<ArrayHeader*>(array) - 1;
}

// The `n` strings of a string array the host handed out, then the array.
template <class Char>
ProError freeStrings(Char** array, int n) {
  // A null array is accepted only with a count of 0.
  if (!array) return n == 0 ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
  for (int i = 0; i < n; ++i) std::free(array[i]);
  std::free(array);
  return PRO_TK_NO_ERROR;
}

}  // namespace

namespace vexhost {

ProError arrayAlloc(int n_objs, int obj_size, int reallocation_size, ProArray* p_array) {
  if (!p_array || n_objs < 0 || obj_size <= 0 || reallocation_size <= 0) return PRO_TK_BAD_INPUTS;
  // At least one slot, so an empty array still gets a block and a non-null handle; calloc zeroes
  // the elements.
  int capacity = n_objs > 0 ? n_objs : 1;
  auto* h = static_cast<ArrayHeader*>(
      std::calloc(1, sizeof(ArrayHeader) + static_cast<size_t>(capacity) * obj_size));
  if (!h) return PRO_TK_OUT_OF_MEMORY;
  *h = {n_objs, capacity, obj_size, reallocation_size};
  *p_array = h + 1;
  return PRO_TK_NO_ERROR;
}

ProError arrayFree(ProArray* p_array) {
  if (!p_array) return PRO_TK_BAD_INPUTS;
  // A null handle is accepted, and the caller's handle is always nulled afterwards.
  if (*p_array) std::free(header(*p_array));
  *p_array = nullptr;
  return PRO_TK_NO_ERROR;
}

ProError arraySize(ProArray array, int* p_size) {
  if (!array || !p_size) return PRO_TK_BAD_INPUTS;
  *p_size = header(array)->size;
  return PRO_TK_NO_ERROR;
}

ProError arrayAdd(ProArray* p_array, int index, int n_objects, const void* p_object) {
  if (!p_array || !*p_array || n_objects < 0 || (n_objects > 0 && !p_object))
    return PRO_TK_BAD_INPUTS;
  ArrayHeader* h = header(*p_array);
  // PRO_VALUE_UNUSED appends after the last element.
  if (index == PRO_VALUE_UNUSED) index = h->size;
  if (index < 0 || index > h->size) return PRO_TK_BAD_INPUTS;
  if (h->size + n_objects > h->capacity) {
    int capacity = h->capacity;
    while (capacity < h->size + n_objects) capacity += h->growth;
    auto* grown = static_cast<ArrayHeader*>(
        std::realloc(h, sizeof(ArrayHeader) + static_cast<size_t>(capacity) * h->objSize));
    // On failure the old block, its handle and its size are left as they were.
    if (!grown) return PRO_TK_OUT_OF_MEMORY;
    h = grown;
    h->capacity = capacity;
  }
  char* base = reinterpret_cast<char*>(h + 1);
  size_t obj = static_cast<size_t>(h->objSize);
  // The tail moves up first so the new objects fill the gap it leaves.
  std::memmove(base + (index + n_objects) * obj, base + index * obj, (h->size - index) * obj);
  std::memcpy(base + index * obj, p_object, n_objects * obj);
  h->size += n_objects;
  *p_array = h + 1;
  return PRO_TK_NO_ERROR;
}

ProError arrayRemove(ProArray* p_array, int index, int n_objects) {
  if (!p_array || !*p_array || n_objects < 0) return PRO_TK_BAD_INPUTS;
  ArrayHeader* h = header(*p_array);
  // PRO_VALUE_UNUSED names the last element, so removing one object drops the tail; on an empty
  // array this gives -1 and the call fails.
  if (index == PRO_VALUE_UNUSED) index = h->size - 1;
  if (index < 0 || index + n_objects > h->size) return PRO_TK_BAD_INPUTS;
  char* base = reinterpret_cast<char*>(h + 1);
  size_t obj = static_cast<size_t>(h->objSize);
  std::memmove(base + index * obj, base + (index + n_objects) * obj,
               (h->size - index - n_objects) * obj);
  // The capacity is kept: removing never shrinks the block.
  h->size -= n_objects;
  return PRO_TK_NO_ERROR;
}

}  // namespace vexhost

extern "C" {

ProError ProArrayAlloc(int n_objs, int obj_size, int reallocation_size, ProArray* p_array) {
  VEX_HOST_CALL();
  return vexhost::arrayAlloc(n_objs, obj_size, reallocation_size, p_array);
}

ProError ProArrayFree(ProArray* p_array) {
  VEX_HOST_CALL();
  return vexhost::arrayFree(p_array);
}

ProError ProArraySizeGet(ProArray array, int* p_size) {
  VEX_HOST_CALL();
  return vexhost::arraySize(array, p_size);
}

ProError ProArrayObjectAdd(ProArray* p_array, int index, int n_objects, const void* p_object) {
  VEX_HOST_CALL();
  return vexhost::arrayAdd(p_array, index, n_objects, p_object);
}

ProError ProArrayObjectRemove(ProArray* p_array, int index, int n_objects) {
  VEX_HOST_CALL();
  return vexhost::arrayRemove(p_array, index, n_objects);
}

ProError ProStringarrayFree(char** array, int n) {
  VEX_HOST_CALL();
  return freeStrings(array, n);
}

ProError ProWstringarrayFree(wchar_t** array, int n) {
  VEX_HOST_CALL();
  return freeStrings(array, n);
}

ProError ProWstringFree(wchar_t* text) {
  VEX_HOST_CALL();
  // std::free accepts null, so a null text also returns success.
  std::free(text);
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
