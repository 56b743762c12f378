// Loximuthal on the sphere of radius a about the Central_Parallel phi1:
// straight loxodromes from the centre (lambda0, phi1), true in length.
#include "kp_projections.h"

#include "projections/conversion_pair.h"

using namespace kp::projections;

namespace
{

struct Setting {
  double r;
  double lambda0;
  double phi1;
};

Setting setting(const double *spheroid, const double *parameters, const double *)
{
  return {spheroid[0], parameters[kCentralMeridian], parameters[kLatitudeOfOrigin]};
}

// ln(tan(pi/4 + phi/2) / tan(pi/4 + phi1/2)), the isometric latitude difference.
double isometric_difference(const Setting &s, double phi)
{
  return std::log(std::tan(kQuarterPi + phi / 2.0) / std::tan(kQuarterPi + s.phi1 / 2.0));
}

void forward(const Setting &s, double *point)
{
  const double offset = longitude_offset(point[0], s.lambda0);
  if (near_equal(point[1], s.phi1)) {
    point[0] = s.r * offset * std::cos(s.phi1);
    point[1] = 0.0;
    return;
  }
  const double phi = off_pole(point[1]);
  point[0] = s.r * offset * (phi - s.phi1) / isometric_difference(s, phi);
  point[1] = s.r * (phi - s.phi1);
}

bool inverse(const Setting &s, double *point)
{
  double phi, offset;
  if (near_equal(point[1], 0.0)) {
    phi = s.phi1;
    offset = point[0] / (s.r * std::cos(s.phi1));
  } else {
    phi = point[1] / s.r + s.phi1;
    offset = point[0] * isometric_difference(s, off_pole(phi)) / (s.r * (phi - s.phi1));
  }
  point[0] = longitude_from(s.lambda0, offset);
  point[1] = phi;
  return image_on_globe(point);
}

} // namespace

KP_CONVERSION_PAIR(kp_loximuthal, setting, forward, inverse)
