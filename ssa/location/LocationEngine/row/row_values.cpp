// Reading, writing, copying and converting a row's values.
#include "le_row.h"
#include "le_shape.h"

#include "le_trace.h"
#include "row/row_record.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/Row";
constexpr int32_t COLUMN_VALUE_IS_NULL = -1004;
// Characters a converted text or identifier keeps.
constexpr int32_t CONVERTED_TEXT_SIZE = 128;

bool bad_index(const le::Row *self, int16_t index)
{
  return index < 0 || index >= self->num_columns;
}

int32_t invalid_index(int line)
{
  return le::trace_failed_check(LABEL, line, "column >= 0 && column < self->num_columns",
                                LE_ROW_INVALID_COLUMN_INDEX);
}

LE_SHAPE *shape_of(const le::Row *self, int16_t index)
{
  return *reinterpret_cast<LE_SHAPE **>(self->column_controls[index].buf_ptr);
}

// Removes trailing zeros after the decimal point, and the point when
// nothing follows it.
void trim_zeros(char *text, char point)
{
  char *dot = strchr(text, point);
  if (dot == nullptr)
    return;
  char *end = text + strlen(text);
  while (end > dot + 1 && end[-1] == '0')
    *--end = '\0';
  if (end == dot + 1)
    *dot = '\0';
}

// `value` of `source_type` converted into `target` for `target_type`;
// false when the pair has no conversion.
bool convert(int32_t source_type, const void *value, const VL_COLUMN_DEF *source_def,
             int32_t target_type, char *target)
{
  using namespace le;
  int64_t integer = 0;
  double real = 0;
  switch (source_type) {
  case TYPE_INT16:
    integer = *static_cast<const int16_t *>(value);
    break;
  case TYPE_INT32:
    integer = *static_cast<const int32_t *>(value);
    break;
  case TYPE_INT64:
    integer = *static_cast<const int64_t *>(value);
    break;
  case TYPE_FLOAT32:
    real = *static_cast<const float *>(value);
    break;
  case TYPE_FLOAT64:
    real = *static_cast<const double *>(value);
    break;
  default:
    break;
  }
  const bool is_integer =
      source_type == TYPE_INT16 || source_type == TYPE_INT32 || source_type == TYPE_INT64;
  const bool is_real = source_type == TYPE_FLOAT32 || source_type == TYPE_FLOAT64;
  switch (target_type) {
  case TYPE_INT32:
    if (source_type != TYPE_INT16)
      return false;
    *reinterpret_cast<int32_t *>(target) = static_cast<int32_t>(integer);
    return true;
  case TYPE_INT64:
    if (source_type != TYPE_INT16 && source_type != TYPE_INT32)
      return false;
    *reinterpret_cast<int64_t *>(target) = integer;
    return true;
  case TYPE_FLOAT32:
    if (source_type == TYPE_INT16 || source_type == TYPE_INT32)
      *reinterpret_cast<float *>(target) = static_cast<float>(integer);
    else if (source_type == TYPE_FLOAT64)
      *reinterpret_cast<float *>(target) = static_cast<float>(real);
    else
      return false;
    return true;
  case TYPE_FLOAT64:
    if (is_integer)
      *reinterpret_cast<double *>(target) = static_cast<double>(integer);
    else if (source_type == TYPE_FLOAT32)
      *reinterpret_cast<double *>(target) = real;
    else
      return false;
    return true;
  case TYPE_STRING:
    if (is_integer)
      snprintf(target, CONVERTED_TEXT_SIZE, "%" PRId64, integer);
    else if (is_real)
      snprintf(target, CONVERTED_TEXT_SIZE, "%.*f", source_def->decimal_digits, real);
    else if (source_type == TYPE_UUID)
      snprintf(target, CONVERTED_TEXT_SIZE, "%s", static_cast<const char *>(value));
    else
      return false;
    return true;
  case TYPE_UUID:
    if (source_type != TYPE_STRING)
      return false;
    snprintf(target, CONVERTED_TEXT_SIZE, "%s", static_cast<const char *>(value));
    return true;
  default:
    return false;
  }
}

} // namespace

namespace le
{

int32_t row_get_value(Row *self, int16_t index, void **value)
{
  if (value == nullptr)
    return trace_failed_check(LABEL, __LINE__, "value", -65);
  *value = nullptr;
  if (bad_index(self, index))
    return invalid_index(__LINE__);
  if (self->indicators[index] == INDICATOR_NULL)
    return COLUMN_VALUE_IS_NULL;
  *value = self->columns[index].vlm_type == TYPE_SHAPE
               ? static_cast<void *>(shape_of(self, index))
               : static_cast<void *>(self->column_controls[index].buf_ptr);
  return 0;
}

int32_t row_set_value(Row *self, int16_t index, const void *value)
{
  if (bad_index(self, index))
    return invalid_index(__LINE__);
  const int32_t type = self->columns[index].vlm_type;
  const ColumnControl &control = self->column_controls[index];
  if (value == nullptr) {
    if (type == TYPE_SHAPE) {
      const int32_t status = LE_shape_make_nil(shape_of(self, index));
      if (status != 0)
        return status;
      self->indicators[index] = INDICATOR_SET;
    } else {
      self->indicators[index] = INDICATOR_NULL;
    }
    return 0;
  }
  if (type == TYPE_SHAPE) {
    const int32_t status =
        LE_shape_duplicate(static_cast<const LE_SHAPE *>(value), shape_of(self, index));
    if (status != 0)
      return status;
  } else if (type == TYPE_STRING || type == TYPE_UUID) {
    if (control.size > 0) {
      const size_t count =
          strnlen(static_cast<const char *>(value), static_cast<size_t>(control.size - 1));
      memcpy(control.buf_ptr, value, count);
      control.buf_ptr[count] = '\0';
    }
  } else if (control.size > 0) {
    memcpy(control.buf_ptr, value, static_cast<size_t>(control.size));
  }
  self->indicators[index] = INDICATOR_SET;
  return 0;
}

int32_t column_text(const Row *self, int16_t index, const void *value, char *buffer, int32_t length)
{
  const VL_COLUMN_DEF &column = self->columns[index];
  const auto size = static_cast<size_t>(length);
  switch (column.vlm_type) {
  case TYPE_FLOAT32:
  case TYPE_FLOAT64: {
    const int32_t status =
        _LE_convert_to_string(column.vlm_type, value, column.decimal_digits, length, buffer);
    if (status == 0)
      trim_zeros(buffer, self->decimal_point);
    return status;
  }
  case TYPE_STRING:
  case TYPE_UUID:
    snprintf(buffer, size, "%s", static_cast<const char *>(value));
    return 0;
  case TYPE_BLOB:
  case TYPE_DATE:
    snprintf(buffer, size, "blob");
    return 0;
  case TYPE_SHAPE: {
    VL_SHAPE *native = nullptr;
    LE_shape_get_native_handle(static_cast<const LE_SHAPE *>(value), &native);
    const int written = snprintf(buffer, size, "%p", static_cast<void *>(native));
    return written >= 0 && written < length ? 0 : -1;
  }
  case TYPE_NONE:
    buffer[0] = '\0';
    return 0;
  default:
    return _LE_convert_to_string(column.vlm_type, value, 0, length, buffer);
  }
}

int32_t row_get_string_value(Row *self, int16_t index, char *buffer, int32_t length)
{
  if (buffer == nullptr || length <= 0)
    return trace_failed_check(LABEL, __LINE__, "buffer && length > 0", -65);
  buffer[0] = '\0';
  void *value = nullptr;
  const int32_t status = row_get_value(self, index, &value);
  if (status == COLUMN_VALUE_IS_NULL)
    return 0;
  if (status != 0)
    return status;
  return column_text(self, index, value, buffer, length);
}

int32_t row_copy_row(Row *self, IRow *source, int16_t first)
{
  if (source == nullptr)
    return trace_failed_check(LABEL, __LINE__, "source", -66);
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  int32_t status = source->vtbl->get_fields(source, &count, &columns);
  if (status != 0)
    return status;
  if (first < 0 || first + count > self->num_columns)
    return invalid_index(__LINE__);
  for (int16_t i = 0; i < count; ++i)
    if (columns[i].vlm_type != self->columns[first + i].vlm_type)
      return trace_failed_check(LABEL, __LINE__, "same column types", LE_ROW_TYPE_MISMATCH);
  for (int16_t i = 0; i < count; ++i) {
    const int16_t target = static_cast<int16_t>(first + i);
    void *value = nullptr;
    status = source->vtbl->get_value(source, i, &value);
    if (status == COLUMN_VALUE_IS_NULL) {
      self->indicators[target] = INDICATOR_NULL;
      continue;
    }
    if (status != 0)
      return status;
    if (columns[i].vlm_type == TYPE_SHAPE) {
      status = LE_shape_duplicate(static_cast<LE_SHAPE *>(value), shape_of(self, target));
      if (status != 0)
        return status;
      continue;
    }
    const int32_t source_size = value_size(columns[i].vlm_type, columns[i].size);
    const int32_t target_size = self->column_controls[target].size;
    const int32_t size = source_size > 0 && source_size < target_size ? source_size : target_size;
    memcpy(self->column_controls[target].buf_ptr, value, static_cast<size_t>(size));
  }
  return 0;
}

int32_t row_copy_columns(Row *self, IRow *source, int16_t first, int16_t count)
{
  if (source == nullptr)
    return trace_failed_check(LABEL, __LINE__, "source", -66);
  int16_t source_count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  int32_t status = source->vtbl->get_fields(source, &source_count, &columns);
  if (status != 0)
    return status;
  if (count < 0 || count > source_count || first < 0 || first + count > self->num_columns)
    return invalid_index(__LINE__);
  for (int16_t i = 0; i < count; ++i) {
    const int16_t target = static_cast<int16_t>(first + i);
    void *value = nullptr;
    status = source->vtbl->get_value(source, i, &value);
    if (status == COLUMN_VALUE_IS_NULL) {
      self->indicators[target] = INDICATOR_NULL;
      continue;
    }
    if (status != 0)
      return status;
    if (self->columns[target].vlm_type == TYPE_SHAPE) {
      if (columns[i].vlm_type != TYPE_SHAPE)
        return trace_failed_check(LABEL, __LINE__, "shape source", LE_ROW_TYPE_MISMATCH);
      status = LE_shape_duplicate(static_cast<LE_SHAPE *>(value), shape_of(self, target));
      if (status != 0)
        return status;
      continue;
    }
    // The source buffer must hold as many bytes as the target's.
    const int32_t source_size = value_size(columns[i].vlm_type, columns[i].size);
    const int32_t size = self->column_controls[target].size;
    if (columns[i].vlm_type == TYPE_SHAPE || source_size < size)
      return trace_failed_check(LABEL, __LINE__, "source size >= target size",
                                LE_ROW_TYPE_MISMATCH);
    memcpy(self->column_controls[target].buf_ptr, value, static_cast<size_t>(size));
  }
  return 0;
}

int32_t row_get_value_direct(Row *self, int16_t index, void **value)
{
  if (value == nullptr)
    return trace_failed_check(LABEL, __LINE__, "value", -65);
  *value = nullptr;
  if (bad_index(self, index))
    return invalid_index(__LINE__);
  *value = self->columns[index].vlm_type == TYPE_SHAPE
               ? static_cast<void *>(shape_of(self, index))
               : static_cast<void *>(self->column_controls[index].buf_ptr);
  return 0;
}

int32_t row_set_value_convert(Row *self, int16_t index, const void *value,
                              const VL_COLUMN_DEF *value_def)
{
  if (value_def == nullptr)
    return trace_failed_check(LABEL, __LINE__, "value_def", -65);
  if (value_def->vlm_type < 1 || value_def->vlm_type > 15)
    return trace_failed_check(LABEL, __LINE__, "source type", -1);
  if (bad_index(self, index))
    return invalid_index(__LINE__);
  const int32_t type = self->columns[index].vlm_type;
  if (value == nullptr || value_def->vlm_type == type)
    return row_set_value(self, index, value);
  alignas(8) char converted[CONVERTED_TEXT_SIZE] = {};
  if (!convert(value_def->vlm_type, value, value_def, type, converted))
    return trace_failed_check(LABEL, __LINE__, "conversion", -1);
  return row_set_value(self, index, converted);
}

} // namespace le
