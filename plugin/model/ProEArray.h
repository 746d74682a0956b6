// ProEArray: shared ownership of an array the host handed out. Copies share the array and one
// reference count; the last owner frees the array with the free function it was given
// (ProArrayFree by default, ProPartTessellationFree for a part tessellation).
#pragma once

#include <ProArray.h>

#include "CleanupStep.h"

template <class T>
class ProEArray {
 public:
  // Takes the address of the array, as the host's free calls do.
  using FreeFunction = ProError (*)(T** array);

  ProEArray() : array_(nullptr), free_(&freeToolkitArray), count_(new int(1)) {}
  explicit ProEArray(T* array, FreeFunction freeFunction = &freeToolkitArray)
      : array_(array), free_(freeFunction), count_(new int(1)) {}
  ProEArray(const ProEArray& other)
      : array_(other.array_), free_(other.free_), count_(other.count_) {
    ++*count_;
  }
  ProEArray& operator=(const ProEArray& other) {
    if (this == &other) return *this;
    releaseOwn();
    array_ = other.array_;
    free_ = other.free_;
    count_ = other.count_;
    ++*count_;
    return *this;
  }
  ~ProEArray() { releaseOwn(); }

  // 0 without an array, else the host's count.
  int size() const {
    int count = 0;
    readSize(&count);
    return count;
  }
  // The count as size() gives it; false when the host could not tell it (the count is then 0),
  // for callers that must not take a failure for an empty array.
  bool readSize(int* count) const {
    *count = 0;
    if (!array_) return true;
    if (ProArraySizeGet(static_cast<ProArray>(array_), count) == PRO_TK_NO_ERROR) return true;
    *count = 0;
    return false;
  }
  // A copy of the element; callers stay below size().
  T operator[](int index) const { return array_[index]; }
  T* get() const { return array_; }

  void addRef() { ++*count_; }
  void release() { --*count_; }

  // The default free function: the toolkit's ProArrayFree.
  static ProError freeToolkitArray(T** array) {
    ProArray plain = static_cast<ProArray>(*array);
    ProError status = ProArrayFree(&plain);
    *array = static_cast<T*>(plain);
    return status;
  }

 private:
  void releaseOwn() {
    if (--*count_ > 0) return;
    delete count_;
    count_ = nullptr;
    // A free that throws must not end the program from a destructor; the array is given up.
    if (free_ && array_) runCleanupStep("freeing a host array", [this] { free_(&array_); });
  }

  T* array_;
  FreeFunction free_;
  int* count_;
};
