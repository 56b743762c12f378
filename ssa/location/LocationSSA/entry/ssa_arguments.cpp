// Reading the typed arguments of a request.
#include "location_ssa.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr int32_t kShortType = 1;
constexpr int32_t kLongType = 2;
constexpr int32_t kStringType = 5;

} // namespace

extern "C" int32_t get_string(char **out, const LE_INPUT_DESC *description, const void *value)
{
  if (out == nullptr)
    return -1;
  *out = nullptr;
  if (description == nullptr || description->column_type != kStringType || description->size < 0 ||
      description->size > SSA_TEXT_ARGUMENT_LIMIT)
    return -1;
  if (value == nullptr && description->size > 0)
    return -1;
  const size_t length = description->size == 0 ? 0
                                               : strnlen(static_cast<const char *>(value),
                                                         static_cast<size_t>(description->size));
  char *copy = static_cast<char *>(malloc(length + 1));
  if (copy == nullptr)
    return -12;
  if (length > 0)
    memcpy(copy, value, length);
  copy[length] = '\0';
  *out = copy;
  return 0;
}

extern "C" int32_t get_long(int32_t *out, const LE_INPUT_DESC *description, const void *value)
{
  if (out == nullptr || description == nullptr || description->column_type != kLongType ||
      value == nullptr)
    return -1;
  memcpy(out, value, sizeof *out);
  return 0;
}

extern "C" int32_t get_short(int16_t *out, const LE_INPUT_DESC *description, const void *value)
{
  if (out == nullptr || description == nullptr || description->column_type != kShortType ||
      value == nullptr)
    return -1;
  memcpy(out, value, sizeof *out);
  return 0;
}
