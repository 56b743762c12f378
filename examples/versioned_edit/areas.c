#include "areas.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "data_file.h"
#include "data_load.h"
#include "example_layers.h"
#include "vlm_column_values_api.h"
#include "vlm_fetch_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_registration_api.h"
#include "vlm_row.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

/* The layer's extent; the data file's coordinates lie in it. */
static const VL_ENVELOPE extent = {0, 0, 1000, 1000};

/* Bytes of an area's name and kind; how many areas a window lists. */
enum { NAME_SIZE = 33, KIND_SIZE = 17, MAX_AREAS = 64 };

VL_ERROR_CODE make_versioned_table(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  static const VL_COLUMN_DEF columns[] = {
      {AREAS_ROW_ID, VL_INT32_TYPE, 0, 0, 0, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE},
      {"NAME", VL_STRING_TYPE, NAME_SIZE - 1, 0, 1, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE},
      {"KIND", VL_STRING_TYPE, KIND_SIZE - 1, 0, 1, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE},
  };
  (void)VL_table_delete(connection, AREAS_TABLE); /* an earlier run's, with its layer */
  VL_ERROR_CODE status = VL_table_create(connection, AREAS_TABLE, 3, columns, NULL);
  if (status != VL_SUCCESS)
    return status;
  /* The new table is registered; versioning needs a row-id column. */
  VL_REGINFO *registration = NULL;
  status = VL_reginfo_create(&registration);
  if (status == VL_SUCCESS)
    status = VL_registration_get_info(connection, AREAS_TABLE, registration);
  if (status == VL_SUCCESS)
    status = VL_reginfo_set_rowid_column(registration, AREAS_ROW_ID,
                                         VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM);
  if (status == VL_SUCCESS)
    status = VL_reginfo_set_multiversion(registration, 1);
  if (status == VL_SUCCESS)
    status = VL_registration_alter(connection, registration);
  VL_reginfo_free(registration);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%s (%s, NAME, KIND), multiversioned", AREAS_TABLE,
             AREAS_ROW_ID);
  return status;
}

VL_ERROR_CODE make_areas_layer(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  const VL_ERROR_CODE status = make_binary_layer(connection, AREAS_TABLE, AREAS_SHAPE, &extent,
                                                 VL_ENTITY_NIL | VL_ENTITY_AREA, 250, 8, 5);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "areas on %s.%s", AREAS_TABLE, AREAS_SHAPE);
  return status;
}

/* The columns of an area before its shape: its name (not empty) and
 * kind. */
static VL_ERROR_CODE set_area(VL_STREAM *stream, char *fields[], int32_t row)
{
  (void)row;
  VL_ERROR_CODE status = fields[0][0] != '\0' ? VL_stream_set_string(stream, 1, fields[0]) : -79;
  if (status == VL_SUCCESS)
    status = VL_stream_set_string(stream, 2, fields[1]);
  return status;
}

VL_ERROR_CODE load_areas(VL_STREAM *stream, const char *path, char result[STEP_RESULT_SIZE])
{
  static char name[] = "NAME", kind[] = "KIND", column[] = AREAS_SHAPE;
  static char *const columns[] = {name, kind, column};
  static const size_t longest[] = {NAME_SIZE - 1, KIND_SIZE - 1, DATA_LINE_SIZE};
  const DataLoad load = {AREAS_TABLE, 3,        columns, 3,
                         longest,     set_area, "areas", "NAME;KIND;shape as text"};
  return load_data_file(stream, &load, &extent, path, result);
}

static int by_name(const void *a, const void *b)
{
  return strcmp((const char *)a, (const char *)b);
}

/* Runs the window query on `stream` and names the areas it fetches, in the
 * order of their names. */
static VL_ERROR_CODE fetch_names(VL_STREAM *stream, VL_SHAPE *window_shape,
                                 char result[STEP_RESULT_SIZE])
{
  static char name[] = "NAME", shape[] = AREAS_SHAPE, table[] = AREAS_TABLE;
  char *columns[] = {name, shape};
  char *tables[] = {table};
  const VL_SQL_CONSTRUCT construct = {1, tables, NULL};
  VL_ERROR_CODE status = VL_stream_query(stream, 2, columns, &construct);
  if (status == VL_SUCCESS)
    status = constrain_to_window(stream, AREAS_TABLE, AREAS_SHAPE, window_shape);
  if (status == VL_SUCCESS)
    status = VL_stream_execute(stream);
  char names[MAX_AREAS][NAME_SIZE];
  size_t found = 0;
  while (status == VL_SUCCESS && (status = VL_stream_fetch(stream)) == VL_SUCCESS &&
         found < MAX_AREAS)
    status = VL_stream_get_string(stream, 1, names[found++]);
  qsort(names, found, sizeof names[0], by_name);
  size_t used = 0;
  result[0] = '\0';
  for (size_t i = 0; i < found && used < STEP_RESULT_SIZE; ++i) {
    const int written =
        snprintf(result + used, STEP_RESULT_SIZE - used, "%s%s", i == 0 ? "" : ", ", names[i]);
    used += written > 0 ? (size_t)written : 0;
  }
  if (found == 0)
    snprintf(result, STEP_RESULT_SIZE, "none");
  return status == VL_FINISHED ? VL_SUCCESS : status;
}

VL_ERROR_CODE areas_in_window(VL_STREAM *stream, const double window[4],
                              char result[STEP_RESULT_SIZE])
{
  const VL_ENVELOPE envelope = {window[0], window[1], window[2], window[3]};
  VL_COORDREF *coordref = NULL;
  VL_SHAPE *window_shape = NULL;
  VL_ERROR_CODE status = extent_shape(&extent, &coordref, &window_shape);
  if (status == VL_SUCCESS)
    status = VL_shape_generate_rectangle(&envelope, window_shape);
  if (status == VL_SUCCESS)
    status = fetch_names(stream, window_shape, result);
  if (status != VL_SUCCESS)
    result[0] = '\0';
  VL_stream_close(stream, 0);
  free_extent_shape(coordref, window_shape);
  return status;
}

/* Sets one column of the row named `name` through `set` on `stream`; the
 * name is bound as the condition's parameter, never written into it. */
static VL_ERROR_CODE update_area(VL_STREAM *stream, const char *name, char *column,
                                 VL_ERROR_CODE (*set)(VL_STREAM *, const void *), const void *value)
{
  char *columns[] = {column};
  char bound[NAME_SIZE];
  int16_t indicator = VL_IND_VALUE;
  snprintf(bound, sizeof bound, "%s", name);
  VL_ERROR_CODE status = VL_stream_update_table(stream, AREAS_TABLE, 1, columns, "NAME = ?");
  if (status == VL_SUCCESS)
    status = VL_stream_set_dynamic_bind(stream, 1, VL_STRING_TYPE, (int32_t)strlen(bound), bound,
                                        &indicator);
  if (status == VL_SUCCESS)
    status = set(stream, value);
  if (status == VL_SUCCESS)
    status = VL_stream_execute(stream);
  VL_stream_close(stream, 0);
  return status;
}

static VL_ERROR_CODE set_name(VL_STREAM *stream, const void *value)
{
  return VL_stream_set_string(stream, 1, (const char *)value);
}

static VL_ERROR_CODE set_shape(VL_STREAM *stream, const void *value)
{
  return VL_stream_set_shape(stream, 1, (VL_SHAPE *)value);
}

VL_ERROR_CODE rename_area(VL_STREAM *stream, const char *name, const char *new_name)
{
  static char column[] = "NAME";
  return update_area(stream, name, column, set_name, new_name);
}

VL_ERROR_CODE reshape_area(VL_STREAM *stream, const char *name, const char *new_shape)
{
  static char column[] = AREAS_SHAPE;
  VL_COORDREF *coordref = NULL;
  VL_SHAPE *shape = NULL;
  VL_ERROR_CODE status = extent_shape(&extent, &coordref, &shape);
  if (status == VL_SUCCESS)
    status = VL_shape_generate_from_text(new_shape, shape);
  if (status == VL_SUCCESS)
    status = update_area(stream, name, column, set_shape, shape);
  free_extent_shape(coordref, shape);
  return status;
}
