#include "areas.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vlm_column_values_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_filter.h"
#include "vlm_layer_api.h"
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

/* Longest line of the data file, and of an area's name. */
enum { LINE_SIZE = 1024, NAME_SIZE = 33, MAX_AREAS = 64 };

static VL_ERROR_CODE areas_coordref(VL_COORDREF **coordref)
{
  VL_ERROR_CODE status = VL_coordref_create(coordref);
  if (status == VL_SUCCESS)
    status = VL_coordref_set_xy_by_envelope(*coordref, &extent);
  if (status != VL_SUCCESS) {
    VL_coordref_free(*coordref);
    *coordref = NULL;
  }
  return status;
}

VL_ERROR_CODE make_versioned_table(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  static const VL_COLUMN_DEF columns[] = {
      {AREAS_ROW_ID, VL_INT32_TYPE, 0, 0, 0, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE},
      {"NAME", VL_STRING_TYPE, NAME_SIZE - 1, 0, 1, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE},
      {"KIND", VL_STRING_TYPE, 16, 0, 1, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE},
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
  VL_COORDREF *coordref = NULL;
  VL_ERROR_CODE status = areas_coordref(&coordref);
  if (status != VL_SUCCESS)
    return status;
  VL_LAYERINFO *layer = NULL;
  status = VL_layerinfo_create(coordref, &layer);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_spatial_column(layer, AREAS_TABLE, AREAS_SHAPE);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_shape_types(layer, VL_ENTITY_NIL | VL_ENTITY_AREA);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_grid_sizes(layer, 250, 0, 0);
  if (status == VL_SUCCESS)
    status = VL_layerinfo_set_envelope(layer, &extent);
  if (status == VL_SUCCESS)
    status = VL_layer_create(connection, layer, 8, 5);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "areas on %s.%s", AREAS_TABLE, AREAS_SHAPE);
  VL_layerinfo_free(layer);
  VL_coordref_free(coordref);
  return status;
}

/* Splits "NAME;KIND;shape" in place; 0 when the line has its three fields. */
static int split_line(char *line, char **fields)
{
  line[strcspn(line, "\r\n")] = '\0';
  for (int i = 0; i < 2; ++i) {
    fields[i] = line;
    char *end = strchr(line, ';');
    if (end == NULL)
      return -1;
    *end = '\0';
    line = end + 1;
  }
  fields[2] = line;
  return fields[0][0] != '\0' && strlen(fields[0]) < NAME_SIZE ? 0 : -1;
}

static VL_ERROR_CODE insert_lines(VL_STREAM *stream, FILE *file, VL_SHAPE *shape, int *count)
{
  static char name[] = "NAME", kind[] = "KIND", column[] = AREAS_SHAPE;
  char *columns[] = {name, kind, column};
  VL_ERROR_CODE status = VL_stream_insert_table(stream, AREAS_TABLE, 3, columns);
  char line[LINE_SIZE];
  while (status == VL_SUCCESS && fgets(line, sizeof line, file) != NULL) {
    if (line[0] == '#' || line[0] == '\n')
      continue;
    char *fields[3];
    if (split_line(line, fields) != 0)
      return -79;
    status = VL_shape_generate_from_text(fields[2], shape);
    if (status == VL_SUCCESS)
      status = VL_stream_set_string(stream, 1, fields[0]);
    if (status == VL_SUCCESS)
      status = VL_stream_set_string(stream, 2, fields[1]);
    if (status == VL_SUCCESS)
      status = VL_stream_set_shape(stream, 3, shape);
    if (status == VL_SUCCESS)
      status = VL_stream_execute(stream);
    if (status == VL_SUCCESS)
      ++*count;
  }
  return status;
}

VL_ERROR_CODE load_areas(VL_STREAM *stream, const char *path, char result[STEP_RESULT_SIZE])
{
  FILE *file = fopen(path, "r");
  if (file == NULL)
    return -79;
  VL_COORDREF *coordref = NULL;
  VL_SHAPE *shape = NULL;
  int count = 0;
  VL_ERROR_CODE status = areas_coordref(&coordref);
  if (status == VL_SUCCESS)
    status = VL_shape_create(coordref, &shape);
  if (status == VL_SUCCESS)
    status = insert_lines(stream, file, shape, &count);
  fclose(file);
  VL_shape_free(shape);
  VL_coordref_free(coordref);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%d areas from %s", count, path);
  return status;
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
  static char name[] = "NAME", table[] = AREAS_TABLE;
  char *columns[] = {name};
  char *tables[] = {table};
  const VL_SQL_CONSTRUCT construct = {1, tables, NULL};
  VL_FILTER filter;
  memset(&filter, 0, sizeof filter);
  snprintf(filter.table, sizeof filter.table, "%s", AREAS_TABLE);
  snprintf(filter.column, sizeof filter.column, "%s", AREAS_SHAPE);
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = window_shape;
  filter.method = SM_ENVP;
  filter.truth = 1;
  VL_ERROR_CODE status = VL_stream_query(stream, 1, columns, &construct);
  if (status == VL_SUCCESS)
    status = VL_stream_set_spatial_constraints(stream, VL_SPATIAL_FIRST, 0, 1, &filter);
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
  VL_ERROR_CODE status = areas_coordref(&coordref);
  if (status == VL_SUCCESS)
    status = VL_shape_create(coordref, &window_shape);
  if (status == VL_SUCCESS)
    status = VL_shape_generate_rectangle(&envelope, window_shape);
  if (status == VL_SUCCESS)
    status = fetch_names(stream, window_shape, result);
  VL_stream_close(stream, 0);
  VL_shape_free(window_shape);
  VL_coordref_free(coordref);
  return status;
}

/* Sets one column of the row named `name` through `set` on `stream`. */
static VL_ERROR_CODE update_area(VL_STREAM *stream, const char *name, char *column,
                                 VL_ERROR_CODE (*set)(VL_STREAM *, const void *), const void *value)
{
  char where[80];
  snprintf(where, sizeof where, "NAME = '%s'", name);
  char *columns[] = {column};
  VL_ERROR_CODE status = VL_stream_update_table(stream, AREAS_TABLE, 1, columns, where);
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
  VL_ERROR_CODE status = areas_coordref(&coordref);
  if (status == VL_SUCCESS)
    status = VL_shape_create(coordref, &shape);
  if (status == VL_SUCCESS)
    status = VL_shape_generate_from_text(new_shape, shape);
  if (status == VL_SUCCESS)
    status = update_area(stream, name, column, set_shape, shape);
  VL_shape_free(shape);
  VL_coordref_free(coordref);
  return status;
}
