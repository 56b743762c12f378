/* Intersection of two segments in three dimensions. */
#include "ops/linsect.h"

#include <algorithm>
#include <cmath>

#include "ops/point_util.h"

using gkops::roundUnit;

namespace {

constexpr long double kLimit = static_cast<long double>(gkops::kMaxSystemUnit);

/* A segment seen in one plane: u and v span the plane, w is the third axis. */
struct PlaneSegment {
  long double u0, v0, w0, u1, v1, w1;
};

PlaneSegment view(const GkSegment3D &s, int level) {
  if (level == 0) return {(long double)s.x0, (long double)s.y0, (long double)s.z0, (long double)s.x1, (long double)s.y1, (long double)s.z1};
  return {(long double)s.x0, (long double)s.z0, (long double)s.y0, (long double)s.x1, (long double)s.z1, (long double)s.y1};
}

bool inRange(long double v, long double lo, long double hi) { return v >= lo && v <= hi; }

bool spansOverlap(long double a0, long double a1, long double b0, long double b1) {
  return std::min(a0, a1) <= std::max(b0, b1) && std::min(b0, b1) <= std::max(a0, a1);
}

bool inSpan(long double v, long double a, long double b) { return v >= std::min(a, b) && v <= std::max(a, b); }

int32_t intersect(const GkSegment3D &sa, const GkSegment3D &sb, int level, int64_t *out) {
  const PlaneSegment A = view(sa, level), B = view(sb, level);
  const long double au = A.u1 - A.u0, av = A.v1 - A.v0;
  const long double bu = B.u0 - B.u1, bv = B.v0 - B.v1;
  const long double cu = B.u0 - A.u0, cv = B.v0 - A.v0;
  const long double d = au * bv - bu * av;
  const long double n1 = cu * bv - bu * cv;
  const long double n2 = cv * au - cu * av;

  if (d == 0) {
    if (n1 != 0 || n2 != 0) return 0;
    if (!spansOverlap(A.u0, A.u1, B.u0, B.u1) || !spansOverlap(A.v0, A.v1, B.v0, B.v1) ||
        !spansOverlap(A.w0, A.w1, B.w0, B.w1))
      return 0;
    if (level == 1) return 2;
    const int32_t r = intersect(sa, sb, 1, out);
    if (r == 1) std::swap(out[1], out[2]);
    return r;
  }

  const bool inside = n1 * (d - n1) >= 0 && n2 * (d - n2) >= 0;
  const long double x = A.u0 + (n1 / d) * au;
  const long double y = A.v0 + (n1 / d) * av;
  const long double vLo = level == 0 ? 0 : -kLimit, wLo = level == 0 ? -kLimit : 0;
  if (!inRange(x, 0, kLimit) || !inRange(y, vLo, kLimit)) return 0;

  const long double t = std::fabs(au) <= std::fabs(av) ? (y - A.v0) / av : (x - A.u0) / au;
  const long double za = A.w0 + t * (A.w1 - A.w0);
  const long double u = std::fabs(bu) <= std::fabs(bv) ? (y - B.v1) / bv : (x - B.u1) / bu;
  const long double zb = B.w1 + u * (B.w0 - B.w1);
  if (!inRange(za, wLo, kLimit) || !inRange(zb, wLo, kLimit)) return 0;
  const int64_t rza = roundUnit(za), rzb = roundUnit(zb);
  if (rza != rzb) return 0;

  out[0] = roundUnit(x);
  out[1] = roundUnit(y);
  out[2] = rza;
  if (inside) return 1;
  const long double ox = out[0], oy = out[1], oz = out[2];
  const bool onA = inSpan(ox, A.u0, A.u1) && inSpan(oy, A.v0, A.v1) && inSpan(oz, A.w0, A.w1);
  const bool onB = inSpan(ox, B.u0, B.u1) && inSpan(oy, B.v0, B.v1) && inSpan(oz, B.w0, B.w1);
  return onA && onB ? 1 : 0;
}

} // namespace

extern "C" int32_t GksLSect3D(const GkSegment3D *a, const GkSegment3D *b, int64_t *out) {
  return intersect(*a, *b, 0, out);
}
