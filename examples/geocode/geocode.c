/* geocode SERVICE USER PASSWORD_FILE HOME STREETS_FILE
 *
 * Geocoding with the listener of this machine, as USER (the password on the
 * first line of PASSWORD_FILE): loads the sample address rules of
 * HOME/geocode into the rule table, makes a street table with its layer
 * from STREETS_FILE, makes an address locator over it with the system's
 * own matching library, geocodes a few addresses (each into a point on its
 * street, with its score) and reverse geocodes a point (into the address
 * nearest to it). Prints each step and its result; exit status 0 when
 * every step passed, 1 when one failed, 2 for wrong arguments or an unfit
 * password file. */
#define _DEFAULT_SOURCE /* explicit_bzero */
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "locator.h"
#include "password_file.h"
#include "step_report.h"
#include "streets.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_geocoding_api.h"
#include "vlm_query_api.h"
#include "vlm_row.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_api.h"

/* The addresses geocoded; the last names no street of the table. */
static const char *const addresses[] = {"123 N MAIN ST", "250 N MAIN ST", "50 OAK AVE",
                                        "7 NOWHERE LN"};
/* The point reverse geocoded: beside OAK AVE. */
static const VL_POINT near_oak = {40, 106};
/* The geocoding plug-in's function that reverse geocodes a point. */
enum { REVERSE_LOCATE = 6, PROPERTY_TEXT_SIZE = 16384, PATH_SIZE = 1024 };

/* The rule files of HOME/geocode into the rule table, replacing older rows. */
static VL_ERROR_CODE import_rules(VL_CONNECTION *connection, const char *geocode_path,
                                  char result[STEP_RESULT_SIZE])
{
  static const char *const files[] = {"us_addr.stn", "us_addr.mat"};
  VL_ERROR_CODE status = VL_SUCCESS;
  for (size_t i = 0; i < 2 && status == VL_SUCCESS; ++i) {
    char path[PATH_SIZE];
    const int length = snprintf(path, sizeof path, "%s/%s", geocode_path, files[i]);
    status = length > 0 && (size_t)length < sizeof path
                 ? VL_connection_import_gcdrule_file(connection, path, 1)
                 : -66; /* a home too long for a path */
  }
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, "us_addr.stn and us_addr.mat of HOME/geocode");
  return status;
}

/* The text of the current row's column called `name` (an integer as its
 * decimals), or "" when the row has none. */
static void column_text(VL_STREAM *stream, const char *name, char *text, size_t size)
{
  int16_t count = 0;
  text[0] = '\0';
  VL_stream_num_result_columns(stream, &count);
  for (int16_t i = 1; i <= count; ++i) {
    VL_COLUMN_DEF column;
    memset(&column, 0, sizeof column);
    if (VL_stream_describe_column(stream, i, &column) != VL_SUCCESS ||
        strcmp(column.column_name, name) != 0)
      continue;
    char value[VLS_ROW_STRING_ROOM] = "";
    int32_t number = 0;
    int16_t small = 0;
    if (column.vlm_type == VL_STRING_TYPE && VL_stream_get_string(stream, i, value) == 0)
      snprintf(text, size, "%s", value);
    else if (column.vlm_type == VL_INT32_TYPE && VL_stream_get_integer(stream, i, &number) == 0)
      snprintf(text, size, "%d", number);
    else if (column.vlm_type == VL_INT16_TYPE && VL_stream_get_smallint(stream, i, &small) == 0)
      snprintf(text, size, "%d", small);
    return;
  }
}

/* The point of the current row's first column. */
static VL_ERROR_CODE row_point(VL_STREAM *stream, VL_POINT *point)
{
  VL_SHAPE *shape = NULL;
  int32_t offsets[2] = {0, 0};
  VL_ERROR_CODE status = VL_shape_create(NULL, &shape);
  if (status == VL_SUCCESS)
    status = VL_stream_get_shape(stream, 1, shape);
  if (status == VL_SUCCESS)
    status = VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, offsets, NULL, point, NULL, NULL);
  VL_shape_free(shape);
  return status;
}

/* One address: its match, or "no match". */
static VL_ERROR_CODE geocode_one(VL_STREAM *stream, VL_LOCATORINFO *locator, const char *address,
                                 char result[STEP_RESULT_SIZE])
{
  char text[64];
  snprintf(text, sizeof text, "%s", address);
  const int32_t kinds[] = {VL_STRING_TYPE};
  void *values[] = {text};
  VL_ERROR_CODE status = VL_stream_locate_single(stream, locator, 1, kinds, values);
  if (status == VL_SUCCESS)
    status = VL_stream_fetch(stream);
  if (status == VL_FINISHED) {
    snprintf(result, STEP_RESULT_SIZE, "no match");
    status = VL_SUCCESS;
  } else if (status == VL_SUCCESS) {
    /* The row: the point (Shape), the match's status, score and side of
     * the street, and the matched segment's row id. */
    VL_POINT at = {0, 0};
    char score[16], side[4], segment[16];
    column_text(stream, "Score", score, sizeof score);
    column_text(stream, "Side", side, sizeof side);
    column_text(stream, "Ref_ID", segment, sizeof segment);
    status = row_point(stream, &at);
    if (status == VL_SUCCESS)
      snprintf(result, STEP_RESULT_SIZE, "score %s at (%.1f, %.1f), %s side of segment %s", score,
               at.x, at.y, side[0] == 'L' ? "left" : "right", segment);
  }
  VL_stream_close(stream, 1);
  return status;
}

/* The address nearest to a point, through the plug-in's reverse geocoding
 * with the locator's properties. */
static VL_ERROR_CODE reverse_geocode(VL_STREAM *stream, const VL_LOCATORINFO *locator,
                                     char result[STEP_RESULT_SIZE])
{
  static char properties[PROPERTY_TEXT_SIZE];
  VL_SHAPE *point = NULL;
  VL_ERROR_CODE status = locator_property_string(locator, properties, sizeof properties);
  if (status == VL_SUCCESS)
    status = VL_shape_create(NULL, &point);
  if (status == VL_SUCCESS)
    status = VL_shape_generate_point(1, &near_oak, NULL, NULL, point);
  int32_t function = REVERSE_LOCATE;
  int16_t intersections = 0; /* addresses, not intersections */
  const VL_INPUT_DESC inputs[] = {{VL_INT32_TYPE, 4},
                                  {VL_STRING_TYPE, (int32_t)strlen(properties)},
                                  {VL_SHAPE_TYPE, 0},
                                  {VL_INT16_TYPE, 2}};
  void *const data[] = {&function, properties, point, &intersections};
  if (status == VL_SUCCESS)
    status = VL_stream_invoke_ssa(stream, 1, 4, inputs, data, "geocodeext");
  if (status == VL_SUCCESS)
    status = VL_stream_execute(stream);
  if (status == VL_SUCCESS)
    status = VL_stream_fetch(stream);
  if (status == VL_SUCCESS) {
    /* The row: the point on the street (Shape) and its Address. */
    char address[128];
    column_text(stream, "Address", address, sizeof address);
    snprintf(result, STEP_RESULT_SIZE, "(%.0f, %.0f) is %s", near_oak.x, near_oak.y, address);
  }
  VL_stream_close(stream, 1);
  VL_shape_free(point);
  return status;
}

/* The locator over the street table, an earlier run's replaced. */
static VL_ERROR_CODE make_locator(VL_CONNECTION *connection, const char *geocode_path,
                                  VL_LOCATORINFO **locator, char result[STEP_RESULT_SIZE])
{
  VL_ERROR_CODE status = streets_locator(geocode_path, locator);
  (void)VL_locator_delete(connection, STREETS_LOCATOR);
  if (status == VL_SUCCESS)
    status = VL_locator_create(connection, *locator);
  if (status == VL_SUCCESS)
    snprintf(result, STEP_RESULT_SIZE, STREETS_LOCATOR " over " STREETS_TABLE);
  return status;
}

static VL_ERROR_CODE run(VL_CONNECTION *connection, VL_STREAM *stream, const char *home,
                         const char *streets_file)
{
  char geocode_path[PATH_SIZE], result[STEP_RESULT_SIZE];
  snprintf(geocode_path, sizeof geocode_path, "%s/geocode", home);
  step_begin("load the address rules", result);
  VL_ERROR_CODE status =
      step_end(import_rules(connection, geocode_path, result), result, connection, NULL);
  if (status == VL_SUCCESS) {
    step_begin("make the street table", result);
    status = step_end(make_streets_layer(connection, result), result, connection, NULL);
  }
  if (status == VL_SUCCESS) {
    step_begin("load the streets", result);
    status = step_end(load_streets(stream, streets_file, result), result, connection, stream);
  }
  VL_LOCATORINFO *locator = NULL;
  if (status == VL_SUCCESS) {
    step_begin("make the locator", result);
    status = make_locator(connection, geocode_path, &locator, result);
    status = step_end(status, result, connection, NULL);
  }
  for (size_t i = 0; status == VL_SUCCESS && i < sizeof addresses / sizeof addresses[0]; ++i) {
    step_begin(addresses[i], result);
    status =
        step_end(geocode_one(stream, locator, addresses[i], result), result, connection, stream);
  }
  if (status == VL_SUCCESS) {
    step_begin("reverse geocode a point", result);
    status = step_end(reverse_geocode(stream, locator, result), result, connection, stream);
  }
  if (locator != NULL)
    VL_locatorinfo_free(locator);
  return status;
}

int main(int argc, char **argv)
{
  if (argc != 6) {
    fprintf(stderr, "usage: geocode SERVICE USER PASSWORD_FILE HOME STREETS_FILE\n");
    return 2;
  }
  char password[PASSWORD_SIZE];
  const char *fault = read_password_file(argv[3], password);
  if (fault != NULL) {
    fprintf(stderr, "geocode: the password file %s %s\n", argv[3], fault);
    return 2;
  }
  printf("Geocoding (service %s, user %s)\n", argv[1], argv[2]);
  step_begin("connect", NULL);
  VL_ERROR error;
  memset(&error, 0, sizeof error);
  VL_CONNECTION *connection = NULL;
  VL_STREAM *stream = NULL;
  VL_ERROR_CODE status =
      VL_connection_create("localhost", argv[1], "", argv[2], password, &error, &connection);
  explicit_bzero(password, sizeof password);
  if (status != VL_SUCCESS) {
    print_failure(status, &error);
  } else {
    step_end(status, "", connection, NULL);
    status = VL_stream_create(connection, &stream);
    if (status == VL_SUCCESS)
      status = run(connection, stream, argv[4], argv[5]);
  }
  if (stream != NULL)
    VL_stream_free(stream);
  if (connection != NULL)
    VL_connection_free(connection);
  printf(status == VL_SUCCESS ? "Every step passed.\n" : "A step failed.\n");
  return status == VL_SUCCESS ? 0 : 1;
}
