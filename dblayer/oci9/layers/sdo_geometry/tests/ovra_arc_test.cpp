// Circular arcs: construction, middle point, area, envelope and the points
// every 2 degrees.
#include <cmath>
#include <vector>

#include "layers/sdo_geometry/ovra_arc.h"
#include "sdo_fixture.h"

namespace sdo_test
{
namespace
{

// The body of a curve record: segment type, centre, bits.
Bytes curve_body(double center_x, double center_y, int32_t bits)
{
  sdo::ShapeBufferWriter out;
  out.i32(sdo::kArcSegment);
  out.f64(center_x);
  out.f64(center_y);
  out.i32(bits);
  return out.data();
}

ovraArc arc_around(double cx, double cy, double r, double from, double to, int32_t bits)
{
  const Bytes body = curve_body(cx, cy, bits);
  const uint8_t *cursor = body.data();
  ovraArc arc;
  ovraArc_Construct(&arc, cx + r * std::cos(from), cy + r * std::sin(from), cx + r * std::cos(to),
                    cy + r * std::sin(to), nullptr, nullptr, &cursor);
  EXPECT_EQ(cursor, body.data() + body.size());
  return arc;
}

TEST(OvraArc, ThroughThreePointsOfTheUnitCircle)
{
  ovraArc arc;
  ovraArc_ConstructThreePoint(&arc, {1, 0, 5, 6}, {0, 1, 7, 8}, {-1, 0, 9, 10});
  EXPECT_NEAR(arc.center_x, 0, 1e-12);
  EXPECT_NEAR(arc.center_y, 0, 1e-12);
  EXPECT_NEAR(arc.radius, 1, 1e-12);
  EXPECT_EQ(arc.bits, OVRA_ARC_COUNTER_CLOCKWISE | OVRA_ARC_NOT_FULL_CIRCLE);
  EXPECT_EQ(arc.middle.z, 7);
  EXPECT_EQ(arc.to.m, 10);
  EXPECT_NEAR(ovraArc_Area(&arc), -OVRA_PI / 2, 1e-12);
}

TEST(OvraArc, SmallArcsKeepTheirCentre)
{
  const double r = 1e-6;
  ovraArc arc;
  ovraArc_ConstructThreePoint(&arc, {10 + r, 20, 0, 0}, {10, 20 + r, 0, 0}, {10 - r, 20, 0, 0});
  EXPECT_NEAR(arc.center_x, 10, 1e-12);
  EXPECT_NEAR(arc.center_y, 20, 1e-12);
  EXPECT_NEAR(arc.radius, r, 1e-15);
}

TEST(OvraArc, FullCircleThroughTheOppositePoint)
{
  ovraArc arc;
  ovraArc_ConstructThreePoint(&arc, {3, 1, 0, 0}, {3, 5, 0, 0}, {3, 1, 0, 0});
  EXPECT_EQ(arc.center_x, 3);
  EXPECT_EQ(arc.center_y, 3);
  EXPECT_EQ(arc.bits & OVRA_ARC_NOT_FULL_CIRCLE, 0);
  EXPECT_NEAR(ovraArc_Area(&arc), OVRA_PI * 4, 1e-12);
}

TEST(OvraArc, ParallelLinesMeetNowhere)
{
  const double first[4] = {0, 0, 1, 1}, second[4] = {0, 1, 2, 3};
  double point[2] = {7, 7};
  EXPECT_EQ(ovraArc_IntersectLines(first, second, point), 0);
  EXPECT_EQ(point[0], 0);
  EXPECT_EQ(point[1], 0);
  const double crossing[4] = {0, 2, 2, 0};
  EXPECT_EQ(ovraArc_IntersectLines(first, crossing, point), 1);
  EXPECT_NEAR(point[0], 1, 1e-15);
  EXPECT_NEAR(point[1], 1, 1e-15);
}

// r^2 / 2 (t - sin t) for a clockwise sweep t up to pi; pi r^2 less the
// segment of 2 pi - t above it; negated counter-clockwise.
TEST(OvraArc, SegmentAreas)
{
  const struct {
    double from, sweep, radius;
    bool counter_clockwise;
  } cases[] = {{0.3, 0.5, 2, false},   {1, OVRA_PI, 1, false}, {-2, 2.5, 3, false},
               {0.2, 5.5, 1.5, false}, {0.3, 0.5, 2, true},    {2, 4, 0.5, true}};
  for (const auto &c : cases) {
    const double direction = c.counter_clockwise ? 1 : -1;
    const ovraArc arc = arc_around(4, -7, c.radius, c.from, c.from + direction * c.sweep,
                                   (c.counter_clockwise ? OVRA_ARC_COUNTER_CLOCKWISE : 0) |
                                       OVRA_ARC_NOT_FULL_CIRCLE);
    const double r2 = c.radius * c.radius;
    const double minor = c.sweep <= OVRA_PI ? c.sweep : OVRA_TWO_PI - c.sweep;
    const double segment = r2 / 2 * (minor - std::sin(minor));
    const double expected = c.sweep <= OVRA_PI ? segment : OVRA_PI * r2 - segment;
    EXPECT_NEAR(ovraArc_Area(&arc), c.counter_clockwise ? -expected : expected, 1e-9)
        << c.from << " " << c.sweep;
  }
}

TEST(OvraArc, QuarterArcMiddleAndExtent)
{
  const ovraArc arc =
      arc_around(0, 0, 1, 0, OVRA_PI / 2, OVRA_ARC_COUNTER_CLOCKWISE | OVRA_ARC_NOT_FULL_CIRCLE);
  EXPECT_NEAR(arc.middle.x, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(arc.middle.y, std::sqrt(0.5), 1e-15);
  WKSEnvelope4 envelope{1, 0, 1, 0, 0, 0, 0, 0};
  ovraArc_UpdateExtent(&arc, &envelope, 0, 0);
  EXPECT_NEAR(envelope.xmin, 0, 1e-15);
  EXPECT_EQ(envelope.ymin, 0);
  EXPECT_EQ(envelope.xmax, 1);
  EXPECT_NEAR(envelope.ymax, 1, 1e-15);
}

TEST(OvraArc, ExtentsTakeTheExtremesPassed)
{
  const struct {
    double from, to;
    int32_t bits;
    WKSEnvelope4 expected;
  } cases[] = {
      // Clockwise from east the long way to north: south and west are passed.
      {0, OVRA_PI / 2, OVRA_ARC_NOT_FULL_CIRCLE, {-1, -1, 1, 1, 0, 0, 0, 0}},
      // Clockwise from 80 to 10 degrees: no extreme; from 10 to 80 degrees
      // (the long way round within one quadrant): all four.
      {80 * OVRA_PI / 180,
       10 * OVRA_PI / 180,
       OVRA_ARC_NOT_FULL_CIRCLE,
       {std::cos(80 * OVRA_PI / 180), std::sin(10 * OVRA_PI / 180), std::cos(10 * OVRA_PI / 180),
        std::sin(80 * OVRA_PI / 180), 0, 0, 0, 0}},
      {10 * OVRA_PI / 180,
       80 * OVRA_PI / 180,
       OVRA_ARC_NOT_FULL_CIRCLE,
       {-1, -1, 1, 1, 0, 0, 0, 0}},
      // Counter-clockwise from north-east to north-west: north is passed.
      {OVRA_PI / 4,
       3 * OVRA_PI / 4,
       OVRA_ARC_COUNTER_CLOCKWISE | OVRA_ARC_NOT_FULL_CIRCLE,
       {-std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5), 1, 0, 0, 0, 0}},
      // A full circle.
      {0, 0, 0, {-1, -1, 1, 1, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    const ovraArc arc = arc_around(0, 0, 1, c.from, c.to, c.bits);
    WKSEnvelope4 envelope{arc.from.x, arc.from.y, arc.from.x, arc.from.y, 0, 0, 0, 0};
    ovraArc_UpdateExtent(&arc, &envelope, 0, 0);
    EXPECT_NEAR(envelope.xmin, c.expected.xmin, 1e-12);
    EXPECT_NEAR(envelope.ymin, c.expected.ymin, 1e-12);
    EXPECT_NEAR(envelope.xmax, c.expected.xmax, 1e-12);
    EXPECT_NEAR(envelope.ymax, c.expected.ymax, 1e-12);
  }
}

TEST(OvraArc, FullCircleAreaIsTheDisc)
{
  const ovraArc clockwise = arc_around(2, 2, 3, 1, 1, 0);
  EXPECT_NEAR(ovraArc_Area(&clockwise), 9 * OVRA_PI, 1e-12);
  const ovraArc counter = arc_around(2, 2, 3, 1, 1, OVRA_ARC_COUNTER_CLOCKWISE);
  EXPECT_NEAR(ovraArc_Area(&counter), -9 * OVRA_PI, 1e-12);
}

// The start point and then one point every 2 degrees, the last step but
// one before the end the last written.
TEST(OvraArc, DensifiedPoints)
{
  const double degree = OVRA_PI / 180;
  const struct {
    double sweep;
    int32_t bits;
    int32_t points;
  } cases[] = {{3 * degree, OVRA_ARC_NOT_FULL_CIRCLE, 1},
               {90 * degree + 1e-9, OVRA_ARC_COUNTER_CLOCKWISE | OVRA_ARC_NOT_FULL_CIRCLE, 44},
               {0, 0, 0}};
  for (const auto &c : cases) {
    const double direction = (c.bits & OVRA_ARC_COUNTER_CLOCKWISE) != 0 ? 1 : -1;
    ovraArc arc = arc_around(1, 1, 2, 0.5, 0.5 + direction * c.sweep, c.bits);
    arc.from.z = 4;
    arc.from.m = 9;
    std::vector<double> xy(2 * 180), z(180), m(180);
    std::vector<int32_t> ids(180, -1);
    double *xy_at = xy.data(), *z_at = z.data(), *m_at = m.data();
    int32_t *ids_at = ids.data();
    ovraArc_EmitDensified(&arc, &xy_at, &z_at, &m_at, &ids_at);
    const int32_t written = static_cast<int32_t>(z_at - z.data());
    if (c.points > 0) {
      EXPECT_EQ(written, c.points);
    } else {
      EXPECT_GE(written, 178); // a full circle: 180 steps, or 179 by rounding
      EXPECT_LE(written, 179);
    }
    EXPECT_EQ(xy[0], arc.from.x);
    EXPECT_EQ(xy[1], arc.from.y);
    for (int32_t k = 1; k < written; ++k) {
      const double angle = 0.5 + direction * 2 * degree * k;
      EXPECT_NEAR(xy[2 * k], 1 + 2 * std::cos(angle), 1e-6) << k;
      EXPECT_NEAR(xy[2 * k + 1], 1 + 2 * std::sin(angle), 1e-6) << k;
      EXPECT_EQ(z[k], 4);
      EXPECT_EQ(m[k], 9);
      EXPECT_EQ(ids[k], 0);
    }
  }
}

} // namespace
} // namespace sdo_test
