// Projection step of the legacy projection file writer: the projection word
// and the parameter lines of every projection the format knows.
#include "kp_catalogue.h"
#include "kp_geodetic.h"
#include "kp_prjfile.h"
#include "prjfile/prj_writer.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace kp
{
namespace
{

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTiny = KP_GEODETIC_TOLERANCE;
constexpr int32_t kNotExpressible = -125;

constexpr int32_t kNoLegacyForm = -123;
constexpr int32_t kNeedsSphere = -124;
constexpr int32_t kOtherOrigin = -126;
constexpr int32_t kLocalWithAzimuth = -127;

bool is_zero(double x)
{
  return x >= -kTiny && x <= kTiny;
}

bool equals(double x, double c)
{
  return kp_eq(x, c) != 0;
}

// Slot values and the lines written so far.
class Lines
{
public:
  Lines(const ProjectedSystem &system, PrjRecord &record) : system_(system), record_(record)
  {
    kp_projcs_parameters(system.pcs, slots_);
  }

  bool has(int slot) const
  {
    return slots_[slot] != nullptr;
  }
  double value(int slot) const
  {
    return kp_parameter_value(slots_[slot]);
  }
  // The scale factor, 1 when the system has none.
  double scale() const
  {
    return has(5) ? value(5) : 1.0;
  }

  std::string D(int slot) const
  {
    return prj_angle_text(value(slot) * system_.angular);
  }
  std::string M(int slot) const
  {
    return prj_number_text(value(slot) * system_.linear);
  }
  std::string N(double x) const
  {
    return prj_number_text(x);
  }
  double degrees(int slot) const
  {
    return value(slot) * system_.angular;
  }
  const ProjectedSystem &system() const
  {
    return system_;
  }
  bool sphere() const
  {
    return system_.e2 < kTiny;
  }

  void word(const char *projection)
  {
    record_.projection = projection;
  }
  void line(const std::string &value, const char *comment)
  {
    record_.parameters[next_++] = value + comment;
  }
  void false_origin()
  {
    line(M(0), " /* false easting (meters)");
    line(M(1), " /* false northing (meters)");
  }
  // The same lines with capitalised comments.
  void titled_false_origin()
  {
    line(M(0), " /* False easting (meters)");
    line(M(1), " /* False northing (meters)");
  }
  // False easting and northing become the shifts of the file.
  void shifts()
  {
    if (!is_zero(value(0)))
      record_.xshift = N(value(0));
    if (!is_zero(value(1)))
      record_.yshift = N(value(1));
  }
  PrjRecord &record()
  {
    return record_;
  }

private:
  const ProjectedSystem &system_;
  PrjRecord &record_;
  KP_PARAMETER slots_[KP_PARAMETER_SLOTS];
  int next_ = 1;
};

// Radius, central meridian and false origin.
void sphere_meridian(Lines &l, const char *word)
{
  l.word(word);
  l.line(l.N(l.system().axis), " /* radius of the sphere of reference");
  l.line(l.D(2), " /* longitude of central meridian");
  l.false_origin();
}

// One line: the longitude of the centre; the false origin becomes shifts.
void meridian_with_shifts(Lines &l, const char *word)
{
  l.word(word);
  l.shifts();
  l.line(l.D(2), " /* Longitude of projection center");
}

void center(Lines &l, const char *word)
{
  l.word(word);
  l.line(l.N(l.system().axis), " /* radius of the sphere of reference");
  l.line(l.D(10), " /* longitude of center of projection");
  l.line(l.D(11), " /* latitude of center of projection");
  l.false_origin();
}

void azimuthal(Lines &l, const char *word)
{
  l.word(word);
  l.line(l.N(l.system().axis), " /* radius of the sphere of reference");
  l.line(l.D(2), " /* longitude of center of projection");
  l.line(l.D(6), " /* latitude of center of projection");
  l.false_origin();
}

void equirectangular(Lines &l, const char *word, bool with_parallel)
{
  l.word(word);
  l.line(l.N(l.system().axis), " /* radius of the sphere of reference");
  l.line(l.D(2), " /* longitude of central meridian");
  l.line(with_parallel ? l.D(3) : std::string("   0  0  0.0"), " /* latitude of standard parallel");
  l.false_origin();
}

// A Transverse Mercator system with the UTM constants and a UTM name.
bool write_utm(Lines &l)
{
  const double k = l.scale();
  const double e = l.value(0) * l.system().linear;
  const double n = l.value(1) * l.system().linear;
  char name[KP_NAME_SIZE];
  kp_projcs_name(l.system().pcs, name);
  const char *utm = std::strstr(name, "_UTM_");
  if (!equals(k, 0.9996) || !is_zero(l.degrees(6)) || !equals(e, 500000.0) ||
      !(is_zero(n) || equals(n, 10000000.0)) || utm == nullptr || utm == name)
    return false;
  const double z = (l.degrees(2) - 3.0) / 6.0 + 31.0;
  const double zone = std::trunc(z + 0.5);
  if (!is_zero(z - zone) || zone < 1.0 || zone > 60.0)
    return false;
  l.word("UTM");
  const std::string digits = std::to_string(static_cast<int>(zone));
  l.record().zone = digits.size() < 2 ? ' ' + digits : digits;
  l.record().xshift.clear();
  if (is_zero(l.value(1)))
    l.record().yshift.clear();
  else
    l.record().yshift = l.N(l.value(1));
  return true;
}

// Lambert conformal conic with a scale factor: the two latitudes where the
// scale is 1.
struct Cone {
  double e;
  double e2;

  double w(double phi) const
  {
    return e == 0.0 ? 1.0 : kp_w(e2, phi);
  }
  double m(double phi) const
  {
    return std::cos(phi) / w(phi);
  }
  double t(double phi) const
  {
    return std::tan(kPi / 4 + phi / 2);
  }
  double T(double phi) const
  {
    const double s = e * std::sin(phi);
    return t(phi) * std::pow((1 - s) / (1 + s), e / 2);
  }
  // d ln(m T^n) / d phi.
  double slope(double phi, double n) const
  {
    const double tt = t(phi);
    const double ww = w(phi);
    return n / 2 * (1 / tt + tt) - std::tan(phi) +
           e2 * std::cos(phi) * (std::sin(phi) - n) / (ww * ww);
  }
};

// Newton's method; false when 50 steps do not settle.
template <typename Step> bool newton(double &phi, Step step)
{
  for (int i = 1; i <= 50; ++i) {
    const double next = phi - step(phi);
    const bool settled = std::fabs(next - phi) <= 5e-14;
    phi = next;
    if (settled)
      return true;
  }
  return false;
}

int32_t lambert_parallels(Lines &l, double &first, double &second)
{
  double phi1 = l.degrees(3);
  double phi2 = l.degrees(4);
  if (l.has(3) && !l.has(4))
    phi2 = phi1;
  else if (l.has(4) && !l.has(3))
    phi1 = phi2;
  const double k = l.scale();
  if (equals(k, 1.0)) {
    first = phi1;
    second = phi2;
    return KP_PRJ_OK;
  }
  if ((k > 1.0 && equals(phi1, phi2)) || std::isnan(k))
    return kNotExpressible;

  const double e2 = l.system().e2;
  const Cone cone{e2 < kTiny ? 0.0 : std::sqrt(e2), e2 < kTiny ? 0.0 : e2};
  phi1 *= kPi / 180;
  phi2 *= kPi / 180;
  double n;
  if (!equals(phi1, phi2)) {
    n = std::log(cone.m(phi1) / cone.m(phi2)) / std::log(cone.T(phi2) / cone.T(phi1));
    if ((n >= 0 && phi2 < phi1) || (n < 0 && phi2 > phi1))
      std::swap(phi1, phi2);
  } else {
    n = std::sin(phi1);
  }
  const double k1 = k * cone.m(phi1) * std::pow(cone.T(phi1), n);

  // The first latitude lies on the far side of phi1 from the apex.
  double a = (phi1 >= 0) == (n >= 0) ? phi1 / 2 : (phi1 + (n >= 0 ? -kHalfPi : kHalfPi)) / 2;
  const bool first_found = newton(a, [&](double phi) {
    const double value = cone.m(phi) * std::pow(cone.T(phi), n);
    return (value - k1) / (value * cone.slope(phi, n));
  });
  if (!first_found)
    return kNotExpressible;

  const double k2 = std::log(cone.m(a)) + n * std::log(cone.T(a));
  double b = (n < 0 ? -1.0 : 1.0) * (kPi / 4 + std::fabs(phi2) / 2);
  const bool second_found = newton(b, [&](double phi) {
    return (std::log(cone.m(phi)) + n * std::log(cone.T(phi)) - k2) / cone.slope(phi, n);
  });
  if (!second_found)
    return kNotExpressible;
  first = a * 180 / kPi;
  second = b * 180 / kPi;
  return KP_PRJ_OK;
}

int32_t lambert(Lines &l)
{
  double first = 0.0;
  double second = 0.0;
  const int32_t status = lambert_parallels(l, first, second);
  if (status != KP_PRJ_OK)
    return status;
  l.word("LAMBERT");
  l.line(prj_angle_text(first), " /* 1st standard parallel");
  l.line(prj_angle_text(second), " /* 2nd standard parallel");
  l.line(l.D(2), " /* central meridian");
  l.line(l.D(6), " /* latitude of projection's origin");
  l.false_origin();
  return KP_PRJ_OK;
}

// Latitude of true scale of a polar stereographic scale factor, in radians.
double true_scale_latitude(double k, double e2)
{
  if (equals(k, 1.0))
    return kHalfPi;
  double x = kHalfPi - std::acos(2 * k - 1);
  if (e2 < kTiny)
    return x;
  const double e = std::sqrt(e2);
  const double p = 1 + e;
  const double q = 1 - e;
  for (int i = 0; i < 50; ++i) {
    const double s = std::sin(x);
    const double u = 1 + e * s;
    const double v = 1 - e * s;
    const double Q = std::sqrt(std::pow(u / p, p) * std::pow(v / q, q));
    const double G = 2 * k / (1 + s) * Q - 1;
    const double D = e / 2 * (p / u - q / v) - 1 / (1 + s);
    const double next = x - G / (D * (G + 1) * std::cos(x));
    const bool settled = std::fabs(next - x) <= 1e-14;
    x = next;
    if (settled)
      break;
  }
  return x;
}

void polar(Lines &l, double meridian, double true_scale)
{
  l.word("POLAR");
  l.line(prj_angle_text(meridian), " /* longitude of central meridian");
  l.line(prj_angle_text(true_scale), " /* latitude of true scale");
  l.false_origin();
}

void pole_view(Lines &l, double meridian, double center, const char *view, double parallel)
{
  l.word("STEREOGRAPHIC");
  l.line(" 2", " /* Projection type < 1 | 2 >");
  l.line(prj_angle_text(meridian), " /* Longitude of central meridian");
  l.line(prj_angle_text(center), " /* Latitude of projection's center");
  l.line(view, " /* View <EQUATORIAL | NORTHPOLE | SOUTHPOLE>");
  l.line(prj_angle_text(parallel), " /* Latitude of standard parallel");
}

void stereographic(Lines &l)
{
  const double meridian = l.degrees(2);
  const double origin = l.degrees(6);
  const double k = l.scale();
  const bool polar_aspect = equals(std::fabs(origin), 90.0);
  const bool offset = !is_zero(l.value(0)) || !is_zero(l.value(1));
  if (l.sphere() && equals(k, 1.0) && !polar_aspect && offset) {
    l.word("STEREOGRAPHIC");
    l.line(" 1", " /* Projection type < 1 | 2 >");
    l.line(l.N(l.system().axis), " /* radius of the sphere of reference");
    l.line(prj_angle_text(meridian), " /* longitude of center of projection");
    l.line(prj_angle_text(origin), " /* latitude of center of projection");
    l.false_origin();
    return;
  }
  if (!polar_aspect) {
    l.word("STEREOGRAPHIC");
    l.shifts();
    l.line(" 2", " /* Projection type < 1 | 2 >");
    l.line(prj_angle_text(meridian), " /* Longitude of central meridian");
    l.line(prj_angle_text(origin), " /* Latitude of projection's center");
    l.line(" EQUATORIAL", " /* View <EQUATORIAL | NORTHPOLE | SOUTHPOLE>");
    l.line(l.N(k), " /* Scale factor");
    return;
  }
  double parallel = true_scale_latitude(k, l.system().e2) * 57.29577951308232;
  if (origin < 0)
    parallel = -parallel;
  if (offset)
    polar(l, meridian, parallel);
  else
    pole_view(l, meridian, origin, origin > 0 ? " NORTHPOLE" : " SOUTHPOLE", parallel);
}

void pole_stereographic(Lines &l, bool north)
{
  const double meridian = l.degrees(2);
  const double parallel = l.degrees(3);
  if (north ? parallel < 0 : parallel >= 0) {
    l.shifts();
    pole_view(l, meridian, north ? 90.0 : -90.0, north ? " NORTHPOLE" : " SOUTHPOLE", parallel);
  } else {
    polar(l, meridian, parallel);
  }
}

int32_t new_zealand(Lines &l)
{
  if (!equals(l.degrees(2), 173.0) || !equals(l.degrees(6), -41.0))
    return kOtherOrigin;
  l.word("NEWZEALAND_GRID");
  const double linear = l.system().linear;
  const double dx = equals(l.value(0) * linear, 2510000.0) ? 0.0 : l.value(0) - 2510000.0 / linear;
  const double dy = equals(l.value(1) * linear, 6023150.0) ? 0.0 : l.value(1) - 6023150.0 / linear;
  if (!is_zero(dx))
    l.record().xshift = l.N(dx);
  if (!is_zero(dy))
    l.record().yshift = l.N(dy);
  return KP_PRJ_OK;
}

// Rectified skew orthomorphic: only the Brunei and Malaysia systems.
int32_t skew_orthomorphic(Lines &l)
{
  const ProjectedSystem &s = l.system();
  const double unit = kp_unit_factor(kp_geogcs_unit(kp_projcs_geogcs(s.pcs)));
  const double azimuth = kp_delta(l.value(7) * unit) * 180 / kPi;
  const double rotation = kp_delta(l.value(14) * unit) * 180 / kPi;
  const bool brunei_spheroid = equals(s.axis, 6377298.556);
  const bool malaysia_spheroid = equals(s.axis, 6377295.664);
  if ((!brunei_spheroid && !malaysia_spheroid) || !equals(s.flattening, 0.003324449296662885))
    return kNeedsSphere;
  const bool common =
      equals(l.degrees(11), 4.0) && equals(l.scale(), 0.99984) && is_zero(l.value(1));
  const char *type = nullptr;
  if (brunei_spheroid && common && equals(l.degrees(10), 115.0) &&
      equals(azimuth, 53.31582047908623) && equals(rotation, 53.13010235415598) &&
      is_zero(l.value(0)))
    type = " 1";
  else if (malaysia_spheroid && common && equals(l.degrees(10), 102.25) &&
           equals(azimuth, -36.97420943711802) && equals(rotation, -36.86989764584402) &&
           equals(l.value(0) * s.linear, 804670.24))
    type = " 2";
  if (type == nullptr)
    return kNotExpressible;
  l.word("RSO");
  l.line(type, " Enter: Brunei (1) or Malaysia(2)");
  return KP_PRJ_OK;
}

int32_t write_lines(int32_t code, Lines &l)
{
  switch (code) {
  case 43001:
    equirectangular(l, "EQUIRECTANGULAR", false);
    return KP_PRJ_OK;
  case 43002:
    equirectangular(l, "EQUIRECTANGULAR", true);
    return KP_PRJ_OK;
  case 43003:
    sphere_meridian(l, "MILLER");
    return KP_PRJ_OK;
  case 43004:
    l.word("MERCATOR");
    l.line(l.D(2), " /* longitude of central meridian");
    l.line(l.D(3), " /* latitude of true scale");
    l.false_origin();
    return KP_PRJ_OK;
  case 43005:
  case 43006:
    if (write_utm(l))
      return KP_PRJ_OK;
    l.word("TRANSVERSE");
    l.line(l.N(l.scale()), " /* scale factor at central meridian");
    l.line(l.D(2), " /* longitude of central meridian");
    l.line(l.D(6), " /* latitude of origin");
    l.false_origin();
    return KP_PRJ_OK;
  case 43007:
    l.word("ALBERS");
    l.line(l.D(3), " /* 1st standard parallel");
    l.line(l.has(4) ? l.D(4) : l.D(3), " /* 2nd standard parallel");
    l.line(l.D(2), " /* central meridian");
    l.line(l.D(6), " /* latitude of projection's origin");
    l.false_origin();
    return KP_PRJ_OK;
  case 43008:
    if (!l.sphere())
      return kNeedsSphere;
    sphere_meridian(l, "SINUSOIDAL");
    return KP_PRJ_OK;
  case 43009:
    meridian_with_shifts(l, "MOLLWEIDE");
    return KP_PRJ_OK;
  case 43010:
    meridian_with_shifts(l, "ECKERTVI");
    return KP_PRJ_OK;
  case 43012:
    meridian_with_shifts(l, "ECKERTIV");
    return KP_PRJ_OK;
  case 43016:
    meridian_with_shifts(l, "GALL_STEREOGRAPHIC");
    return KP_PRJ_OK;
  case 43017:
    l.word("CYLINDRICAL");
    l.shifts();
    l.line(" 1", " /* Projection type < 1 | 2 | 3 >");
    l.line(l.D(2), " /* Longitude of central meridian");
    l.line(" 30  0  0.0", " /* Latitude of standard parallel");
    return KP_PRJ_OK;
  case 43020:
    return lambert(l);
  case 43021:
    l.word("POLYCONIC");
    l.line(l.D(2), " /* longitude of central meridian");
    l.line(l.D(6), " /* latitude of projection's origin");
    l.false_origin();
    return KP_PRJ_OK;
  case 43024:
    l.word("BONNE");
    l.line(l.D(2), " /* Longitude of projection center");
    l.line(l.D(3), " /* Latitude of projection center");
    l.titled_false_origin();
    return KP_PRJ_OK;
  case 43025:
    l.word("OBLIQUE_MERCATOR");
    l.line(" 1", " /* Projection type < 1 | 2 >");
    l.line(l.N(l.scale()), " /* Scale factor at center of projection");
    l.line(l.D(11), " /* Latitude of origin of projection");
    l.line(l.D(8), " /* Longitude of 1st point of central line of projection");
    l.line(l.D(3), " /* Latitude of 1st point of central line of projection");
    l.line(l.D(9), " /* Longitude of 2nd point of central line of projection");
    l.line(l.D(4), " /* Latitude of 2nd point of central line of projection");
    l.titled_false_origin();
    return KP_PRJ_OK;
  case 43026:
    stereographic(l);
    return KP_PRJ_OK;
  case 43027: {
    l.word("EQUIDISTANT");
    const double second = l.has(4) ? l.degrees(4) : l.degrees(3);
    if (!equals(l.degrees(3), second)) {
      l.line(" 2", " /* Number of standard parallels < 1 | 2 >");
      l.line(l.D(3), " /* Latitude  of the 1st standard parallel (DMS)");
      l.line(prj_angle_text(second), " /* Latitude  of the 2nd standard parallel (DMS)");
    } else {
      l.line(" 1", " /* Number of standard parallels < 1 | 2 >");
      l.line(l.D(3), " /* Latitude  of the standard parallel (DMS)");
    }
    l.line(l.D(2), " /* Longitude of the central meridian (DMS)");
    l.line(l.D(6), " /* Latitude  of the origin (DMS)");
    l.titled_false_origin();
    return KP_PRJ_OK;
  }
  case 43028:
    if (!equals(l.scale(), 1.0))
      return kNotExpressible;
    l.word("CASSINI");
    l.line(l.D(2), " /* Longitude of projection center");
    l.line(l.D(6), " /* Latitude of projection center");
    l.titled_false_origin();
    return KP_PRJ_OK;
  case 43029:
    l.word("GRINTEN");
    l.line(l.N(l.system().axis), " /* Radius of the Reference Sphere (Meters)");
    l.line(l.D(2), " /* Longitude of Central Meridian (D M S)");
    l.line(l.M(0), " /* False Easting  (Meters)");
    l.line(l.M(1), " /* False Northing (Meters)");
    return KP_PRJ_OK;
  case 43031:
    l.word("TWO_POINT_EQUIDISTANT");
    l.shifts();
    l.line(l.D(8), " /* Longitude of point A");
    l.line(l.D(3), " /* Latitude of point A");
    l.line(l.D(9), " /* Longitude of point B");
    l.line(l.D(4), " /* Latitude of point B");
    return KP_PRJ_OK;
  case 43032:
  case 43033:
    if (!l.sphere())
      return kNeedsSphere;
    azimuthal(l, code == 43032 ? "AZIMUTHAL" : "LAMBERT_AZIMUTHAL");
    return KP_PRJ_OK;
  case 43034:
    l.word("CYLINDRICAL");
    l.shifts();
    l.line(" 1", " /* Projection type < 1 | 2 | 3 >");
    l.line(l.D(2), " /* Longitude of central meridian");
    l.line(l.D(3), " /* Latitude of standard parallel");
    return KP_PRJ_OK;
  case 43036:
    l.word("OBLIQUE_MERCATOR");
    l.line(" 2", " /* Projection type < 1 | 2 >");
    l.line(l.N(l.scale()), " /* Scale factor at center of projection");
    l.line(l.D(10), " /* Longitude of projection's origin");
    l.line(l.D(11), " /* Latitude of projection's origin");
    // The reader takes the azimuth as a number of degrees.
    l.line(l.N(l.degrees(7)), " /* Azimuth at center of projection");
    l.titled_false_origin();
    return KP_PRJ_OK;
  case 43040:
    return new_zealand(l);
  case 43041:
    center(l, "ORTHOGRAPHIC");
    return KP_PRJ_OK;
  case 43042:
    equirectangular(l, "WINKEL_TRIPEL", true);
    return KP_PRJ_OK;
  case 43043:
    sphere_meridian(l, "AITOFF");
    return KP_PRJ_OK;
  case 43044:
    meridian_with_shifts(l, "HAMMER-AITOFF");
    return KP_PRJ_OK;
  case 43045:
    meridian_with_shifts(l, "FLAT_POLAR_QUARTIC");
    return KP_PRJ_OK;
  case 43046:
    meridian_with_shifts(l, "CRASTER_PARABOLIC");
    return KP_PRJ_OK;
  case 43047:
    center(l, "GNOMONIC");
    return KP_PRJ_OK;
  case 43048: {
    const ProjectedSystem &s = l.system();
    l.word("TIMES");
    l.line(l.N((s.axis + (1 - s.flattening) * s.axis) / 2),
           " /* radius of the sphere of reference");
    l.line(l.D(2), " /* longitude of central meridian");
    l.false_origin();
    return KP_PRJ_OK;
  }
  case 43049:
    if (!l.sphere())
      return kNeedsSphere;
    l.word("PERSPECTIVE");
    l.line(l.N(l.system().axis), " /* Radius of the sphere of reference");
    // The reader takes the height in metres.
    l.line(l.M(15), " /* Height of perspective point above sphere");
    l.line(l.D(10), " /* Longitude of center of projection");
    l.line(l.D(11), " /* Latitude of center of projection");
    l.titled_false_origin();
    return KP_PRJ_OK;
  case 43050:
    pole_stereographic(l, true);
    return KP_PRJ_OK;
  case 43051:
    pole_stereographic(l, false);
    return KP_PRJ_OK;
  case 43053:
    return skew_orthomorphic(l);
  case 43057:
    l.word("ROBINSON");
    l.line(l.D(2), " /* longitude of central meridian");
    l.false_origin();
    return KP_PRJ_OK;
  case 43058:
    if (!equals(l.scale(), 1.0))
      return kNotExpressible;
    if (!is_zero(l.value(7)))
      return kLocalWithAzimuth;
    l.word("LOCAL");
    l.shifts();
    l.line(l.D(10), " /* Longitude of the origin");
    l.line(l.D(11), " /* Latitude of the origin");
    return KP_PRJ_OK;
  default:
    return kNoLegacyForm;
  }
}

} // namespace

int32_t prj_projection_lines(const ProjectedSystem &system, PrjRecord &record)
{
  Lines lines(system, record);
  return write_lines(kp_factory_code(kp_projcs_projection(system.pcs)), lines);
}

} // namespace kp
