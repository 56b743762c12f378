#include "streets.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vlm_column_values_api.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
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
enum { NUMBERS = 4, TEXTS = 4, FIELDS = NUMBERS + TEXTS + 1, LINE_SIZE = 1024, TEXT_SIZE = 41 };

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

static VL_ERROR_CODE streets_coordref(VL_COORDREF **coordref)
{
  VL_ERROR_CODE status = VL_coordref_create(coordref);
  if (status == VL_SUCCESS)
    status = VL_coordref_set_xy_by_envelope(*coordref, &extent);
  return status;
}

VL_ERROR_CODE make_streets_layer(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  VL_COLUMN_DEF columns[NUMBERS + TEXTS + 1];
  columns[0] = column(street_columns[0], VL_INT32_TYPE, 0);
  for (int i = 1; i <= NUMBERS; ++i)
    columns[i] = column(street_columns[i], VL_INT32_TYPE, 0);
  const int32_t text_sizes[TEXTS] = {2, TEXT_SIZE - 1, 4, 2};
  for (int i = 0; i < TEXTS; ++i)
    columns[1 + NUMBERS + i] =
        column(street_columns[1 + NUMBERS + i], VL_STRING_TYPE, text_sizes[i]);
  (void)VL_table_delete(connection, STREETS_TABLE); /* an earlier run's, with its layer */
  VL_ERROR_CODE status =
      VL_table_create(connection, STREETS_TABLE, NUMBERS + TEXTS + 1, columns, NULL);
  VL_COORDREF *coordref = NULL;
  VL_LAYERINFO *layer = NULL;
  if (status == VL_SUCCESS)
    status = streets_coordref(&coordref);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_create(coordref, &layer);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_spatial_column(layer, STREETS_TABLE, "SHAPE");
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_shape_types(layer, VL_ENTITY_LINE | VL_ENTITY_SIMPLE_LINE);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_grid_sizes(layer, 200, 0, 0);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_envelope(layer, &extent);
  if (status == VL_SUCCESS)
    status = VL_layer_create(connection, layer, 8, 2);
  VL_layerinfo_free(layer);
  VL_coordref_free(coordref);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%s with its layer of lines on SHAPE", STREETS_TABLE);
  return status;
}

/* Splits a data line in place at its ';'; 0 when it has its fields. */
static int split_line(char *line, char *fields[FIELDS])
{
  line[strcspn(line, "\r\n")] = '\0';
  for (int i = 0; i < FIELDS - 1; ++i) {
    fields[i] = line;
    char *end = strchr(line, ';');
    if (end == NULL)
      return -1;
    *end = '\0';
    line = end + 1;
  }
  fields[FIELDS - 1] = line;
  for (int i = NUMBERS; i < NUMBERS + TEXTS; ++i) {
    if (strlen(fields[i]) >= TEXT_SIZE)
      return -1;
  }
  return 0;
}

static VL_ERROR_CODE insert_segment(VL_STREAM *stream, char *fields[FIELDS], int32_t id,
                                    VL_SHAPE *shape)
{
  VL_ERROR_CODE status = VL_stream_set_integer(stream, 1, &id);
  for (int16_t i = 0; status == VL_SUCCESS && i < NUMBERS; ++i) {
    char *end = NULL;
    const long number = strtol(fields[i], &end, 10);
    if (*fields[i] == '\0' || *end != '\0' || number < 0 || number > 999999)
      return -79;
    const int32_t value = (int32_t)number;
    status = VL_stream_set_integer(stream, (int16_t)(2 + i), &value);
  }
  for (int16_t i = 0; status == VL_SUCCESS && i < TEXTS; ++i)
    status = VL_stream_set_string(stream, (int16_t)(2 + NUMBERS + i), fields[NUMBERS + i]);
  if (status == VL_SUCCESS)
    status = VL_shape_generate_from_text(fields[FIELDS - 1], shape);
  if (status == VL_SUCCESS)
    status = VL_stream_set_shape(stream, 2 + NUMBERS + TEXTS, shape);
  if (status == VL_SUCCESS)
    status = VL_stream_execute(stream);
  return status;
}

static VL_ERROR_CODE insert_lines(VL_STREAM *stream, FILE *file, VL_SHAPE *shape, int32_t *count)
{
  char *columns[NUMBERS + TEXTS + 2];
  for (int i = 0; i < street_column_count; ++i)
    columns[i] = (char *)street_columns[i];
  static char shape_column[] = "SHAPE";
  columns[NUMBERS + TEXTS + 1] = shape_column;
  VL_ERROR_CODE status =
      VL_stream_insert_table(stream, STREETS_TABLE, NUMBERS + TEXTS + 2, columns);
  char line[LINE_SIZE];
  while (status == VL_SUCCESS && fgets(line, sizeof line, file) != NULL) {
    if (line[0] == '#' || line[0] == '\n')
      continue;
    char *fields[FIELDS];
    if (split_line(line, fields) != 0)
      return -79;
    status = insert_segment(stream, fields, *count + 1, shape);
    if (status == VL_SUCCESS)
      ++*count;
  }
  return status;
}

VL_ERROR_CODE load_streets(VL_STREAM *stream, const char *path, char result[STEP_RESULT_SIZE])
{
  FILE *file = fopen(path, "r");
  if (file == NULL)
    return -79;
  VL_COORDREF *coordref = NULL;
  VL_SHAPE *shape = NULL;
  int32_t count = 0;
  VL_ERROR_CODE status = streets_coordref(&coordref);
  if (status == VL_SUCCESS)
    status = VL_shape_create(coordref, &shape);
  if (status == VL_SUCCESS)
    status = insert_lines(stream, file, shape, &count);
  fclose(file);
  VL_shape_free(shape);
  VL_coordref_free(coordref);
  VL_stream_close(stream, 0);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%d street segments from %s", count, path);
  return status;
}
