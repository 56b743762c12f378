// Building a row's columns and buffers, and freeing them.
#include "le_row.h"
#include "le_shape.h"

#include "le_trace.h"
#include "row/row_record.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/Row";
constexpr int32_t BUFFER_ALIGNMENT = 8;

int32_t aligned(int32_t size)
{
  return (size + BUFFER_ALIGNMENT - 1) / BUFFER_ALIGNMENT * BUFFER_ALIGNMENT;
}

LE_SHAPE **shape_slot(le::Row *self, int32_t i)
{
  return reinterpret_cast<LE_SHAPE **>(self->column_controls[i].buf_ptr);
}

} // namespace

namespace le
{

int32_t value_size(int32_t type, int32_t column_size)
{
  switch (type) {
  case TYPE_NONE:
    return 0;
  case TYPE_INT16:
    return sizeof(int16_t);
  case TYPE_INT32:
  case TYPE_FLOAT32:
    return 4;
  case TYPE_FLOAT64:
  case TYPE_INT64:
    return 8;
  case TYPE_STRING:
    return column_size >= 0 && column_size < INT32_MAX - BUFFER_ALIGNMENT ? column_size + 1 : -1;
  case TYPE_BLOB:
    return column_size >= 0 && column_size < INT32_MAX - BUFFER_ALIGNMENT ? column_size : -1;
  case TYPE_DATE:
    return sizeof(struct tm);
  case TYPE_SHAPE:
    return sizeof(LE_SHAPE *);
  case TYPE_UUID:
    return UUID_BUFFER_SIZE;
  default:
    return -1;
  }
}

void release_columns(Row *self)
{
  for (int32_t i = 0; self->column_controls != nullptr && i < self->num_columns; ++i)
    if (self->columns[i].vlm_type == TYPE_SHAPE && self->column_controls[i].buf_ptr != nullptr)
      LE_shape_free(*shape_slot(self, i));
  free(self->columns);
  free(self->buffer);
  free(self->column_controls);
  free(self->indicators);
  self->columns = nullptr;
  self->buffer = nullptr;
  self->column_controls = nullptr;
  self->indicators = nullptr;
  self->num_columns = 0;
}

// Lays out `columns` (taken over) in a new buffer and makes the shapes.
int32_t build_row(Row *self, LE_INSTANCE *instance, VL_COLUMN_DEF *columns, int32_t count)
{
  release_columns(self);
  self->columns = columns;
  if (count > INT16_MAX)
    return trace_failed_check(LABEL, __LINE__, "num_columns <= SHRT_MAX", -1);
  std::vector<int32_t> offsets(static_cast<size_t>(count));
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t size = value_size(columns[i].vlm_type, columns[i].size);
    if (size < 0)
      return trace_failed_check(LABEL, __LINE__, "VL_SUCCESS == rc", LE_ROW_INVALID_COLUMN_TYPE);
    offsets[i] = static_cast<int32_t>(total);
    total += aligned(size);
    if (total > INT32_MAX)
      return trace_failed_check(LABEL, __LINE__, "buffer size", -1);
  }
  self->column_controls =
      static_cast<ColumnControl *>(calloc(count > 0 ? count : 1, sizeof(ColumnControl)));
  if (self->column_controls == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->column_controls", -12);
  self->indicators = static_cast<int16_t *>(calloc(count > 0 ? count : 1, sizeof(int16_t)));
  if (self->indicators == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->indicators", -12);
  self->buffer = static_cast<char *>(calloc(total > 0 ? static_cast<size_t>(total) : 1, 1));
  if (self->buffer == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->buffer", -12);
  self->num_columns = static_cast<int16_t>(count);
  for (int32_t i = 0; i < count; ++i) {
    self->column_controls[i].buf_ptr = self->buffer + offsets[i];
    self->column_controls[i].size = value_size(columns[i].vlm_type, columns[i].size);
  }
  for (int32_t i = 0; i < count; ++i) {
    if (columns[i].vlm_type != TYPE_SHAPE)
      continue;
    const int32_t status = LE_shape_create(instance, nullptr, shape_slot(self, i));
    if (status != 0)
      return trace_failed_call(
          LABEL, __LINE__,
          "LE_shape_create(le_instance, NULL, (LE_SHAPE*)self->column_controls[i].buf_ptr)",
          status);
  }
  return 0;
}

} // namespace le

namespace
{

int32_t init(IVlmRow *this_, LE_INSTANCE *instance, int32_t num_arrays, const int16_t *counts,
             VL_COLUMN_DEF **column_arrays)
{
  le::Row *self = le::row_of(this_);
  if (num_arrays < 0 || (num_arrays > 0 && (counts == nullptr || column_arrays == nullptr)))
    return le::trace_failed_check(LABEL, __LINE__, "counts && column_arrays", -65);
  int64_t count = 0;
  for (int32_t i = 0; i < num_arrays; ++i)
    count += counts[i] > 0 ? counts[i] : 0;
  if (count > INT16_MAX)
    return le::trace_failed_check(LABEL, __LINE__, "num_columns <= SHRT_MAX", -1);
  auto *columns =
      static_cast<VL_COLUMN_DEF *>(calloc(count > 0 ? count : 1, sizeof(VL_COLUMN_DEF)));
  if (columns == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "self->columns", -12);
  int32_t at = 0;
  for (int32_t i = 0; i < num_arrays; ++i)
    for (int32_t j = 0; j < counts[i]; ++j)
      columns[at++] = column_arrays[i][j];
  return le::build_row(self, instance, columns, static_cast<int32_t>(count));
}

int32_t init_on_desc(IVlmRow *this_, LE_INSTANCE *instance, int32_t count,
                     const LE_INPUT_DESC *descriptions)
{
  if (count < 0 || count > INT16_MAX || (count > 0 && descriptions == nullptr))
    return le::trace_failed_check(LABEL, __LINE__, "descriptions", -65);
  auto *columns =
      static_cast<VL_COLUMN_DEF *>(calloc(count > 0 ? count : 1, sizeof(VL_COLUMN_DEF)));
  if (columns == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "self->columns", -12);
  for (int32_t i = 0; i < count; ++i) {
    columns[i].vlm_type = descriptions[i].column_type;
    columns[i].size = descriptions[i].size;
  }
  return le::build_row(le::row_of(this_), instance, columns, count);
}

} // namespace

namespace le
{

int32_t row_init(IVlmRow *row, LE_INSTANCE *instance, int32_t num_arrays, const int16_t *counts,
                 VL_COLUMN_DEF **column_arrays)
{
  return init(row, instance, num_arrays, counts, column_arrays);
}

int32_t row_init_on_desc(IVlmRow *row, LE_INSTANCE *instance, int32_t count,
                         const LE_INPUT_DESC *descriptions)
{
  return init_on_desc(row, instance, count, descriptions);
}

char locale_decimal_point()
{
  const struct lconv *conventions = localeconv();
  const char *point = conventions != nullptr ? conventions->decimal_point : nullptr;
  return point != nullptr && point[0] != '\0' ? point[0] : '.';
}

} // namespace le
