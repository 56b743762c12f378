#include "places.h"

#include <stdio.h>
#include <string.h>

#include "example_layers.h"
#include "vlm_column_values_api.h"
#include "vlm_fetch_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_row.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

#define PLACES_TABLE  "FIRST_SESSION_PLACES"
#define PLACES_COLUMN "SHAPE"

typedef struct {
  int32_t id;
  const char *name;
  VL_POINT where;
} Place;

static const Place places[] = {
    {1, "Mill", {100, 100}},    {2, "Bridge", {200, 400}}, {3, "Tower", {600, 300}},
    {4, "Harbour", {800, 800}}, {5, "Square", {450, 550}},
};
enum { PLACE_COUNT = sizeof places / sizeof places[0] };

/* The window of the query and the layer's extent. */
static const VL_ENVELOPE window = {0, 0, 500, 600};
static const VL_ENVELOPE extent = {0, 0, 1000, 1000};

VL_ERROR_CODE make_places_table(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  static const VL_COLUMN_DEF columns[] = {
      {"ID", VL_INT32_TYPE, 0, 0, 0, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE},
      {"NAME", VL_STRING_TYPE, 32, 0, 1, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE},
  };
  (void)VL_table_delete(connection, PLACES_TABLE); /* an earlier session's */
  const VL_ERROR_CODE status = VL_table_create(connection, PLACES_TABLE, 2, columns, NULL);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%s (ID, NAME)", PLACES_TABLE);
  return status;
}

VL_ERROR_CODE make_places_layer(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  const VL_ERROR_CODE status =
      make_binary_layer(connection, PLACES_TABLE, PLACES_COLUMN, &extent,
                        VL_ENTITY_NIL | VL_ENTITY_POINT, 100, PLACE_COUNT, 1);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "points on %s.%s, grid cells of 100", PLACES_TABLE,
             PLACES_COLUMN);
  return status;
}

/* Inserts each place as a row of ID, NAME and its point. */
static VL_ERROR_CODE insert_rows(VL_STREAM *stream, VL_SHAPE *shape)
{
  static char id[] = "ID", name[] = "NAME", column[] = PLACES_COLUMN;
  char *columns[] = {id, name, column};
  VL_ERROR_CODE status = VL_stream_insert_table(stream, PLACES_TABLE, 3, columns);
  for (int i = 0; status == VL_SUCCESS && i < PLACE_COUNT; ++i) {
    status = VL_shape_generate_point(1, &places[i].where, NULL, NULL, shape);
    if (status == VL_SUCCESS)
      status = VL_stream_set_integer(stream, 1, &places[i].id);
    if (status == VL_SUCCESS)
      status = VL_stream_set_string(stream, 2, places[i].name);
    if (status == VL_SUCCESS)
      status = VL_stream_set_shape(stream, 3, shape);
    if (status == VL_SUCCESS)
      status = VL_stream_execute(stream);
  }
  return status;
}

VL_ERROR_CODE insert_places(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  VL_COORDREF *coordref = NULL;
  VL_SHAPE *shape = NULL;
  VL_STREAM *stream = NULL;
  VL_ERROR_CODE status = extent_shape(&extent, &coordref, &shape);
  if (status == VL_SUCCESS)
    status = VL_stream_create(connection, &stream);
  if (status == VL_SUCCESS)
    status = insert_rows(stream, shape);
  if (stream != NULL)
    VL_stream_free(stream);
  free_extent_shape(coordref, shape);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%d places", PLACE_COUNT);
  return status;
}

/* Runs the window query on `stream` and lists the places it fetches with
 * where their shapes (read into `place_shape`) lie. */
static VL_ERROR_CODE fetch_window(VL_STREAM *stream, VL_SHAPE *window_shape, VL_SHAPE *place_shape,
                                  char result[STEP_RESULT_SIZE])
{
  static char id[] = "ID", name[] = "NAME", column[] = PLACES_COLUMN, table[] = PLACES_TABLE;
  char *columns[] = {id, name, column};
  char *tables[] = {table};
  const VL_SQL_CONSTRUCT construct = {1, tables, NULL};
  VL_ERROR_CODE status = VL_stream_query(stream, 3, columns, &construct);
  if (status == VL_SUCCESS)
    status = constrain_to_window(stream, PLACES_TABLE, PLACES_COLUMN, window_shape);
  if (status == VL_SUCCESS)
    status = VL_stream_execute(stream);
  int found = 0;
  size_t used = 0;
  while (status == VL_SUCCESS && (status = VL_stream_fetch(stream)) == VL_SUCCESS) {
    int32_t value = 0;
    char place[40] = "";
    VL_ENVELOPE at = {0, 0, 0, 0};
    status = VL_stream_get_integer(stream, 1, &value);
    if (status == VL_SUCCESS)
      status = VL_stream_get_string(stream, 2, place);
    if (status == VL_SUCCESS)
      status = VL_stream_get_shape(stream, 3, place_shape);
    if (status == VL_SUCCESS)
      status = VL_shape_get_extent(place_shape, 0, &at);
    if (status == VL_SUCCESS && used < STEP_RESULT_SIZE) {
      const int written =
          snprintf(result + used, STEP_RESULT_SIZE - used, "%s%d %s at (%.0f, %.0f)",
                   found == 0 ? "" : ", ", value, place, at.minx, at.miny);
      used += written > 0 ? (size_t)written : 0;
    }
    ++found;
  }
  return status == VL_FINISHED ? VL_SUCCESS : status;
}

VL_ERROR_CODE query_places_window(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  VL_COORDREF *coordref = NULL;
  VL_SHAPE *window_shape = NULL, *place_shape = NULL;
  VL_STREAM *stream = NULL;
  VL_ERROR_CODE status = extent_shape(&extent, &coordref, &window_shape);
  if (status == VL_SUCCESS)
    status = VL_shape_create(coordref, &place_shape);
  if (status == VL_SUCCESS)
    status = VL_shape_generate_rectangle(&window, window_shape);
  if (status == VL_SUCCESS)
    status = VL_stream_create(connection, &stream);
  if (status == VL_SUCCESS)
    status = fetch_window(stream, window_shape, place_shape, result);
  if (stream != NULL)
    VL_stream_free(stream);
  if (place_shape != NULL)
    VL_shape_free(place_shape);
  free_extent_shape(coordref, window_shape);
  return status;
}

VL_ERROR_CODE remove_places_table(VL_CONNECTION *connection, char result[STEP_RESULT_SIZE])
{
  const VL_ERROR_CODE status = VL_table_delete(connection, PLACES_TABLE);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "%s and its layer", PLACES_TABLE);
  return status;
}
