/* Geometry primitives on system-unit points: lengths, areas, monotone
   chains, perpendiculars, orientation, arc centres and envelopes, label
   points, the circle template and the point-in-ring parity test. */
#ifndef GK_OPS_GMATH_H
#define GK_OPS_GMATH_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A counter-clockwise circular arc in system units; start == end is the full circle. */
typedef struct GkArc {
  GkSysPoint start;
  GkSysPoint end;
  GkSysPoint centre;
  double radius;
} GkArc;

/* Counts of a line or area shape for sizing its staged form. */
typedef struct GkPathCounts {
  uint32_t parts;
  uint32_t rings;
  uint32_t chains;
} GkPathCounts;

/* One angle of the circle template: key is the angle in 1/600000000 radian. */
typedef struct GkCircleTemplateEntry {
  int32_t key;
  double sine;
  double cosine;
} GkCircleTemplateEntry;

/* Circle template: `count` (a multiple of 4, at least 8) entries in `entries`,
   which the caller provides. */
typedef struct GkCircleTemplate {
  int32_t count;
  GkCircleTemplateEntry *entries;
} GkCircleTemplate;

/* Angle keys are radians times this factor, truncated. */
#define GK_ANGLE_KEY_SCALE 600000000.0

double GksPathLength(const GkSysPoint *first, const GkSysPoint *last);
double GksPathLength3D(const GkSysPoint *first, const GkSysPoint *last, const int64_t *z);
double GksShapeLength(const GkShape *shape);
double GksShapeLength3D(const GkShape *shape);
double GksShellArea(const GkSysPoint *first, const GkSysPoint *last);
double GksShapeArea(const GkShape *shape);
int32_t GksCalcShellPaths(const GkSysPoint *first, const int64_t *z, int32_t count);
GK_ERROR_CODE GksCalcShapePaths(const GkShape *shape, GkPathCounts *counts);

int32_t GksPerp(const GkSysPoint *segment, const GkSysPoint *point, GkSysPoint *foot);
int32_t GksPointOnLine(const GkSysPoint *segment, const GkSysPoint *point);
void GksGenParallelLine(const GkSysPoint *a, const GkSysPoint *b, double distance, GkSysPoint *out);
double GksSideTest(const GkSysPoint *a, const GkSysPoint *b, const GkSysPoint *c);
double GksLineDistance(const GkSysPoint *a, const GkSysPoint *b);
GK_ERROR_CODE GksCalcArcCenter(const GkSysPoint *p, const GkSysPoint *q, double radius, double *centre);
GK_ERROR_CODE GksCalcDbArcCenter(const double *p, const double *q, double radius, double *centre);
void GksCalcPosarcEnvelope(const GkArc *arc, GkSysEnvelope *envelope);
GK_ERROR_CODE GksCalcPCentroid(const GkShape *shape, GkSysPoint *point);
GK_ERROR_CODE GksGenerateCircleTemplate(GkCircleTemplate *tmpl);
int32_t GksTemplateArcSegment(const GkSysPoint *start, const GkSysPoint *end, const GkSysPoint *centre, double radius,
                              const GkCircleTemplate *tmpl, GkSysPoint *out);
int32_t GksPointInsideShell(const GkSysPoint *point, const GkSysPoint *first, const GkSysPoint *last);
int32_t GksPseudoVector(const GkSysPoint *a, const GkSysPoint *b);

#ifdef __cplusplus
}
#endif

#endif
