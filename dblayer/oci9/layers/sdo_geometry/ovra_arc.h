// Circular arcs of the Oracle Spatial conversion: an arc built from its two
// end points and a stored centre (a curve record of a shape buffer) or
// through three points, its middle point, signed area and envelope, and its
// points every 2 degrees. Hidden from the library's exported symbols.
#pragma once

#include <stdint.h>

#pragma GCC visibility push(hidden)

// Direction bits of an arc and of a curve record.
constexpr int32_t OVRA_ARC_COUNTER_CLOCKWISE = 0x08;
constexpr int32_t OVRA_ARC_NOT_FULL_CIRCLE = 0x10;

constexpr double OVRA_PI = 3.141592653589793;
constexpr double OVRA_TWO_PI = 6.283185307179586;
// The densification step: 2 degrees.
constexpr double OVRA_DENSIFY_STEP = 0.03490658503988659;
// Point equality of the three-point construction.
constexpr double OVRA_EPSILON = 1e-10;

extern "C" {

struct ovraArcPoint {
  double x;
  double y;
  double z;
  double m;
};

struct ovraArc {
  int32_t start_index; // the start point's index in a shape buffer (importer)
  ovraArcPoint from;
  ovraArcPoint middle; // at the mean of the end angles
  ovraArcPoint to;
  double center_x;
  double center_y;
  double from_angle; // radians, seen from the centre
  double to_angle;
  double radius;
  int32_t bits;
};

// Grown point by point and arc by arc.
struct WKSEnvelope4 {
  double xmin;
  double ymin;
  double xmax;
  double ymax;
  double zmin;
  double zmax;
  double mmin;
  double mmax;
};

// The arc from (from_x, from_y) to (to_x, to_y) around the centre of the
// curve record body at *curve (segment type, centre x, centre y, bits),
// which is then advanced past the body; z values when given.
ovraArc *ovraArc_Construct(ovraArc *arc, double from_x, double from_y, double to_x, double to_y,
                           const double *from_z, const double *to_z, const uint8_t **curve);
// The arc through three points (a full circle when from and to coincide:
// the middle point is then the point opposite).
ovraArc *ovraArc_ConstructThreePoint(ovraArc *arc, ovraArcPoint from, ovraArcPoint middle,
                                     ovraArcPoint to);
// Of the curve record at *curve (advanced past its body) from the first
// to the second point: the first point and the arc's middle point, which
// for a circle (both points equal) is the point opposite the first.
void CircularPoly_ArcSegment(double from_x, double from_y, double to_x, double to_y,
                             const uint8_t **curve, double first[2], double opposite[2]);
// Signed area between the arc and its chord, clockwise positive; a full
// circle gives the circle's area.
double ovraArc_Area(const ovraArc *arc);
// Grows the envelope by the end points and by the circle's extreme points
// that the arc passes.
void ovraArc_UpdateExtent(const ovraArc *arc, WKSEnvelope4 *envelope, int32_t use_z, int32_t use_m);
void WKSEnvelope4_AddPoint(WKSEnvelope4 *envelope, const ovraArcPoint *point, int32_t use_z,
                           int32_t use_m);
// Writes the start point and the arc's points every 2 degrees but the last
// two (at most 179) to the cursors, with the start point's z and m and id
// 0; the end point is left to the caller.
void ovraArc_EmitDensified(const ovraArc *arc, double **xy, double **z, double **m, int32_t **ids);

// Radius as the mean distance of the end points from the centre, and the
// end angles normalised.
void ovraArc_SetRadiusAndAngles(ovraArc *arc);
// Both angles into (-pi, pi], then the end angle moved by 2 pi so that the
// arc runs in its direction; equal angles sweep a full circle.
void ovraArc_NormalizeAngles(ovraArc *arc);
// The crossing of two lines, each given as two points (x1, y1, x2, y2): 1,
// or 0 with (0, 0) when they are parallel.
int32_t ovraArc_IntersectLines(const double first[4], const double second[4], double point[2]);
// (b - a) x (c - a): positive when a, b, c turn counter-clockwise.
double ovraArc_Orientation(const ovraArcPoint *a, const ovraArcPoint *b, const ovraArcPoint *c);

} // extern "C"

#pragma GCC visibility pop
