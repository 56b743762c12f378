// Conversions, texts and copies of typed values.
#include "le_row.h"
#include "le_shape.h"
#include "le_text.h"

#include "row/row_record.h"

#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int32_t _LE_convert_to_double(int32_t type, const void *value, double *out)
{
  if (value == nullptr || out == nullptr)
    return -65;
  switch (type) {
  case le::TYPE_INT16:
    *out = *static_cast<const int16_t *>(value);
    return 0;
  case le::TYPE_INT32:
    *out = *static_cast<const int32_t *>(value);
    return 0;
  case le::TYPE_FLOAT32:
    *out = *static_cast<const float *>(value);
    return 0;
  case le::TYPE_FLOAT64:
    *out = *static_cast<const double *>(value);
    return 0;
  case le::TYPE_INT64:
    *out = static_cast<double>(*static_cast<const int64_t *>(value));
    return 0;
  case le::TYPE_STRING:
    *out = strtod(static_cast<const char *>(value), nullptr);
    return 0;
  default:
    return LE_ROW_INVALID_COLUMN_TYPE;
  }
}

extern "C" int32_t _LE_convert_to_string_uppercase(int32_t type, const void *value,
                                                   int32_t precision, int32_t upper, int32_t length,
                                                   char *buffer)
{
  if (length <= 0 || buffer == nullptr)
    return -1;
  buffer[0] = '\0';
  if (value == nullptr)
    return 0;
  const auto size = static_cast<size_t>(length);
  switch (type) {
  case le::TYPE_INT16:
    snprintf(buffer, size, "%d", *static_cast<const int16_t *>(value));
    return 0;
  case le::TYPE_INT32:
    snprintf(buffer, size, "%" PRId32, *static_cast<const int32_t *>(value));
    return 0;
  case le::TYPE_FLOAT32:
    snprintf(buffer, size, "%.*f", precision, *static_cast<const float *>(value));
    return 0;
  case le::TYPE_FLOAT64:
    snprintf(buffer, size, "%.*f", precision, *static_cast<const double *>(value));
    return 0;
  case le::TYPE_STRING: {
    const char *text = static_cast<const char *>(value);
    int32_t i = 0;
    for (; i < length - 1 && text[i] != '\0'; ++i)
      buffer[i] = upper != 0 ? static_cast<char>(TOUPPER(text[i])) : text[i];
    buffer[i] = '\0';
    return 0;
  }
  case le::TYPE_INT64:
    snprintf(buffer, size, "%" PRId64, *static_cast<const int64_t *>(value));
    return 0;
  default:
    return LE_ROW_INVALID_COLUMN_TYPE;
  }
}

extern "C" int32_t _LE_convert_to_string(int32_t type, const void *value, int32_t precision,
                                         int32_t length, char *buffer)
{
  return _LE_convert_to_string_uppercase(type, value, precision, 0, length, buffer);
}

extern "C" int32_t _LE_copy_value(const void *source, void *target, int16_t *indicator,
                                  int32_t type, int32_t length)
{
  if (target == nullptr)
    return 0;
  if (indicator != nullptr)
    *indicator =
        source != nullptr || type == le::TYPE_SHAPE ? le::INDICATOR_SET : le::INDICATOR_NULL;
  if (type == le::TYPE_SHAPE)
    return source != nullptr ? LE_shape_duplicate(static_cast<const LE_SHAPE *>(source),
                                                  static_cast<LE_SHAPE *>(target))
                             : LE_shape_make_nil(static_cast<LE_SHAPE *>(target));
  if (source == nullptr)
    return 0;
  switch (type) {
  case le::TYPE_INT16:
    memcpy(target, source, sizeof(int16_t));
    return 0;
  case le::TYPE_INT32:
    memcpy(target, source, sizeof(int32_t));
    return 0;
  case le::TYPE_INT64:
    memcpy(target, source, sizeof(int64_t));
    return 0;
  case le::TYPE_FLOAT32:
    // The largest value stands for null.
    if (*static_cast<const float *>(source) == FLT_MAX) {
      if (indicator != nullptr)
        *indicator = le::INDICATOR_NULL;
      memset(target, 0, sizeof(float));
    } else {
      memcpy(target, source, sizeof(float));
    }
    return 0;
  case le::TYPE_FLOAT64:
    if (*static_cast<const double *>(source) == DBL_MAX) {
      if (indicator != nullptr)
        *indicator = le::INDICATOR_NULL;
      memset(target, 0, sizeof(double));
    } else {
      memcpy(target, source, sizeof(double));
    }
    return 0;
  case le::TYPE_STRING: {
    if (length < 0)
      return -65;
    const size_t count = strnlen(static_cast<const char *>(source), static_cast<size_t>(length));
    memcpy(target, source, count);
    static_cast<char *>(target)[count] = '\0';
    return 0;
  }
  case le::TYPE_BLOB:
  case le::TYPE_DATE:
    if (length < 0)
      return -65;
    memcpy(target, source, static_cast<size_t>(length));
    return 0;
  default:
    return -53;
  }
}
