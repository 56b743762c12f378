// Local: the east and north components of a surface point's offset from the
// centre (Longitude_Of_Center, Latitude_Of_Center) in the plane tangent to
// the spheroid there, turned to Azimuth and scaled by Scale_Factor; an
// orthographic view of the spheroid along the centre's normal. The inverse
// is closed on the sphere; on the ellipsoid it searches along the normal,
// between the tangent plane and the plane of the spheroid's outline, for the
// height at which the point meets the surface.
#include "kp_complex.h"
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

// Constants: cos phic, sin phic, cos alpha, sin alpha, the centre's X0, Y0,
// Z0 (in the frame turned to its meridian) and, on the ellipsoid, the
// outline of the spheroid in the tangent plane: the north coordinate of its
// southern end, the slope of the limb plane's depth per metre of north, the
// depth at the southern end, the outline's centre Nc, its north semi-axis Bn
// and squared eccentricity.
enum : int32_t {
  kCosCentre = 0,
  kSinCentre = 1,
  kCosAzimuth = 2,
  kSinAzimuth = 3,
  kX0 = 4,
  kY0 = 5,
  kZ0 = 6,
  kSouthEnd = 7,
  kLimbSlope = 8,
  kSouthDepth = 9,
  kOutlineCentre = 10,
  kOutlineNorthAxis = 11,
  kOutlineE2 = 12,
};
constexpr int32_t kSphereConstants = 7;
constexpr int32_t kEllipsoidConstants = 13;

// A plane point this far (metres) outside the outline has no image.
constexpr double kOutlineMargin = 1e-09;
constexpr int32_t kMostEvaluations = 1000;

// Distance from the ellipsoid's centre of the meridian point of reduced
// latitude eta.
double meridian_radius(double a, double e2, double eta)
{
  return kp_zabs(a * std::cos(eta), a * std::sqrt(1.0 - e2) * std::sin(eta));
}

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double phi_c = parameters[kLatitudeOfCenter];
  const double cos_c = std::cos(phi_c);
  const double sin_c = std::sin(phi_c);
  values[kCosCentre] = cos_c;
  values[kSinCentre] = sin_c;
  values[kCosAzimuth] = std::cos(parameters[kAzimuth]);
  values[kSinAzimuth] = std::sin(parameters[kAzimuth]);
  kp_curv_to_cart(a, e2, phi_c, 0.0, 0.0, &values[kX0], &values[kY0], &values[kZ0]);
  if (is_sphere(e2))
    return kSphereConstants;

  // The outline's centre: the projection of the ellipsoid's centre, found
  // through the surface point of geocentric latitude phic, on the line
  // through the centre along the normal.
  double x1 = 0.0, y1 = 0.0, z1 = 0.0;
  kp_curv_to_cart(a, e2, kp_phig_to_phi(e2, phi_c), 0.0, 0.0, &x1, &y1, &z1);
  const double nc = (z1 - values[kZ0]) * cos_c - (x1 - values[kX0]) * sin_c;
  // Depth of the ellipsoid's centre below the tangent plane.
  const double psi_c = kp_phi_to_phig(e2, phi_c);
  const double rc = meridian_radius(a, e2, kp_phi_to_eta(e2, phi_c));
  const double d0 = rc * std::cos(std::fabs(phi_c - psi_c));
  // The outline's north semi-axis, from the meridian point at the
  // co-latitude (with the sign of phic).
  const double co_latitude = phi_c >= 0.0 ? kHalfPi - phi_c : -(phi_c + kHalfPi);
  const double r2 = meridian_radius(a, e2, kp_phi_to_eta(e2, co_latitude));
  const double g = kp_phi_to_phig(e2, std::fabs(co_latitude)) + std::fabs(phi_c);
  const double bn = r2 * std::sin(g);
  // The limb plane's depths at the outline's southern and northern ends.
  double south = d0;
  double north = d0;
  if (std::fabs(phi_c) > kTolerance && !near_equal(std::fabs(phi_c), kHalfPi)) {
    const double s = r2 * std::sin(kHalfPi - g);
    south = phi_c > 0.0 ? d0 - s : d0 + s;
    north = phi_c > 0.0 ? d0 + s : d0 - s;
  }
  values[kSouthEnd] = nc - bn;
  values[kLimbSlope] = (north - south) / (2.0 * bn);
  values[kSouthDepth] = south;
  values[kOutlineCentre] = nc;
  values[kOutlineNorthAxis] = bn;
  values[kOutlineE2] = 1.0 - bn * bn / (a * a);
  return kEllipsoidConstants;
}

struct Setting {
  double a;
  double e2;
  double lambda_c;
  double phi_c;
  double k;
  const double *c;
};

void forward(const Setting &s, double *point)
{
  double x = 0.0, y = 0.0, z = 0.0;
  kp_curv_to_cart(s.a, s.e2, point[1], longitude_offset(point[0], s.lambda_c), 0.0, &x, &y, &z);
  const double east = y - s.c[kY0];
  const double north = (z - s.c[kZ0]) * s.c[kCosCentre] - (x - s.c[kX0]) * s.c[kSinCentre];
  point[0] = s.k * (east * s.c[kCosAzimuth] - north * s.c[kSinAzimuth]);
  point[1] = s.k * (north * s.c[kCosAzimuth] + east * s.c[kSinAzimuth]);
}

struct Geographic {
  double phi, lambda, h;
};

// The geographic position of the point (east, north) of the tangent plane
// moved by `up` along the centre's normal; longitude from the centre's.
Geographic at_height(const Setting &s, double east, double north, double up)
{
  const double x = s.c[kX0] + up * s.c[kCosCentre] - north * s.c[kSinCentre];
  const double y = s.c[kY0] + east;
  const double z = s.c[kZ0] + up * s.c[kSinCentre] + north * s.c[kCosCentre];
  Geographic g{};
  kp_cart_to_curv(s.a, s.e2, x, y, z, &g.phi, &g.lambda, &g.h);
  return g;
}

bool set_geographic(const Setting &s, const Geographic &g, double *point)
{
  point[0] = longitude_from(s.lambda_c, g.lambda);
  point[1] = g.phi;
  return true;
}

bool no_image(double *point)
{
  set_no_image(point);
  return false;
}

bool inverse_sphere(const Setting &s, double east, double north, double d, double *point)
{
  if (!(d <= s.a))
    return no_image(point);
  // The near-side sphere point lies below the tangent plane.
  const double up = s.a * (std::cos(std::asin(d / s.a)) - 1.0);
  return set_geographic(s, at_height(s, east, north, up), point);
}

bool inverse_ellipsoid(const Setting &s, double east, double north, double *point)
{
  const double *c = s.c;
  // Outside the outline of the ellipsoid in the tangent plane: no image.
  const double theta = std::atan2(north - c[kOutlineCentre], east);
  const double eta = kp_phig_to_eta(c[kOutlineE2], theta);
  const double radius = kp_zabs(s.a * std::cos(eta), c[kOutlineNorthAxis] * std::sin(eta));
  if (!(kp_zabs(east, north - c[kOutlineCentre]) - radius < kOutlineMargin))
    return no_image(point);

  // Bisection along the normal between the tangent plane (upper bound) and
  // the limb plane (lower bound, depth `limb`), from the height of the
  // plane point itself.
  double limb = (north - c[kSouthEnd]) * c[kLimbSlope] + c[kSouthDepth];
  double upper = 0.0;
  double up = -at_height(s, east, north, 0.0).h;
  Geographic previous{std::nan(""), std::nan(""), std::nan("")};
  for (int32_t i = 0; i < kMostEvaluations; ++i) {
    const Geographic g = at_height(s, east, north, up);
    if (near_equal(g.lambda, previous.lambda) && near_equal(g.phi, previous.phi) &&
        near_equal(g.h, previous.h))
      return set_geographic(s, g, point);
    if (g.h > 0.0 && up > -limb) {
      upper = up;
      up += (-limb - up) / 2.0;
    } else if (g.h < 0.0 && up > -limb) {
      limb = -up;
      up -= (up - upper) / 2.0;
    } else if (up < -limb) {
      return no_image(point);
    }
    previous = g;
  }
  return no_image(point);
}

bool inverse(const Setting &s, double *point)
{
  const double x = point[0] / s.k;
  const double y = point[1] / s.k;
  const double east = x * s.c[kCosAzimuth] + y * s.c[kSinAzimuth];
  const double north = y * s.c[kCosAzimuth] - x * s.c[kSinAzimuth];
  const double d = kp_zabs(east, north);
  if (near_equal(d, 0.0)) {
    point[0] = kp_delta(s.lambda_c);
    point[1] = s.phi_c;
    return true;
  }
  return is_sphere(s.e2) ? inverse_sphere(s, east, north, d, point)
                         : inverse_ellipsoid(s, east, north, point);
}

template <auto conversion>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kEllipsoidConstants];
  const Setting s{spheroid[0],
                  spheroid[1],
                  parameters[kLongitudeOfCenter],
                  parameters[kLatitudeOfCenter],
                  parameters[kScaleFactor],
                  record_or_inline(dvals, local, spheroid, parameters, compute_constants)};
  return convert_each<conversion>(s, n, points);
}

} // namespace

extern "C" int32_t kp_local_fwd(const double *spheroid, const double *parameters, int32_t n,
                                double *points, const int32_t *, const double *dvals)
{
  return convert<forward>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_local_inv(const double *spheroid, const double *parameters, int32_t n,
                                double *points, const int32_t *, const double *dvals)
{
  return convert<inverse>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_local_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                  const double *parameters)
{
  double values[kEllipsoidConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
