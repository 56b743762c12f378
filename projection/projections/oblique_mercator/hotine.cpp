// Hotine's oblique Mercator and the rectified skew orthomorphic projection:
// the u/v conversions on the aposphere (v across the central line, u along
// it, from the natural origin), and the projection functions of the seven
// rows, which measure u from the natural origin or from the centre and
// rotate the skew axes by the azimuth of the central line or by the
// rectification angle.
#include "kp_projections.h"

#include "projections/oblique_mercator/hotine_setup.h"
#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

struct Skew {
  double e2;
  const double *c;
};

// A point 90 degrees from the central line (U = +-1; at the poles of the
// earth, when the central line crosses the equator due east or west) lies on
// the poles of the oblique cylinder and has no image.
bool no_image_at_cylinder_pole(double big_u, double *point)
{
  if (std::fabs(big_u) <= 1.0 && !near_equal(std::fabs(big_u), 1.0))
    return false;
  set_no_image(point);
  return true;
}

bool forward_uv(const Skew &s, double *point)
{
  const double *c = s.c;
  const double a_over_b = c[kHotineAOverB];
  const double phi = point[1];
  if (near_equal(std::fabs(phi), kHalfPi)) {
    if (no_image_at_cylinder_pole(c[kHotineSinGamma0], point))
      return false;
    const double half_gamma0 = c[kHotineHalfGamma0];
    const double towards = phi >= 0.0 ? kQuarterPi - half_gamma0 : kQuarterPi + half_gamma0;
    point[0] = a_over_b * std::log(std::tan(towards));
    point[1] = a_over_b * phi;
    return true;
  }
  const double b = c[kHotineB];
  const double bl = b * kp_delta(point[0] - c[kHotineLambda0]);
  const double log_q =
      b * std::log(std::tan(kQuarterPi + kp_phi_to_chi(s.e2, phi) / 2.0)) + c[kHotineLogE];
  const double sn = std::sinh(log_q);
  const double cs = std::cosh(log_q);
  const double v_term = std::sin(bl);
  const double sin_g0 = c[kHotineSinGamma0];
  const double cos_g0 = c[kHotineCosGamma0];
  const double u = a_over_b * std::atan2(sn * cos_g0 + v_term * sin_g0, std::cos(bl));
  const double big_u = (sn * sin_g0 - v_term * cos_g0) / cs;
  if (no_image_at_cylinder_pole(big_u, point))
    return false;
  point[0] = a_over_b * 0.5 * std::log((1.0 - big_u) / (1.0 + big_u));
  point[1] = u;
  return true;
}

void inverse_uv(const Skew &s, double *point)
{
  const double *c = s.c;
  const double k = c[kHotineBOverA];
  const double b = c[kHotineB];
  const double v = point[0];
  const double u = point[1];
  const double sh = std::sinh(k * v);
  const double sn = std::sin(k * u);
  const double cs = std::cos(k * u);
  const double sin_g0 = c[kHotineSinGamma0];
  const double cos_g0 = c[kHotineCosGamma0];
  point[0] = kp_delta(c[kHotineLambda0] + std::atan2(sh * cos_g0 + sn * sin_g0, cs) / b);
  const double big_u = (sn * cos_g0 - sh * sin_g0) / std::cosh(k * v);
  if (big_u >= 1.0 || big_u <= -1.0) {
    point[1] = big_u >= 0.0 ? kHalfPi : -kHalfPi;
    return;
  }
  const double chi =
      2.0 * std::atan(
                std::exp((0.5 * std::log((1.0 + big_u) / (1.0 - big_u)) - c[kHotineLogE]) / b)) -
      kHalfPi;
  point[1] = kp_chi_to_phi(s.e2, chi);
}

using Setup = int32_t (*)(const double *, const double *, double *);

// The u/v conversion with the record's values, or without one with the
// set-up of its form; a refused set-up converts nothing.
template <auto convert, Setup setup>
int32_t convert_uv(const double *spheroid, const double *parameters, int32_t n, double *points,
                   const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kHotineValues];
  if (dvals == nullptr) {
    if (setup(spheroid, parameters, local) == 0)
      return 0;
    dvals = local;
  }
  return convert_each<convert>(Skew{spheroid[1], dvals}, n, points);
}

// The constants record a projection function works with: the system's, or
// one built for the call with the row's constants function and freed after.
class CallRecord
{
public:
  CallRecord(KP_PCSCONST_FUNC constants, const double *spheroid, const double *parameters,
             const int32_t *ivals, const double *dvals)
      : ivals_(ivals), dvals_(dvals)
  {
    if (dvals != nullptr)
      return;
    owned_ = kp_pcsconstants_new();
    if (owned_ == nullptr || constants(owned_, spheroid, parameters) == 0)
      return;
    ivals_ = kp_pcsconstants_ivals(owned_);
    dvals_ = kp_pcsconstants_dvals(owned_);
  }
  ~CallRecord()
  {
    kp_pcsconstants_del(owned_);
  }
  CallRecord(const CallRecord &) = delete;
  CallRecord &operator=(const CallRecord &) = delete;

  const int32_t *ivals() const
  {
    return ivals_;
  }
  const double *dvals() const
  {
    return dvals_;
  }

private:
  KP_PCSCONSTANTS owned_ = nullptr;
  const int32_t *ivals_;
  const double *dvals_;
};

enum class Origin { natural, centre };
enum class Rotation { azimuth, rectification };

// 4 pi: an XY_Plane_Rotation that asks for the rectification angle gamma0.
constexpr double kRectifyByGamma0 = 4.0 * kPi;

struct Axes {
  double cos_r;
  double sin_r;
  double uc;
};

template <Origin origin, Rotation rotation> Axes axes_of(const double *c, const double *parameters)
{
  Axes axes{c[kHotineCosAlpha], c[kHotineSinAlpha],
            origin == Origin::centre ? c[kHotineCentreU] : 0.0};
  if (rotation == Rotation::rectification) {
    const double theta = parameters[kXYPlaneRotation];
    if (near_equal(std::fabs(theta), kRectifyByGamma0)) {
      axes.cos_r = c[kHotineCosGamma0];
      axes.sin_r = c[kHotineSinGamma0];
    } else {
      axes.cos_r = std::cos(theta);
      axes.sin_r = std::sin(theta);
    }
  }
  return axes;
}

template <KP_PCSCONST_FUNC constants, KP_PROJECTION_FUNC uv_forward, Origin origin,
          Rotation rotation>
int32_t forward(const double *spheroid, const double *parameters, int32_t n, double *points,
                const int32_t *ivals, const double *dvals)
{
  const CallRecord record(constants, spheroid, parameters, ivals, dvals);
  if (record.dvals() == nullptr)
    return 0;
  const int32_t count = uv_forward(spheroid, parameters, n, points, record.ivals(), record.dvals());
  const Axes axes = axes_of<origin, rotation>(record.dvals(), parameters);
  for (int32_t i = 0; i < n; ++i) {
    double *point = points + 2 * i;
    const double v = point[0];
    const double u = origin == Origin::centre ? point[1] - axes.uc : point[1];
    point[0] = v * axes.cos_r + u * axes.sin_r;
    point[1] = u * axes.cos_r - v * axes.sin_r;
  }
  return count;
}

template <KP_PCSCONST_FUNC constants, KP_PROJECTION_FUNC uv_inverse, Origin origin,
          Rotation rotation>
int32_t inverse(const double *spheroid, const double *parameters, int32_t n, double *points,
                const int32_t *ivals, const double *dvals)
{
  const CallRecord record(constants, spheroid, parameters, ivals, dvals);
  if (record.dvals() == nullptr)
    return 0;
  const Axes axes = axes_of<origin, rotation>(record.dvals(), parameters);
  for (int32_t i = 0; i < n; ++i) {
    double *point = points + 2 * i;
    const double x = point[0];
    const double y = point[1];
    const double u = y * axes.cos_r + x * axes.sin_r;
    point[0] = x * axes.cos_r - y * axes.sin_r;
    point[1] = origin == Origin::centre ? u + axes.uc : u;
  }
  return uv_inverse(spheroid, parameters, n, points, record.ivals(), record.dvals());
}

} // namespace

extern "C" int32_t kp_hotine_azimuth_uv_fwd(const double *spheroid, const double *parameters,
                                            int32_t n, double *points, const int32_t *,
                                            const double *dvals)
{
  return convert_uv<forward_uv, hotine_azimuth_setup>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_hotine_azimuth_uv_inv(const double *spheroid, const double *parameters,
                                            int32_t n, double *points, const int32_t *,
                                            const double *dvals)
{
  return convert_uv<inverse_uv, hotine_azimuth_setup>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_hotine_two_point_uv_fwd(const double *spheroid, const double *parameters,
                                              int32_t n, double *points, const int32_t *,
                                              const double *dvals)
{
  return convert_uv<forward_uv, hotine_two_point_setup>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_hotine_two_point_uv_inv(const double *spheroid, const double *parameters,
                                              int32_t n, double *points, const int32_t *,
                                              const double *dvals)
{
  return convert_uv<inverse_uv, hotine_two_point_setup>(spheroid, parameters, n, points, dvals);
}

#define KP_HOTINE_ROW(name, constants, uv, origin, rotation)                                       \
  extern "C" int32_t name##_fwd(const double *spheroid, const double *parameters, int32_t n,       \
                                double *points, const int32_t *ivals, const double *dvals)         \
  {                                                                                                \
    return forward<constants, uv##_fwd, Origin::origin, Rotation::rotation>(                       \
        spheroid, parameters, n, points, ivals, dvals);                                            \
  }                                                                                                \
  extern "C" int32_t name##_inv(const double *spheroid, const double *parameters, int32_t n,       \
                                double *points, const int32_t *ivals, const double *dvals)         \
  {                                                                                                \
    return inverse<constants, uv##_inv, Origin::origin, Rotation::rotation>(                       \
        spheroid, parameters, n, points, ivals, dvals);                                            \
  }

KP_HOTINE_ROW(kp_hotine_azimuth_natorigin, kp_hotine_azimuth_const, kp_hotine_azimuth_uv, natural,
              azimuth)
KP_HOTINE_ROW(kp_hotine_azimuth_center, kp_hotine_azimuth_const, kp_hotine_azimuth_uv, centre,
              azimuth)
KP_HOTINE_ROW(kp_hotine_two_point_natorigin, kp_hotine_two_point_const, kp_hotine_two_point_uv,
              natural, azimuth)
KP_HOTINE_ROW(kp_hotine_two_point_center, kp_hotine_two_point_const, kp_hotine_two_point_uv, centre,
              azimuth)
KP_HOTINE_ROW(kp_rso_natorigin, kp_hotine_azimuth_const, kp_hotine_azimuth_uv, natural,
              rectification)
KP_HOTINE_ROW(kp_rso_center, kp_hotine_azimuth_const, kp_hotine_azimuth_uv, centre, rectification)

#undef KP_HOTINE_ROW
