// The projected-system chain: the families as built-in tables (status 4),
// the retired codes (status 16), and the steps on their own.
#include "catalogue/catalogue_rows.h"
#include "catalogue/tests/object_names.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

namespace projcs_chain_test
{

namespace
{

using kp::catalogue_tests::name_of;

TEST(ProjcsChain, RetiredCodesGiveTheirCurrentSystem)
{
  struct Case {
    int32_t code;
    int32_t current;
    const char *name;
  };
  const Case cases[] = {
      {102641, 2225, "NAD_1983_StatePlane_California_I_FIPS_0401_Feet"},
      {102229, 2759, "NAD_1983_HARN_StatePlane_Alabama_East_FIPS_0101"},
      {102361, 2866, "NAD_1983_HARN_StatePlane_Puerto_Rico_Virgin_Islands_FIPS_5200"},
      {31291, 31281, "Austria_West_Zone"},
      {102140, 2326, "Hong_Kong_1980_Grid"},
      {102754, 2289, "NAD_1983_StatePlane_Wisconsin_South_FIPS_4803_Feet"},
      {102110, 2154, "RGF_1993_Lambert_93"},
      {102190, 3005, "NAD_1983_BC_Environment_Albers"},
      {31297, 31287, "MGI_Austria_Lambert"},
  };
  for (const Case &c : cases) {
    KP_PROJCS pcs = kp_factory_projcs(c.code);
    ASSERT_NE(pcs, nullptr) << c.code;
    EXPECT_EQ(name_of(pcs), c.name);
    EXPECT_EQ(kp_projcs_status(pcs), KP_STATUS_DEPRECATED) << c.code;
    // The reverse lookup prefers the current code.
    EXPECT_EQ(kp_factory_code(pcs), c.current) << c.code;
    KP_PROJCS current = kp_factory_projcs(c.current);
    EXPECT_EQ(kp_projcs_status(current), KP_STATUS_PREDEFINED) << c.current;
    EXPECT_TRUE(kp_projcs_eq(pcs, current)) << c.code;
    kp_projcs_del(current);
    kp_projcs_del(pcs);
  }
}

TEST(ProjcsChain, EveryRetiredCodeMapsToACurrentSystem)
{
  using kp::catalogue::projcs_retired_codes;
  ASSERT_EQ(projcs_retired_codes.size(), 179u);
  int32_t previous = 0;
  for (const kp::catalogue::RetiredCode &pair : projcs_retired_codes) {
    EXPECT_LT(previous, pair.code);
    previous = pair.code;
    EXPECT_EQ(kp_factory_projcs_normal(pair.code), nullptr) << pair.code;
    KP_PROJCS current = kp_factory_projcs_normal(pair.current);
    ASSERT_NE(current, nullptr) << pair.current;
    KP_PROJCS retired = kp_factory_projcs(pair.code);
    ASSERT_NE(retired, nullptr) << pair.code;
    EXPECT_EQ(name_of(retired), name_of(current)) << pair.code;
    EXPECT_EQ(kp_projcs_status(retired), KP_STATUS_DEPRECATED) << pair.code;
    kp_projcs_del(current);
    kp_projcs_del(retired);
  }
}

TEST(ProjcsChain, Steps)
{
  KP_PROJCS built = kp_factory_projcs_normal(2225);
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(kp_projcs_status(built), KP_STATUS_BUILT);
  kp_projcs_del(built);
  KP_PROJCS retired = kp_factory_projcs_depracated(102641);
  ASSERT_NE(retired, nullptr);
  EXPECT_EQ(kp_projcs_status(retired), KP_STATUS_DEPRECATED);
  kp_projcs_del(retired);
  // Each step refuses the other's codes and codes of other kinds.
  EXPECT_EQ(kp_factory_projcs_normal(102641), nullptr);
  EXPECT_EQ(kp_factory_projcs_normal(4326), nullptr);
  EXPECT_EQ(kp_factory_projcs_depracated(2225), nullptr);
  EXPECT_EQ(kp_factory_projcs_depracated(2154), nullptr);
  for (int32_t code : {102000, 202000, 3999, 0, -1, 102762})
    EXPECT_EQ(kp_factory_projcs(code), nullptr) << code;
}

} // namespace

} // namespace projcs_chain_test
