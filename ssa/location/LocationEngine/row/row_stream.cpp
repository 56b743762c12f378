// A row made from a stream's result columns, and its buffers bound to a
// stream.
#include "le_row.h"
#include "le_shape.h"

#include "le_trace.h"
#include "row/row_record.h"
#include "vlm_column_values_api.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/Row";

// Trailing columns a row leaves out.
bool trailing_extra(const VL_COLUMN_DEF &column)
{
  for (const char *name : {"VL_ANNO_TEXT", "VL_ANNO_CAD_DATA", "VL_SDO_ROWID"})
    if (strcmp(column.column_name, name) == 0)
      return true;
  return false;
}

using Bind = VL_ERROR_CODE (*)(VL_STREAM *, int16_t, void *, int16_t *);

int32_t bind(le::Row *self, VL_STREAM *stream, Bind bind_column, const char *expression)
{
  for (int16_t i = 0; i < self->num_columns; ++i) {
    le::ColumnControl &control = self->column_controls[i];
    if (control.stream_column == 0)
      control.stream_column = static_cast<int16_t>(i + 1);
    void *data = control.buf_ptr;
    if (self->columns[i].vlm_type == le::TYPE_SHAPE)
      data = (*reinterpret_cast<LE_SHAPE **>(control.buf_ptr))->handle;
    const int32_t status = bind_column(stream, control.stream_column, data, &self->indicators[i]);
    if (status != 0)
      return le::trace_failed_call(LABEL, __LINE__, expression, status);
  }
  return 0;
}

} // namespace

namespace le
{

int32_t row_init_on_stream(IVlmRow *row, LE_INSTANCE *instance, VL_STREAM *stream)
{
  int16_t count = 0;
  int32_t status = VL_stream_num_result_columns(stream, &count);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_stream_num_result_columns(stream, &num_columns)",
                             status);
  if (count < 0)
    return trace_failed_check(LABEL, __LINE__, "num_columns >= 0", -1);
  auto *columns =
      static_cast<VL_COLUMN_DEF *>(calloc(count > 0 ? count : 1, sizeof(VL_COLUMN_DEF)));
  if (columns == nullptr)
    return trace_failed_check(LABEL, __LINE__, "column_def", -12);
  for (int16_t i = 0; i < count; ++i) {
    status = VL_stream_describe_column(stream, static_cast<int16_t>(i + 1), &columns[i]);
    if (status != 0) {
      free(columns);
      return trace_failed_call(LABEL, __LINE__,
                               "VL_stream_describe_column(stream, (SHORT)(i + 1), column_def + i)",
                               status);
    }
  }
  while (count > 0 && trailing_extra(columns[count - 1]))
    --count;
  VL_COLUMN_DEF *arrays[] = {columns};
  status = row_init(row, instance, 1, &count, arrays);
  free(columns);
  if (status != 0)
    return trace_failed_call(
        LABEL, __LINE__,
        "IVlmRow_init(vlm_row, le_instance, 1, &num_columns, (const VL_COLUMN_DEF**)&column_def)",
        status);
  return 0;
}

int32_t row_bind_as_input(Row *self, VL_STREAM *stream)
{
  return bind(self, stream, VL_stream_bind_output_column,
              "VL_stream_bind_output_column(stream, column, data, indicator)");
}

int32_t row_bind_as_output(Row *self, VL_STREAM *stream)
{
  for (int16_t i = 0; i < self->num_columns; ++i)
    self->indicators[i] = INDICATOR_SET;
  return bind(self, stream, VL_stream_bind_input_column,
              "VL_stream_bind_input_column(stream, column, data, indicator)");
}

} // namespace le
