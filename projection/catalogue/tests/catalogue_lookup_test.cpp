// The generic factory, the reverse lookup and the sorted lists.
#include "catalogue/catalogue_rows.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace catalogue_lookup_test
{

namespace
{

// Frees an object of any catalogue kind that the tests build.
void free_object(void *object)
{
  if (kp_datum_p(object))
    kp_datum_del(static_cast<KP_DATUM>(object));
  else if (kp_spheroid_p(object))
    kp_spheroid_del(static_cast<KP_SPHEROID>(object));
  else if (kp_unit_p(object))
    kp_unit_del(static_cast<KP_UNIT>(object));
  else if (kp_primem_p(object))
    kp_primem_del(static_cast<KP_PRIMEM>(object));
  else if (kp_projection_p(object))
    kp_projection_del(static_cast<KP_PROJECTION>(object));
  else if (kp_parameter_p(object))
    kp_parameter_del(static_cast<KP_PARAMETER>(object));
  else if (kp_method_p(object))
    kp_method_del(static_cast<KP_METHOD>(object));
  else if (kp_geogtran_p(object))
    kp_geogtran_del(static_cast<KP_GEOGTRAN>(object));
  else
    kp_coordsys_del(object);
}

TEST(CatalogueLookup, FactoryPicksTheKindByRange)
{
  struct Case {
    int32_t code;
    int (*test)(const void *);
  };
  const Case cases[] = {{9001, kp_unit_p},        {9102, kp_unit_p},       {7030, kp_spheroid_p},
                        {8903, kp_primem_p},      {6326, kp_datum_p},      {106201, kp_datum_p},
                        {43057, kp_projection_p}, {9603, kp_method_p},     {109607, kp_method_p},
                        {100047, kp_parameter_p}, {4326, kp_geogcs_p},     {4126, kp_geogcs_p},
                        {32633, kp_projcs_p},     {107934, kp_spheroid_p}, {1100, kp_geogtran_p},
                        {8000, kp_geogtran_p}};
  for (const Case &c : cases) {
    void *object = kp_factory(c.code);
    EXPECT_TRUE(c.test(object)) << c.code;
    free_object(object);
  }
  // No row, no range, and codes of ranges the factories cannot build.
  for (int32_t code : {0, -1, 9100, 42607, 43000, 52999, 4604, 32600, 1194})
    EXPECT_EQ(kp_factory(code), nullptr) << code;
}

TEST(CatalogueLookup, CodeOfEveryListedObjectBuildsAnEqualObject)
{
  struct Kind {
    int32_t *(*codes)(int32_t *);
    int (*eq)(const void *, const void *);
  };
  const auto datum_eq = [](const void *a, const void *b) {
    return kp_datum_eq(static_cast<KP_DATUM>(const_cast<void *>(a)),
                       static_cast<KP_DATUM>(const_cast<void *>(b)));
  };
  const auto spheroid_eq = [](const void *a, const void *b) {
    return kp_spheroid_eq(static_cast<KP_SPHEROID>(const_cast<void *>(a)),
                          static_cast<KP_SPHEROID>(const_cast<void *>(b)));
  };
  const auto unit_eq = [](const void *a, const void *b) {
    return kp_unit_eq(static_cast<KP_UNIT>(const_cast<void *>(a)),
                      static_cast<KP_UNIT>(const_cast<void *>(b)));
  };
  const auto primem_eq = [](const void *a, const void *b) {
    return kp_primem_eq(static_cast<KP_PRIMEM>(const_cast<void *>(a)),
                        static_cast<KP_PRIMEM>(const_cast<void *>(b)));
  };
  const Kind kinds[] = {{kp_factory_datum_codelist, datum_eq},
                        {kp_factory_spheroid_codelist, spheroid_eq},
                        {kp_factory_angular_unit_codelist, unit_eq},
                        {kp_factory_linear_unit_codelist, unit_eq},
                        {kp_factory_primem_codelist, primem_eq}};
  for (const Kind &kind : kinds) {
    int32_t count = 0;
    int32_t *codes = kind.codes(&count);
    for (int32_t i = 0; i < count; ++i) {
      if (codes[i] == 107934)
        continue; // the Janus datum: kp_factory gives the spheroid of that code
      void *object = kp_factory(codes[i]);
      if (object == nullptr)
        continue; // rows without sourced values
      const int32_t found = kp_factory_code(object);
      void *again = kp_factory(found);
      EXPECT_TRUE(again != nullptr && kind.eq(object, again)) << codes[i] << " -> " << found;
      free_object(again);
      free_object(object);
    }
    kp_factory_codelist_del(codes);
  }
}

TEST(CatalogueLookup, ReverseLookupCases)
{
  // A retired datum code gives the current code back.
  KP_DATUM retired = kp_factory_datum(106201);
  EXPECT_EQ(kp_datum_status(retired), KP_STATUS_DEPRECATED);
  EXPECT_EQ(kp_factory_code(retired), 6668);
  kp_datum_del(retired);

  // Units: an angular code before a linear one; projections, methods and
  // parameters by their own walks.
  for (int32_t code : {9102, 9001, 109031, 43057, 9613, 109607, 100047, 8903, 7030}) {
    void *object = kp_factory(code);
    EXPECT_EQ(kp_factory_code(object), code);
    free_object(object);
  }

  // A spheroid that no row holds, null and objects of no coded kind.
  KP_SPHEROID own = kp_spheroid_new("Own", 6378000.0, 0.003);
  EXPECT_EQ(kp_factory_code(own), 0);
  kp_spheroid_del(own);
  EXPECT_EQ(kp_factory_code(nullptr), 0);
  KP_DATUM wgs84 = kp_factory_datum(6326);
  KP_GEOGCS gcs = kp_geogcs_new("GCS_Own", wgs84, kp_factory_primem(8901), kp_factory_unit(9102));
  EXPECT_EQ(kp_factory_code(gcs), 0);
  kp_geogcs_del(gcs);
}

TEST(CatalogueLookup, TheJanusDatumHasASpheroidCode)
{
  // 107934 is a spheroid code that also names a datum: kp_factory gives the
  // spheroid, the datum factory the datum, which the reverse lookup cannot
  // find and the datum list leaves out.
  char name[KP_NAME_SIZE];
  void *object = kp_factory(107934);
  ASSERT_TRUE(kp_spheroid_p(object));
  kp_spheroid_name(static_cast<KP_SPHEROID>(object), name);
  EXPECT_STREQ(name, "Janus_2000_IAU_IAG");
  kp_spheroid_del(static_cast<KP_SPHEROID>(object));
  KP_DATUM janus = kp_factory_datum(107934);
  kp_datum_name(janus, name);
  EXPECT_STREQ(name, "D_Janus_2000");
  EXPECT_EQ(kp_factory_code(janus), 0);
  kp_datum_del(janus);
  EXPECT_EQ(kp_factory_datum(106934), nullptr);
}

TEST(CatalogueLookup, DatumsOnUnsourcedSpheroidsKeepTheirRows)
{
  // The longest datum name stands on a Minnesota county spheroid: the row is
  // whole, but its spheroid has no sourced values, so no object is built.
  using kp::catalogue::datum_rows;
  using kp::catalogue::find_row;
  ASSERT_NE(find_row(datum_rows, 106737), nullptr);
  EXPECT_STREQ(find_row(datum_rows, 106737)->name,
               "D_NAD_1983_HARN_Adj_MN_Lake_of_the_Woods_North");
  EXPECT_EQ(kp_factory_datum(106737), nullptr);
}

TEST(CatalogueDatums, Steps)
{
  char name[KP_NAME_SIZE];
  KP_DATUM wgs84 = kp_factory_datum(6326);
  kp_datum_name(wgs84, name);
  EXPECT_STREQ(name, "D_WGS_1984");
  EXPECT_EQ(kp_datum_status(wgs84), KP_STATUS_PREDEFINED);
  kp_spheroid_name(kp_datum_spheroid(wgs84), name);
  EXPECT_STREQ(name, "WGS_1984");
  kp_datum_del(wgs84);

  struct Case {
    int32_t code;
    const char *name;
    int status;
  };
  const Case cases[] = {{106201, "D_European_1979", KP_STATUS_DEPRECATED},
                        {6668, "D_European_1979", KP_STATUS_PREDEFINED},
                        {106268, "D_JGD_2000", KP_STATUS_DEPRECATED},
                        {6150, "D_CH1903+", KP_STATUS_PREDEFINED},
                        {6291, "D_South_American_1969", KP_STATUS_PREDEFINED},
                        {106700, "D_NAD_1983_HARN_Adj_MN_Anoka", KP_STATUS_PREDEFINED},
                        {106856, "D_NAD_1983_HARN_Adj_WI_CL_FL_OG_WN", KP_STATUS_PREDEFINED},
                        {106905, "D_Mars_2000", KP_STATUS_PREDEFINED}};
  for (const Case &c : cases) {
    KP_DATUM datum = kp_factory_datum(c.code);
    ASSERT_NE(datum, nullptr) << c.code;
    kp_datum_name(datum, name);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(kp_datum_status(datum), c.status) << c.code;
    kp_datum_del(datum);
  }
  EXPECT_EQ(kp_factory_datum_depracated(6668), nullptr);
  EXPECT_EQ(kp_factory_datum_normal(106201), nullptr);
  KP_DATUM normal = kp_factory_datum_normal(6326);
  EXPECT_EQ(kp_datum_status(normal), KP_STATUS_BUILT);
  kp_datum_del(normal);
  // Gaps, the unused block and a datum whose spheroid has no sourced values.
  for (int32_t code : {6017, 6026, 6030, 6037, 6043, 206000, 106737, 0, -1})
    EXPECT_EQ(kp_factory_datum(code), nullptr) << code;
}

TEST(PredefinedLists, CountsAndOrder)
{
  struct Case {
    KP_TABLE_ENTRY *(*list)(int32_t *);
    int32_t count;
    const char *first;
    const char *last;
  };
  const Case cases[] = {
      {kp_predefined_projection, 58, "Aitoff", "Winkel_Tripel"},
      {kp_predefined_spheroid, 126, "Adrastea_2000_IAU_IAG", "Xian_1980"},
      {kp_predefined_primem, 14, "Athens", "Stockholm"},
      {kp_predefined_angular_unit, 10, "Degree", "Second_Centesimal"},
      {kp_predefined_linear_unit, 44, "150_Kilometers", "Yard_US"},
      {kp_predefined_method, 11, "Bursa_Wolf", "Position_Vector"},
      {kp_predefined_parameter, 33, "Azimuth", "Z_Coordinate_of_Rotation_Origin"},
  };
  for (const Case &c : cases) {
    int32_t count = -1;
    KP_TABLE_ENTRY *table = c.list(&count);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(count, c.count) << c.first;
    EXPECT_STREQ(table[0].name, c.first);
    EXPECT_STREQ(table[count - 1].name, c.last);
    for (int32_t i = 1; i < count; ++i)
      EXPECT_LE(kp_strcmp_ci(table[i - 1].name, table[i].name), 0) << table[i].name;
    kp_table_del(table);
  }
  EXPECT_EQ(kp_predefined_datum(nullptr), nullptr);
}

TEST(PredefinedLists, DatumsLeaveOutRetiredCodesAndTheJanusCode)
{
  int32_t count = 0;
  KP_TABLE_ENTRY *table = kp_predefined_datum(&count);
  ASSERT_NE(table, nullptr);
  bool has_wgs84 = false;
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_NE(table[i].code, 106201);
    EXPECT_NE(table[i].code, 107934);
    has_wgs84 =
        has_wgs84 || (table[i].code == 6326 && std::strcmp(table[i].name, "D_WGS_1984") == 0);
  }
  EXPECT_TRUE(has_wgs84);
  kp_table_del(table);
}

TEST(TableCreate, SortsTiesByBytesThenCodeAndConsumesTheSequence)
{
  const KP_TABLE_ENTRY entries[] = {{3, "beta"}, {2, "Beta"}, {1, "Beta"}, {4, "alpha"}};
  KP_SEQ sequence = kp_create_seq(2, static_cast<int32_t>(sizeof(KP_TABLE_ENTRY)));
  for (const KP_TABLE_ENTRY &entry : entries)
    ASSERT_TRUE(kp_seq_apptail(sequence, &entry));
  int32_t count = 0;
  KP_TABLE_ENTRY *table = kp_table_create(sequence, &count);
  ASSERT_EQ(count, 4);
  const int32_t order[] = {4, 1, 2, 3};
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(table[i].code, order[i]);
  kp_table_del(table);

  count = 7;
  EXPECT_EQ(kp_table_create(kp_create_seq(4, static_cast<int32_t>(sizeof(KP_TABLE_ENTRY))), &count),
            nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(kp_table_create(nullptr, &count), nullptr);
}

} // namespace

} // namespace catalogue_lookup_test
