// The exclusion ring of the oblique Mercator horizon: the polar caps of the
// central line joined by a strip along the cut, cleaned through the
// projection itself.
#ifndef KP_HORIZON_HOTINE_RING_H
#define KP_HORIZON_HOTINE_RING_H

#include "kpproj.h"

namespace kp
{

struct HotineLine {
  double a;
  double e2;
  // The system's centre and azimuth after the polar fold and the
  // normalisation of the azimuth, for the temporary projected system.
  double centre_longitude;
  double centre_latitude;
  double azimuth;
  // A, opposite the natural origin, and the poles N (north) and S of the
  // central line.
  double lambda_a, phi_a;
  double lambda_n, phi_n;
  double lambda_s, phi_s;
  // The azimuth at A towards N, and those at N and at S back towards A.
  double alpha_an;
  double beta_n;
  double beta_s;
};

// One exclusion ring (flag 1, kind 0), its longitudes not wrapped; null
// when memory runs out.
KP_HORIZON *hotine_exclusion_ring(const HotineLine &line);

} // namespace kp

#endif
