// The fixed-size text fields of the client's records: a field read out
// ends inside it whatever the record holds; a text is stored only whole.
#pragma once

#include <cstddef>
#include <cstring>

#include "vlm_error.h"

namespace text_fields
{

// The field's text, at most its size less one, and the NUL.
template <size_t N> void copy_out(char *target, const char (&field)[N])
{
  const size_t length = strnlen(field, N - 1);
  std::memcpy(target, field, length);
  target[length] = '\0';
}

// Stores `text` when it fits with its NUL, the rest of the field zeroed;
// false, the field untouched, when it is longer.
template <size_t N> bool copy_in(char (&field)[N], const char *text)
{
  const size_t length = strnlen(text, N);
  if (length > N - 1)
    return false;
  std::memcpy(field, text, length);
  std::memset(field + length, 0, N - length);
  return true;
}

// The text accessors of a record whose checks `usable(record)` answers (0
// when it may be used); then -65 for a null buffer or text, -66 for a text
// too long. Fields are named by member, so that a null record is refused
// before any of its fields is touched.
template <typename Record, size_t N, typename Usable>
VL_ERROR_CODE get(Usable usable, const Record *record, char (Record::*member)[N], char *target)
{
  if (const VL_ERROR_CODE status = usable(record); status != 0)
    return status;
  if (target == nullptr)
    return -65;
  copy_out(target, record->*member);
  return 0;
}

template <typename Record, size_t N, typename Usable>
VL_ERROR_CODE set(Usable usable, Record *record, char (Record::*member)[N], const char *text)
{
  if (const VL_ERROR_CODE status = usable(record); status != 0)
    return status;
  if (text == nullptr)
    return -65;
  return copy_in(record->*member, text) ? 0 : -66;
}

} // namespace text_fields
