// The catalogue's objects against an independent definition of the same
// codes (data/epsg_reference.txt and the script that wrote it): spheroids,
// prime meridians, units, the parts of geographic systems, and points of
// every projected system over its area of use.
#include "kp_catalogue.h"
#include "kp_projections.h"

#include <gtest/gtest.h>

#include "vlm_build_paths.h"
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace epsg_reference_test
{

namespace
{

constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct Line {
  std::string tag;
  int32_t code = 0;
  std::vector<double> values;
};

struct Point {
  double lon, lat, x, y;
};

struct Projected {
  int32_t code;
  std::vector<Point> points;
};

struct Text {
  int32_t code;
  std::string text;
};

struct Fixture {
  std::vector<Line> objects;
  std::vector<Projected> projected;
  std::vector<Text> texts;
};

Fixture read_reference()
{
  Fixture f;
  std::ifstream in(std::string(vlm_build::source_dir) +
                   "/projection/catalogue/tests/data/epsg_reference.txt");
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#')
      continue;
    std::istringstream fields(text);
    Line line;
    fields >> line.tag;
    if (line.tag == "point") {
      Point p{};
      fields >> p.lon >> p.lat >> p.x >> p.y;
      f.projected.back().points.push_back(p);
      continue;
    }
    fields >> line.code;
    if (line.tag == "text") {
      std::string written;
      std::getline(fields >> std::ws, written);
      f.texts.push_back({line.code, written});
      continue;
    }
    if (line.tag == "projcs") {
      f.projected.push_back({line.code, {}});
      continue;
    }
    double v;
    while (fields >> v)
      line.values.push_back(v);
    f.objects.push_back(line);
  }
  return f;
}

const Fixture &reference()
{
  static const Fixture f = read_reference();
  return f;
}

double inverse_flattening(double flattening)
{
  return flattening == 0.0 ? 0.0 : 1.0 / flattening;
}

void expect_spheroid(KP_SPHEROID spheroid, double a, double inverse_f, const std::string &where)
{
  EXPECT_NEAR(kp_spheroid_axis(spheroid), a, 1e-9 * a) << where;
  EXPECT_NEAR(inverse_flattening(kp_spheroid_flattening(spheroid)), inverse_f, 1e-9 * inverse_f)
      << where;
}

// The system puts the reference's points where the reference does, to 1 mm.
void expect_places_points_alike(KP_PROJCS pcs, const Projected &p, const std::string &where)
{
  KP_GEOGCS gcs = kp_projcs_geogcs(pcs);
  const double meridian = kp_primem_longitude(kp_geogcs_primem(gcs));
  const double angular = kp_unit_factor(kp_geogcs_unit(gcs));
  const double linear = kp_unit_factor(kp_projcs_unit(pcs));
  std::vector<double> points;
  for (const Point &q : p.points) {
    points.push_back((q.lon - meridian) * kDegree / angular);
    points.push_back(q.lat * kDegree / angular);
  }
  const int32_t n = static_cast<int32_t>(p.points.size());
  EXPECT_EQ(kp_geog_to_proj(pcs, n, points.data()), n) << where;
  for (int32_t i = 0; i < n; ++i) {
    const Point &q = p.points[i];
    EXPECT_NEAR(points[2 * i], q.x, 1e-3 / linear) << where << " " << q.lon << " " << q.lat;
    EXPECT_NEAR(points[2 * i + 1], q.y, 1e-3 / linear) << where << " " << q.lon << " " << q.lat;
  }
}

// Axes and flattening to a part in 1e9; prime meridians to 5e-9 degrees
// (Paris is kept as 2d20'14.025", 0.4 mm from the record's 2.5969213 grads);
// unit factors to a part in 1e12, Clarke's units (kept to nine digits) to
// two parts in 1e9.
TEST(EpsgReference, SpheroidsMeridiansUnitsAndGeographicSystems)
{
  int32_t seen[4] = {0, 0, 0, 0};
  for (const Line &line : reference().objects) {
    if (line.tag == "geogtran")
      continue;
    const std::string where = line.tag + " " + std::to_string(line.code);
    void *object = kp_factory(line.code);
    ASSERT_NE(object, nullptr) << where;
    if (line.tag == "spheroid") {
      ++seen[0];
      ASSERT_TRUE(kp_spheroid_p(object)) << where;
      expect_spheroid(static_cast<KP_SPHEROID>(object), line.values[0], line.values[1], where);
      kp_spheroid_del(static_cast<KP_SPHEROID>(object));
    } else if (line.tag == "primem") {
      ++seen[1];
      ASSERT_TRUE(kp_primem_p(object)) << where;
      EXPECT_NEAR(kp_primem_longitude(static_cast<KP_PRIMEM>(object)), line.values[0], 5e-9)
          << where;
      kp_primem_del(static_cast<KP_PRIMEM>(object));
    } else if (line.tag == "unit") {
      ++seen[2];
      ASSERT_TRUE(kp_unit_p(object)) << where;
      const bool clarke = line.code == 9005 || (line.code >= 9037 && line.code <= 9039);
      EXPECT_NEAR(kp_unit_factor(static_cast<KP_UNIT>(object)), line.values[0],
                  (clarke ? 2e-9 : 1e-12) * line.values[0])
          << where;
      kp_unit_del(static_cast<KP_UNIT>(object));
    } else if (line.tag == "geogcs") {
      ++seen[3];
      ASSERT_TRUE(kp_geogcs_p(object)) << where;
      KP_GEOGCS gcs = static_cast<KP_GEOGCS>(object);
      expect_spheroid(kp_datum_spheroid(kp_geogcs_datum(gcs)), line.values[0], line.values[1],
                      where);
      EXPECT_NEAR(kp_primem_longitude(kp_geogcs_primem(gcs)), line.values[2], 5e-9) << where;
      EXPECT_NEAR(kp_unit_factor(kp_geogcs_unit(gcs)), line.values[3], 1e-12 * line.values[3])
          << where;
      kp_geogcs_del(gcs);
    }
  }
  EXPECT_GT(seen[0], 30);
  EXPECT_GT(seen[1], 10);
  EXPECT_GT(seen[2], 20);
  EXPECT_GT(seen[3], 250);
}

// Each geographic transformation of the Helmert family keeps the record's
// method, systems and values: translations to a micrometre, rotations to
// 1e-9 arc-seconds, scale differences to 1e-9 parts per million. A row may
// take the other rotation convention with the rotations' signs turned, and
// one whose values are all zero any method of the family.
TEST(EpsgReference, TransformationsKeepTheirMethodSystemsAndValues)
{
  int32_t seen = 0;
  for (const Line &line : reference().objects) {
    if (line.tag != "geogtran")
      continue;
    ++seen;
    const std::string where = "geogtran " + std::to_string(line.code);
    void *object = kp_factory(line.code);
    ASSERT_NE(object, nullptr) << where;
    ASSERT_TRUE(kp_geogtran_p(object)) << where;
    KP_GEOGTRAN gt = static_cast<KP_GEOGTRAN>(object);
    const int32_t method = kp_factory_code(kp_geogtran_method(gt));
    const int32_t recorded = static_cast<int32_t>(line.values[0]);
    bool zero = true;
    for (size_t k = 3; k < line.values.size(); ++k)
      zero = zero && line.values[k] == 0.0;
    const bool turned =
        (method == 9606 && recorded == 9607) || (method == 9607 && recorded == 9606);
    if (!zero && !turned)
      EXPECT_EQ(method, recorded) << where;
    EXPECT_EQ(kp_factory_code(kp_geogtran_geogcs1(gt)), static_cast<int32_t>(line.values[1]))
        << where;
    EXPECT_EQ(kp_factory_code(kp_geogtran_geogcs2(gt)), static_cast<int32_t>(line.values[2]))
        << where;
    KP_PARAMETER slots[16] = {};
    kp_geogtran_parameters(gt, slots);
    for (size_t k = 3; k < line.values.size(); ++k) {
      const int32_t slot = static_cast<int32_t>(k - 3);
      const double value = slots[slot] ? kp_parameter_value(slots[slot]) : 0.0;
      const double sign = turned && slot >= 3 && slot <= 5 ? -1.0 : 1.0;
      EXPECT_NEAR(value, sign * line.values[k], slot < 3 || slot > 6 ? 1e-6 : 1e-9)
          << where << " slot " << slot;
    }
    kp_geogtran_del(gt);
  }
  EXPECT_GT(seen, 400);
}

// Each projected system puts the centre of its area of use, and two points
// towards the area's corners, where the reference does, to 1 mm.
TEST(EpsgReference, ProjectedSystemsPlacePointsAlike)
{
  ASSERT_GT(reference().projected.size(), 1500u);
  for (const Projected &p : reference().projected) {
    const std::string where = "projcs " + std::to_string(p.code);
    void *object = kp_factory(p.code);
    ASSERT_NE(object, nullptr) << where;
    ASSERT_TRUE(kp_projcs_p(object)) << where;
    KP_PROJCS pcs = static_cast<KP_PROJCS>(object);
    expect_places_points_alike(pcs, p, where);
    kp_projcs_del(pcs);
  }
}

const Line *object_line(const std::string &tag, int32_t code)
{
  for (const Line &line : reference().objects)
    if (line.tag == tag && line.code == code)
      return &line;
  return nullptr;
}

const Projected *projected_system(int32_t code)
{
  for (const Projected &p : reference().projected)
    if (p.code == code)
      return &p;
  return nullptr;
}

// The reference's own bracketed texts of the same systems read as systems
// that agree with the reference: a geographic system's spheroid, prime
// meridian and unit, a projected system's points to 1 mm.
TEST(EpsgReference, TextsWrittenByTheReferenceReadAlike)
{
  int32_t geographic = 0, projected = 0;
  for (const Text &t : reference().texts) {
    const std::string where = "text " + std::to_string(t.code);
    if (const Line *line = object_line("geogcs", t.code)) {
      ++geographic;
      KP_GEOGCS gcs = kp_geogcs_from_string(t.text.c_str());
      ASSERT_NE(gcs, nullptr) << where;
      expect_spheroid(kp_datum_spheroid(kp_geogcs_datum(gcs)), line->values[0], line->values[1],
                      where);
      EXPECT_NEAR(kp_primem_longitude(kp_geogcs_primem(gcs)), line->values[2], 5e-9) << where;
      EXPECT_NEAR(kp_unit_factor(kp_geogcs_unit(gcs)), line->values[3], 1e-12 * line->values[3])
          << where;
      kp_geogcs_del(gcs);
      continue;
    }
    const Projected *p = projected_system(t.code);
    ASSERT_NE(p, nullptr) << where;
    ++projected;
    KP_PROJCS pcs = kp_projcs_from_string(t.text.c_str());
    ASSERT_NE(pcs, nullptr) << where;
    expect_places_points_alike(pcs, *p, where);
    kp_projcs_del(pcs);
  }
  EXPECT_GT(geographic, 60);
  EXPECT_GT(projected, 200);
}

// Systems on geographic systems that count in grads (left out of the
// reference above, whose systems count in degrees) keep their meridians in
// grads: each puts a point of its central meridian on its false easting.
TEST(EpsgReference, MeridiansOfSystemsInGrads)
{
  struct Case {
    int32_t code;
    double meridian_degrees; // east of the geographic system's prime meridian
    double false_easting;
  } cases[] = {
      {2088, 11.0, 500000.0}, // Carthage / TM 11 NE
      {22391, 9.9, 500000.0}, // Carthage / Nord Tunisie (11 grads)
      {27582, 0.0, 600000.0}, // NTF (Paris) / France II, on the Paris meridian
  };
  for (const Case &c : cases) {
    KP_PROJCS pcs = static_cast<KP_PROJCS>(kp_factory(c.code));
    ASSERT_NE(pcs, nullptr) << c.code;
    const double angular = kp_unit_factor(kp_geogcs_unit(kp_projcs_geogcs(pcs)));
    double point[] = {c.meridian_degrees * kDegree / angular, 36.0 * kDegree / angular};
    ASSERT_EQ(kp_geog_to_proj(pcs, 1, point), 1) << c.code;
    EXPECT_NEAR(point[0], c.false_easting, 1e-3) << c.code;
    kp_projcs_del(pcs);
  }
}

} // namespace

} // namespace epsg_reference_test
