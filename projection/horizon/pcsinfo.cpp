// The projection summary of a projected system: pole forms and outline
// flags by the projection's catalogue code, from closed formulas over the
// system's prepared values (the oblique and two-point projections from
// their geographic horizon), and the centre longitude.
#include "horizon/azimuthal_radii.h"
#include "horizon/pcsinfo_rules.h"
#include "kp_catalogue.h"
#include "kp_geodetic.h"
#include "kp_pcsinfo.h"

#include <cmath>
#include <cstdlib>

namespace
{

using namespace kp;

constexpr double kInset = 2e-7;
constexpr double kShortOfHalfTurn = 3.141592453589793; // pi - 2e-7
constexpr double kOrthographicMargin = 100.0 * kInset;

// The pole byte: the north code (placement + 4 form) and 16 times the
// south code.
void set_poles(KP_PCSINFO &info, uint8_t byte)
{
  info.north_placement = byte & 3u;
  info.north_form = (byte >> 2) & 3u;
  info.south_placement = (byte >> 4) & 3u;
  info.south_form = (byte >> 6) & 3u;
}

void set_flags(KP_PCSINFO &info, bool interrupted, bool convex, bool whole_world, bool polyhedral)
{
  info.interrupted = interrupted ? 1 : 0;
  info.convex_outline = convex ? 1 : 0;
  info.whole_world = whole_world ? 1 : 0;
  info.polyhedral = polyhedral ? 1 : 0;
}

// North pole byte when phi > 0, the south one's mirror otherwise.
uint8_t by_side(double phi, uint8_t north, uint8_t south)
{
  return phi > 0.0 ? north : south;
}

// The poles of a cap about latitude phi (s = |phi|) by a limit on s:
// `below` under it, the far pole on the rim at it (`rim_north` for a
// northern centre, `rim_south` for a southern one), else only the near pole
// within.
void cap_poles(KP_PCSINFO &info, double phi, double limit, uint8_t below, uint8_t rim_north,
               uint8_t rim_south)
{
  const double s = std::fabs(phi);
  if (s < limit)
    set_poles(info, below);
  else if (about(s, limit))
    set_poles(info, by_side(phi, rim_north, rim_south));
  else
    set_poles(info, by_side(phi, 0x06, 0x60));
}

bool within_half(double n)
{
  return n >= -0.5 && n <= 0.5;
}

double parallel_radius(double e2, double phi)
{
  return std::cos(phi) / kp_w(e2, phi);
}

double conic_constant(bool albers, const double *spheroid, double phi1, double phi2)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  if (horizon_on_sphere(spheroid)) {
    if (albers)
      return (std::sin(phi1) + std::sin(phi2)) / 2.0;
    if (about(phi1, phi2))
      return std::sin(phi1);
    return (std::cos(phi1) - std::cos(phi2)) / (phi2 - phi1);
  }
  const double m1 = parallel_radius(e2, phi1);
  const double m2 = parallel_radius(e2, phi2);
  if (albers) {
    const double ratio = kp_auth_r(a, e2) / a;
    const double q1 = 2.0 * ratio * ratio * std::sin(kp_phi_to_beta(e2, phi1));
    const double q2 = 2.0 * ratio * ratio * std::sin(kp_phi_to_beta(e2, phi2));
    return about(q1, q2) ? std::sin(phi1) : (m1 * m1 - m2 * m2) / (q2 - q1);
  }
  const double arc1 = kp_q(a, e2, phi1);
  const double arc2 = kp_q(a, e2, phi2);
  return about(arc1, arc2) ? std::sin(phi1) : a * (m1 - m2) / (arc2 - arc1);
}

bool conic(KP_PCSINFO &info, bool albers, const double *spheroid, const double *v)
{
  const double phi1 = v[3];
  const double phi2 = v[4];
  bool convex = true;
  if (about(phi1, -phi2) && polar(phi1))
    return false;
  if (about(phi1, -phi2)) {
    set_poles(info, 0x99);
  } else if (about(phi1, phi2) && polar(phi1)) {
    set_poles(info, by_side(phi1, 0xD6, 0x6D));
  } else if (!polar(phi1) && !polar(phi2)) {
    set_poles(info, 0xDD);
    convex = false;
  } else {
    const double p = polar(phi1) ? phi1 : phi2;
    set_poles(info, p >= 0.0 ? 0xD5 : 0x5D);
    convex = within_half(conic_constant(albers, spheroid, phi1, phi2));
  }
  set_flags(info, false, convex, true, false);
  return true;
}

bool conformal_conic(KP_PCSINFO &info, const double *spheroid, const double *v)
{
  const double phi1 = v[3];
  const double phi2 = v[4];
  bool convex = true;
  if (about(phi1, phi2) && polar(phi1)) {
    set_poles(info, by_side(phi1, 0x06, 0x60));
  } else if (about(phi1, -phi2)) {
    set_poles(info, 0x00);
  } else if (polar(phi1) || polar(phi2)) {
    return false;
  } else {
    const double p = std::fabs(phi1) > std::fabs(phi2) ? phi1 : phi2;
    set_poles(info, p >= 0.0 ? 0x06 : 0x60);
    double n = std::sin(phi1);
    if (!about(phi1, phi2)) {
      const double e2 = spheroid[1];
      const bool sphere = horizon_on_sphere(spheroid);
      const double chi1 = sphere ? phi1 : kp_phi_to_chi(e2, phi1);
      const double chi2 = sphere ? phi2 : kp_phi_to_chi(e2, phi2);
      const double m1 = sphere ? std::cos(phi1) : parallel_radius(e2, phi1);
      const double m2 = sphere ? std::cos(phi2) : parallel_radius(e2, phi2);
      const double t1 = std::tan(kHorizonPi / 4.0 - chi1 / 2.0);
      const double t2 = std::tan(kHorizonPi / 4.0 - chi2 / 2.0);
      n = (std::log(m1) - std::log(m2)) / (std::log(t1) - std::log(t2));
    }
    convex = within_half(n);
  }
  set_flags(info, false, convex, false, false);
  return true;
}

// A cap of radius r about latitude phi0. Beyond a hemisphere the far pole
// lies pi/2 + |phi0| from the centre, so it is within the cap while |phi0|
// stays below r - pi/2.
bool azimuthal_cap(KP_PCSINFO &info, int32_t code, const double *spheroid, const double *v)
{
  const double phi0 = v[6];
  const double s = std::fabs(phi0);
  double r = 0.0;
  bool whole_world = false;
  if (code == 43026 || code == 43038) {
    r = stereographic_cap_radius(v[5]);
  } else if (kHorizonHalfPi - s >= kInset) {
    r = code == 43033 ? kDegrees179_75 : azimuthal_equidistant_radius(spheroid, phi0);
    whole_world = r > 179.0 * kHorizonDegree;
  } else {
    r = kShortOfHalfTurn - std::fabs(kHorizonHalfPi - s);
    whole_world = true;
  }
  if (!std::isfinite(r))
    return false;
  if (r <= kHorizonHalfPi && about(r, kHorizonHalfPi)) {
    set_poles(info, s <= kHorizonTiny ? 0x55 : by_side(phi0, 0x06, 0x60));
  } else if (r <= kHorizonHalfPi) {
    cap_poles(info, phi0, kHorizonHalfPi - r, 0x00, 0x05, 0x50);
  } else {
    cap_poles(info, phi0, r - kHorizonHalfPi, 0x66, 0x56, 0x65);
  }
  set_flags(info, false, true, whole_world, false);
  return true;
}

// A cap about latitude phic whose rim lies pi/2 - m from its centre.
bool centred_cap(KP_PCSINFO &info, int32_t code, const double *spheroid, const double *v)
{
  const double phic = v[11];
  double m = kOrthographicMargin;
  if (code == 43047) {
    m = kDegrees15;
  } else if (code == 43039) {
    if (polar(phic))
      return false;
    m = kHorizonHalfPi - kDegrees15 * std::cos(phic);
  } else if (code == 43049) {
    m = kHorizonHalfPi - perspective_radius(spheroid, v[15], phic);
  }
  if (!std::isfinite(m))
    return false;
  cap_poles(info, phic, m, 0x00, 0x05, 0x50);
  set_flags(info, false, code == 43049, false, false);
  return true;
}

// Poles within the oblique and two-point maps, read off their geographic
// horizon: within when a vertex of an inclusion record, or no vertex of an
// exclusion record.
bool horizon_poles(KP_PCSINFO &info, KP_PROJCS pcs, double angular_factor)
{
  KP_HORIZON *horizon = kp_generate_horizon(pcs);
  if (horizon == nullptr)
    return false;
  bool north = false;
  bool south = false;
  for (int32_t i = 0; i < horizon->vertex_count && !(north && south); ++i) {
    const double latitude = angular_factor * horizon->vertices[2 * i + 1];
    if (about(latitude, kHorizonHalfPi))
      north = true;
    else if (about(latitude, -kHorizonHalfPi))
      south = true;
  }
  const bool inclusion = horizon->kind == 1;
  kp_horizon_del(horizon);
  set_poles(info, static_cast<uint8_t>((north == inclusion ? 0x06 : 0) |
                                       (south == inclusion ? 0x60 : 0)));
  set_flags(info, false, false, false, false);
  return true;
}

bool apply_rule(KP_PCSINFO &info, int32_t code, KP_PROJCS pcs, const ProjectionInputs &inputs)
{
  const double *spheroid = inputs.spheroid;
  const double *v = inputs.parameters;
  const bool sphere = horizon_on_sphere(spheroid);
  switch (code) {
  case 43001:
  case 43002:
  case 43003:
  case 43010:
  case 43011:
  case 43012:
  case 43013:
  case 43014:
  case 43015:
  case 43016:
  case 43017:
  case 43018:
  case 43019:
  case 43030:
  case 43034:
  case 43045:
  case 43048:
  case 43057:
    set_poles(info, 0x99);
    set_flags(info, false, true, true, false);
    return true;
  case 43008:
  case 43009:
  case 43021:
  case 43022:
  case 43023:
  case 43029:
  case 43043:
  case 43044:
  case 43046:
    set_poles(info, 0x55);
    set_flags(info, false, true, true, false);
    return true;
  case 43024: // Bonne
    set_poles(info, 0x55);
    set_flags(info, false, std::fabs(v[3]) <= kHorizonTiny, true, false);
    return true;
  case 43042: // Winkel_Tripel
    set_poles(info, polar(v[3]) ? 0x55 : 0x99);
    set_flags(info, false, true, true, false);
    return true;
  case 43004: // Mercator
    set_poles(info, 0x00);
    set_flags(info, false, true, false, false);
    return true;
  case 43050:
    set_poles(info, 0x06);
    set_flags(info, false, true, false, false);
    return true;
  case 43051:
    set_poles(info, 0x60);
    set_flags(info, false, true, false, false);
    return true;
  case 43005:
  case 43006:
  case 43028:
    set_poles(info, sphere ? 0x66 : 0x55);
    set_flags(info, false, true, sphere, false);
    return true;
  case 43056:
    set_poles(info, sphere ? 0x66 : 0x00);
    set_flags(info, false, sphere, sphere, false);
    return true;
  case 43052:
  case 43055: // Fuller, Cube
    set_poles(info, 0x66);
    set_flags(info, true, false, true, true);
    return true;
  case 43040: // New_Zealand_Map_Grid
    set_poles(info, std::fabs(v[6]) < 70.0 * kHorizonDegree ? 0x00 : by_side(v[6], 0x06, 0x60));
    set_flags(info, false, false, false, false);
    return true;
  case 43007:
  case 43027:
    return conic(info, code == 43007, spheroid, v);
  case 43020:
    return conformal_conic(info, spheroid, v);
  case 43026:
  case 43038:
  case 43032:
  case 43033:
    return azimuthal_cap(info, code, spheroid, v);
  case 43039:
  case 43041:
  case 43047:
  case 43058:
  case 43049:
    return centred_cap(info, code, spheroid, v);
  case 43025:
  case 43035:
  case 43036:
  case 43037:
  case 43053:
  case 43054:
  case 43031:
    return horizon_poles(info, pcs, inputs.angular_factor);
  default:
    return false;
  }
}

} // namespace

extern "C" KP_PCSINFO *kp_pcsinfo_generate(KP_COORDSYS coordsys)
{
  if (!kp_projcs_p(coordsys))
    return nullptr;
  auto pcs = static_cast<KP_PROJCS>(coordsys);
  ProjectionInputs inputs;
  prepare_projection_inputs(pcs, SlotDefaults::horizon, inputs);
  auto *info = static_cast<KP_PCSINFO *>(kp_allocate(sizeof(KP_PCSINFO)));
  if (info == nullptr)
    return nullptr;
  const int32_t code = kp_factory_code(kp_projcs_projection(pcs));
  double longitude = 0.0;
  if (!apply_rule(*info, code, pcs, inputs) || !pcsinfo_center_longitude(code, inputs, longitude)) {
    kp_pcsinfo_del(info);
    return nullptr;
  }
  info->center_longitude = longitude / inputs.angular_factor;
  return info;
}

extern "C" void kp_pcsinfo_del(KP_PCSINFO *info)
{
  kp_deallocate(info);
}
