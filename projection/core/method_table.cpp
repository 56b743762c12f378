// The method table: 11 transformation methods with their catalogue codes
// and functions.
#include "core/method_table.h"

#include "core/catalogue_codes.h"
#include "kp_gridshift.h"

#include <initializer_list>
#include <utility>

namespace kp {
namespace {

// Forward and inverse of a method whose functions are not part of this
// build: no point is moved and none is counted.
int32_t not_moved(const double *, const double *, const double *, const char *, int32_t, double *, double *,
                  const int32_t *, const float *, const double *)
{
    return 0;
}

// clang-format off
const MethodRow kMethodTable[] = {
    {"Longitude_Rotation",     9601,   not_moved, not_moved, nullptr},
    {"Bursa_Wolf",             109607, not_moved, not_moved, nullptr},
    {"Position_Vector",        9606,   not_moved, not_moved, nullptr},
    {"Coordinate_Frame",       9607,   not_moved, not_moved, nullptr},
    {"Geocentric_Translation", 9603,   not_moved, not_moved, nullptr},
    {"Molodensky",             9604,   not_moved, not_moved, nullptr},
    {"Molodensky_Abridged",    9605,   not_moved, not_moved, nullptr},
    {"Molodensky_Badekas",     9636,   not_moved, not_moved, nullptr},
    {"NADCON",                 9613,   kp_nadcon_fwd, kp_nadcon_inv, kp_nadcon_constants},
    {"HARN",                   109613, kp_harn_fwd,   kp_harn_inv,   kp_harn_constants},
    {"NTv2",                   9615,   kp_ntv2_fwd,   kp_ntv2_inv,   kp_ntv2_constants},
};
// clang-format on

}  // namespace

const MethodRow *find_method_row(const char *name)
{
    for (const MethodRow &row : kMethodTable)
        if (kp_strcmp_ci(row.name, name) == 0) return &row;
    return nullptr;
}

const MethodRow *find_method_row(int32_t code)
{
    for (const MethodRow &row : kMethodTable)
        if (row.code == code) return &row;
    return nullptr;
}

KP_METHOD method_from_row(const MethodRow &row, const char *name)
{
    return kp_method_new_withconstfunc(name, row.forward, row.inverse, row.constants);
}

int32_t method_code(KP_METHOD method)
{
    if (!kp_method_p(method)) return 0;
    for (const auto &[first, last] : {std::pair{9600, 9699}, std::pair{109600, 109699}}) {
        for (int32_t code = first; code <= last; ++code) {
            KP_METHOD candidate = kp_factory_method(code);
            const bool match = kp_method_eq(candidate, method);
            kp_method_del(candidate);
            if (match) return code;
        }
    }
    return 0;
}

}  // namespace kp

extern "C" KP_METHOD kp_factory_method(int32_t code)
{
    const kp::MethodRow *row = kp::find_method_row(code);
    if (row == nullptr) return nullptr;
    KP_METHOD method = kp::method_from_row(*row, row->name);
    kp_method_status_set(method, KP_STATUS_PREDEFINED);
    return method;
}
