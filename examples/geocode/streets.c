#include "streets.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "data_file.h"
#include "data_load.h"
#include "example_layers.h"
#include "vlm_column_values_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_row.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

const char *const street_columns[] = {"OBJECTID", "FL",     "TL",     "FR",    "TR",
                                      "PREDIR",   "STNAME", "STTYPE", "SUFDIR"};
const int street_column_count = sizeof street_columns / sizeof street_columns[0];

/* The fields of a data line: four numbers, four texts, the shape. */
enum { NUMBERS = 4, TEXTS = 4, FIELDS = NUMBERS + TEXTS + 1, HIGHEST_NUMBER = 999999 };

/* The longest text of each field, the texts' as long as their columns. */
static const size_t longest[FIELDS] = {6, 6, 6, 6, 2, 40, 4, 2, DATA_LINE_SIZE};

static const VL_ENVELOPE extent = {-1000, -1000, 1000, 1000};

static VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size)
{
  VL_COLUMN_DEF definition;
  memset(&definition, 0, sizeof definition);
  snprintf(definition.column_name, sizeof definition.column_name, "%s", name);
  definition.vlm_type = type;
  definition.size = size;
  definition.nulls_allowed = 1;
  definition.row_id_type = VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE;
  return definition;
}

VL_ERROR_CODE make_streets_layer(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  VL_COLUMN_DEF columns[1 + NUMBERS + TEXTS];
  for (int i = 0; i <= NUMBERS; ++i)
    columns[i] = column(street_columns[i], VL_INT32_TYPE, 0);
  for (int i = NUMBERS; i < NUMBERS + TEXTS; ++i)
    columns[1 + i] = column(street_columns[1 + i], VL_STRING_TYPE, (int32_t)longest[i]);
  (void)VL_table_delete(connection, STREETS_TABLE); /* an earlier run's, with its layer */
  VL_ERROR_CODE status =
      VL_table_create(connection, STREETS_TABLE, 1 + NUMBERS + TEXTS, columns, NULL);
  if (status == VL_SUCCESS)
    status = make_binary_layer(connection, STREETS_TABLE, "SHAPE", &extent,
                               VL_ENTITY_LINE | VL_ENTITY_SIMPLE_LINE, 200, 8, 2);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%s with its layer of lines on SHAPE", STREETS_TABLE);
  return status;
}

/* The columns of one segment before its shape: its id, the numbers and
 * texts of its data line. -79 for a house number that is not one. */
static VL_ERROR_CODE set_segment(VL_STREAM *stream, char *fields[], int32_t id)
{
  VL_ERROR_CODE status = VL_stream_set_integer(stream, 1, &id);
  for (int16_t i = 0; status == VL_SUCCESS && i < NUMBERS; ++i) {
    int32_t number = 0;
    status = data_field_number(fields[i], 0, HIGHEST_NUMBER, &number) == 0
                 ? VL_stream_set_integer(stream, (int16_t)(2 + i), &number)
                 : -79;
  }
  for (int16_t i = 0; status == VL_SUCCESS && i < TEXTS; ++i)
    status = VL_stream_set_string(stream, (int16_t)(2 + NUMBERS + i), fields[NUMBERS + i]);
  return status;
}

VL_ERROR_CODE load_streets(VL_STREAM *stream, const char *path, char result[STEP_RESULT_SIZE])
{
  static char shape_column[] = "SHAPE";
  char *columns[NUMBERS + TEXTS + 2];
  for (int i = 0; i < street_column_count; ++i)
    columns[i] = (char *)street_columns[i];
  columns[NUMBERS + TEXTS + 1] = shape_column;
  const DataLoad load = {
      STREETS_TABLE,     NUMBERS + TEXTS + 2,
      columns,           FIELDS,
      longest,           set_segment,
      "street segments", "FL;TL;FR;TR;PREDIR;STNAME;STTYPE;SUFDIR;shape as text"};
  return load_data_file(stream, &load, &extent, path, result);
}
