// Winkel I and II on the sphere of radius a, true to scale along
// Standard_Parallel_1: the mean of a pseudocylinder and the equirectangular
// projection on that parallel.
#include "kp_projections.h"

#include "projections/conversion_pair.h"

using namespace kp::projections;

namespace
{

struct Setting {
  double r;
  double lambda0;
  double cos_phi1;
};

Setting setting(const double *spheroid, const double *parameters, const double *)
{
  return {spheroid[0], parameters[kCentralMeridian], std::cos(parameters[kStandardParallel1])};
}

// Winkel II's width of a parallel: sqrt(1 - (2 phi / pi)^2), the ratio held to 1.
double elliptic_width(double phi)
{
  const double t = clamp_unit(2.0 * phi / kPi);
  return std::sqrt(1.0 - t * t);
}

bool finish_inverse(const Setting &s, double phi, double offset, double *point)
{
  point[0] = longitude_from(s.lambda0, offset);
  point[1] = phi;
  return image_on_globe(point);
}

void forward_i(const Setting &s, double *point)
{
  const double phi = point[1];
  point[0] = s.r * longitude_offset(point[0], s.lambda0) * (s.cos_phi1 + std::cos(phi)) / 2.0;
  point[1] = s.r * phi;
}

bool inverse_i(const Setting &s, double *point)
{
  const double phi = point[1] / s.r;
  return finish_inverse(s, phi, 2.0 * point[0] / (s.r * (s.cos_phi1 + std::cos(phi))), point);
}

void forward_ii(const Setting &s, double *point)
{
  const double phi = point[1];
  point[0] = s.r * longitude_offset(point[0], s.lambda0) * (s.cos_phi1 + elliptic_width(phi)) / 2.0;
  point[1] = s.r * phi;
}

bool inverse_ii(const Setting &s, double *point)
{
  const double phi = point[1] / s.r;
  return finish_inverse(s, phi, 2.0 * point[0] / (s.r * (s.cos_phi1 + elliptic_width(phi))), point);
}

} // namespace

KP_CONVERSION_PAIR(kp_winkel_i, setting, forward_i, inverse_i)
KP_CONVERSION_PAIR(kp_winkel_ii, setting, forward_ii, inverse_ii)
