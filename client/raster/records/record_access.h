// What the accessors of the raster records share: the test that opens
// every public operation and the bounded text fields.
#ifndef VLM_RASTER_RECORD_ACCESS_H
#define VLM_RASTER_RECORD_ACCESS_H

#include "vlm_connection.h"
#include "vlm_error.h"

#include <cstring>

namespace raster_record
{

constexpr VL_ERROR_CODE kInvalidPointer = -65;
constexpr VL_ERROR_CODE kInvalidValue = -66;
constexpr VL_ERROR_CODE kClientMemory = -13;

// A connection in the process, a live record (`check` gives its status),
// then every output not null.
template <typename Record, typename... Outputs>
VL_ERROR_CODE usable(VL_ERROR_CODE (*check)(const Record *), const Record *record,
                     const Outputs *...outputs)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = check(record); status != 0)
    return status;
  return ((outputs == nullptr) || ...) ? kInvalidPointer : 0;
}

inline bool has_tag(const char *tag, const char (&expected)[4])
{
  return std::memcmp(tag, expected, sizeof expected) == 0;
}

// Copies `text` into a field of `Width` bytes: -66 when it has Width
// characters or more, or is empty and `may_be_empty` is false.
template <size_t Width>
VL_ERROR_CODE set_text(char (&field)[Width], const char *text, bool may_be_empty)
{
  const size_t length = strnlen(text, Width);
  if (length >= Width || (length == 0 && !may_be_empty))
    return kInvalidValue;
  std::memcpy(field, text, length + 1);
  return 0;
}

// The field's text with its NUL, ended inside the field.
template <size_t Width> void get_text(char *out, const char (&field)[Width])
{
  const size_t length = strnlen(field, Width - 1);
  std::memcpy(out, field, length);
  out[length] = '\0';
}

} // namespace raster_record

#endif
