// Winkel Tripel on the sphere of radius a: the mean of Aitoff and the
// equirectangular projection on Standard_Parallel_1. The inverse starts from
// a grid of forward values, 10 degrees of latitude by 20 of longitude over
// one quadrant, and refines the start by Newton's method on both coordinates
// at once.
#include "kp_projections.h"

#include "projections/projection_rules.h"
#include "projections/world/aitoff_terms.h"

using namespace kp::projections;

namespace
{

// Constants: cos phi1 and the grid unit a/2; the grid's integers follow the
// two counts.
enum : int32_t { kCosPhi1 = 0, kHalfA = 1 };
constexpr int32_t kConstants = 2;
constexpr int32_t kSide = 11; // nodes per row and column
constexpr int32_t kGridIntegers = 2 * kSide * kSide;
constexpr double kGridScale = 100000.0;               // grid integers per a/2
constexpr double kLatitudeStep = 0.17453292519943295; // 10 degrees
constexpr double kLongitudeStep = 0.3490658503988659; // 20 degrees
constexpr int32_t kNewtonSteps = 20;
// A Newton step longer than this (radians) has left the quadrant's basin.
constexpr double kLongestStep = 1.0;

struct Setting {
  double r;
  double lambda0;
  double cos_phi1;
};

void forward(const Setting &s, double *point)
{
  const double offset = longitude_offset(point[0], s.lambda0), phi = point[1];
  const AitoffTerms t = aitoff_terms(s.r, offset, phi);
  point[0] = (s.r * offset * s.cos_phi1 + t.x) / 2.0;
  point[1] = (s.r * phi + t.y) / 2.0;
}

// The start grid: X and Y of node (r, c) at 2 (11 r + c) and the next integer.
template <typename Integer> struct GridOf {
  Integer *values;
  Integer &x(int32_t r, int32_t c) const
  {
    return values[2 * (kSide * r + c)];
  }
  Integer &y(int32_t r, int32_t c) const
  {
    return values[2 * (kSide * r + c) + 1];
  }
};
using Grid = GridOf<const int32_t>;

int32_t grid_integer(double value, double half_a)
{
  return static_cast<int32_t>(std::fabs(value) / half_a * kGridScale + 0.5);
}

// The nodes' forward values; the outer row becomes a strip one unit high
// above the pole row, the outer column the 180 degree column widened by a
// thirty-sixth.
void build_grid(const Setting &s, double half_a, int32_t *values)
{
  const GridOf<int32_t> g{values};
  for (int32_t r = 0; r < kSide; ++r)
    for (int32_t c = 0; c < kSide; ++c) {
      double point[2] = {s.lambda0 + c * kLongitudeStep, r * kLatitudeStep};
      forward(s, point);
      g.x(r, c) = grid_integer(point[0], half_a);
      g.y(r, c) = grid_integer(point[1], half_a);
    }
  const int32_t last = kSide - 1;
  for (int32_t c = 0; c < last; ++c) {
    g.x(last, c) = g.x(last - 1, c);
    g.y(last, c) = g.y(last - 1, c) + 1;
  }
  g.y(last, last) = g.y(last, last - 1);
  for (int32_t r = 0; r < last; ++r) {
    g.x(r, last) = g.x(r, last - 1) + g.x(r, last - 1) / 36;
    g.y(r, last) = g.y(r, last - 1);
  }
  g.x(last, last) = g.x(last - 1, last);
}

Setting setting(const double *spheroid, const double *parameters, const double *dvals)
{
  return {spheroid[0], parameters[kCentralMeridian],
          dvals != nullptr ? dvals[kCosPhi1] : std::cos(parameters[kStandardParallel1])};
}

struct InverseSetting {
  Setting plane;
  double half_a;
  Grid grid;
};

// The forward in units of a/2 at a point of the first quadrant, less the
// target (xr, yr), and its Jacobian. With alpha = acos(cos phi cos(dl / 2))
// and D = alpha / sin alpha: x = dl cos phi1 + 2 D cos phi sin(dl / 2) and
// y = phi + D sin phi. D's derivatives go through g = D'(alpha) / sin alpha
// = (sin alpha - alpha cos alpha) / sin^3 alpha, whose limit at the centre is
// 1/3.
struct Residual {
  double fx, fy;             // the forward less the target
  double xl, xp, yl, yp;     // d x / d dl, d x / d phi, d y / d dl, d y / d phi
};

Residual residual(double cos_phi1, double xr, double yr, double dl, double phi)
{
  const double c = std::cos(phi), s = std::sin(phi);
  const double ch = std::cos(dl / 2.0), sh = std::sin(dl / 2.0);
  const double alpha = std::acos(c * ch);
  const double sine = std::sin(alpha);
  const double d = std::fabs(alpha) <= kTolerance ? 1.0 : alpha / sine;
  const double g = alpha < 1e-3 ? 1.0 / 3.0 + 2.0 * alpha * alpha / 15.0
                                : (sine - alpha * std::cos(alpha)) / (sine * sine * sine);
  const double d_phi = g * s * ch;       // d D / d phi
  const double d_dl = g * c * sh / 2.0;  // d D / d dl
  return {dl * cos_phi1 + 2.0 * d * c * sh - xr,
          phi + d * s - yr,
          cos_phi1 + 2.0 * c * sh * d_dl + d * c * ch,
          2.0 * sh * (d_phi * c - d * s),
          s * d_dl,
          1.0 + s * d_phi + d * c};
}

// The start cell's triangle that holds (px, py), in grid units: its corners'
// barycentric weights give the start longitude and latitude.
bool start_values(const Grid &g, double px, double py, double &lambda, double &phi)
{
  const double ix = std::trunc(px + 0.5), iy = std::trunc(py + 0.5);
  for (int32_t r = 0; r + 1 < kSide; ++r)
    for (int32_t c = 0; c + 1 < kSide; ++c) {
      if (!(g.x(r + 1, c) <= ix && ix <= g.x(r, c + 1) && g.y(r, c) <= iy &&
            iy <= g.y(r + 1, c + 1)))
        continue;
      const int32_t corners[2][3][2] = {{{r, c}, {r, c + 1}, {r + 1, c + 1}},
                                        {{r, c}, {r + 1, c + 1}, {r + 1, c}}};
      for (const auto &t : corners) {
        double tx[3], ty[3];
        for (int32_t i = 0; i < 3; ++i) {
          tx[i] = g.x(t[i][0], t[i][1]);
          ty[i] = g.y(t[i][0], t[i][1]);
        }
        if (kp_intriangle(tx[0], ty[0], tx[1], ty[1], tx[2], ty[2], px, py) == 0)
          continue;
        const double w[3] = {(tx[1] - px) * (ty[2] - py) - (tx[2] - px) * (ty[1] - py),
                             (tx[2] - px) * (ty[0] - py) - (tx[0] - px) * (ty[2] - py),
                             (tx[0] - px) * (ty[1] - py) - (tx[1] - px) * (ty[0] - py)};
        const double sum = w[0] + w[1] + w[2];
        if (std::fabs(sum) <= kTolerance)
          return false;
        lambda = phi = 0.0;
        for (int32_t i = 0; i < 3; ++i) {
          lambda += w[i] * t[i][1] * kLongitudeStep;
          phi += w[i] * t[i][0] * kLatitudeStep;
        }
        lambda /= sum;
        phi /= sum;
        return std::fabs(lambda) <= 1e10 && std::fabs(phi) <= 1e10;
      }
    }
  return false;
}

bool inverse(const InverseSetting &s, double *point)
{
  const double xr = std::fabs(point[0]) / s.half_a, yr = std::fabs(point[1]) / s.half_a;
  double lambda, phi;
  // Beyond the grid's reach (NaN and infinities included) nothing qualifies.
  if (!(xr <= 8.0 && yr <= 8.0) ||
      !start_values(s.grid, xr * kGridScale, yr * kGridScale, lambda, phi)) {
    set_no_image(point);
    return false;
  }
  // The last step's length, weighted as the longitude equation weighs it,
  // must fall to the tolerance.
  const double cos_phi1 = s.plane.cos_phi1;
  const double a_longitude = xr > 1.0 ? cos_phi1 / (xr / 2.0) : cos_phi1;
  double d = HUGE_VAL;
  for (int32_t step = 0; step < kNewtonSteps; ++step) {
    const Residual f = residual(cos_phi1, xr, yr, lambda, phi);
    const double determinant = f.xl * f.yp - f.xp * f.yl;
    const double step_lambda = (f.fx * f.yp - f.fy * f.xp) / determinant;
    const double step_phi = (f.fy * f.xl - f.fx * f.yl) / determinant;
    if (!(std::fabs(step_lambda) <= kLongestStep && std::fabs(step_phi) <= kLongestStep))
      break;
    lambda -= step_lambda;
    phi -= step_phi;
    const double dl = std::cos(phi / 2.0) * step_lambda;
    d = a_longitude * std::sqrt(step_phi * step_phi + dl * dl);
    if (d <= kTolerance)
      break;
  }
  if (!(d <= kTolerance)) {
    set_no_image(point);
    return false;
  }
  if (point[0] < 0.0)
    lambda = -lambda;
  if (point[1] < 0.0)
    phi = -phi;
  const double lambda0 = s.plane.lambda0;
  if (lambda0 == 0.0 && std::fabs(lambda) > kPi && std::fabs(lambda) < kPi + 2e-7)
    point[0] = std::copysign(kPi, lambda);
  else
    point[0] = longitude_from(lambda0, lambda);
  point[1] = phi;
  return image_on_globe(point);
}

} // namespace

extern "C" int32_t kp_winkel_tripel_fwd(const double *spheroid, const double *parameters, int32_t n,
                                        double *points, const int32_t *, const double *dvals)
{
  return n < 1 ? 0 : convert_each<forward>(setting(spheroid, parameters, dvals), n, points);
}

extern "C" int32_t kp_winkel_tripel_inv(const double *spheroid, const double *parameters, int32_t n,
                                        double *points, const int32_t *ivals, const double *dvals)
{
  if (n < 1)
    return 0;
  const bool record = ivals != nullptr && dvals != nullptr && ivals[0] == 2 + kGridIntegers;
  const Setting plane = setting(spheroid, parameters, record ? dvals : nullptr);
  const double half_a = record ? dvals[kHalfA] : spheroid[0] / 2.0;
  int32_t local[kGridIntegers];
  if (!record)
    build_grid(plane, half_a, local);
  const Grid grid{record ? ivals + 2 : local};
  return convert_each<inverse>(InverseSetting{plane, half_a, grid}, n, points);
}

extern "C" int32_t kp_winkel_tripel_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                          const double *parameters)
{
  const Setting plane = setting(spheroid, parameters, nullptr);
  const double values[kConstants] = {plane.cos_phi1, spheroid[0] / 2.0};
  int32_t grid[kGridIntegers];
  build_grid(plane, values[kHalfA], grid);
  return store_constants(constants, values, kConstants, grid, kGridIntegers);
}
