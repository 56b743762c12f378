// Building circular arcs and measuring them.
#include <cmath>
#include <cstring>

#include "layers/sdo_geometry/ovra_arc.h"

namespace
{

// The curve record body at *curve: its centre and direction bits.
void read_curve(ovraArc *arc, const uint8_t **curve)
{
  const uint8_t *body = *curve;
  int32_t bits = 0;
  std::memcpy(&arc->center_x, body + 4, sizeof(double));
  std::memcpy(&arc->center_y, body + 12, sizeof(double));
  std::memcpy(&bits, body + 20, sizeof bits);
  arc->bits = bits & (OVRA_ARC_COUNTER_CLOCKWISE | OVRA_ARC_NOT_FULL_CIRCLE);
  *curve = body + 24;
}

double normalized(double angle)
{
  const double a = std::remainder(angle, OVRA_TWO_PI);
  return a == -OVRA_PI ? OVRA_PI : a;
}

void set_middle(ovraArc *arc)
{
  const double angle = (arc->from_angle + arc->to_angle) / 2;
  arc->middle.x = arc->center_x + arc->radius * std::cos(angle);
  arc->middle.y = arc->center_y + arc->radius * std::sin(angle);
}

} // namespace

extern "C" {

void ovraArc_NormalizeAngles(ovraArc *arc)
{
  arc->from_angle = normalized(arc->from_angle);
  arc->to_angle = normalized(arc->to_angle);
  if ((arc->bits & OVRA_ARC_COUNTER_CLOCKWISE) == 0) {
    if (arc->from_angle <= arc->to_angle)
      arc->to_angle -= OVRA_TWO_PI;
  } else if (arc->to_angle <= arc->from_angle) {
    arc->to_angle += OVRA_TWO_PI;
  }
}

void ovraArc_SetRadiusAndAngles(ovraArc *arc)
{
  const double fx = arc->from.x - arc->center_x, fy = arc->from.y - arc->center_y;
  const double tx = arc->to.x - arc->center_x, ty = arc->to.y - arc->center_y;
  arc->radius = (std::hypot(fx, fy) + std::hypot(tx, ty)) / 2;
  arc->from_angle = std::atan2(fy, fx);
  arc->to_angle = std::atan2(ty, tx);
  ovraArc_NormalizeAngles(arc);
}

double ovraArc_Orientation(const ovraArcPoint *a, const ovraArcPoint *b, const ovraArcPoint *c)
{
  return (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
}

int32_t ovraArc_IntersectLines(const double first[4], const double second[4], double point[2])
{
  const double rx = first[2] - first[0], ry = first[3] - first[1];
  const double sx = second[2] - second[0], sy = second[3] - second[1];
  const double determinant = rx * sy - ry * sx;
  // Parallel within a relative 1e-10, so that small arcs keep their centre.
  if (!(std::fabs(determinant) >= OVRA_EPSILON * std::hypot(rx, ry) * std::hypot(sx, sy)) ||
      determinant == 0) {
    point[0] = point[1] = 0;
    return 0;
  }
  const double t = ((second[0] - first[0]) * sy - (second[1] - first[1]) * sx) / determinant;
  point[0] = first[0] + t * rx;
  point[1] = first[1] + t * ry;
  return 1;
}

ovraArc *ovraArc_Construct(ovraArc *arc, double from_x, double from_y, double to_x, double to_y,
                           const double *from_z, const double *to_z, const uint8_t **curve)
{
  *arc = ovraArc{};
  arc->from.x = from_x;
  arc->from.y = from_y;
  arc->to.x = to_x;
  arc->to.y = to_y;
  if (from_z != nullptr && to_z != nullptr) {
    arc->from.z = *from_z;
    arc->to.z = *to_z;
    arc->middle.z = *from_z + (*to_z - *from_z) / 2;
  }
  read_curve(arc, curve);
  ovraArc_SetRadiusAndAngles(arc);
  set_middle(arc);
  return arc;
}

ovraArc *ovraArc_ConstructThreePoint(ovraArc *arc, ovraArcPoint from, ovraArcPoint middle,
                                     ovraArcPoint to)
{
  *arc = ovraArc{};
  if (std::fabs(from.x - to.x) > OVRA_EPSILON || std::fabs(from.y - to.y) > OVRA_EPSILON) {
    // The centre is where the perpendicular bisectors of the two chords meet.
    const double first_x = (from.x + middle.x) / 2, first_y = (from.y + middle.y) / 2;
    const double second_x = (middle.x + to.x) / 2, second_y = (middle.y + to.y) / 2;
    const double first[4] = {first_x, first_y, first_x - (middle.y - from.y),
                             first_y + (middle.x - from.x)};
    const double second[4] = {second_x, second_y, second_x - (to.y - middle.y),
                              second_y + (to.x - middle.x)};
    double center[2];
    ovraArc_IntersectLines(first, second, center);
    arc->center_x = center[0];
    arc->center_y = center[1];
  } else {
    arc->center_x = (from.x + middle.x) / 2;
    arc->center_y = (from.y + middle.y) / 2;
  }
  if (ovraArc_Orientation(&from, &middle, &to) > 0)
    arc->bits = OVRA_ARC_COUNTER_CLOCKWISE;
  arc->from = from;
  arc->to = to;
  ovraArc_SetRadiusAndAngles(arc);
  if (std::fabs(arc->from_angle - arc->to_angle) < OVRA_TWO_PI)
    arc->bits |= OVRA_ARC_NOT_FULL_CIRCLE;
  arc->middle = middle;
  return arc;
}

void CircularPoly_ArcSegment(double from_x, double from_y, double to_x, double to_y,
                             const uint8_t **curve, double first[2], double opposite[2])
{
  ovraArc arc;
  ovraArc_Construct(&arc, from_x, from_y, to_x, to_y, nullptr, nullptr, curve);
  first[0] = from_x;
  first[1] = from_y;
  opposite[0] = arc.middle.x;
  opposite[1] = arc.middle.y;
}

double ovraArc_Area(const ovraArc *arc)
{
  const double r2 = arc->radius * arc->radius;
  const double sweep = std::fabs(arc->from_angle - arc->to_angle);
  const bool major = sweep > OVRA_PI;
  const double t = major ? OVRA_TWO_PI - sweep : sweep;
  const double segment = (t - std::sin(t)) * r2 / 2;
  const double area = major ? OVRA_PI * r2 - segment : segment;
  return (arc->bits & OVRA_ARC_COUNTER_CLOCKWISE) != 0 ? -area : area;
}

} // extern "C"
