// The record behind a List handle.
#ifndef LE_UTIL_LIST_RECORD_H
#define LE_UTIL_LIST_RECORD_H

#include "le_list.h"

#include <vector>

struct List {
  int32_t cursor = 0;   // position of ListGetNext
  int32_t capacity = 0; // slots held
  int32_t count = 0;    // slots in use
  std::vector<void *> items;
  LIST_FREE_FUNC free_func = nullptr;
  LIST_COMPARE_FUNC compare_func = nullptr;
};

#endif
