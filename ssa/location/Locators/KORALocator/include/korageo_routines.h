/* Small shared routines of the locator: the proximity score of two texts,
 * lengths and positions along polylines, address-number interpolation,
 * distance units, line tokens and qualified names. */
#ifndef KORAGEO_ROUTINES_H
#define KORAGEO_ROUTINES_H

#include "korageo_interfaces.h"
#include "korageo_matchpref.h"
#include "le_interfaces.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Proximity: 900 x the Jaro similarity with the program's window and case
 * folding; texts longer than 255 characters are compared on their first
 * 255 (and a diagnostic is logged). */
int32_t PROX_Compare(const char *a, const char *b);
int32_t PROX_OCRCompare(const char *a, const char *b);
/* The process-wide threshold: 450 + sensitivity x 450 / 100, within 450 to
 * 900; returned. */
int32_t PROX_SetMaxCompareWeight(int32_t sensitivity);
/* 1 when PROX_Compare(a, b) is below the threshold, else 0. */
int32_t _strprox(const char *a, const char *b, int32_t threshold);
int32_t strprox(const char *a, const char *b);

typedef struct GeoPoint {
  double x;
  double y;
} GeoPoint;

double dot(GeoPoint a, GeoPoint b);
double norm(GeoPoint v);
double dist(GeoPoint a, GeoPoint b);
/* With x scaled by `*scale`, or by the cosine of the mean y (degrees). */
double approx_geo_dist(GeoPoint a, GeoPoint b, const double *scale);
/* Positive when p lies left of the direction a to b. */
double cross_product(GeoPoint p, GeoPoint a, GeoPoint b);
/* The summed segment lengths within each part (x scaled). */
double arc_get_length(int32_t num_parts, const int32_t *part_starts, int32_t num_points,
                      const GeoPoint *points, double x_scale);
/* The nearest point of segment a-b to p (x scaled for the projection),
 * its parameter t, and the unscaled distance to it; out arguments may be
 * NULL; `offset` and `offset_point` are not used. */
double dist_to_seg(GeoPoint p, GeoPoint a, GeoPoint b, double offset, double x_scale,
                   GeoPoint *nearest, double *t, GeoPoint *offset_point);
/* The nearest place of the polyline `shape` to p: distance (required; -65
 * when NULL), point, fraction of the length, side (1 left, 2 right, 0 on
 * the line). 0, or the shape package's status. */
int32_t dist_to_polyline(const MatchPref *preferences, GeoPoint p, const LE_SHAPE *shape,
                         double *distance, GeoPoint *nearest, double *fraction,
                         GeoPoint *offset_point, int32_t *side);
/* The point (and z) at `fraction` of the polyline's length, moved `offset`
 * to the left of the direction of travel; `unit_factor` is not used. */
int32_t arc_calc_along(const LE_SHAPE *shape, GeoPoint *point, double *z, double offset,
                       double fraction, double unit_factor, int32_t geographic);
/* The address number at `fraction` between low and high, keeping low's
 * parity when asked and the ends agree; `*out_fraction` becomes the
 * number's fraction (unchanged when low equals high). */
int32_t interpolate(int32_t low, int32_t high, double fraction, int32_t parity,
                    double *out_fraction);

/* Units: the code of a unit name (any case), 0 and -1 when unknown. */
int32_t GetUnitsFromString(const char *name, int32_t *code);
/* The value in metres, and in radians; -1 for an unknown code. */
int32_t ToStdUnits(double value, int32_t code, double *metres, double *radians);

/* The first character of `text` that is one of `delimiters`, or its end. */
const char *find_tok(const char *text, const char *delimiters);
/* Splits `line` in place (see the README): at most count - 1 tokens, the
 * rest of the line as one more; the unused slots up to count point to an
 * empty text. */
int32_t get_tokens(char *line, int32_t count, const char *delimiters, char comment, char **tokens,
                   int32_t *number);

/* Names through the database environment (buffers of VL_QUALIFIED_*);
 * its failures are recorded and returned. */
int32_t table_parse_qualified_name(IDBEnv *environment, const char *name, char *database,
                                   char *owner, char *table, char *column, int32_t is_column);
int32_t table_make_qualified_name(IDBEnv *environment, const char *database, const char *owner,
                                  const char *table, const char *column, char *name);
int32_t simple_column_name(IDBEnv *environment, const char *qualified, char *column);
int32_t simple_table_name(IDBEnv *environment, const char *qualified, char *table);
int32_t table_name(IDBEnv *environment, const char *qualified_column, char *table);
/* The text before the last "." and 0; "" and -1 without a ".". */
int32_t remove_dot_column(const char *name, char *out);
/* "GeocodePath" with environment variables expanded, else the geocode
 * folder of VLMHOME. */
int32_t get_geocode_path_by_property(int32_t num_properties, LE_PROPERTY **properties, char *out,
                                     int32_t size);

#ifdef __cplusplus
}
#endif

#endif
