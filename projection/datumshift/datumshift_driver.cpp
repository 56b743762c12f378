// Applies a geographic transformation to points: into radians from
// Greenwich, through the method, and into the other system's unit and prime
// meridian.
#include "kp_datumshift.h"

#include "kp_geodetic.h"
#include "kp_gridshift.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kArcSecond = 4.84813681109536e-6;
constexpr double kPartsPerMillion = 1e-6;
constexpr int kSlots = 16;
constexpr int kDatasetSlot = 15;

// One end of a transformation, as the methods see it.
struct System {
    double spheroid[2];  // {a, e2}
    double meridian;     // prime meridian, radians
    double unit;         // radians per unit
    KP_DATUM datum;

    explicit System(KP_GEOGCS gcs)
    {
        datum = kp_geogcs_datum(gcs);
        const KP_SPHEROID s = kp_datum_spheroid(datum);
        const double f = kp_spheroid_flattening(s);
        spheroid[0] = kp_spheroid_axis(s);
        spheroid[1] = (2.0 - f) * f;
        meridian = kp_primem_longitude(kp_geogcs_primem(gcs)) * kDegToRad;
        unit = kp_unit_factor(kp_geogcs_unit(gcs));
    }
};

// Everything handed to the method besides the spheroids and the points.
struct Call {
    double values[kSlots] = {};
    char dataset[KP_NAME_SIZE] = {};
    const int32_t *ivals = nullptr;
    const float *fvals = nullptr;
    const double *dvals = nullptr;
    bool shift_source = false, shift_target = false;
};

bool is_grid(KP_METHOD_FUNC f, bool forward)
{
    if (forward) return f == kp_nadcon_fwd || f == kp_harn_fwd || f == kp_ntv2_fwd;
    return f == kp_nadcon_inv || f == kp_harn_inv || f == kp_ntv2_inv;
}

void grid_arguments(KP_GEOGTRAN gt, KP_PARAMETER *slots, Call &call)
{
    kp_parameter_name(slots[kDatasetSlot], call.dataset);
    const KP_GTCONSTANTS constants = kp_geogtran_gtconstants(gt);
    if (constants != nullptr) {
        call.ivals = kp_gtconstants_ivals(constants);
        call.fvals = kp_gtconstants_fvals(constants);
        call.dvals = kp_gtconstants_dvals(constants);
    }
}

// Parameter values in the methods' units; both prime meridians applied
// around the method.
void parametric_arguments(KP_PARAMETER *slots, const System &source, const System &target, Call &call)
{
    for (int k = 0; k < kSlots; ++k) call.values[k] = slots[k] != nullptr ? kp_parameter_value(slots[k]) : 0.0;
    for (int k = 3; k <= 5; ++k) call.values[k] *= kArcSecond;
    call.values[6] *= kPartsPerMillion;
    call.shift_source = source.meridian != 0.0;
    call.shift_target = target.meridian != 0.0;
}

// Into radians from Greenwich on the side the points start from.
void enter(const System &from, bool shift, int32_t n, double *points)
{
    for (int32_t i = 0; i < n; ++i) {
        double *p = points + 2 * static_cast<int64_t>(i);
        p[1] *= from.unit;
        p[0] *= from.unit;
        if (shift) p[0] = kp_delta(from.meridian + p[0]);
    }
}

// Out of radians from Greenwich on the side the points end on.
void leave(const System &to, bool shift, int32_t n, double *points)
{
    for (int32_t i = 0; i < n; ++i) {
        double *p = points + 2 * static_cast<int64_t>(i);
        if (shift) p[0] = kp_delta(p[0] - to.meridian);
        p[1] /= to.unit;
        p[0] /= to.unit;
    }
}

int32_t transform(KP_GEOGTRAN gt, int32_t n, double *points, double *heights, bool forward)
{
    if (n < 1) return n;
    if (points == nullptr) return 0;
    const System source(kp_geogtran_geogcs1(gt)), target(kp_geogtran_geogcs2(gt));
    const KP_METHOD method = kp_geogtran_method(gt);
    const KP_METHOD_FUNC f = forward ? kp_method_forward(method) : kp_method_inverse(method);
    KP_PARAMETER slots[kSlots];
    kp_geogtran_parameters(gt, slots);

    Call call;
    const bool rotation = f == kp_longitude_rotation_ccw;
    if (rotation) {
        if (!kp_datum_eq(source.datum, target.datum)) return 0;
        call.values[5] = forward ? source.meridian - target.meridian : target.meridian - source.meridian;
    }
    if (is_grid(f, forward))
        grid_arguments(gt, slots, call);
    else if (!rotation || !forward)
        // In the inverse direction a rotation takes the parameter values
        // and both meridian shifts, which adds the same difference.
        parametric_arguments(slots, source, target, call);

    const System &from = forward ? source : target;
    const System &to = forward ? target : source;
    const bool shift_from = forward ? call.shift_source : call.shift_target;
    const bool shift_to = forward ? call.shift_target : call.shift_source;
    enter(from, shift_from, n, points);
    const char *dataset = is_grid(f, forward) ? call.dataset : nullptr;
    const int32_t result = f(source.spheroid, target.spheroid, call.values, dataset, n, points, heights,
                             call.ivals, call.fvals, call.dvals);
    leave(to, shift_to, n, points);
    return result;
}

}  // namespace

extern "C" int32_t kp_geog1_to_geog2(KP_GEOGTRAN gt, int32_t n, double *points, double *heights)
{
    return transform(gt, n, points, heights, true);
}

extern "C" int32_t kp_geog2_to_geog1(KP_GEOGTRAN gt, int32_t n, double *points, double *heights)
{
    return transform(gt, n, points, heights, false);
}
