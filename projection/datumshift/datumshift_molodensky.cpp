// The standard and abridged Molodensky methods: shifts computed directly on
// the source spheroid, without geocentric coordinates.
#include "kp_datumshift.h"

#include "datumshift/datumshift_point.h"
#include "kp_geodetic.h"

#include <cmath>

namespace {

struct Terms {
    double a, e2, f, da, df;
    double dx, dy, dz;
};

Terms terms(const double *s1, const double *s2, const double *values)
{
    const double f1 = 1.0 - std::sqrt(1.0 - s1[1]);
    const double f2 = 1.0 - std::sqrt(1.0 - s2[1]);
    return Terms{s1[0], s1[1], f1, s2[0] - s1[0], f2 - f1, values[0], values[1], values[2]};
}

// cos(phi) too small to divide by, with the library's common tolerance.
bool is_zero(double c) { return std::fabs(c) <= (1.0 + std::fabs(c) / 2.0) * KP_GEODETIC_TOLERANCE; }

enum class Form { standard, abridged };

int32_t molodensky(Form form, const double *s1, const double *s2, const double *values, int32_t n,
                   double *points, double *heights)
{
    const Terms t = terms(s1, s2, values);
    for (int32_t i = 0; i < n; ++i) {
        const double lambda = points[2 * static_cast<int64_t>(i)];
        const double phi = points[2 * static_cast<int64_t>(i) + 1];
        const double h = kp::input_height(heights, i);
        const double sp = std::sin(phi), cp = std::cos(phi), sl = std::sin(lambda), cl = std::cos(lambda);
        const double m = kp_m(t.a, t.e2, phi), nn = kp_n(t.a, t.e2, phi), w = kp_w(t.e2, phi);
        const double common = -t.dx * sp * cl - t.dy * sp * sl + t.dz * cp;
        const double up = t.dx * cp * cl + t.dy * cp * sl + t.dz * sp;
        double dphi, dlambda, dh;
        if (form == Form::standard) {
            dphi = (common + t.da * t.e2 * sp * cp / w +
                    t.df * sp * cp * (m / (1.0 - t.f) + nn * (1.0 - t.f))) /
                   (m + h);
            dlambda = is_zero(cp) ? 0.0 : (-t.dx * sl + t.dy * cl) / ((nn + h) * cp);
            dh = up - t.da * w + t.df * (1.0 - t.f) * t.a * sp * sp / w;
        } else {
            const double k = t.a * t.df + t.f * t.da;
            dphi = (common + 2.0 * k * sp * cp) / m;
            dlambda = is_zero(cp) ? 0.0 : (-t.dx * sl + t.dy * cl) / (nn * cp);
            dh = up + k * sp * sp - t.da;
        }
        kp::finish_point(points, heights, i, phi + dphi, lambda + dlambda, h + dh);
    }
    return n;
}

// The inverse: the forward formula with negated translations, evaluated on
// the target spheroid towards the source.
int32_t molodensky_inverse(Form form, const double *s1, const double *s2, const double *values, int32_t n,
                           double *points, double *heights)
{
    double negated[16] = {-values[0], -values[1], -values[2]};
    return molodensky(form, s2, s1, negated, n, points, heights);
}

}  // namespace

extern "C" int32_t kp_molodensky_fwd(const double *s1, const double *s2, const double *values, const char *,
                                     int32_t n, double *points, double *heights, const int32_t *, const float *,
                                     const double *)
{
    return molodensky(Form::standard, s1, s2, values, n, points, heights);
}

extern "C" int32_t kp_molodensky_inv(const double *s1, const double *s2, const double *values, const char *,
                                     int32_t n, double *points, double *heights, const int32_t *, const float *,
                                     const double *)
{
    return molodensky_inverse(Form::standard, s1, s2, values, n, points, heights);
}

extern "C" int32_t kp_molodensky_abridged_fwd(const double *s1, const double *s2, const double *values,
                                              const char *, int32_t n, double *points, double *heights,
                                              const int32_t *, const float *, const double *)
{
    return molodensky(Form::abridged, s1, s2, values, n, points, heights);
}

extern "C" int32_t kp_molodensky_abridged_inv(const double *s1, const double *s2, const double *values,
                                              const char *, int32_t n, double *points, double *heights,
                                              const int32_t *, const float *, const double *)
{
    return molodensky_inverse(Form::abridged, s1, s2, values, n, points, heights);
}
