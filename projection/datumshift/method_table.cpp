// The method table: 11 transformation methods with their functions.
#include "datumshift/method_table.h"

#include "kp_datumshift.h"
#include "kp_gridshift.h"

namespace kp
{
namespace
{

// clang-format off
const MethodRow kMethodTable[] = {
    {"Longitude_Rotation",     kp_longitude_rotation_ccw,     kp_longitude_rotation_ccw,     nullptr},
    {"Bursa_Wolf",             kp_bursa_wolf_fwd,             kp_bursa_wolf_inv,             nullptr},
    {"Position_Vector",        kp_position_vector_fwd,        kp_position_vector_inv,        nullptr},
    {"Coordinate_Frame",       kp_coordinate_frame_fwd,       kp_coordinate_frame_inv,       nullptr},
    {"Geocentric_Translation", kp_geocentric_translation_fwd, kp_geocentric_translation_inv, nullptr},
    {"Molodensky",             kp_molodensky_fwd,             kp_molodensky_inv,             nullptr},
    {"Molodensky_Abridged",    kp_molodensky_abridged_fwd,    kp_molodensky_abridged_inv,    nullptr},
    {"Molodensky_Badekas",     kp_molodensky_badekas_fwd,     kp_molodensky_badekas_inv,     nullptr},
    {"NADCON",                 kp_nadcon_fwd,                 kp_nadcon_inv,                 kp_nadcon_constants},
    {"HARN",                   kp_harn_fwd,                   kp_harn_inv,                   kp_harn_constants},
    {"NTv2",                   kp_ntv2_fwd,                   kp_ntv2_inv,                   kp_ntv2_constants},
};
// clang-format on

} // namespace

const MethodRow *find_method_row(const char *name)
{
  for (const MethodRow &row : kMethodTable)
    if (kp_strcmp_ci(row.name, name) == 0)
      return &row;
  return nullptr;
}

KP_METHOD method_from_row(const MethodRow &row, const char *name)
{
  return kp_method_new_withconstfunc(name, row.forward, row.inverse, row.constants);
}

} // namespace kp
