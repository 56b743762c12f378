// Robinson's table projection (on the sphere of equal area) and its variant
// Robinson_KEL_VANE (on the sphere of radius a, with its own lengths of the
// parallels): quadratic interpolation in columns at every 5 degrees.
#include "kp_projections.h"

#include "projections/conversion_pair.h"

using namespace kp::projections;

namespace
{

// Nodes j = 0 to 19 at (j - 1) * 5 degrees, from -5 to 90: the row at -5
// mirrors the one at 5 so that the interpolation near the equator has three
// nodes.
constexpr int32_t kNodes = 20;
constexpr double kNodeStep = 0.08726646259971647; // 5 degrees

// Lengths of the parallels relative to the equator's.
constexpr double kRobinsonLength[kNodes] = {0.9986, 1.0000, 0.9986, 0.9954, 0.9900, 0.9822, 0.9730,
                                            0.9600, 0.9427, 0.9216, 0.8962, 0.8679, 0.8350, 0.7986,
                                            0.7597, 0.7186, 0.6732, 0.6213, 0.5722, 0.5322};
constexpr double kKelVaneLength[kNodes] = {0.9844, 0.9858, 0.9844, 0.9813, 0.9759, 0.9682, 0.9591,
                                           0.9463, 0.9293, 0.9085, 0.8835, 0.8556, 0.8231, 0.7872,
                                           0.7489, 0.7084, 0.6636, 0.6125, 0.5641, 0.5246};
// Distances of the parallels from the equator relative to the pole's.
constexpr double kDistance[kNodes] = {-0.0620, 0.0000, 0.0620, 0.1240, 0.1860, 0.2480, 0.3100,
                                      0.3720,  0.4340, 0.4958, 0.5571, 0.6176, 0.6769, 0.7346,
                                      0.7903,  0.8435, 0.8936, 0.9394, 0.9761, 1.0000};

double node(int32_t j)
{
  return (j - 1) * kNodeStep;
}

// The column at latitude v >= 0, on the parabola through the three nodes
// that end at the first node at or above v.
double interpolate(const double *column, double v)
{
  for (int32_t j = 2; j < kNodes; ++j) {
    if (node(j) >= v) {
      const double t = (v - node(j - 1)) / (node(j) - node(j - 1));
      return column[j - 2] * t * (t - 1.0) / 2.0 + column[j - 1] * (1.0 - t) * (1.0 + t) +
             column[j] * t * (1.0 + t) / 2.0;
    }
  }
  return column[kNodes - 1];
}

struct Setting {
  double lambda0;
  double sx;
  double sy;
  const double *length;
};

// Robinson constants: the authalic radius R, 0.8487 R, 0.8487 0.5072 pi R.
enum : int32_t { kRadius = 0, kWidth = 1, kHeight = 2 };
constexpr int32_t kConstants = 3;

int32_t compute_constants(const double *spheroid, const double *, double *values)
{
  const double r = kp_auth_r(spheroid[0], spheroid[1]);
  values[kRadius] = r;
  values[kWidth] = 0.8487 * r;
  values[kHeight] = 0.8487 * 0.5072 * kPi * r;
  return kConstants;
}

Setting robinson(const double *spheroid, const double *parameters, const double *dvals)
{
  double local[kConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  return {parameters[kCentralMeridian], c[kWidth], c[kHeight], kRobinsonLength};
}

Setting kel_vane(const double *spheroid, const double *parameters, const double *)
{
  return {parameters[kCentralMeridian], spheroid[0], spheroid[0] * kHalfPi, kKelVaneLength};
}

void forward(const Setting &s, double *point)
{
  const double v = std::fabs(point[1]);
  const double y = s.sy * interpolate(kDistance, v);
  point[0] = s.sx * longitude_offset(point[0], s.lambda0) * interpolate(s.length, v);
  point[1] = point[1] < 0.0 ? -y : y;
}

// The latitude v >= 0 at which the distance column's interpolation equals
// `target`: the parabola of the first node at or above the target, solved
// in closed form (its root in [0, 1] is the one of the stable quadratic
// formula, as the column rises). A target beyond the pole's is the pole.
double latitude_of_distance(double target)
{
  for (int32_t j = 2; j < kNodes; ++j) {
    if (kDistance[j] >= target) {
      const double y0 = kDistance[j - 2], y1 = kDistance[j - 1], y2 = kDistance[j];
      const double a = (y0 - 2.0 * y1 + y2) / 2.0;
      const double b = (y2 - y0) / 2.0;
      const double c = y1 - target;
      const double t = -2.0 * c / (b + std::sqrt(b * b - 4.0 * a * c));
      return node(j - 1) + t * (node(j) - node(j - 1));
    }
  }
  return kHalfPi;
}

bool inverse(const Setting &s, double *point)
{
  const double target = std::fabs(point[1]) / s.sy;
  if (std::isnan(target)) {
    set_no_image(point);
    return false;
  }
  const double m = latitude_of_distance(target);
  point[0] = longitude_from(s.lambda0, point[0] / (s.sx * interpolate(s.length, m)));
  point[1] = point[1] < 0.0 ? -m : m;
  return image_on_globe(point);
}

} // namespace

KP_CONVERSION_PAIR(kp_robinson, robinson, forward, inverse)
KP_CONVERSION_PAIR(kp_robinson_kv, kel_vane, forward, inverse)

extern "C" int32_t kp_robinson_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                     const double *parameters)
{
  double values[kConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
