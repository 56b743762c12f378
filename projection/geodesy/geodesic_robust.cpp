// Inverse geodesic problem on the auxiliary sphere. The points are first
// brought to a canonical position (first point south of the equator and
// farther from it, eastward longitude difference in [0, pi]); the azimuth
// alpha1 at the first point is then the root of lambda12(alpha1) - lambda12,
// an increasing function on [0, pi] whose derivative is the reduced length
// over (a cos(alpha2) cos(beta2)).
#include "geodesy/geodesic_robust.h"

#include "geodesy/geodesic_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kp
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Square root of the smallest normal double: stands in for a cosine of 0.
constexpr double kTiny = 1.4916681462400413e-154;
// The longitude residual, in radians, that counts as solved.
constexpr double kResidualTolerance = 8.0 * kEpsilon;
// Newton steps before only halving the bracket remains; halving a bracket of
// pi takes about 55 steps to reach the last bit, so the total bound is a
// bound on work that never cuts a solution short.
constexpr int kNewtonSteps = 20;
constexpr int kMaxEvaluations = kNewtonSteps + 70;
// The astroid start is used up to this third flattening; beyond it the
// spherical start serves.
constexpr double kAstroidMaxN = 0.1;

struct Spheroid {
  double a, f, f1, e2, ep2, n, b;
  LongitudeSeries longitude;

  Spheroid(double a_, double f_)
      : a(a_), f(f_), f1(1.0 - f_), e2(f_ * (2.0 - f_)), ep2(e2 / (f1 * f1)), n(f_ / (2.0 - f_)),
        b(a_ * f1), longitude(n)
  {
  }
};

// The arguments of these norms are sines and cosines, far from overflow, so
// the plain square root serves (and costs a fraction of hypot).
double norm(double x, double y)
{
  return std::sqrt(x * x + y * y);
}

void normalize(double &s, double &c)
{
  const double h = norm(s, c);
  s /= h;
  c /= h;
}

double expansion_parameter(double k2)
{
  return k2 / (2.0 * (1.0 + std::sqrt(1.0 + k2)) + k2);
}

// The two points in canonical position, as reduced latitudes beta.
struct Canonical {
  double sbet1, cbet1, dn1;
  double sbet2, cbet2, dn2;
  double lam12, slam12, clam12;
};

struct Lengths {
  double s12b; // distance over b
  double m12b; // reduced length over b
};

Lengths lengths(double eps, double sig12, double ssig1, double csig1, double dn1, double ssig2,
                double csig2, double dn2)
{
  const SineSeries c1 = series_c1(eps), c2 = series_c2(eps);
  const double a1m1 = series_a1_minus_1(eps), a2m1 = series_a2_minus_1(eps);
  const double b1 = sine_series_sum(c1, ssig2, csig2) - sine_series_sum(c1, ssig1, csig1);
  const double b2 = sine_series_sum(c2, ssig2, csig2) - sine_series_sum(c2, ssig1, csig1);
  const double a1 = 1.0 + a1m1, a2 = 1.0 + a2m1;
  const double j12 = (a1m1 - a2m1) * sig12 + (a1 * b1 - a2 * b2);
  return Lengths{a1 * (sig12 + b1),
                 dn2 * (csig1 * ssig2) - dn1 * (ssig1 * csig2) - csig1 * csig2 * j12};
}

// The line leaving the first point at azimuth alpha1 (sine, cosine), followed
// to the latitude of the second point.
struct Trial {
  double residual;   // lambda12(alpha1) - lambda12
  double derivative; // of the residual with respect to alpha1
  double salp2, calp2;
  double s12b;
};

Trial follow(const Spheroid &sph, const Canonical &p, double salp1, double calp1)
{
  // A line along the equator is the limit of lines that leave it southwards.
  if (p.sbet1 == 0.0 && calp1 == 0.0)
    calp1 = -kTiny;
  const double salp0 = salp1 * p.cbet1;
  const double calp0 = norm(calp1, salp1 * p.sbet1);

  double ssig1 = p.sbet1, csig1 = calp1 * p.cbet1;
  const double somg1 = salp0 * p.sbet1, comg1 = csig1;
  normalize(ssig1, csig1);

  // alpha2 from Clairaut's relation; its cosine from a form that keeps its
  // precision when alpha2 is near pi/2.
  const double salp2 = p.cbet2 != p.cbet1 ? salp0 / p.cbet2 : salp1;
  double calp2 = std::fabs(calp1);
  if (p.cbet2 != p.cbet1 || std::fabs(p.sbet2) != -p.sbet1) {
    const double widening = p.cbet1 < -p.sbet1 ? (p.cbet2 - p.cbet1) * (p.cbet1 + p.cbet2)
                                               : (p.sbet1 - p.sbet2) * (p.sbet1 + p.sbet2);
    calp2 = std::sqrt((calp1 * p.cbet1) * (calp1 * p.cbet1) + widening) / p.cbet2;
  }
  double ssig2 = p.sbet2, csig2 = calp2 * p.cbet2;
  const double somg2 = salp0 * p.sbet2, comg2 = csig2;
  normalize(ssig2, csig2);

  const double sig12 =
      std::atan2(std::max(0.0, csig1 * ssig2 - ssig1 * csig2), csig1 * csig2 + ssig1 * ssig2);
  const double somg12 = std::max(0.0, comg1 * somg2 - somg1 * comg2);
  const double comg12 = comg1 * comg2 + somg1 * somg2;
  // omega12 - lambda12 in one step, without losing digits to the difference.
  const double eta =
      std::atan2(somg12 * p.clam12 - comg12 * p.slam12, comg12 * p.clam12 + somg12 * p.slam12);

  const double k2 = calp0 * calp0 * sph.ep2;
  const double eps = expansion_parameter(k2);
  const SineSeries c3 = sph.longitude.c3(eps);
  const double b312 = sine_series_sum(c3, ssig2, csig2) - sine_series_sum(c3, ssig1, csig1);
  const double domg12 = -sph.f * sph.longitude.a3(eps) * salp0 * (sig12 + b312);

  const double dn1 = std::sqrt(1.0 + k2 * ssig1 * ssig1), dn2 = std::sqrt(1.0 + k2 * ssig2 * ssig2);
  const Lengths len = lengths(eps, sig12, ssig1, csig1, dn1, ssig2, csig2, dn2);
  // At alpha2 = pi/2 the general derivative is 0/0; its limit is finite.
  const double derivative =
      calp2 == 0.0 ? -2.0 * sph.f1 * p.dn1 / p.sbet1 : len.m12b * sph.f1 / (calp2 * p.cbet2);
  return Trial{eta + domg12, derivative, salp2, calp2, len.s12b};
}

// Positive root k of k^4 + 2k^3 + (1 - x^2 - y^2) k^2 - 2 y^2 k - y^2 = 0,
// from the closed form of the quartic's resolvent cubic.
double astroid(double x, double y)
{
  const double p = x * x, q = y * y;
  const double r = (p + q - 1.0) / 6.0;
  if (q == 0.0 && r <= 0.0)
    return 0.0;
  const double s = p * q / 4.0;
  const double r2 = r * r, r3 = r * r2;
  const double disc = s * (s + 2.0 * r3);
  double u = r;
  if (disc >= 0.0) {
    double t3 = s + r3;
    // Add the root with the sign of t3 to avoid cancellation.
    t3 += t3 < 0.0 ? -std::sqrt(disc) : std::sqrt(disc);
    const double t = std::cbrt(t3);
    u += t + (t != 0.0 ? r2 / t : 0.0);
  } else {
    const double angle = std::atan2(std::sqrt(-disc), -(s + r3));
    u += 2.0 * r * std::cos(angle / 3.0);
  }
  const double v = std::sqrt(u * u + q);
  const double uv = u < 0.0 ? q / (v - u) : u + v;
  const double w = (uv - q) / (2.0 * v);
  return uv / (std::sqrt(uv + w * w) + w);
}

// First guess of alpha1: the great circle on the auxiliary sphere with the
// longitude difference scaled to the mean latitude, or, for nearly antipodal
// points, the solution of the astroid equation.
struct Azimuth {
  double s, c;
};

Azimuth starting_azimuth(const Spheroid &sph, const Canonical &p)
{
  const double sbet12 = p.sbet2 * p.cbet1 - p.cbet2 * p.sbet1;
  const double cbet12 = p.cbet2 * p.cbet1 + p.sbet2 * p.sbet1;
  const double sbet12a = p.sbet2 * p.cbet1 + p.cbet2 * p.sbet1;
  double somg12 = p.slam12, comg12 = p.clam12;
  if (cbet12 >= 0.0 && sbet12 < 0.5 && p.cbet2 * p.lam12 < 0.5) {
    double sbetm2 = (p.sbet1 + p.sbet2) * (p.sbet1 + p.sbet2);
    sbetm2 /= sbetm2 + (p.cbet1 + p.cbet2) * (p.cbet1 + p.cbet2);
    const double omg12 = p.lam12 / (sph.f1 * std::sqrt(1.0 + sph.ep2 * sbetm2));
    somg12 = std::sin(omg12);
    comg12 = std::cos(omg12);
  }
  double salp1 = p.cbet2 * somg12;
  double calp1 = comg12 >= 0.0 ? sbet12 + p.cbet2 * p.sbet1 * somg12 * somg12 / (1.0 + comg12)
                               : sbet12a - p.cbet2 * p.sbet1 * somg12 * somg12 / (1.0 - comg12);
  const double ssig12 = norm(salp1, calp1);
  const double csig12 = p.sbet1 * p.sbet2 + p.cbet1 * p.cbet2 * comg12;

  const bool nearly_antipodal = std::fabs(sph.n) <= kAstroidMaxN && csig12 < 0.0 &&
                                ssig12 < 6.0 * std::fabs(sph.n) * kPi * p.cbet1 * p.cbet1;
  if (nearly_antipodal) {
    // Scale so that the antipode is the origin and the cut ends at x = -1.
    const double k2 = p.sbet1 * p.sbet1 * sph.ep2;
    const double lamscale = sph.f * p.cbet1 * sph.longitude.a3(expansion_parameter(k2)) * kPi;
    const double betscale = lamscale * p.cbet1;
    const double x = std::atan2(-p.slam12, -p.clam12) / lamscale;
    const double y = sbet12a / betscale;
    if (y > -200.0 * kEpsilon && x > -1.0 - 1000.0 * std::sqrt(kEpsilon)) {
      // On the cut itself.
      salp1 = std::min(1.0, -x);
      calp1 = -std::sqrt(1.0 - salp1 * salp1);
    } else {
      const double k = astroid(x, y);
      const double omg12a = lamscale * (-x * k / (1.0 + k));
      somg12 = std::sin(omg12a);
      comg12 = -std::cos(omg12a);
      salp1 = p.cbet2 * somg12;
      calp1 = sbet12a - p.cbet2 * p.sbet1 * somg12 * somg12 / (1.0 - comg12);
    }
  }
  // A due-south start (the meridian through the pole) is kept exact.
  if (salp1 == 0.0 && calp1 < 0.0)
    return Azimuth{0.0, -1.0};
  if (!(salp1 > 0.0))
    return Azimuth{1.0, 0.0};
  normalize(salp1, calp1);
  return Azimuth{salp1, calp1};
}

struct CanonicalSolution {
  double s12b, salp1, calp1, salp2, calp2;
};

// Along a meridian; the result holds when the line is short of its conjugate
// point.
bool solve_meridian(const Spheroid &sph, const Canonical &p, CanonicalSolution &out)
{
  const double salp1 = p.slam12, calp1 = p.clam12;
  const double ssig1 = p.sbet1, csig1 = calp1 * p.cbet1;
  const double ssig2 = p.sbet2, csig2 = p.cbet2;
  const double sig12 =
      std::atan2(std::max(0.0, csig1 * ssig2 - ssig1 * csig2), csig1 * csig2 + ssig1 * ssig2);
  const Lengths len =
      lengths(expansion_parameter(sph.ep2), sig12, ssig1, csig1, p.dn1, ssig2, csig2, p.dn2);
  if (sig12 >= 1.0 && len.m12b < 0.0)
    return false;
  out = CanonicalSolution{sig12 < 3.0 * kTiny ? 0.0 : len.s12b, salp1, calp1, 0.0, 1.0};
  return true;
}

// alpha1 is carried as its sine and cosine, and moved by rotations and by
// the normalised mean of the bracket's ends: next to the equator the root
// lies within a few units in the last place of pi/2 as an angle, but its
// cosine still has all its digits there.
CanonicalSolution solve_general(const Spheroid &sph, const Canonical &p)
{
  const Azimuth start = starting_azimuth(sph, p);
  double salp1 = start.s, calp1 = start.c;
  Azimuth low{kTiny, 1.0}, high{kTiny, -1.0};
  // The angle from u to v, in (-pi, pi], by its sine and cosine.
  const auto sin_between = [](const Azimuth &u, double s, double c) { return s * u.c - c * u.s; };
  Trial trial{};
  for (int evaluation = 0; evaluation < kMaxEvaluations; ++evaluation) {
    trial = follow(sph, p, salp1, calp1);
    if (std::fabs(trial.residual) <= kResidualTolerance)
      break;
    if (trial.residual > 0.0)
      high = Azimuth{salp1, calp1};
    else
      low = Azimuth{salp1, calp1};
    bool stepped = false;
    if (evaluation < kNewtonSteps && trial.derivative > 0.0) {
      const double step = -trial.residual / trial.derivative;
      if (std::fabs(step) < kPi) {
        const double ss = std::sin(step), cs = std::cos(step);
        const double ns = salp1 * cs + calp1 * ss, nc = calp1 * cs - salp1 * ss;
        if (ns > 0.0 && sin_between(low, ns, nc) > 0.0 && sin_between(high, ns, nc) < 0.0) {
          stepped = ns != salp1 || nc != calp1;
          salp1 = ns;
          calp1 = nc;
        }
      }
    }
    if (!stepped) {
      const double ns = (low.s + high.s) / 2.0, nc = (low.c + high.c) / 2.0;
      if (std::isnan(ns) || std::isnan(nc) || (ns == salp1 && nc == calp1))
        break;
      salp1 = ns;
      calp1 = nc;
    }
    normalize(salp1, calp1);
  }
  return CanonicalSolution{trial.s12b, salp1, calp1, trial.salp2, trial.calp2};
}

} // namespace

GeodesicSolution geodesic_inverse_robust(double a, double f, double phi1, double phi2,
                                         double lambda12)
{
  const Spheroid sph(a, f);
  const double lonsign = lambda12 < 0.0 ? -1.0 : 1.0;
  Canonical p{};
  p.lam12 = std::fabs(lambda12);
  p.slam12 = p.lam12 == kPi ? 0.0 : std::sin(p.lam12);
  p.clam12 = std::cos(p.lam12);

  const bool swapped = std::fabs(phi1) < std::fabs(phi2);
  if (swapped)
    std::swap(phi1, phi2);
  const double latsign = phi1 < 0.0 ? 1.0 : -1.0;
  phi1 *= latsign;
  phi2 *= latsign;

  auto reduce = [&sph](double phi, double &sbet, double &cbet) {
    sbet = sph.f1 * std::sin(phi);
    cbet = std::cos(phi);
    normalize(sbet, cbet);
    cbet = std::max(kTiny, cbet);
  };
  reduce(phi1, p.sbet1, p.cbet1);
  reduce(phi2, p.sbet2, p.cbet2);
  // Rounding must not undo the order of the latitudes' magnitudes.
  if (p.cbet1 < -p.sbet1) {
    if (p.cbet2 == p.cbet1)
      p.sbet2 = std::copysign(p.sbet1, p.sbet2);
  } else if (std::fabs(p.sbet2) == -p.sbet1) {
    p.cbet2 = p.cbet1;
  }
  p.dn1 = std::sqrt(1.0 + sph.ep2 * p.sbet1 * p.sbet1);
  p.dn2 = std::sqrt(1.0 + sph.ep2 * p.sbet2 * p.sbet2);

  CanonicalSolution sol{};
  const bool meridian = (p.lam12 == 0.0 || p.sbet1 == -1.0) && solve_meridian(sph, p, sol);
  if (!meridian) {
    if (p.sbet1 == 0.0 && p.lam12 <= sph.f1 * kPi)
      sol = CanonicalSolution{p.lam12 / sph.f1, 1.0, 0.0, 1.0, 0.0}; // along the equator
    else
      sol = solve_general(sph, p);
  }

  // Back from the canonical position. Swapping the ends reverses the line,
  // which turns both azimuths half round, and reverses the longitude
  // difference, which mirrors them east to west: together only the
  // north-south component changes sign.
  if (swapped) {
    std::swap(sol.salp1, sol.salp2);
    std::swap(sol.calp1, sol.calp2);
  }
  const double ns = swapped ? -latsign : latsign;
  return GeodesicSolution{sph.b * sol.s12b, std::atan2(lonsign * sol.salp1, ns * sol.calp1),
                          std::atan2(lonsign * sol.salp2, ns * sol.calp2)};
}

} // namespace kp
