// Text copied into the fixed-size character fields of records.
#pragma once

#include <cstring>

// Copies `text` into the field of `size` bytes, cut to fit and ended.
inline void db_copy_text(char *field, size_t size, const char *text)
{
  const size_t length = strnlen(text, size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}
