// Inputs of the row-reader targets: texts ended by NUL bytes, and the
// check that a reader left its output fields terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vlm_fuzz
{

inline void check_terminated(const char *text, size_t size)
{
  if (std::memchr(text, '\0', size) == nullptr)
    abort();
}

// The text up to the next NUL, or null when none is left.
inline const char *next_text(const uint8_t *&data, size_t &size)
{
  const void *end = std::memchr(data, '\0', size);
  if (end == nullptr)
    return nullptr;
  const char *text = reinterpret_cast<const char *>(data);
  const size_t taken = static_cast<const uint8_t *>(end) - data + 1;
  data += taken;
  size -= taken;
  return text;
}

} // namespace vlm_fuzz
