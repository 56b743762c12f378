// The Minnesota and Wisconsin county systems: foot rows, metre rows derived
// from them through the unit catalogue's US survey foot, the Minnesota false
// origin rule, misses, and nothing half-built when memory runs short.
#include "catalogue/tests/object_names.h"
#include "catalogue/tests/projcs_expectations.h"
#include "core/allocation_faults.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace county_systems_test
{

namespace
{

using kp::catalogue_tests::name_of;

constexpr double kUsFoot = 0.30480060960121924;

TEST(CountySystems, TellingRows)
{
  const double aitkin = 1.000059152669;
  // Slots: 0 and 1 the false origin, 2 Central_Meridian, 3 and 4 the
  // standard parallels, 5 Scale_Factor, 6 Latitude_Of_Origin.
  const kp::catalogue_tests::ProjcsCase cases[] = {
      {103700,
       "NAD_1983_HARN_Adj_MN_Aitkin_Feet",
       "Transverse_Mercator",
       4152,
       9003,
       {{0, 500000 * aitkin},
        {1, 100000 * aitkin},
        {2, -93.41666666666667},
        {5, aitkin},
        {6, 46.15}}},
      {103600,
       "NAD_1983_HARN_Adj_MN_Aitkin_Meters",
       "Transverse_Mercator",
       4152,
       9001,
       {{0, 500000 * aitkin * kUsFoot},
        {1, 100000 * aitkin * kUsFoot},
        {2, -93.41666666666667},
        {5, aitkin},
        {6, 46.15}}},
      {103708,
       "NAD_1983_HARN_Adj_MN_Anoka_Feet",
       "Lambert_Conformal_Conic",
       104700,
       9003,
       {{0, 500000},
        {1, 100000},
        {2, -93.26666666666667},
        {3, 45.06666666666667},
        {4, 45.36666666666667},
        {6, 45.03527777777778}}},
      {103608,
       "NAD_1983_HARN_Adj_MN_Anoka_Meters",
       "Lambert_Conformal_Conic",
       104700,
       9001,
       {{0, 500000 * kUsFoot},
        {1, 100000 * kUsFoot},
        {2, -93.26666666666667},
        {3, 45.06666666666667},
        {4, 45.36666666666667},
        {6, 45.03527777777778}}},
      {103903,
       "NAD_1983_HARN_Adj_WI_Brown_Feet",
       "Transverse_Mercator",
       104804,
       9003,
       {{0, 103674.3333}, {1, 15091.8}, {2, -88}, {5, 1.00002}, {6, 43}}},
      {103805,
       "NAD_1983_HARN_Adj_WI_Calumet_Meters",
       "Transverse_Mercator",
       104807,
       9001,
       {{0, 803000 * kUsFoot}, {1, 0}, {2, -88.5}, {5, 0.999996}, {6, 42.71944444444445}}},
  };
  for (const kp::catalogue_tests::ProjcsCase &c : cases)
    kp::catalogue_tests::expect_projcs(c);
  // The rounded values the definitions print.
  KP_PROJCS aitkin_feet = kp_factory_projcs(103700);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(aitkin_feet, slots);
  EXPECT_NEAR(kp_parameter_value(slots[0]), 500029.5763345, 5e-8);
  EXPECT_NEAR(kp_parameter_value(slots[1]), 100005.9152669, 5e-8);
  kp_projcs_del(aitkin_feet);
}

TEST(CountySystems, MetreRowsFollowTheFootRow)
{
  // Every county whose foot row builds: the metre row differs only in name,
  // unit and the false origin times the US survey foot.
  int32_t built = 0;
  for (int32_t foot_code = 103700; foot_code <= 103971; ++foot_code) {
    KP_PROJCS feet =
        foot_code <= 103793 || foot_code >= 103900 ? kp_factory_projcs(foot_code) : nullptr;
    if (feet == nullptr)
      continue;
    ++built;
    KP_PROJCS metres = kp_factory_projcs(foot_code - 100);
    ASSERT_NE(metres, nullptr) << foot_code;
    std::string name = name_of(feet);
    EXPECT_EQ(name_of(metres), name.substr(0, name.size() - 5) + "_Meters");
    KP_PARAMETER foot_slots[KP_PARAMETER_SLOTS];
    KP_PARAMETER metre_slots[KP_PARAMETER_SLOTS];
    kp_projcs_parameters(feet, foot_slots);
    kp_projcs_parameters(metres, metre_slots);
    for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot) {
      ASSERT_EQ(foot_slots[slot] != nullptr, metre_slots[slot] != nullptr) << foot_code;
      if (foot_slots[slot] == nullptr)
        continue;
      const double factor = slot <= 1 ? kUsFoot : 1.0;
      EXPECT_EQ(kp_parameter_value(metre_slots[slot]),
                kp_parameter_value(foot_slots[slot]) * factor)
          << foot_code << " slot " << slot;
    }
    kp_projcs_del(metres);
    kp_projcs_del(feet);
  }
  EXPECT_EQ(built, 7);
  // Adams in metres, as the definition prints it.
  if (KP_PROJCS adams = kp_factory_projcs(103800)) {
    KP_PARAMETER slots[KP_PARAMETER_SLOTS];
    kp_projcs_parameters(adams, slots);
    EXPECT_NEAR(kp_parameter_value(slots[0]), 147218.6944374, 5e-8);
    kp_projcs_del(adams);
  }
}

TEST(CountySystems, MissesAndOtherFamilies)
{
  // Past the ends of the ranges, and rows whose values have no source.
  for (int32_t code : {103694, 103794, 103872, 103972, 103599, 103899, 103601, 103971})
    EXPECT_EQ(kp_factory_projcs(code), nullptr) << code;
  EXPECT_EQ(kp_factory_projcs_minnesota_counties(103900), nullptr);
  EXPECT_EQ(kp_factory_projcs_wisconsin_counties(103700), nullptr);
  EXPECT_EQ(kp_factory_projcs_minnesota_counties(32633), nullptr);
}

TEST(CountySystems, ShortMemoryGivesNullOrTheWholeSystem)
{
  // A metre row asks for the US survey foot first: when it cannot be made the
  // row is null, never a system holding the foot values as metres.
  KP_PROJCS expected = kp_factory_projcs_minnesota_counties(103608);
  ASSERT_NE(expected, nullptr);
  int32_t failures = 0;
  for (int32_t allowed = 0; allowed < 200; ++allowed) {
    kp::fail_allocations_after(allowed);
    KP_PROJCS pcs = kp_factory_projcs_minnesota_counties(103608);
    kp::fail_allocations_after(-1);
    if (pcs == nullptr) {
      ++failures;
      continue;
    }
    EXPECT_TRUE(kp_projcs_eq(pcs, expected)) << allowed;
    kp_projcs_del(pcs);
    break;
  }
  EXPECT_GT(failures, 0);
  kp_projcs_del(expected);
}

} // namespace

} // namespace county_systems_test
