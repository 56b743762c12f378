// The parameter table: 33 names with their default value and slot.
#include "core/parameter_table.h"

#include "kpproj.h"

namespace kp
{
namespace
{

// clang-format off
constexpr ParameterRow kParameterTable[] = {
    {"False_Easting",                   0.0,   0},
    {"False_Northing",                  0.0,   1},
    {"Central_Meridian",                0.0,   2},
    {"Longitude_Of_Origin",             0.0,   2},
    {"Standard_Parallel_1",             60.0,  3},
    {"Standard_Parallel_2",             60.0,  4},
    {"Scale_Factor",                    1.0,   5},
    {"Central_Parallel",                0.0,   6},
    {"Latitude_Of_Origin",              0.0,   6},
    {"Azimuth",                         45.0,  7},
    {"Height",                          0.0,  15},
    {"Option",                          0.0,  15},
    {"Latitude_Of_1st_Point",           0.0,   3},
    {"Latitude_Of_2nd_Point",           60.0,  4},
    {"Longitude_Of_1st_Point",          0.0,   8},
    {"Longitude_Of_2nd_Point",          60.0,  9},
    {"Longitude_Of_Center",             -75.0, 10},
    {"Latitude_Of_Center",              40.0, 11},
    {"Pseudo_Standard_Parallel_1",      60.0,  3},
    {"XY_Plane_Rotation",               0.0,  14},
    {"X_Scale",                         1.0,  12},
    {"Y_Scale",                         1.0,  13},
    {"X_Axis_Translation",              0.0,   0},
    {"Y_Axis_Translation",              0.0,   1},
    {"Z_Axis_Translation",              0.0,   2},
    {"X_Axis_Rotation",                 0.0,   3},
    {"Y_Axis_Rotation",                 0.0,   4},
    {"Z_Axis_Rotation",                 0.0,   5},
    {"Scale_Difference",                0.0,   6},
    {"X_Coordinate_of_Rotation_Origin", 0.0,   7},
    {"Y_Coordinate_of_Rotation_Origin", 0.0,   8},
    {"Z_Coordinate_of_Rotation_Origin", 0.0,   9},
    {"Dataset_",                        0.0,  15},
};
// clang-format on

} // namespace

const ParameterRow *find_parameter_row(const char *name)
{
  for (const ParameterRow &row : kParameterTable)
    if (kp_strcmp_ci(row.name, name) == 0)
      return &row;
  return nullptr;
}

} // namespace kp
