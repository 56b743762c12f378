// What the query builder's operations share: status codes, tags, the
// create and free of tagged objects, and the copying of texts.
#ifndef VLM_CONNECTION_BUILDER_COMMON_H
#define VLM_CONNECTION_BUILDER_COMMON_H

#include "vlm_connection.h"
#include "vlm_error.h"

#include <cstdlib>
#include <cstring>

namespace builder
{

inline constexpr VL_ERROR_CODE no_memory = -13;
inline constexpr VL_ERROR_CODE invalid_pointer = -65;
inline constexpr VL_ERROR_CODE invalid_value = -66;

// True when the object starts with `tag` (three letters and a NUL).
template <typename T> bool tagged(const T *object, const char *tag)
{
  return object != nullptr && std::memcmp(object->tag, tag, sizeof object->tag) == 0;
}

// -5 without a connection, -65 for no out pointer, -13; else a new
// zero-filled object with its tag in *out.
template <typename T> VL_ERROR_CODE create(T **out, const char *tag)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (out == nullptr)
    return invalid_pointer;
  auto *object = static_cast<T *>(std::calloc(1, sizeof(T)));
  if (object == nullptr)
    return no_memory;
  std::memcpy(object->tag, tag, sizeof object->tag);
  *out = object;
  return 0;
}

// Marks the object freed and frees the record itself.
template <typename T> void discard(T *object, const char *freed_tag)
{
  std::memcpy(object->tag, freed_tag, sizeof object->tag);
  std::free(object);
}

// Replaces an owned text with a copy of `text` (NULL releases it). 0 or
// -13, the old text kept.
inline VL_ERROR_CODE replace_text(char *&field, const char *text)
{
  char *copy = nullptr;
  if (text != nullptr && (copy = strdup(text)) == nullptr)
    return no_memory;
  std::free(field);
  field = copy;
  return 0;
}

// True when `text` has at most `longest` characters.
inline bool fits(const char *text, size_t longest)
{
  return strnlen(text, longest + 1) <= longest;
}

// Copies a text that fits into a field of `size` bytes.
inline void set_field(char *field, size_t size, const char *text)
{
  std::memset(field, 0, size);
  std::memcpy(field, text, strnlen(text, size - 1));
}

} // namespace builder

#endif
