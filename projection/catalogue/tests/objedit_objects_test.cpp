// Objects from the user object-edit files: the layout of every kind, the
// chain of each factory (a user record first, status 8), and the user's
// objects inside every predefined object that names their codes.
#include "catalogue/tests/object_names.h"
#include "catalogue/tests/objedit_test_folder.h"
#include "kp_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace objedit_objects_test
{

namespace
{

using kp::catalogue_tests::name_of;
using kp::catalogue_tests::name_with;

class ObjeditObjects : public kp::catalogue_tests::ObjeditFiles
{
};

TEST_F(ObjeditObjects, DatumOnASpheroidBySymbolicName)
{
  write("datum", "datum, 206100, D_Local, KP_S_CLARKE_1866\n");
  KP_DATUM datum = kp_factory_datum(206100);
  ASSERT_NE(datum, nullptr);
  EXPECT_EQ(name_of(datum), "D_Local");
  EXPECT_EQ(kp_datum_status(datum), KP_STATUS_USER_FILE);
  KP_SPHEROID clarke = kp_factory_spheroid(7008);
  EXPECT_TRUE(kp_spheroid_eq(kp_datum_spheroid(datum), clarke));
  kp_spheroid_del(clarke);
  // The reader alone leaves the status as built.
  KP_DATUM plain = kp_factory_datum_objedit(206100);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(kp_datum_status(plain), KP_STATUS_BUILT);
  kp_datum_del(plain);
  EXPECT_EQ(kp_factory_code(datum), 206100);
  kp_datum_del(datum);

  int32_t count = 0;
  KP_TABLE_ENTRY *list = kp_predefined_datum(&count);
  ASSERT_NE(list, nullptr);
  bool listed = false;
  for (int32_t i = 0; i < count; ++i)
    listed = listed || (list[i].code == 206100 && std::string(list[i].name) == "D_Local");
  EXPECT_TRUE(listed);
  kp_table_del(list);
}

TEST_F(ObjeditObjects, UserDatumReplacesThePredefinedOneEverywhere)
{
  write("datum", "datum,206001,D_Other,7030,datum,6326,D_Hidden,7030\n"
                 "datum,6326,D_Mine,KP_S_INTERNATIONAL_1924\n"
                 "datum,6326,D_Second,7030\n");
  KP_DATUM datum = kp_factory_datum(6326);
  ASSERT_NE(datum, nullptr);
  EXPECT_EQ(name_of(datum), "D_Mine");
  EXPECT_EQ(kp_datum_status(datum), KP_STATUS_USER_FILE);
  kp_datum_del(datum);

  KP_GEOGCS gcs = kp_factory_geogcs(4326);
  ASSERT_NE(gcs, nullptr);
  EXPECT_EQ(name_of(gcs), "GCS_WGS_1984");
  EXPECT_EQ(kp_geogcs_status(gcs), KP_STATUS_PREDEFINED);
  EXPECT_EQ(name_of(kp_geogcs_datum(gcs)), "D_Mine");
  kp_geogcs_del(gcs);
}

TEST_F(ObjeditObjects, DatumRecordThatBuildsNothingLeavesThePredefinedDatum)
{
  write("datum", "datum,6326,D_Broken,6326\n");
  KP_DATUM datum = kp_factory_datum(6326);
  ASSERT_NE(datum, nullptr);
  EXPECT_EQ(name_of(datum), "D_WGS_1984");
  EXPECT_EQ(kp_datum_status(datum), KP_STATUS_PREDEFINED);
  kp_datum_del(datum);
}

TEST_F(ObjeditObjects, SpheroidFlatteningOrInverseAndAFoundRecordDecides)
{
  write("spheroid", "spheroid,207001,Inverse,6378137,298.257223563\n"
                    "spheroid,207002,Flat,6378137,0.0033528\n"
                    "spheroid,7030,Degenerate,6378137,1\n"
                    "spheroid,207003,No_Axis,0,298\n");
  struct Case {
    int32_t code;
    double flattening; // < 0: no spheroid
  };
  for (const Case &c : {Case{207001, 1 / 298.257223563}, Case{207002, 0.0033528}, Case{7030, -1},
                        Case{207003, -1}}) {
    KP_SPHEROID spheroid = kp_factory_spheroid(c.code);
    if (c.flattening < 0) {
      EXPECT_EQ(spheroid, nullptr) << c.code;
      continue;
    }
    ASSERT_NE(spheroid, nullptr) << c.code;
    EXPECT_EQ(kp_spheroid_axis(spheroid), 6378137);
    EXPECT_EQ(kp_spheroid_flattening(spheroid), c.flattening);
    EXPECT_EQ(kp_spheroid_status(spheroid), KP_STATUS_USER_FILE);
    kp_spheroid_del(spheroid);
  }
  // WGS 84's datum is gone with its spheroid.
  KP_DATUM datum = kp_factory_datum(6326);
  EXPECT_EQ(datum, nullptr);
  kp_datum_del(datum);
}

TEST_F(ObjeditObjects, PrimeMeridianUnitAndGeographicSystem)
{
  write("primem", "primem,208901,Local_Meridian,12.5\nprimem,8903,Out_Of_Bounds,190\n");
  write("unit", "unit,209101,Half_Degree,0.008726646259971648\n");
  write("geogcs", "geogcs,204001,GCS_Local,KP_D_WGS_1984,208901,209101\n"
                  "geogcs,204002,GCS_No_Datum,1,8901,9102\n");
  KP_PRIMEM primem = kp_factory_primem(208901);
  ASSERT_NE(primem, nullptr);
  EXPECT_EQ(kp_primem_longitude(primem), 12.5);
  EXPECT_EQ(kp_primem_status(primem), KP_STATUS_USER_FILE);
  kp_primem_del(primem);
  EXPECT_EQ(kp_factory_primem(8903), nullptr); // Paris is gone

  KP_GEOGCS gcs = kp_factory_geogcs(204001);
  ASSERT_NE(gcs, nullptr);
  EXPECT_EQ(name_of(gcs), "GCS_Local");
  EXPECT_EQ(kp_geogcs_status(gcs), KP_STATUS_USER_FILE);
  EXPECT_EQ(name_of(kp_geogcs_datum(gcs)), "D_WGS_1984");
  EXPECT_EQ(name_with(kp_primem_name, kp_geogcs_primem(gcs)), "Local_Meridian");
  EXPECT_EQ(name_with(kp_unit_name, kp_geogcs_unit(gcs)), "Half_Degree");
  EXPECT_EQ(kp_factory_code(gcs), 204001);
  kp_geogcs_del(gcs);
  EXPECT_EQ(kp_factory_geogcs(204002), nullptr);
}

KP_PROJCS user_projcs(int32_t code)
{
  KP_PROJCS pcs = kp_factory_projcs(code);
  EXPECT_NE(pcs, nullptr) << code;
  return pcs;
}

TEST_F(ObjeditObjects, ProjectedSystemItemsInAnyOrder)
{
  const std::string head = "projcs,%d,My_TM,4326,KP_PRJ_TRANSVERSE_MERCATOR,";
  auto line = [&](int code, const std::string &items) {
    std::string text = head;
    text.replace(text.find("%d"), 2, std::to_string(code));
    return text + items + "\n";
  };
  const std::string pairs = "100001,500000,100003,0.9996,100010,15,100021,0";
  write("projcs",
        line(202001, "9001," + pairs) +
            line(202002, "100001,500000,100003,0.9996,9001,100010,15,100021,0") +
            line(202003, pairs + ",9001") +
            line(202004, "100001,1,9002,100001,500000,100003,0.9996,100010,15,100021,0,9001") +
            line(32633, pairs));
  KP_PROJCS first = user_projcs(202001);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(kp_projcs_status(first), KP_STATUS_USER_FILE);
  EXPECT_EQ(name_with(kp_unit_name, kp_projcs_unit(first)), "Meter");
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(first, slots);
  ASSERT_NE(slots[0], nullptr);
  EXPECT_EQ(kp_parameter_value(slots[0]), 500000);
  ASSERT_NE(slots[2], nullptr);
  EXPECT_EQ(kp_parameter_value(slots[2]), 15);
  ASSERT_NE(slots[5], nullptr);
  EXPECT_EQ(kp_parameter_value(slots[5]), 0.9996);
  for (int32_t code : {202002, 202003, 202004}) {
    KP_PROJCS other = user_projcs(code);
    EXPECT_TRUE(kp_projcs_eq(first, other)) << code;
    kp_projcs_del(other);
  }
  // The reverse lookup finds the user's codes too.
  EXPECT_EQ(kp_factory_code(first), 202001);
  kp_projcs_del(first);

  // Without a unit: the predefined system.
  KP_PROJCS utm = kp_factory_projcs(32633);
  ASSERT_NE(utm, nullptr);
  EXPECT_EQ(name_of(utm), "WGS_1984_UTM_Zone_33N");
  EXPECT_EQ(kp_projcs_status(utm), KP_STATUS_PREDEFINED);
  kp_projcs_del(utm);
}

TEST_F(ObjeditObjects, UserGeographicSystemInsideThePredefinedProjectedSystems)
{
  write("geogcs", "geogcs,4326,GCS_WGS_1984,6326,8901,9102\n");
  KP_PROJCS utm = kp_factory_projcs(32633);
  ASSERT_NE(utm, nullptr);
  EXPECT_EQ(kp_projcs_status(utm), KP_STATUS_PREDEFINED);
  EXPECT_EQ(kp_geogcs_status(kp_projcs_geogcs(utm)), KP_STATUS_USER_FILE);
  EXPECT_EQ(kp_factory_code(utm), 32633);
  kp_projcs_del(utm);
}

KP_PARAMETER slot_of(KP_GEOGTRAN gt, int32_t slot)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_geogtran_parameters(gt, slots);
  return slots[slot];
}

TEST_F(ObjeditObjects, TransformationsByMethod)
{
  write("geogtran", std::string("geogtran,208001,Two_Of_Three,4267,4326,9603,100040,1,100041,2\n") +
                        "geogtran,208002,Grid,4267,4269,9613,100047,Dataset_conus\n"
                        "geogtran,208003,Escape,4267,4269,9613,100047,../../etc/passwd\n"
                        "geogtran,208004,Escape_2,4267,4269,9615,100047,Dataset_../x.gsb\n"
                        "geogtran,208005,Absolute,4267,4269,9615,100047,/etc/passwd\n"
                        "geogtran,208006,Backslash,4267,4269,9615,100047,Dataset_a\\..\\..\\b\n"
                        "geogtran,208007,Control,4267,4269,9615,100047,Dataset_a\x01"
                        "b\n"
                        "geogtran,208008,Shift,4267,4326,9603,100099,7,100040,1,100041,2,100042,3\n"
                        "geogtran,208009,Full,4267,4326,9603,100040,1,100041,2,100042,3,100040,4\n"
                        "geogtran,208010,Unknown,4267,4326,9999\n"
                        "geogtran,208011,Rotation,4807,4275,9601\n"
                        "geogtran,1100,Mine,4201,4326,9603,100040,1,100041,2,100042,3\n"
                        // Kept to 63 characters, the name ends in a ".." component.
                        "geogtran,208012,Cut,4267,4269,9615,100047,Dataset_" +
                        std::string(52, 'a') + "/..x/etc\n");
  EXPECT_EQ(kp_factory_geogtran(208001), nullptr);
  KP_GEOGTRAN grid = kp_factory_geogtran(208002);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(kp_geogtran_status(grid), KP_STATUS_USER_FILE);
  ASSERT_NE(slot_of(grid, 15), nullptr);
  EXPECT_EQ(name_of(slot_of(grid, 15)), "Dataset_conus");
  kp_geogtran_del(grid);
  for (int32_t code : {208003, 208004, 208005, 208006, 208007, 208008, 208010, 208012})
    EXPECT_EQ(kp_factory_geogtran(code), nullptr) << code;
  // Three pairs at most: the fourth does not replace the first.
  KP_GEOGTRAN full = kp_factory_geogtran(208009);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(kp_parameter_value(slot_of(full, 0)), 1);
  EXPECT_EQ(kp_parameter_value(slot_of(full, 2)), 3);
  kp_geogtran_del(full);
  KP_GEOGTRAN rotation = kp_factory_geogtran(208011);
  ASSERT_NE(rotation, nullptr);
  kp_geogtran_del(rotation);

  // A user record for 1100 decides for 1100, not for the retired 8000.
  KP_GEOGTRAN mine = kp_factory_geogtran(1100);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(name_with(kp_geogtran_name, mine), "Mine");
  kp_geogtran_del(mine);
  KP_GEOGTRAN retired = kp_factory_geogtran(8000);
  ASSERT_NE(retired, nullptr);
  EXPECT_EQ(name_with(kp_geogtran_name, retired), "Adindan_To_WGS_1984_1");
  EXPECT_EQ(kp_geogtran_status(retired), KP_STATUS_DEPRECATED);
  kp_geogtran_del(retired);
}

TEST_F(ObjeditObjects, LaterPairsReplaceEarlierOnes)
{
  write("geogtran",
        "geogtran,208001,Seven,4267,4326,9606,100040,1,100040,9,100041,2,100042,3,100043,4,"
        "100044,5,100045,6\n");
  // Seven pairs at most: the replaced translation leaves Scale_Difference unread.
  EXPECT_EQ(kp_factory_geogtran(208001), nullptr);
  write("geogtran", "geogtran,208001,Seven,4267,4326,9606,100046,7,100041,2,100042,3,100043,4,"
                    "100044,5,100045,6,100040,1\n");
  KP_GEOGTRAN gt = kp_factory_geogtran(208001);
  ASSERT_NE(gt, nullptr);
  for (int32_t slot = 0; slot < 7; ++slot)
    EXPECT_EQ(kp_parameter_value(slot_of(gt, slot)), slot + 1);
  kp_geogtran_del(gt);
}

// Each method reads at most its number of pairs (3, 7 or 10), takes only
// its own parameter codes (a pair of another code still counts), and needs
// every slot of its set.
TEST_F(ObjeditObjects, ParameterPairsUpToEachMethodsCount)
{
  const std::string seven = "100040,1,100041,2,100042,3,100043,4,100044,5,100045,6,100046,7";
  const std::string ten = seven + ",100048,8,100049,9,100050,10";
  const std::map<int32_t, double> first_seven = {{0, 1}, {1, 2}, {2, 3}, {3, 4},
                                                 {4, 5}, {5, 6}, {6, 7}};
  std::map<int32_t, double> first_ten = first_seven;
  first_ten.insert({{7, 8}, {8, 9}, {9, 10}});
  const struct {
    const char *what;
    std::string fields;              // after code and name
    std::map<int32_t, double> slots; // empty: no object
    bool valid;
  } cases[] = {
      {"three translations",
       "4267,4326,9603,100040,1,100041,2,100042,3",
       {{0, 1}, {1, 2}, {2, 3}},
       true},
      {"a fourth pair is not read",
       "4267,4326,9603,100043,9,100040,1,100041,2,100042,3",
       {},
       false},
      {"seven pairs", "4267,4326,9606," + seven, first_seven, true},
      {"an eighth pair is not read", "4267,4326,9606," + seven + ",100040,99", first_seven, true},
      {"a rotation origin is no pair of its", "4267,4326,9607,100048,8," + seven, {}, false},
      {"ten pairs", "4267,4326,9636," + ten, first_ten, true},
      {"an eleventh pair is not read", "4267,4326,9636," + ten + ",100040,99", first_ten, true},
      {"nine pairs", "4267,4326,9636," + seven + ",100048,8,100049,9", {}, false},
      {"a rotation reads none", "4807,4275,9601,100040,1", {}, true},
  };
  for (const auto &c : cases) {
    write("geogtran", "geogtran,208101,Pairs," + c.fields + "\n");
    KP_GEOGTRAN gt = kp_factory_geogtran(208101);
    ASSERT_EQ(gt != nullptr, c.valid) << c.what;
    if (gt == nullptr)
      continue;
    KP_PARAMETER slots[KP_PARAMETER_SLOTS];
    kp_geogtran_parameters(gt, slots);
    for (int32_t slot = 0; slot < KP_PARAMETER_SLOTS; ++slot) {
      const auto expected = c.slots.find(slot);
      ASSERT_EQ(slots[slot] != nullptr, expected != c.slots.end()) << c.what << " slot " << slot;
      if (slots[slot] != nullptr)
        EXPECT_EQ(kp_parameter_value(slots[slot]), expected->second) << c.what << " slot " << slot;
    }
    kp_geogtran_del(gt);
  }
}

TEST_F(ObjeditObjects, CodesOutsideTheRangesRetiredCodesAndCodeZero)
{
  write("unit", "unit,9100,Angular_Gap,0.5\nunit,nonsense,Zero,3\n");
  write("datum", "datum,5,D_Outside,7030\n");
  write("geogtran", "geogtran,8000,Retired_Mine,4201,4326,9601\n");
  // A user unit fills a code of the unit ranges without a predefined unit.
  KP_UNIT unit = static_cast<KP_UNIT>(kp_factory(9100));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(kp_unit_factor(unit), 0.5);
  kp_unit_del(unit);
  // A code of no symbolic name reads as 0, found only by a request for 0.
  unit = kp_factory_unit(0);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(name_with(kp_unit_name, unit), "Zero");
  kp_unit_del(unit);
  // Outside the datum ranges: only the kind's factory reaches it.
  EXPECT_EQ(kp_factory(5), nullptr);
  KP_DATUM datum = kp_factory_datum(5);
  ASSERT_NE(datum, nullptr);
  EXPECT_EQ(kp_factory_code(datum), 0);
  kp_datum_del(datum);
  // A user record under a retired code wins for that code.
  KP_GEOGTRAN gt = kp_factory_geogtran(8000);
  ASSERT_NE(gt, nullptr);
  EXPECT_EQ(name_with(kp_geogtran_name, gt), "Retired_Mine");
  EXPECT_EQ(kp_geogtran_status(gt), KP_STATUS_USER_FILE);
  kp_geogtran_del(gt);
}

} // namespace

} // namespace objedit_objects_test
