// Predefined projections and parameters by catalogue code.
#include "core/catalogue_codes.h"
#include "core/object_model.h"
#include "core/parameter_table.h"
#include "projections/projection_table.h"

#include <iterator>

namespace
{

// Projection names of the codes 43001 to 43058, in code order.
constexpr const char *kProjectionNames[] = {
    "Plate_Carree",
    "Equidistant_Cylindrical",
    "Miller_Cylindrical",
    "Mercator",
    "Gauss_Kruger",
    "Transverse_Mercator",
    "Albers",
    "Sinusoidal",
    "Mollweide",
    "Eckert_VI",
    "Eckert_V",
    "Eckert_IV",
    "Eckert_III",
    "Eckert_II",
    "Eckert_I",
    "Gall_Stereographic",
    "Behrmann",
    "Winkel_I",
    "Winkel_II",
    "Lambert_Conformal_Conic",
    "Polyconic",
    "Quartic_Authalic",
    "Loximuthal",
    "Bonne",
    "Hotine_Oblique_Mercator_Two_Point_Natural_Origin",
    "Stereographic",
    "Equidistant_Conic",
    "Cassini",
    "Van_der_Grinten_I",
    "Robinson",
    "Two_Point_Equidistant",
    "Azimuthal_Equidistant",
    "Lambert_Azimuthal_Equal_Area",
    "Cylindrical_Equal_Area",
    "Hotine_Oblique_Mercator_Two_Point_Center",
    "Hotine_Oblique_Mercator_Azimuth_Natural_Origin",
    "Hotine_Oblique_Mercator_Azimuth_Center",
    "Double_Stereographic",
    "Krovak",
    "New_Zealand_Map_Grid",
    "Orthographic",
    "Winkel_Tripel",
    "Aitoff",
    "Hammer_Aitoff",
    "Flat_Polar_Quartic",
    "Craster_Parabolic",
    "Gnomonic",
    "Times",
    "Vertical_Near_Side_Perspective",
    "Stereographic_North_Pole",
    "Stereographic_South_Pole",
    "Fuller",
    "Rectified_Skew_Orthomorphic_Natural_Origin",
    "Rectified_Skew_Orthomorphic_Center",
    "Cube",
    "Transverse_Mercator_Complex",
    "Robinson_KEL_VANE",
    "Local",
};
static_assert(std::size(kProjectionNames) ==
              kp::kLastProjectionCode - kp::kFirstProjectionCode + 1);

struct ParameterCode {
  int32_t code;
  const char *name;
};

// clang-format off
constexpr ParameterCode kParameterCodes[] = {
    {100001, "False_Easting"},          {100002, "False_Northing"},
    {100003, "Scale_Factor"},           {100004, "Azimuth"},
    {100005, "Height"},                 {100010, "Central_Meridian"},
    {100011, "Longitude_Of_Origin"},    {100012, "Longitude_Of_Center"},
    {100013, "Longitude_Of_1st_Point"}, {100014, "Longitude_Of_2nd_Point"},
    {100020, "Central_Parallel"},       {100021, "Latitude_Of_Origin"},
    {100022, "Latitude_Of_Center"},     {100023, "Latitude_Of_1st_Point"},
    {100024, "Latitude_Of_2nd_Point"},  {100025, "Standard_Parallel_1"},
    {100026, "Standard_Parallel_2"},    {100027, "Pseudo_Standard_Parallel_1"},
    {100036, "Option"},                 {100037, "X_Scale"},
    {100038, "Y_Scale"},                {100039, "XY_Plane_Rotation"},
    {100040, "X_Axis_Translation"},     {100041, "Y_Axis_Translation"},
    {100042, "Z_Axis_Translation"},     {100043, "X_Axis_Rotation"},
    {100044, "Y_Axis_Rotation"},        {100045, "Z_Axis_Rotation"},
    {100046, "Scale_Difference"},       {100047, "Dataset_"},
    {100048, "X_Coordinate_of_Rotation_Origin"},
    {100049, "Y_Coordinate_of_Rotation_Origin"},
    {100050, "Z_Coordinate_of_Rotation_Origin"},
};
// clang-format on

} // namespace

extern "C" KP_PROJECTION kp_factory_projection(int32_t code)
{
  if (code < kp::kFirstProjectionCode || code > kp::kLastProjectionCode)
    return nullptr;
  const char *name = kProjectionNames[code - kp::kFirstProjectionCode];
  const kp::ProjectionRow *row = kp::find_projection_row(name);
  if (row == nullptr)
    return nullptr;
  KP_PROJECTION projection = kp::projection_from_row(*row, name);
  kp_projection_status_set(projection, KP_STATUS_PREDEFINED);
  return projection;
}

extern "C" KP_PARAMETER kp_factory_parameter(int32_t code)
{
  for (const ParameterCode &entry : kParameterCodes) {
    if (entry.code != code)
      continue;
    const kp::ParameterRow *row = kp::find_parameter_row(entry.name);
    if (row == nullptr)
      return nullptr;
    KP_PARAMETER parameter = kp_parameter_new(entry.name, row->default_value);
    kp_parameter_status_set(parameter, KP_STATUS_PREDEFINED);
    return parameter;
  }
  return nullptr;
}
