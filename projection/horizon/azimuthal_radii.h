// The cap radii of the azimuthal and perspective horizons, shared by the
// geographic horizons and the projected outlines built on the same caps.
#ifndef KP_HORIZON_AZIMUTHAL_RADII_H
#define KP_HORIZON_AZIMUTHAL_RADII_H

namespace kp
{

constexpr double kDegrees179_75 = 3.1372293304598076;
// pi/2 - 2e-5: the visible hemisphere less an inset.
constexpr double kVisibleHemisphere = 1.5707763267948966;
constexpr double kDegrees15 = 0.2617993877991494;
constexpr double kDegrees20 = 0.3490658503988659;
constexpr double kDegrees75 = 1.3089969389957472;

// The stereographic cap for the scale factor k at its centre, limited to
// 1 .. 179 degrees.
double stereographic_cap_radius(double k);

// The polar stereographic cap (at most 179 degrees) of the projection
// whose standard parallel is phic, and the scale factor at its pole.
double polar_stereographic_scale(const double *spheroid, double phic, bool north);
double polar_stereographic_radius(const double *spheroid, double phic, bool north);

// The azimuthal equidistant cap around an origin at latitude phi0.
double azimuthal_equidistant_radius(const double *spheroid, double phi0);

// The cap seen from `height` above latitude phic, less an inset; NaN when
// the height is not above 0 or the viewpoint does not settle.
double perspective_radius(const double *spheroid, double height, double phic);

} // namespace kp

#endif
