// Visit actions for the part tests that collect what a visit hands them into the std::vector
// behind the visit's data: a handle as it is, a record by value.
#pragma once

#include <ProToolkit.h>

#include <vector>

template <class T>
ProError collectHandle(T item, ProError, ProAppData data) {
  static_cast<std::vector<T>*>(data)->push_back(item);
  return PRO_TK_NO_ERROR;
}

template <class T>
ProError collectRecord(T* item, ProError, ProAppData data) {
  static_cast<std::vector<T>*>(data)->push_back(*item);
  return PRO_TK_NO_ERROR;
}
