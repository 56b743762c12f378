#include "data_load.h"

#include <stdio.h>

#include "data_file.h"
#include "example_layers.h"
#include "vlm_column_values_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

static VL_ERROR_CODE insert_lines(VL_STREAM *stream, const DataLoad *load, DataFile *data,
                                  VL_SHAPE *shape, int32_t *count)
{
  if (load->field_count < 1 || load->field_count > DATA_LOAD_MAX_FIELDS)
    return -66;
  char *fields[DATA_LOAD_MAX_FIELDS];
  VL_ERROR_CODE status =
      VL_stream_insert_table(stream, load->table, load->column_count, (char **)load->columns);
  int read = DATA_END;
  while (status == VL_SUCCESS &&
         (read = data_file_next(data, fields, load->field_count, load->longest)) == DATA_LINE) {
    status = load->set_columns(stream, fields, *count + 1);
    if (status == VL_SUCCESS)
      status = VL_shape_generate_from_text(fields[load->field_count - 1], shape);
    if (status == VL_SUCCESS)
      status = VL_stream_set_shape(stream, load->column_count, shape);
    if (status == VL_SUCCESS)
      status = VL_stream_execute(stream);
    if (status == VL_SUCCESS)
      ++*count;
  }
  return status == VL_SUCCESS && read == DATA_BAD_LINE ? -79 : status;
}

VL_ERROR_CODE load_data_file(VL_STREAM *stream, const DataLoad *load, const VL_ENVELOPE *extent,
                             const char *path, char result[STEP_RESULT_SIZE])
{
  DataFile data = {fopen(path, "r"), 0, ""};
  if (data.file == NULL) {
    snprintf(result, STEP_RESULT_SIZE, "%s cannot be read", path);
    return -79;
  }
  VL_COORDREF *coordref = NULL;
  VL_SHAPE *shape = NULL;
  int32_t count = 0;
  VL_ERROR_CODE status = extent_shape(extent, &coordref, &shape);
  if (status == VL_SUCCESS)
    status = insert_lines(stream, load, &data, shape, &count);
  fclose(data.file);
  free_extent_shape(coordref, shape);
  VL_stream_close(stream, 0);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%d %s from %s", count, load->rows, path);
  else if (data.line_number > 0)
    snprintf(result, STEP_RESULT_SIZE, "at line %ld of %s (%s)", data.line_number, path,
             load->layout);
  return status;
}
