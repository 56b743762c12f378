// Projected systems for the projection tests, built from a spheroid, a
// projection and parameters given by name.
#ifndef KP_TESTS_PROJECTED_SYSTEM_H
#define KP_TESTS_PROJECTED_SYSTEM_H

#include "kpproj.h"

#include <initializer_list>
#include <memory>

namespace test_systems
{

constexpr double kDegree = 0.017453292519943295;
constexpr double kFoot = 0.3048;

struct Parameter {
  const char *name;
  double value;
};

struct Spheroid {
  double a;
  double inverse_flattening; // 0 for a sphere
};

constexpr Spheroid kWgs84{6378137.0, 298.257223563};

struct ProjcsFree {
  void operator()(KP_PROJCS pcs) const
  {
    kp_projcs_del(pcs);
  }
};
using Projcs = std::unique_ptr<KP_PROJCS_RECORD, ProjcsFree>;

// Each parameter goes into the slot its name selects.
inline Projcs make_projcs(Spheroid spheroid, KP_PROJECTION projection,
                          std::initializer_list<Parameter> parameters, double linear = 1.0,
                          double angular = kDegree)
{
  const double f = spheroid.inverse_flattening == 0.0 ? 0.0 : 1.0 / spheroid.inverse_flattening;
  KP_GEOGCS gcs = kp_geogcs_new("GCS", kp_datum_new("D", kp_spheroid_new("S", spheroid.a, f)),
                                kp_primem_new("Greenwich", 0.0), kp_unit_new("Angle", angular));
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  for (const Parameter &p : parameters) {
    KP_PARAMETER parameter = kp_parameter_new(p.name, p.value);
    slots[kp_parameter_index(parameter)] = parameter;
  }
  return Projcs(kp_projcs_new("PCS", gcs, projection, slots, kp_unit_new("Length", linear)));
}

} // namespace test_systems

#endif
