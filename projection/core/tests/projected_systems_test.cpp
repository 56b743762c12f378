#include "kpproj.h"
#include "sample_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

std::string name_of(KP_PARAMETER parameter)
{
  char name[KP_NAME_SIZE];
  kp_parameter_name(parameter, name);
  return name;
}

TEST(ParameterIndex, NameSelectsTheSlot)
{
  struct Case {
    const char *name;
    int32_t slot;
  };
  const Case cases[] = {
      {"false easting", 0},
      {"FALSE_NORTHING", 1},
      {"Longitude_Of_Origin", 2},
      {"Pseudo_Standard_Parallel_1", 3},
      {"Scale_Factor", 5},
      {"Latitude_Of_Center", 11},
      {"height", 15},
      {"DATASET_conus", 15},
      {"Dataset_ntv2_0", 15},
      {"Dataset", -1},
      {"Foo", -1},
      {"Z_Coordinate_of_Rotation_Origin", 9},
  };
  for (const Case &c : cases) {
    KP_PARAMETER parameter = kp_parameter_new(c.name, 0.0);
    EXPECT_EQ(kp_parameter_index(parameter), c.slot) << c.name;
    kp_parameter_del(parameter);
  }
  KP_UNIT unit = kp_unit_new("False_Easting", 1.0);
  EXPECT_EQ(kp_parameter_index(reinterpret_cast<KP_PARAMETER>(unit)), -2);
  EXPECT_EQ(kp_parameter_index(nullptr), -2);
  kp_unit_del(unit);
}

TEST(ParameterDefaults, GaussKrugerGetsFiveDefaults)
{
  KP_PROJECTION projection = kp_factory_projection(43005);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  ASSERT_EQ(kp_parameter_projection_defaults(projection, slots), 5);
  const struct {
    int32_t slot;
    const char *name;
    double value;
  } expected[] = {{0, "False_Easting", 0},
                  {1, "False_Northing", 0},
                  {2, "Central_Meridian", 0},
                  {5, "Scale_Factor", 1},
                  {6, "Latitude_Of_Origin", 0}};
  int32_t filled = 0;
  for (KP_PARAMETER parameter : slots)
    filled += parameter != nullptr;
  EXPECT_EQ(filled, 5);
  for (const auto &e : expected) {
    EXPECT_EQ(name_of(slots[e.slot]), e.name);
    EXPECT_EQ(kp_parameter_value(slots[e.slot]), e.value);
    EXPECT_EQ(kp_parameter_status(slots[e.slot]), KP_STATUS_PREDEFINED);
  }
  for (KP_PARAMETER parameter : slots)
    kp_parameter_del(parameter);
  kp_projection_del(projection);
}

TEST(ParameterDefaults, AliasRowsAndUnknownProjectionsGetNone)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  KP_PROJECTION gall = kp_projection_from_string("PROJECTION[\"Gall\"]");
  ASSERT_NE(gall, nullptr);
  EXPECT_EQ(kp_parameter_projection_defaults(gall, slots), 0);
  for (KP_PARAMETER parameter : slots)
    EXPECT_EQ(parameter, nullptr);
  kp_projection_del(gall);

  KP_PROJECTION krovak = kp_factory_projection(43039);
  EXPECT_EQ(kp_parameter_projection_defaults(krovak, slots), 10);
  EXPECT_EQ(name_of(slots[3]), "Pseudo_Standard_Parallel_1");
  EXPECT_EQ(kp_parameter_value(slots[12]), 1.0);
  for (KP_PARAMETER parameter : slots)
    kp_parameter_del(parameter);
  kp_projection_del(krovak);
}

TEST(Projections, TextNameBindsTheRowAndKeepsItsCase)
{
  KP_PROJECTION read = kp_projection_from_string("PROJECTION[\"gauss_kruger\"]");
  KP_PROJECTION gk = kp_factory_projection(43005);
  KP_PROJECTION tm = kp_factory_projection(43006);
  ASSERT_NE(read, nullptr);
  char name[KP_NAME_SIZE];
  kp_projection_name(read, name);
  EXPECT_STREQ(name, "gauss_kruger");
  EXPECT_EQ(kp_projection_forward(read), kp_projection_forward(tm));
  EXPECT_TRUE(kp_projection_eq(read, gk));
  EXPECT_FALSE(kp_projection_eq(read, tm));
  kp_projection_del(read);
  kp_projection_del(gk);
  kp_projection_del(tm);
}

TEST(Projections, NonProjectionsGiveIdentityFunctionsAndTheDefaultHorizon)
{
  KP_UNIT unit = kp_unit_new("Meter", 1.0);
  KP_PROJECTION as_projection = reinterpret_cast<KP_PROJECTION>(unit);
  double points[4] = {1.5, -2.5, 3.0, 4.0};
  EXPECT_EQ(kp_projection_forward(as_projection)(nullptr, nullptr, 2, points, nullptr, nullptr), 2);
  EXPECT_EQ(kp_projection_inverse(as_projection)(nullptr, nullptr, 2, points, nullptr, nullptr), 2);
  EXPECT_EQ(points[0], 1.5);
  EXPECT_EQ(points[3], 4.0);
  EXPECT_EQ(kp_projection_forward(as_projection)(nullptr, nullptr, 0, points, nullptr, nullptr), 0);
  EXPECT_EQ(kp_projection_horizon(as_projection), kp_projection_default_horizon);
  EXPECT_EQ(kp_projection_horizon_pcs(as_projection), nullptr);
  kp_unit_del(unit);
}

TEST(Horizons, DefaultHorizonIsTheBandAroundTheCentralMeridian)
{
  const double spheroid[2] = {6378137.0, 0.0066943799901413165};
  double parameters[KP_PARAMETER_SLOTS] = {};
  KP_HORIZON *horizon = kp_projection_default_horizon(spheroid, parameters);
  ASSERT_NE(horizon, nullptr);
  EXPECT_EQ(horizon->count, 1);
  EXPECT_EQ(horizon->flag, 0);
  EXPECT_EQ(horizon->kind, 1);
  EXPECT_EQ(horizon->code, 3);
  ASSERT_EQ(horizon->vertex_count, 2);
  EXPECT_DOUBLE_EQ(horizon->vertices[0], -M_PI + 2e-7);
  EXPECT_EQ(horizon->vertices[1], -M_PI / 2);
  EXPECT_DOUBLE_EQ(horizon->vertices[2], M_PI - 2e-7);
  EXPECT_EQ(horizon->vertices[3], M_PI / 2);
  kp_horizon_del(horizon);

  parameters[2] = M_PI; // anti-meridian on Greenwich
  horizon = kp_horizon_normal_cylindrical(spheroid, parameters);
  EXPECT_EQ(horizon->code, 1);
  EXPECT_DOUBLE_EQ(horizon->vertices[0], 2e-7);
  kp_horizon_del(horizon);
  kp_horizon_del(nullptr);
}

TEST(ProjectedSystems, NamesOnlyMatterForEq)
{
  KP_PROJCS a = sample_projcs("A");
  KP_PROJCS b = sample_projcs("B");
  EXPECT_TRUE(kp_projcs_eqnn(a, b));
  EXPECT_FALSE(kp_projcs_eq(a, b));
  kp_projcs_del(a);
  kp_projcs_del(b);
}

TEST(ProjectedSystems, AnExtraParameterMakesSystemsDiffer)
{
  KP_PROJCS with = sample_projcs();
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  slots[0] = kp_parameter_new("False_Easting", 500000.0);
  slots[1] = kp_parameter_new("False_Northing", 0.0);
  slots[2] = kp_parameter_new("Central_Meridian", 9.0);
  slots[6] = kp_parameter_new("Latitude_Of_Origin", 0.0);
  KP_PROJCS without = kp_projcs_new("WGS_1984_UTM_Zone_32N", sample_geogcs(),
                                    kp_factory_projection(43006), slots, kp_unit_new("Meter", 1.0));
  EXPECT_FALSE(kp_projcs_eq(with, without));
  EXPECT_FALSE(kp_projcs_eq(without, with));
  kp_projcs_del(with);
  kp_projcs_del(without);
}

TEST(ProjectedSystems, ParametersAccessorClearsAndCopiesReferences)
{
  KP_PROJCS pcs = sample_projcs();
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(pcs, slots);
  EXPECT_EQ(kp_parameter_value(slots[0]), 500000.0);
  EXPECT_EQ(slots[3], nullptr);
  kp_projcs_parameters(nullptr, slots);
  for (KP_PARAMETER parameter : slots)
    EXPECT_EQ(parameter, nullptr);
  kp_projcs_del(pcs);
}

TEST(CloneAlterUnits, MetresToFeetScalesFalseOrigin)
{
  KP_PROJCS pcs = sample_projcs();
  KP_UNIT foot = kp_unit_new("Foot", 0.3048);
  KP_PROJCS feet = kp_projcs_clone_alterunits(pcs, foot, nullptr);
  ASSERT_NE(feet, nullptr);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(feet, slots);
  EXPECT_DOUBLE_EQ(kp_parameter_value(slots[0]), 500000.0 / 0.3048);
  EXPECT_EQ(kp_parameter_value(slots[2]), 9.0);
  EXPECT_TRUE(kp_unit_eq(kp_projcs_unit(feet), foot));
  EXPECT_TRUE(kp_geogcs_eq(kp_projcs_geogcs(feet), kp_projcs_geogcs(pcs)));
  kp_projcs_del(feet);
  kp_unit_del(foot);
  kp_projcs_del(pcs);
}

TEST(CloneAlterUnits, RadiansScalesAngularSlotsButNotThePrimeMeridian)
{
  KP_PROJCS pcs = sample_projcs();
  KP_UNIT radian = kp_unit_new("Radian", 1.0);
  KP_PROJCS copy = kp_projcs_clone_alterunits(pcs, nullptr, radian);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(copy, slots);
  EXPECT_DOUBLE_EQ(kp_parameter_value(slots[2]), 9.0 * 0.017453292519943295);
  EXPECT_EQ(kp_parameter_value(slots[0]), 500000.0);
  EXPECT_EQ(kp_parameter_value(slots[5]), 0.9996);
  EXPECT_TRUE(kp_unit_eq(kp_geogcs_unit(kp_projcs_geogcs(copy)), radian));
  kp_projcs_del(copy);
  kp_unit_del(radian);
  kp_projcs_del(pcs);
}

TEST(CloneAlterUnits, SameFactorsGiveAPlainClone)
{
  KP_PROJCS pcs = sample_projcs();
  KP_UNIT metre = kp_unit_new("Metre", 1.0);
  KP_UNIT degree = kp_unit_new("Degree_Alias", 0.017453292519943295);
  KP_PROJCS copy = kp_projcs_clone_alterunits(pcs, metre, degree);
  EXPECT_TRUE(kp_projcs_eq(copy, pcs)); // old unit names kept
  kp_projcs_del(copy);
  EXPECT_EQ(kp_projcs_clone_alterunits(nullptr, metre, degree), nullptr);
  kp_unit_del(metre);
  kp_unit_del(degree);
  kp_projcs_del(pcs);
}

// Constants function that records what it was given.
double seen_spheroid[2];
double seen_parameters[KP_PARAMETER_SLOTS];
int32_t answer = 1;

int32_t recording_constants(KP_PCSCONSTANTS constants, const double *spheroid,
                            const double *parameters)
{
  for (int i = 0; i < 2; ++i)
    seen_spheroid[i] = spheroid[i];
  for (int i = 0; i < KP_PARAMETER_SLOTS; ++i)
    seen_parameters[i] = parameters[i];
  constants->dvals = static_cast<double *>(kp_allocate(sizeof(double)));
  return answer;
}

KP_PROJCS recording_projcs(KP_PARAMETER *slots, KP_UNIT linear)
{
  KP_PROJECTION projection =
      kp_projection_new_withconstfunc("Recorder", kp_projection_identity_fwd,
                                      kp_projection_identity_inv, nullptr, recording_constants);
  return kp_projcs_new("P", sample_geogcs(), projection, slots, linear);
}

TEST(LoadConstants, PreparesValuesInRadiansAndMetresWithDefaults)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  slots[0] = kp_parameter_new("False_Easting", 1000.0);
  slots[3] = kp_parameter_new("Standard_Parallel_1", 45.0);
  slots[15] = kp_parameter_new("height", 10.0);
  KP_PROJCS pcs = recording_projcs(slots, kp_unit_new("Foot", 0.3048));
  answer = 1;
  ASSERT_EQ(kp_projcs_load_constants(pcs), 1);
  EXPECT_TRUE(kp_projcs_isconstloaded(pcs));
  EXPECT_EQ(seen_spheroid[0], 6378137.0);
  EXPECT_DOUBLE_EQ(seen_spheroid[1], (2 - 1 / 298.257223563) / 298.257223563);
  EXPECT_DOUBLE_EQ(seen_parameters[0], 304.8);
  EXPECT_DOUBLE_EQ(seen_parameters[3], 45.0 * 0.017453292519943295);
  EXPECT_EQ(seen_parameters[4], seen_parameters[3]);
  EXPECT_EQ(seen_parameters[5], 1.0);
  EXPECT_EQ(seen_parameters[12], 1.0);
  EXPECT_EQ(seen_parameters[13], 1.0);
  EXPECT_DOUBLE_EQ(seen_parameters[15], 3.048);

  KP_PROJCS copy = kp_projcs_clone(pcs);
  EXPECT_FALSE(kp_projcs_isconstloaded(copy));
  kp_projcs_del(copy);
  kp_projcs_unload_constants(pcs);
  EXPECT_EQ(kp_projcs_pcsconstants(pcs), nullptr);
  kp_projcs_del(pcs);
}

TEST(LoadConstants, RefusalOrMissingFunctionLeavesNoConstants)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  slots[15] = kp_parameter_new("Option", 10.0);
  KP_PROJCS pcs = recording_projcs(slots, kp_unit_new("Foot", 0.3048));
  answer = 0;
  EXPECT_EQ(kp_projcs_load_constants(pcs), 0);
  EXPECT_FALSE(kp_projcs_isconstloaded(pcs));
  EXPECT_EQ(seen_parameters[15], 10.0);
  kp_projcs_del(pcs);

  KP_PARAMETER none[KP_PARAMETER_SLOTS] = {};
  KP_PROJECTION without = kp_projection_new("Plain", kp_projection_identity_fwd,
                                            kp_projection_identity_inv, nullptr);
  KP_PROJCS plain = kp_projcs_new("P", sample_geogcs(), without, none, kp_unit_new("Meter", 1.0));
  EXPECT_EQ(kp_projcs_load_constants(plain), 0);
  kp_projcs_del(plain);
  answer = 1;
}

} // namespace
