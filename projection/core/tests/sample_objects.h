// Small coordinate systems shared by the object model tests.
#ifndef KP_TESTS_SAMPLE_OBJECTS_H
#define KP_TESTS_SAMPLE_OBJECTS_H

#include "kpproj.h"

inline KP_GEOGCS sample_geogcs(const char *name = "GCS_WGS_1984", double primem = 0.0)
{
  return kp_geogcs_new(
      name, kp_datum_new("D_WGS_1984", kp_spheroid_new("WGS_1984", 6378137.0, 1 / 298.257223563)),
      kp_primem_new("Greenwich", primem), kp_unit_new("Degree", 0.017453292519943295));
}

// Transverse Mercator system in metres: false easting 500000, central
// meridian 9, scale factor 0.9996 (slots 0, 2 and 5).
inline KP_PROJCS sample_projcs(const char *name = "WGS_1984_UTM_Zone_32N")
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  slots[0] = kp_parameter_new("False_Easting", 500000.0);
  slots[1] = kp_parameter_new("False_Northing", 0.0);
  slots[2] = kp_parameter_new("Central_Meridian", 9.0);
  slots[5] = kp_parameter_new("Scale_Factor", 0.9996);
  slots[6] = kp_parameter_new("Latitude_Of_Origin", 0.0);
  return kp_projcs_new(name, sample_geogcs(), kp_factory_projection(43006), slots,
                       kp_unit_new("Meter", 1.0));
}

#endif
