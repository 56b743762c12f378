// Predefined geographic coordinate systems: their rows, components built
// through the kind factories, retired codes, lists and the reverse lookup.
#include "catalogue/catalogue_rows.h"
#include "catalogue/tests/object_names.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace geogcs_factory_test
{

namespace
{

using kp::catalogue_tests::name_of;

TEST(PredefinedGeogcs, Wgs84)
{
  KP_GEOGCS gcs = kp_factory_geogcs(4326);
  ASSERT_NE(gcs, nullptr);
  EXPECT_EQ(name_of(gcs), "GCS_WGS_1984");
  EXPECT_EQ(kp_geogcs_status(gcs), KP_STATUS_PREDEFINED);
  EXPECT_EQ(name_of(kp_geogcs_datum(gcs)), "D_WGS_1984");
  EXPECT_EQ(kp_datum_status(kp_geogcs_datum(gcs)), KP_STATUS_PREDEFINED);
  EXPECT_EQ(kp_factory_code(kp_geogcs_primem(gcs)), 8901);
  EXPECT_EQ(kp_factory_code(kp_geogcs_unit(gcs)), 9102);
  kp_geogcs_del(gcs);
}

TEST(PredefinedGeogcs, TellingRows)
{
  struct Case {
    int32_t code;
    const char *name;
    uint8_t status;
    int32_t datum;
    const char *datum_name;
    int32_t primem;
    int32_t unit;
  };
  const Case cases[] = {
      {4126, "GCS_LKS_1994", KP_STATUS_DEPRECATED, 6126, "D_Lithuania_1994", 8901, 9102},
      {4669, "GCS_LKS_1994", KP_STATUS_PREDEFINED, 6126, "D_Lithuania_1994", 8901, 9102},
      {37201, "GCS_European_1979", KP_STATUS_DEPRECATED, 6668, "D_European_1979", 8901, 9102},
      {4404, "GCS_Montserrat_1958", KP_STATUS_PREDEFINED, 6604, "D_Montserrat_1958", 8901, 9102},
      {4223, "GCS_Carthage", KP_STATUS_PREDEFINED, 6223, "D_Carthage", 8901, 9105},
      {37223, "GCS_Carthage_Degree", KP_STATUS_PREDEFINED, 6223, "D_Carthage", 8901, 9102},
      {4816, "GCS_Carthage_Paris", KP_STATUS_PREDEFINED, 6223, "D_Carthage", 8903, 9105},
      {4807, "GCS_NTF_Paris", KP_STATUS_PREDEFINED, 6275, "D_NTF", 8903, 9105},
      {104000, "GCS_Assumed_Geographic_1", KP_STATUS_PREDEFINED, 6267, "D_North_American_1927",
       8901, 9102},
      {104129, "GCS_EUREF_FIN", KP_STATUS_PREDEFINED, 6258, "D_ETRS_1989", 8901, 9102},
      {104807, "GCS_NAD_1983_HARN_Adj_WI_Calumet", KP_STATUS_PREDEFINED, 106856,
       "D_NAD_1983_HARN_Adj_WI_CL_FL_OG_WN", 8901, 9102},
      {104700, "GCS_NAD_1983_HARN_Adj_MN_Anoka", KP_STATUS_PREDEFINED, 106700,
       "D_NAD_1983_HARN_Adj_MN_Anoka", 8901, 9102},
      {104903, "GCS_Moon_2000", KP_STATUS_PREDEFINED, 106903, "D_Moon_2000", 108900, 9102},
      {104906, "D_Deimos_2000", KP_STATUS_PREDEFINED, 106906, "D_Deimos_2000", 108900, 9102},
      {104934, "GCS_Janus_2000", KP_STATUS_PREDEFINED, 107934, "D_Janus_2000", 108900, 9102},
  };
  for (const Case &c : cases) {
    KP_GEOGCS gcs = kp_factory_geogcs(c.code);
    ASSERT_NE(gcs, nullptr) << c.code;
    EXPECT_EQ(name_of(gcs), c.name);
    EXPECT_EQ(kp_geogcs_status(gcs), c.status) << c.code;
    KP_DATUM datum = kp_factory_datum(c.datum);
    EXPECT_TRUE(kp_datum_eq(kp_geogcs_datum(gcs), datum)) << c.code;
    EXPECT_EQ(name_of(kp_geogcs_datum(gcs)), c.datum_name);
    kp_datum_del(datum);
    EXPECT_EQ(kp_factory_code(kp_geogcs_primem(gcs)), c.primem) << c.code;
    EXPECT_EQ(kp_factory_code(kp_geogcs_unit(gcs)), c.unit) << c.code;
    kp_geogcs_del(gcs);
  }
}

TEST(PredefinedGeogcs, Steps)
{
  EXPECT_EQ(kp_factory_geogcs_depracated(4668), nullptr);
  EXPECT_EQ(kp_factory_geogcs_normal(4126), nullptr);
  KP_GEOGCS built = kp_factory_geogcs_normal(4326);
  EXPECT_EQ(kp_geogcs_status(built), KP_STATUS_BUILT);
  kp_geogcs_del(built);
  KP_GEOGCS retired = kp_factory_geogcs_depracated(104111);
  EXPECT_EQ(name_of(retired), "GCS_JGD_2000");
  EXPECT_EQ(kp_geogcs_status(retired), KP_STATUS_DEPRECATED);
  kp_geogcs_del(retired);
  // No row and no retired code: gaps, the user block and codes of no range.
  for (int32_t code : {4604, 4017, 4000, 37000, 104971, 204000, 204999, 0, -1})
    EXPECT_EQ(kp_factory_geogcs(code), nullptr) << code;
}

TEST(PredefinedGeogcs, AComponentThatCannotBeBuiltFreesTheOthers)
{
  // The longest name stands on a county datum whose spheroid has no sourced
  // values: the row is whole, the prime meridian and unit are built and
  // freed again, and nothing leaks.
  const kp::catalogue::GeogcsRow *row = kp::catalogue::find_row(kp::catalogue::geogcs_rows, 104737);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->name, "GCS_NAD_1983_HARN_Adj_MN_Lake_of_the_Woods_North");
  EXPECT_EQ(kp_factory_datum(row->datum), nullptr);
  EXPECT_EQ(kp_factory_geogcs(104737), nullptr);
}

TEST(PredefinedGeogcs, TableShape)
{
  using kp::catalogue::geogcs_rows;
  EXPECT_EQ(geogcs_rows.size(), 626u);
  int32_t grads = 0;
  int32_t bodies = 0;
  for (const kp::catalogue::GeogcsRow &row : geogcs_rows) {
    grads += row.unit == 9105;
    if (row.code >= 104900 && row.code <= 104970) {
      ++bodies;
      EXPECT_EQ(row.primem, 108900) << row.code;
    }
  }
  EXPECT_EQ(grads, 12);
  EXPECT_EQ(bodies, 71);
  EXPECT_EQ(kp::catalogue::geogcs_retired_codes.size(), 11u);
}

TEST(PredefinedGeogcs, CodeOfEverySystemBuildsAnEqualSystem)
{
  int32_t count = 0;
  int32_t *codes = kp_factory_geogcs_codelist(&count);
  ASSERT_EQ(count, 628);
  for (int32_t i = 0; i < count; ++i) {
    KP_GEOGCS gcs = kp_factory_geogcs(codes[i]);
    if (gcs == nullptr)
      continue; // a component without sourced values
    const int32_t found = kp_factory_code(gcs);
    EXPECT_EQ(found, codes[i]);
    KP_GEOGCS again = kp_factory_geogcs(found);
    EXPECT_TRUE(kp_geogcs_eq(gcs, again)) << codes[i] << " -> " << found;
    kp_geogcs_del(again);
    kp_geogcs_del(gcs);
  }
  kp_factory_codelist_del(codes);
  // A system built from a retired code gives the current code.
  for (const kp::catalogue::RetiredCode &retired : kp::catalogue::geogcs_retired_codes) {
    KP_GEOGCS gcs = kp_factory_geogcs(retired.code);
    EXPECT_EQ(kp_factory_code(gcs), retired.current) << retired.code;
    kp_geogcs_del(gcs);
  }
}

TEST(PredefinedGeogcs, ListLeavesOutRetiredCodes)
{
  int32_t count = 0;
  KP_TABLE_ENTRY *table = kp_predefined_geogcs(&count);
  ASSERT_NE(table, nullptr);
  int32_t built = 0;
  for (const kp::catalogue::GeogcsRow &row : kp::catalogue::geogcs_rows) {
    KP_GEOGCS gcs = kp_factory_geogcs(row.code);
    built += gcs != nullptr;
    kp_geogcs_del(gcs);
  }
  EXPECT_EQ(count, built);
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_EQ(kp::catalogue::find_row(kp::catalogue::geogcs_retired_codes, table[i].code), nullptr);
    if (i > 0) {
      EXPECT_LE(kp_strcmp_ci(table[i - 1].name, table[i].name), 0) << table[i].name;
    }
  }
  kp_table_del(table);
}

} // namespace

} // namespace geogcs_factory_test
