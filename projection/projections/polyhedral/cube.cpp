// Cube on the sphere of radius a: the belt of latitudes within pi/4 of the
// equator drawn as a plain grid over four columns, and each polar cap drawn
// as a square on a column chosen by Option (north column Option div 4, south
// column Option mod 4); Options 901 and 902 draw a hemisphere as one square
// about its pole, the other hemisphere around it.
#include "kp_projections.h"

#include "projections/conversion_pair.h"
#include "projections/polyhedral/cube_layout.h"

using namespace kp::projections;

namespace
{

constexpr int32_t kNorthSquare = kp::kCubeNorthHemisphere;
constexpr int32_t kSouthSquare = kp::kCubeSouthHemisphere;

struct Setting {
  double a;
  double lambda0;
  int32_t option;
};

Setting setting(const double *spheroid, const double *parameters, const double *)
{
  return {spheroid[0], parameters[kCentralMeridian], kp::cube_layout(parameters[kHeightOrOption])};
}

// Centre of column k, from the central meridian.
double column_centre(int32_t k)
{
  return k * kHalfPi - 3.0 * kQuarterPi;
}

// The quarter of longitudes about a pole that holds dlambda: 1 (0 to pi/2),
// 2 (beyond pi/2), 3 (-pi/2 to 0), 4 (beyond -pi/2), and its middle.
struct Quarter {
  int32_t index;
  double middle;
};

Quarter quarter_of(double offset)
{
  if (offset >= 0.0)
    return offset <= kHalfPi ? Quarter{1, kQuarterPi} : Quarter{2, 3.0 * kQuarterPi};
  return offset >= -kHalfPi ? Quarter{3, -kQuarterPi} : Quarter{4, -3.0 * kQuarterPi};
}

void forward(const Setting &s, double *point)
{
  const double offset = longitude_offset(point[0], s.lambda0), phi = point[1];
  const bool square = s.option == kNorthSquare || s.option == kSouthSquare;
  if (!square && std::fabs(phi) <= kQuarterPi) {
    point[0] = s.a * offset;
    point[1] = s.a * phi;
    return;
  }
  double sign, centre, dx, dy;
  const Quarter q = quarter_of(offset);
  if (square) {
    sign = s.option == kNorthSquare ? 1.0 : -1.0;
    centre = s.option == kNorthSquare ? column_centre(0) : column_centre(1);
    const double d = std::fabs(sign * kHalfPi - phi);
    const double u = (d / kQuarterPi) * (offset - q.middle);
    const double v = phi - sign * kHalfPi;
    double p, r;
    switch (q.index) {
    case 1:
      p = u;
      r = v;
      break;
    case 2:
      p = -sign * v;
      r = sign * u;
      break;
    case 3:
      p = sign * v;
      r = -sign * u;
      break;
    default:
      p = -u;
      r = -v;
      break;
    }
    dx = sign > 0.0 ? -p : r;
    dy = sign > 0.0 ? -r : -p;
  } else {
    sign = phi > 0.0 ? 1.0 : -1.0;
    const int32_t k = sign > 0.0 ? s.option / 4 : s.option % 4;
    centre = column_centre(k);
    const double d = kHalfPi - std::fabs(phi);
    const double u = (d / kQuarterPi) * (offset - q.middle);
    const double w = -sign * d;
    double p, r;
    switch (q.index) {
    case 1:
      p = u;
      r = w;
      break;
    case 2:
      p = d;
      r = sign * u;
      break;
    case 3:
      p = -d;
      r = -sign * u;
      break;
    default:
      p = -u;
      r = sign * d;
      break;
    }
    switch (k) {
    case 0:
      dx = -p;
      dy = -r;
      break;
    case 1:
      dx = -sign * r;
      dy = sign * p;
      break;
    case 2:
      dx = p;
      dy = r;
      break;
    default:
      dx = sign * r;
      dy = -sign * p;
      break;
    }
  }
  point[0] = s.a * (centre + dx);
  point[1] = s.a * (sign * kHalfPi + dy);
}

bool outside(double value, double lo, double hi)
{
  return !(lo < value && value < hi) && !near_equal(value, lo) && !near_equal(value, hi);
}

// A square about a pole: (dx, dy) from the pole's image, k the column whose
// turn the square has.
bool square_inverse(const Setting &s, double sign, int32_t k, double dx, double dy, double *point)
{
  const double theta = std::atan2(dy, dx);
  const double turned = kp_delta(k * kHalfPi + sign * theta - kQuarterPi);
  const double middle = turned < 0.0 ? (turned >= -kHalfPi ? -kQuarterPi : -3.0 * kQuarterPi)
                                     : (turned > kHalfPi ? 3.0 * kQuarterPi : kQuarterPi);
  double folded = std::fabs(std::fmod(theta, kHalfPi));
  if (folded > kQuarterPi)
    folded -= kHalfPi;
  const double rho = std::sqrt(dx * dx + dy * dy);
  const double phi = sign * (kHalfPi - rho * std::cos(folded));
  const double spread = kQuarterPi * std::fabs(std::tan(folded));
  const double offset = turned < middle ? middle - spread : middle + spread;
  point[0] = near_equal(std::fabs(phi), kHalfPi) ? kPi : longitude_from(s.lambda0, offset);
  point[1] = phi;
  return image_on_globe(point);
}

bool fail(double *point)
{
  set_no_image(point);
  return false;
}

bool inverse(const Setting &s, double *point)
{
  const double x = point[0] / s.a, y = point[1] / s.a;
  if (s.option == kNorthSquare || s.option == kSouthSquare) {
    const double sign = s.option == kNorthSquare ? 1.0 : -1.0;
    const int32_t k = s.option == kNorthSquare ? 0 : 1;
    const double centre = column_centre(k);
    if (outside(x, centre - kPi + 2e-7, centre + kPi - 2e-7))
      return fail(point);
    return square_inverse(s, sign, k, x - centre, y - sign * kHalfPi, point);
  }
  if (std::fabs(y) <= kQuarterPi || near_equal(std::fabs(y), kQuarterPi)) {
    point[0] = longitude_from(s.lambda0, x);
    point[1] = y;
    return image_on_globe(point);
  }
  // A cap row point must lie in its cap: the cap's column, and no farther
  // from the equator than the cap's outer side.
  const double sign = y < 0.0 ? -1.0 : 1.0;
  const int32_t k = point[1] <= 0.0 ? s.option % 4 : s.option / 4;
  const double x0 = k * kHalfPi - kPi;
  if (outside(x, x0, x0 + kHalfPi) || outside(std::fabs(y), 0.0, 3.0 * kQuarterPi))
    return fail(point);
  return square_inverse(s, sign, k, x - (x0 + kQuarterPi), y - sign * kHalfPi, point);
}

} // namespace

KP_CONVERSION_PAIR(kp_cube, setting, forward, inverse)
