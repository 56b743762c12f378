// A prepared statement's description by the database, kept by the layer
// query's set-up for the stream's describe of the same statement.
#pragma once

#include <stdint.h>

#include <cstdlib>

#include "vlm_table_records.h"

struct DB_STATEMENT_DESCRIPTION {
  int32_t count = 0;
  VL_COLUMN_DEF *columns = nullptr; // owned, like the two arrays
  int32_t *sizes = nullptr;
  int32_t *types = nullptr;

  DB_STATEMENT_DESCRIPTION() = default;
  DB_STATEMENT_DESCRIPTION(const DB_STATEMENT_DESCRIPTION &) = delete;
  DB_STATEMENT_DESCRIPTION &operator=(const DB_STATEMENT_DESCRIPTION &) = delete;
  ~DB_STATEMENT_DESCRIPTION()
  {
    clear();
  }
  bool held() const
  {
    return columns != nullptr;
  }
  // Takes the arrays over.
  void keep(int32_t n, VL_COLUMN_DEF *c, int32_t *s, int32_t *t)
  {
    clear();
    count = n;
    columns = c;
    sizes = s;
    types = t;
  }
  // Hands the arrays to the caller, who frees them.
  void hand_out(int32_t *n, VL_COLUMN_DEF **c, int32_t **s, int32_t **t)
  {
    *n = count;
    *c = columns;
    *s = sizes;
    *t = types;
    count = 0;
    columns = nullptr;
    sizes = types = nullptr;
  }
  void clear()
  {
    std::free(columns);
    std::free(sizes);
    std::free(types);
    count = 0;
    columns = nullptr;
    sizes = types = nullptr;
  }
};
