// Aitoff and Hammer-Aitoff on the sphere of radius a: the equatorial
// azimuthal equidistant and equal-area hemispheres stretched to twice their
// width.
#include "kp_projections.h"

#include "projections/conversion_pair.h"
#include "projections/world/aitoff_terms.h"

using namespace kp::projections;

namespace
{

struct Setting {
  double r;
  double lambda0;
};

Setting setting(const double *spheroid, const double *parameters, const double *)
{
  return {spheroid[0], parameters[kCentralMeridian]};
}

bool finish_inverse(const Setting &s, double phi, double offset, double *point)
{
  point[0] = longitude_from(s.lambda0, offset);
  point[1] = phi;
  return image_on_globe(point);
}

void aitoff_forward(const Setting &s, double *point)
{
  const AitoffTerms t = aitoff_terms(s.r, longitude_offset(point[0], s.lambda0), point[1]);
  point[0] = t.x;
  point[1] = t.y;
}

// Beyond the outline (a turn of more than pi about the centre, or more than
// half a turn of longitude from the central meridian) there is no image.
bool beyond(double angle)
{
  return std::fabs(angle) - kPi > kOutlineTolerance;
}

bool aitoff_inverse(const Setting &s, double *point)
{
  const double h = point[0] / 2.0, y = point[1];
  const double rho = std::sqrt(h * h + y * y);
  const double c = rho / s.r;
  if (std::fabs(rho * std::cos(c)) <= kTolerance)
    return finish_inverse(s, 0.0, 0.0, point);
  // At a pole (the outline's top and bottom) the longitude is the central
  // meridian's, whatever side of it rounding left the point.
  const double phi = std::asin(onto_outline(std::sin(c) * y / rho));
  const double offset =
      at_or_past_pole(phi) ? 0.0 : 2.0 * std::atan2(h * std::sin(c), rho * std::cos(c));
  if (beyond(c) || beyond(offset)) {
    set_no_image(point);
    return false;
  }
  return finish_inverse(s, phi, offset, point);
}

void hammer_forward(const Setting &s, double *point)
{
  const double half = longitude_offset(point[0], s.lambda0) / 2.0, phi = point[1];
  const double d = s.r * std::sqrt(2.0 / (1.0 + std::cos(phi) * std::cos(half)));
  point[0] = 2.0 * d * std::cos(phi) * std::sin(half);
  point[1] = d * std::sin(phi);
}

// Beyond the outline, the ellipse x^2 + 4 y^2 = 8 r^2, there is no image
// (the formulas fold the plane back onto the globe up to twice that, and have
// no value further out); a point past it within the outline tolerance is on
// it, and its sines are held to +-1. With root = sqrt(16 r^2 - x^2 - 4 y^2)
// and q = 8 r^2 - x^2 - 4 y^2, sin phi = 2 root y / 8 r^2, cos phi sin(l/2) =
// root x / 8 r^2 and cos phi cos(l/2) = q / 8 r^2: the latitude and the
// longitude come from these by arc tangents, which keep their digits next
// to the poles and the outline's meridians, where the arc sines of the
// sines alone lose half of them (and the longitude's passed 1 near the
// poles).
bool hammer_inverse(const Setting &s, double *point)
{
  const double x = point[0], y = point[1], r = s.r;
  const double outline = x * x + 4.0 * y * y;
  if (outline - 8.0 * r * r > 8.0 * r * r * 2.0 * kOutlineTolerance) {
    set_no_image(point);
    return false;
  }
  const double root = std::sqrt(std::fmax(0.0, 16.0 * r * r - outline));
  const double q = std::fmax(0.0, 8.0 * r * r - outline);
  const double phi = std::atan2(2.0 * root * y, std::hypot(root * x, q));
  double offset;
  if (std::fabs(y) <= kTolerance)
    offset = 4.0 * std::asin(onto_outline(x / (4.0 * r)));
  else if (near_equal(std::fabs(phi), kHalfPi))
    offset = 0.0;
  else
    offset = 2.0 * std::atan2(root * x, q);
  return finish_inverse(s, phi, offset, point);
}

} // namespace

KP_CONVERSION_PAIR(kp_aitoff, setting, aitoff_forward, aitoff_inverse)
KP_CONVERSION_PAIR(kp_hammer_aitoff, setting, hammer_forward, hammer_inverse)
