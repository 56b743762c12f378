// A text from malloc that is freed when its holder goes out of scope.
#pragma once

#include <cstdlib>

struct DB_MALLOC_TEXT {
  char *text = nullptr;

  DB_MALLOC_TEXT() = default;
  DB_MALLOC_TEXT(const DB_MALLOC_TEXT &) = delete;
  DB_MALLOC_TEXT &operator=(const DB_MALLOC_TEXT &) = delete;
  ~DB_MALLOC_TEXT()
  {
    std::free(text);
  }
};
