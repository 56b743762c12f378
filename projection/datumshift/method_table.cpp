// The method table: 11 transformation methods with their catalogue codes
// and functions.
#include "datumshift/method_table.h"

#include "kp_datumshift.h"
#include "kp_gridshift.h"

namespace kp
{
namespace
{

// clang-format off
const MethodRow kMethodTable[] = {
    {"Longitude_Rotation",     9601,   kp_longitude_rotation_ccw,     kp_longitude_rotation_ccw,     nullptr},
    {"Bursa_Wolf",             109607, kp_bursa_wolf_fwd,             kp_bursa_wolf_inv,             nullptr},
    {"Position_Vector",        9606,   kp_position_vector_fwd,        kp_position_vector_inv,        nullptr},
    {"Coordinate_Frame",       9607,   kp_coordinate_frame_fwd,       kp_coordinate_frame_inv,       nullptr},
    {"Geocentric_Translation", 9603,   kp_geocentric_translation_fwd, kp_geocentric_translation_inv, nullptr},
    {"Molodensky",             9604,   kp_molodensky_fwd,             kp_molodensky_inv,             nullptr},
    {"Molodensky_Abridged",    9605,   kp_molodensky_abridged_fwd,    kp_molodensky_abridged_inv,    nullptr},
    {"Molodensky_Badekas",     9636,   kp_molodensky_badekas_fwd,     kp_molodensky_badekas_inv,     nullptr},
    {"NADCON",                 9613,   kp_nadcon_fwd,                 kp_nadcon_inv,                 kp_nadcon_constants},
    {"HARN",                   109613, kp_harn_fwd,                   kp_harn_inv,                   kp_harn_constants},
    {"NTv2",                   9615,   kp_ntv2_fwd,                   kp_ntv2_inv,                   kp_ntv2_constants},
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

const MethodRow *find_method_row(int32_t code)
{
  for (const MethodRow &row : kMethodTable)
    if (row.code == code)
      return &row;
  return nullptr;
}

KP_METHOD method_from_row(const MethodRow &row, const char *name)
{
  return kp_method_new_withconstfunc(name, row.forward, row.inverse, row.constants);
}

} // namespace kp

extern "C" KP_METHOD kp_factory_method(int32_t code)
{
  const kp::MethodRow *row = kp::find_method_row(code);
  if (row == nullptr)
    return nullptr;
  KP_METHOD method = kp::method_from_row(*row, row->name);
  kp_method_status_set(method, KP_STATUS_PREDEFINED);
  return method;
}
