// Datum methods that work through geocentric coordinates: geocentric
// translation, the seven-parameter rotations (Bursa-Wolf, coordinate frame,
// position vector) and Molodensky-Badekas; and the longitude rotation.
#include "kp_datumshift.h"

#include "datumshift/datumshift_point.h"
#include "kp_geodetic.h"

#include <cmath>

namespace {

struct Vec {
    double x, y, z;
};

struct Mat {
    double m[3][3];

    Vec operator*(const Vec &v) const
    {
        return Vec{m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                   m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

Vec operator+(const Vec &a, const Vec &b) { return Vec{a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(const Vec &a, const Vec &b) { return Vec{a.x - b.x, a.y - b.y, a.z - b.z}; }

// R3(rz) R2(ry) R1(rx): the coordinate-frame rotation.
Mat rotation(const double *values)
{
    const double sx = std::sin(values[3]), cx = std::cos(values[3]);
    const double sy = std::sin(values[4]), cy = std::cos(values[4]);
    const double sz = std::sin(values[5]), cz = std::cos(values[5]);
    return Mat{{{cy * cz, cx * sz + sx * sy * cz, sx * sz - cx * sy * cz},
                {-cy * sz, cx * cz - sx * sy * sz, sx * cz + cx * sy * sz},
                {sy, -sx * cy, cx * cy}}};
}

Mat scaled(const Mat &r, double factor)
{
    Mat out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = factor * r.m[i][j];
    return out;
}

// (1 + ds) R
Mat forward_matrix(const double *values) { return scaled(rotation(values), 1.0 + values[6]); }

// R^-1 / (1 + ds), with R^-1 from the cofactors of R and its determinant.
Mat inverse_matrix(const double *values)
{
    const Mat r = rotation(values);
    const auto &a = r.m;
    Mat cof;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            cof.m[j][i] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];  // transposed: the adjugate
        }
    const double det = a[0][0] * cof.m[0][0] + a[0][1] * cof.m[1][0] + a[0][2] * cof.m[2][0];
    Mat inverse;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) inverse.m[i][j] = cof.m[i][j] / det;
    return scaled(inverse, 1.0 / (1.0 + values[6]));
}

Vec translation(const double *values) { return Vec{values[0], values[1], values[2]}; }

// Moves every point through geocentric coordinates: from spheroid `from`
// to spheroid `to` by the affine map p -> move(p).
template <typename Move>
int32_t through_geocentric(const double *from, const double *to, int32_t n, double *points, double *heights,
                           Move move)
{
    for (int32_t i = 0; i < n; ++i) {
        double *point = points + 2 * static_cast<int64_t>(i);
        Vec p;
        kp_curv_to_cart(from[0], from[1], point[1], point[0], kp::input_height(heights, i), &p.x, &p.y, &p.z);
        const Vec q = move(p);
        double phi, lambda, h;
        kp_cart_to_curv(to[0], to[1], q.x, q.y, q.z, &phi, &lambda, &h);
        kp::finish_point(points, heights, i, phi, lambda, h);
    }
    return n;
}

}  // namespace

extern "C" int32_t kp_longitude_rotation_ccw(const double *, const double *, const double *values, const char *,
                                             int32_t n, double *points, double *, const int32_t *,
                                             const float *, const double *)
{
    for (int32_t i = 0; i < n; ++i) {
        double &lambda = points[2 * static_cast<int64_t>(i)];
        lambda = kp_delta(values[5] + lambda);
    }
    return n;
}

extern "C" int32_t kp_geocentric_translation_fwd(const double *s1, const double *s2, const double *values,
                                                 const char *, int32_t n, double *points, double *heights,
                                                 const int32_t *, const float *, const double *)
{
    const Vec d = translation(values);
    return through_geocentric(s1, s2, n, points, heights, [&](const Vec &p) { return p + d; });
}

extern "C" int32_t kp_geocentric_translation_inv(const double *s1, const double *s2, const double *values,
                                                 const char *, int32_t n, double *points, double *heights,
                                                 const int32_t *, const float *, const double *)
{
    const Vec d = translation(values);
    return through_geocentric(s2, s1, n, points, heights, [&](const Vec &p) { return p - d; });
}

extern "C" int32_t kp_bursa_wolf_fwd(const double *s1, const double *s2, const double *values, const char *,
                                     int32_t n, double *points, double *heights, const int32_t *, const float *,
                                     const double *)
{
    if (n < 1) return n;
    const Mat m = forward_matrix(values);
    const Vec d = translation(values);
    return through_geocentric(s1, s2, n, points, heights, [&](const Vec &p) { return m * p + d; });
}

extern "C" int32_t kp_bursa_wolf_inv(const double *s1, const double *s2, const double *values, const char *,
                                     int32_t n, double *points, double *heights, const int32_t *, const float *,
                                     const double *)
{
    if (n < 1) return n;
    const Mat m = inverse_matrix(values);
    const Vec d = translation(values);
    return through_geocentric(s2, s1, n, points, heights, [&](const Vec &p) { return m * (p - d); });
}

extern "C" int32_t kp_coordinate_frame_fwd(const double *s1, const double *s2, const double *values,
                                           const char *dataset, int32_t n, double *points, double *heights,
                                           const int32_t *ivals, const float *fvals, const double *dvals)
{
    return kp_bursa_wolf_fwd(s1, s2, values, dataset, n, points, heights, ivals, fvals, dvals);
}

extern "C" int32_t kp_coordinate_frame_inv(const double *s1, const double *s2, const double *values,
                                           const char *dataset, int32_t n, double *points, double *heights,
                                           const int32_t *ivals, const float *fvals, const double *dvals)
{
    return kp_bursa_wolf_inv(s1, s2, values, dataset, n, points, heights, ivals, fvals, dvals);
}

namespace {

// The position-vector convention is the coordinate-frame one with the
// rotations negated.
struct NegatedRotations {
    double values[16];
    explicit NegatedRotations(const double *v)
    {
        for (int k = 0; k < 16; ++k) values[k] = v[k];
        for (int k = 3; k <= 5; ++k) values[k] = -values[k];
    }
};

}  // namespace

extern "C" int32_t kp_position_vector_fwd(const double *s1, const double *s2, const double *values,
                                          const char *dataset, int32_t n, double *points, double *heights,
                                          const int32_t *ivals, const float *fvals, const double *dvals)
{
    const NegatedRotations v(values);
    return kp_bursa_wolf_fwd(s1, s2, v.values, dataset, n, points, heights, ivals, fvals, dvals);
}

extern "C" int32_t kp_position_vector_inv(const double *s1, const double *s2, const double *values,
                                          const char *dataset, int32_t n, double *points, double *heights,
                                          const int32_t *ivals, const float *fvals, const double *dvals)
{
    const NegatedRotations v(values);
    return kp_bursa_wolf_inv(s1, s2, v.values, dataset, n, points, heights, ivals, fvals, dvals);
}

namespace {

// T = d + O - M O, so that M p + T = M (p - O) + O + d.
Vec badekas_translation(const double *values, const Mat &m)
{
    const Vec origin{values[7], values[8], values[9]};
    return translation(values) + origin - m * origin;
}

}  // namespace

extern "C" int32_t kp_molodensky_badekas_fwd(const double *s1, const double *s2, const double *values,
                                             const char *, int32_t n, double *points, double *heights,
                                             const int32_t *, const float *, const double *)
{
    if (n < 1) return n;
    const Mat m = forward_matrix(values);
    const Vec t = badekas_translation(values, m);
    return through_geocentric(s1, s2, n, points, heights, [&](const Vec &p) { return m * p + t; });
}

extern "C" int32_t kp_molodensky_badekas_inv(const double *s1, const double *s2, const double *values,
                                             const char *, int32_t n, double *points, double *heights,
                                             const int32_t *, const float *, const double *)
{
    if (n < 1) return n;
    const Mat m = forward_matrix(values);
    const Vec t = badekas_translation(values, m);
    const Mat inverse = inverse_matrix(values);
    return through_geocentric(s2, s1, n, points, heights, [&](const Vec &p) { return inverse * (p - t); });
}
