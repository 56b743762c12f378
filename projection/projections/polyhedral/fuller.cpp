// Fuller's projection on the sphere of radius a: each point goes to the
// icosahedron face of the nearest centre, is projected on the face plane
// and moved by Gray's transformation, and the face is placed on the unfolded
// map; faces 6 and 17 are cut in pieces placed apart. Option (slot 15)
// draws a single face whole.
#include "kp_projections.h"

#include "projections/conversion_pair.h"
#include "projections/polyhedral/fuller_tables.h"

using namespace kp::projections;
using namespace kp::fuller;

namespace
{

// The Option: its integer part, 0 when negative or above 20, unless one of
// the joinings 106, 117, 206 and 217.
int32_t option_of(double value)
{
  const double option = std::trunc(value + 0.001);
  if (!(option >= 0.0))
    return 0;
  if (option == 106.0 || option == 117.0 || option == 206.0 || option == 217.0)
    return static_cast<int32_t>(option);
  return option > 20.0 ? 0 : static_cast<int32_t>(option);
}

struct Setting {
  double a;
  int32_t option;
};

Setting setting(const double *spheroid, const double *parameters, const double *)
{
  return {spheroid[0], option_of(parameters[kHeightOrOption])};
}

void turn_about_x(double angle, double &y, double &z)
{
  const double c = std::cos(angle), s = std::sin(angle);
  const double turned_y = y * c + z * s;
  z = -y * s + z * c;
  y = turned_y;
}

// The face a point lies on: the first whose centre is within the inner
// radius, else the nearest; with an Option, the Option's face for points
// not within an inner radius.
int32_t face_of(const Setting &s, double lambda, double phi)
{
  int32_t face = 1;
  double nearest = 1e60;
  for (int32_t f = 1; f <= kFaces; ++f) {
    double d = 0.0;
    kp_geodesic_distance(s.a, 0.0, gcentroid[f][0], gcentroid[f][1], lambda, phi, &d, nullptr,
                         nullptr);
    if (d < kInnerRadius * s.a)
      return f;
    if (d < nearest) {
      nearest = d;
      face = f;
    }
  }
  const int32_t named = s.option % 100;
  if (s.option != 0 && face != named &&
      (nearest < kOuterRadius * s.a || near_equal(nearest, kOuterRadius * s.a)))
    return named;
  return face;
}

// The slot of a point of face 6 or 17 (the pieces they are cut in), after
// the Option's joinings.
int32_t slot_of(const Setting &s, int32_t face, double xf, double yf)
{
  const double half = s.a * kSide / 2.0;
  const double top = s.a * kSide / kSqrt3, bottom = -s.a * kSide / (2.0 * kSqrt3);
  int32_t slot = face;
  if (face == 6) {
    // The right half of the face.
    if (kp_intriangle(0.0, top, 0.0, bottom, half, bottom, xf, yf) != 0 || xf > 0.0)
      slot = 21;
  } else if (face == 17) {
    // The third between the top vertex, the lower left one and the centre.
    if (kp_intriangle(0.0, top, -half, bottom, 0.0, 0.0, xf, yf) != 0)
      slot = 22;
    else if (!(xf == 0.0 && yf == 0.0)) {
      const double theta = std::atan2(yf, xf);
      if (theta > kHalfPi || theta < -2.617993877991494)
        slot = 22;
    }
  }
  switch (s.option) {
  case 106:
    return slot == 21 ? 6 : slot;
  case 6:
    return slot == 6 || slot == 21 ? 23 : slot;
  case 17:
  case 117:
    return slot == 22 ? 17 : slot;
  case 206:
    return slot == 6 ? 21 : slot;
  case 217:
    return slot == 17 ? 22 : slot;
  default:
    return slot;
  }
}

void forward(const Setting &s, double *point)
{
  const double lambda = kp_delta(point[0]), phi = point[1];
  const int32_t face = face_of(s, lambda, phi);
  const double *r = rotation[face];
  double x, y, z, phi2, lambda2, h;
  kp_curv_to_cart(s.a, 0.0, phi, kp_delta(lambda + r[0]), 0.0, &x, &y, &z);
  turn_about_x(r[1], y, z);
  kp_cart_to_curv(s.a, 0.0, x, y, z, &phi2, &lambda2, &h);
  kp_curv_to_cart(s.a, 0.0, phi2, kp_delta(lambda2 + r[2]), 0.0, &x, &y, &z);
  // Gnomonic on the face plane, then Gray's angles from the face's sides.
  const double scale = kZ0 / (z / s.a);
  const double xg = scale * x / s.a, yg = scale * y / s.a;
  const double p1 = (0.3035309991033431 + yg) / (kSqrt3 / 2.0);
  const double p2 = (kH - p1) / 2.0 + xg;
  const double p3 = kH - p1 - p2;
  const double a1 = kG + std::atan((p1 - kHalfH) / kCosG);
  const double a2 = kG + std::atan((p2 - kHalfH) / kCosG);
  const double a3 = kG + std::atan((p3 - kHalfH) / kCosG);
  const double xf = s.a * (a2 - a3) / 2.0;
  const double yf = s.a * (2.0 * a1 - a2 - a3) / (2.0 * kSqrt3);
  const int32_t slot = slot_of(s, face, xf, yf);
  const double theta = plane_rotation[slot];
  point[0] = s.a * xy_shift[slot][0] + xf * std::cos(theta) - yf * std::sin(theta);
  point[1] = s.a * xy_shift[slot][1] + xf * std::sin(theta) + yf * std::cos(theta);
}

// C(U, W) about P: twice the signed area of P U W.
double cross(const double *u, const double *w, double px, double py)
{
  return (u[0] - px) * (w[1] - py) - (u[1] - py) * (w[0] - px);
}

struct MapTriangle {
  double v[3][2];
};

MapTriangle map_triangle(int32_t t)
{
  MapTriangle m;
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t *vertex = kMapVertices[kMapTriangles[t][i]];
    m.v[i][0] = vertex[0] * kUx;
    m.v[i][1] = vertex[1] * kUy;
  }
  return m;
}

bool holds(int32_t t, double x, double y)
{
  const MapTriangle m = map_triangle(t);
  return kp_intriangle(m.v[0][0], m.v[0][1], m.v[1][0], m.v[1][1], m.v[2][0], m.v[2][1], x, y) != 0;
}

// How far outside triangle t the point lies (0 inside, negative outside).
double measure(int32_t t, double x, double y)
{
  const MapTriangle m = map_triangle(t);
  int8_t turn;
  uint8_t kind;
  kp_isccw(m.v[0][0], m.v[0][1], m.v[1][0], m.v[1][1], m.v[2][0], m.v[2][1], &turn, &kind);
  double least = 0.0;
  for (int32_t i = 0; i < 3; ++i)
    least = std::fmin(least, turn * cross(m.v[i], m.v[(i + 1) % 3], x, y) / 2.0);
  return least;
}

// The first of the candidate triangles that holds the point, else the one it
// lies nearest outside when within the margin; 0 for none.
int32_t choose(const int32_t *candidates, int32_t count, double x, double y, double margin)
{
  for (int32_t i = 0; i < count; ++i)
    if (holds(candidates[i], x, y))
      return candidates[i];
  int32_t best = 0;
  double largest = -1e20;
  for (int32_t i = 0; i < count; ++i) {
    const double m = measure(candidates[i], x, y);
    if (m > largest) {
      largest = m;
      best = candidates[i];
    }
  }
  return largest > margin ? best : 0;
}

// The slot of a map point in triangle t under the Option; 0 when the Option
// excludes it.
int32_t slot_of_triangle(const Setting &s, int32_t t, double x, double y, double margin)
{
  if (s.option == 0)
    return t == 23 ? 17 : t;
  if ((t == 24 && s.option == 6) || (t == 25 && s.option == 17))
    return t == 24 ? 23 : 17;
  if ((t == 24 && s.option == 106) || (t == 6 && s.option == 6))
    return 0;
  struct Confirmation {
    int32_t triangle, option, candidates[2], count, slot;
  };
  static constexpr Confirmation kConfirmations[] = {
      {24, 206, {21, 0}, 1, 21}, {21, 6, {24, 0}, 1, 23},  {25, 117, {17, 23}, 2, 17},
      {25, 217, {22, 0}, 1, 22}, {22, 17, {25, 0}, 1, 17},
  };
  for (const Confirmation &c : kConfirmations)
    if (c.triangle == t && c.option == s.option)
      return choose(c.candidates, c.count, x, y, margin) != 0 ? c.slot : 0;
  // Triangles 24 and 25 belong to the other joinings only.
  if (t == 24 || t == 25)
    return 0;
  return t == 23 ? 17 : t;
}

bool inverse(const Setting &s, double *point)
{
  const double xn = point[0] / s.a, yn = point[1] / s.a;
  const double margin = -5e-05 * s.a / 6378137.0;
  const int32_t last = s.option == 0 ? kTrianglesWithoutOption : kTrianglesWithOption;
  int32_t all[kTrianglesWithOption];
  for (int32_t t = 1; t <= last; ++t)
    all[t - 1] = t;
  const int32_t t = choose(all, last, xn, yn, margin);
  const int32_t slot = t == 0 ? 0 : slot_of_triangle(s, t, xn, yn, margin);
  if (slot == 0) {
    set_no_image(point);
    return false;
  }
  const double theta = plane_rotation[slot];
  const double dx = xn - xy_shift[slot][0], dy = yn - xy_shift[slot][1];
  const double xl = dx * std::cos(theta) + dy * std::sin(theta);
  const double yl = -dx * std::sin(theta) + dy * std::cos(theta);
  const int32_t face = slot == 21 || slot == 23 ? 6 : (slot == 22 ? 17 : slot);

  // Gray's inverse: A2 by Newton's method, then the face plane point.
  const double tan_g = std::tan(kG);
  double u = xl + kG;
  for (int32_t step = 0; step < 100; ++step) {
    const double b1 = u + kSqrt3 * yl - xl - kG, b2 = u - kG, b3 = u - 2.0 * xl - kG;
    const double g = std::tan(b1) + std::tan(b2) + std::tan(b3) + tan_g;
    const double slope = 1.0 / (std::cos(b1) * std::cos(b1)) + 1.0 / (std::cos(b2) * std::cos(b2)) +
                         1.0 / (std::cos(b3) * std::cos(b3));
    const double next = u - g / slope;
    const bool settled = near_equal(next, u);
    u = next;
    if (settled)
      break;
  }
  const double a1 = u - xl + kSqrt3 * yl;
  const double p1 = (std::tan(a1 - kG) + tan_g) * kCosG;
  const double p2 = (std::tan(u - kG) + tan_g) * kCosG;
  const double gx = p1 / 2.0 + p2 - kHalfH;
  const double gy = p1 * kSqrt3 / 2.0 - kHalfH / kSqrt3;
  const double rho = std::sqrt(gx * gx + gy * gy + kZ0 * kZ0);
  double x = s.a * gx / rho, y = s.a * gy / rho, z = s.a * kZ0 / rho;

  const double *r = rotation[face];
  double phi, lambda, h;
  kp_cart_to_curv(s.a, 0.0, x, y, z, &phi, &lambda, &h);
  kp_curv_to_cart(s.a, 0.0, phi, kp_delta(lambda - r[2]), 0.0, &x, &y, &z);
  turn_about_x(-r[1], y, z);
  kp_cart_to_curv(s.a, 0.0, x, y, z, &phi, &lambda, &h);
  point[0] = near_equal(std::fabs(phi), kHalfPi) ? kPi : kp_delta(lambda - r[0]);
  point[1] = phi;
  return image_on_globe(point);
}

} // namespace

KP_CONVERSION_PAIR(kp_fuller, setting, forward, inverse)
