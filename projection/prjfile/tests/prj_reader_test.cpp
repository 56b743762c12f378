#include "kp_prjfile.h"
#include "kpproj.h"

#include <gtest/gtest.h>

#include "vlm_temp_folder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace prj_reader_test
{

namespace
{

std::string name_of(KP_COORDSYS cs)
{
  char name[KP_NAME_SIZE];
  if (kp_projcs_p(cs))
    kp_projcs_name(static_cast<KP_PROJCS>(cs), name);
  else
    kp_geogcs_name(static_cast<KP_GEOGCS>(cs), name);
  return name;
}

KP_GEOGCS geogcs_of(KP_COORDSYS cs)
{
  return kp_projcs_p(cs) ? kp_projcs_geogcs(static_cast<KP_PROJCS>(cs))
                         : static_cast<KP_GEOGCS>(cs);
}

std::string datum_name(KP_COORDSYS cs)
{
  char name[KP_NAME_SIZE];
  kp_datum_name(kp_geogcs_datum(geogcs_of(cs)), name);
  return name;
}

KP_SPHEROID spheroid_of(KP_COORDSYS cs)
{
  return kp_datum_spheroid(kp_geogcs_datum(geogcs_of(cs)));
}

double slot(KP_COORDSYS cs, int32_t index)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(static_cast<KP_PROJCS>(cs), slots);
  return slots[index] == nullptr ? NAN : kp_parameter_value(slots[index]);
}

int32_t filled_slots(KP_COORDSYS cs)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(static_cast<KP_PROJCS>(cs), slots);
  int32_t filled = 0;
  for (KP_PARAMETER parameter : slots)
    filled += parameter != nullptr;
  return filled;
}

std::string projection_name(KP_COORDSYS cs)
{
  char name[KP_NAME_SIZE];
  kp_projection_name(kp_projcs_projection(static_cast<KP_PROJCS>(cs)), name);
  return name;
}

KP_COORDSYS read(const std::string &text, int32_t expected_status = KP_PRJ_OK)
{
  int32_t status = 99;
  KP_COORDSYS cs = kp_coordsys_from_prjstring(text.c_str(), &status);
  EXPECT_EQ(status, expected_status) << text;
  EXPECT_EQ(cs == nullptr, expected_status != KP_PRJ_OK) << text;
  return cs;
}

TEST(PrjReader, GeographicSystemOnADatumWord)
{
  KP_COORDSYS cs = read("projection geographic\ndatum wgs84\nunits dd\nparameters\n");
  ASSERT_TRUE(kp_geogcs_p(cs));
  EXPECT_EQ(name_of(cs), "GCS_WGS_1984");
  EXPECT_EQ(datum_name(cs), "D_WGS_1984");
  EXPECT_DOUBLE_EQ(kp_spheroid_flattening(spheroid_of(cs)), 1 / 298.257223563);
  EXPECT_DOUBLE_EQ(kp_unit_factor(kp_geogcs_unit(static_cast<KP_GEOGCS>(cs))),
                   0.017453292519943295);
  kp_coordsys_del(cs);

  cs = read("PROJECTION GEOGRAPHIC\nDATUM NAS-C /* comment\nUNITS DM\n");
  EXPECT_EQ(datum_name(cs), "D_North_American_1927");
  EXPECT_DOUBLE_EQ(kp_unit_factor(kp_geogcs_unit(static_cast<KP_GEOGCS>(cs))),
                   0.0002908882086657216);
  kp_coordsys_del(cs);
}

TEST(PrjReader, DatumFromSpheroidWordsAndAxes)
{
  struct Case {
    const char *text;
    const char *datum;
    double axis;
    double flattening;
  };
  const double wgs84_e2 = 0.0066943800229;
  const Case cases[] = {
      {"PROJECTION GEOGRAPHIC\nDATUM NONE\nSPHEROID GRS80\n", "D_GRS_1980", 6378137.0,
       1 / 298.257222101},
      {"PROJECTION GEOGRAPHIC\nSPHEROID AUSTRALIAN_NATIONAL\n", "D_Australian", 6378160.0,
       1 / 298.25},
      {"PROJECTION GEOGRAPHIC\n", "D_Clarke_1866", 6378206.4, (6378206.4 - 6356583.8) / 6378206.4},
      {"PROJECTION GEOGRAPHIC\nPARAMETERS 6378137 0.0066943800229\n", "D_User_Defined", 6378137.0,
       1 - std::sqrt(1 - wgs84_e2)},
      {"PROJECTION GEOGRAPHIC\nPARAMETERS 6378137 6356752.314245\n", "D_User_Defined", 6378137.0,
       (6378137.0 - 6356752.314245) / 6378137.0},
  };
  for (const Case &c : cases) {
    KP_COORDSYS cs = read(c.text);
    EXPECT_EQ(datum_name(cs), c.datum) << c.text;
    EXPECT_DOUBLE_EQ(kp_spheroid_axis(spheroid_of(cs)), c.axis) << c.text;
    EXPECT_NEAR(kp_spheroid_flattening(spheroid_of(cs)), c.flattening, 1e-15) << c.text;
    kp_coordsys_del(cs);
  }
}

TEST(PrjReader, UtmZoneFromALongitude)
{
  const std::string text = "PROJECTION UTM\nDATUM WGS84\nPARAMETERS\n-75 0 0\n-30 0 0\n";
  KP_COORDSYS cs = read(text);
  ASSERT_TRUE(kp_projcs_p(cs));
  EXPECT_EQ(name_of(cs), "WGS_1984_UTM_Zone_18S");
  EXPECT_EQ(projection_name(cs), "Transverse_Mercator");
  EXPECT_EQ(slot(cs, 2), -75.0);
  EXPECT_EQ(slot(cs, 1), 10000000.0);
  EXPECT_EQ(slot(cs, 0), 500000.0);
  EXPECT_EQ(slot(cs, 5), 0.9996);
  EXPECT_EQ(slot(cs, 6), 0.0);
  EXPECT_EQ(filled_slots(cs), 5);
  kp_coordsys_del(cs);

  cs = read("PROJECTION UTM\nDATUM WGS84\nUNITS FEET\nPARAMETERS\n-75 0 0\n-30 0 0\n");
  EXPECT_EQ(name_of(cs), "WGS_1984_UTM_Zone_18");
  EXPECT_DOUBLE_EQ(slot(cs, 1), 10000000.0 / 0.30480060960121924);
  kp_coordsys_del(cs);

  cs = read("PROJECTION UTM\nZONE 032\nDATUM NAD83\nXSHIFT 10\n");
  EXPECT_EQ(name_of(cs), "NAD_1983_UTM_Zone_032N");
  EXPECT_EQ(slot(cs, 2), 9.0);
  EXPECT_EQ(slot(cs, 0), 500010.0);
  kp_coordsys_del(cs);
}

// A longitude within a turn but out of every zone takes the nearest end
// zone; one beyond a turn, or not a number, names no zone.
TEST(PrjReader, UtmZoneFromALongitudeOutOfRange)
{
  struct Case {
    const char *longitude;
    const char *zone;
    double meridian;
  };
  const Case cases[] = {
      {"200 0 0", "60", 177.0},
      {"-200 0 0", "1", -177.0},
  };
  for (const Case &c : cases) {
    KP_COORDSYS cs =
        read(std::string("PROJECTION UTM\nDATUM WGS84\nPARAMETERS\n") + c.longitude + "\n0 0 0\n");
    ASSERT_TRUE(kp_projcs_p(cs)) << c.longitude;
    EXPECT_EQ(name_of(cs), std::string("WGS_1984_UTM_Zone_") + c.zone + 'N') << c.longitude;
    EXPECT_EQ(slot(cs, 2), c.meridian) << c.longitude;
    kp_coordsys_del(cs);
  }
  for (const char *longitude : {"0 0 nan", "0 0 1e300", "-0 0 1e300", "0 0 inf", "12345678 0 0"})
    read(std::string("PROJECTION UTM\nDATUM WGS84\nPARAMETERS\n") + longitude + "\n0 0 0\n",
         KP_PRJ_BAD_ZONE);
  read("PROJECTION UTM\nDATUM WGS84\nPARAMETERS\n10 0 0\n95 0 0\n", KP_PRJ_BAD_ZONE);
}

TEST(PrjReader, SphereRadiusOfSphereBasedProjections)
{
  struct Case {
    const char *radius;
    const char *datum;
    double axis;
  };
  // A line that is empty after comment removal still counts; a line with
  // nothing before its line feed does not.
  const Case cases[] = {{"/* radius", "D_Sphere_KEL_VANE", 6370997.0},
                        {"6371000", "D_Sphere", 6371000.0},
                        {"6378137", "D_User_Defined", 6378137.0}};
  for (const Case &c : cases) {
    KP_COORDSYS cs = read(std::string("PROJECTION MILLER\nDATUM WGS84\nPARAMETERS\n") + c.radius +
                          "\n10 0 0\n1000\n2000\n");
    EXPECT_EQ(datum_name(cs), c.datum) << c.radius;
    EXPECT_EQ(kp_spheroid_axis(spheroid_of(cs)), c.axis) << c.radius;
    EXPECT_EQ(kp_spheroid_flattening(spheroid_of(cs)), 0.0) << c.radius;
    EXPECT_EQ(slot(cs, 2), 10.0);
    EXPECT_EQ(slot(cs, 0), 1000.0);
    kp_coordsys_del(cs);
  }
}

TEST(PrjReader, ParameterLinesOfSeveralProjections)
{
  KP_COORDSYS lambert =
      read("PROJECTION LAMBERT\nDATUM NAD83\nUNITS FEET\nPARAMETERS\n33 0 0\n45 0 0\n"
           "-96 0 0\n23 0 0\n1000\n0\n");
  EXPECT_EQ(name_of(lambert), "NAD_1983_Lambert_Conformal_Conic");
  EXPECT_EQ(slot(lambert, 3), 33.0);
  EXPECT_EQ(slot(lambert, 4), 45.0);
  EXPECT_EQ(slot(lambert, 6), 23.0);
  EXPECT_DOUBLE_EQ(slot(lambert, 0), 1000.0 / 0.30480060960121924);
  EXPECT_EQ(filled_slots(lambert), 6);
  kp_coordsys_del(lambert);

  KP_COORDSYS hotine =
      read("PROJECTION OBLIQUE\nDATUM WGS84\nPARAMETERS\n2\n0.9996\n-133 40 0\n57 0 0\n"
           "-36.86989764583333\n0\n0\n");
  EXPECT_EQ(projection_name(hotine), "Hotine_Oblique_Mercator_Azimuth_Natural_Origin");
  EXPECT_DOUBLE_EQ(slot(hotine, 10), -(133 + 40 / 60.0));
  EXPECT_EQ(slot(hotine, 7), -36.86989764583333);
  kp_coordsys_del(hotine);

  KP_COORDSYS conic =
      read("PROJECTION EQUIDISTANT_CYLINDRICAL\nDATUM WGS84\nPARAMETERS\n1\n40 0 0\n10 0 0\n");
  EXPECT_EQ(projection_name(conic), "Equidistant_Conic");
  EXPECT_EQ(slot(conic, 3), 40.0);
  EXPECT_EQ(slot(conic, 4), 40.0);
  kp_coordsys_del(conic);

  KP_COORDSYS ups = read("PROJECTION UPS\nDATUM WGS84\nPARAMETERS\nSOUTHPOLE\n");
  EXPECT_EQ(projection_name(ups), "Stereographic_South_Pole");
  EXPECT_EQ(slot(ups, 3), -81.11452777777778);
  EXPECT_EQ(slot(ups, 1), 2000000.0);
  kp_coordsys_del(ups);

  KP_COORDSYS perspective =
      read("PROJECTION PERSPECTIVE\nUNITS FEET\nPARAMETERS\n \n3000\n10 0 0\n50 0 0\n");
  EXPECT_DOUBLE_EQ(slot(perspective, 15), 3000.0 / 0.30480060960121924);
  kp_coordsys_del(perspective);

  KP_COORDSYS zealand = read("PROJECTION NEWZEALAND\nDATUM GEO\nUNITS METERS\nXSHIFT 100\n");
  EXPECT_EQ(projection_name(zealand), "New_Zealand_Map_Grid");
  EXPECT_EQ(slot(zealand, 0), 2510100.0);
  EXPECT_EQ(slot(zealand, 6), -41.0);
  kp_coordsys_del(zealand);
}

TEST(PrjReader, Failures)
{
  struct Case {
    const char *text;
    int32_t status;
  };
  const Case cases[] = {
      {"DATUM WGS84\n", KP_PRJ_BAD_PROJECTION},
      {"PROJECTION NOWHERE\n", KP_PRJ_BAD_PROJECTION},
      {"PROJECTION STEREOGRAPHIC\nPARAMETERS\n3\n", KP_PRJ_BAD_PROJECTION},
      {"PROJECTION STEREOGRAPHIC\nPARAMETERS\n2\n0 0 0\n90 0 0\nWEST\n", KP_PRJ_FAILED},
      {"PROJECTION OBLIQUE_MERCATOR\nPARAMETERS\n3\n", KP_PRJ_BAD_PROJECTION},
      {"PROJECTION CYLINDRICAL\nPARAMETERS\n2\n", KP_PRJ_BAD_PROJECTION},
      {"PROJECTION GEOGRAPHIC\nDATUM XYZ\n", KP_PRJ_BAD_DATUM},
      {"PROJECTION GEOGRAPHIC\nSPHEROID BESSELNAMIBIA\n", KP_PRJ_BAD_SPHEROID},
      {"PROJECTION GEOGRAPHIC\nPARAMETERS 6378137 6400000\n", KP_PRJ_BAD_SPHEROID},
      {"PROJECTION GEOGRAPHIC\nPARAMETERS 0 0\n", KP_PRJ_BAD_SPHEROID},
      {"PROJECTION GEOGRAPHIC\nPARAMETERS INF 0\n", KP_PRJ_BAD_SPHEROID},
      {"PROJECTION MILLER\nDATUM WGS84\nPARAMETERS\n-6371000\n", KP_PRJ_BAD_SPHEROID},
      {"PROJECTION MILLER\nDATUM WGS84\nPARAMETERS\nNAN\n", KP_PRJ_BAD_SPHEROID},
      {"PROJECTION GEOGRAPHIC\nUNITS 0\n", KP_PRJ_BAD_UNITS},
      {"PROJECTION GEOGRAPHIC\nUNITS 1e-320\n", KP_PRJ_BAD_UNITS},
      {"PROJECTION UTM\nZONE 18\nUNITS INF\n", KP_PRJ_BAD_UNITS},
      {"PROJECTION STATEPLANE\nFIPSZONE 101\nDATUM NAD27\nUNITS NAN\n", KP_PRJ_BAD_UNITS},
      {"PROJECTION STATEPLANE\nFIPSZONE 101\nDATUM NAD27\nUNITS 1e-320\n", KP_PRJ_BAD_UNITS},
      {"PROJECTION RSO\nUNITS NAN\nPARAMETERS\n2\n", KP_PRJ_BAD_UNITS},
      {"PROJECTION STATEPLANE\nFIPSZONE 101\nDATUM NAD83\n", KP_PRJ_BAD_UNITS},
      {"", KP_PRJ_NO_INPUT},
  };
  for (const Case &c : cases)
    read(c.text, c.status);
  EXPECT_EQ(kp_coordsys_from_prjstring("PROJECTION GEOGRAPHIC\n", nullptr), nullptr);
}

// The last line counts whether or not a line feed ends it.
TEST(PrjReader, LastLineWithoutLineFeed)
{
  for (const char *end : {"", "\n", "\r\n"}) {
    KP_COORDSYS feet = read(std::string("PROJECTION UTM\nZONE 18\nDATUM WGS84\nUNITS FEET") + end);
    EXPECT_NEAR(kp_unit_factor(kp_projcs_unit(static_cast<KP_PROJCS>(feet))), 0.30480060960121924,
                1e-15)
        << end;
    kp_coordsys_del(feet);
    KP_COORDSYS wgs = read(std::string("PROJECTION GEOGRAPHIC\nUNITS DD\nDATUM WGS84") + end);
    EXPECT_EQ(datum_name(wgs), "D_WGS_1984") << end;
    kp_coordsys_del(wgs);
    KP_COORDSYS lambert =
        read(std::string("PROJECTION LAMBERT\nDATUM NAD83\nPARAMETERS\n33 0 0\n45 0 0\n"
                         "-96 0 0\n23 0 0\n0\n1000") +
             end);
    EXPECT_EQ(slot(lambert, 1), 1000.0) << end;
    kp_coordsys_del(lambert);
  }
}

// Angle lines keep fractional degrees and take their sign from their
// numbers, not from an exponent.
TEST(PrjReader, AngleLinesKeepFractionsAndSigns)
{
  KP_COORDSYS cs = read("PROJECTION LAMBERT\nDATUM NAD83\nPARAMETERS\n33.5 0 0\n45 30 1e-5\n"
                        "-96 30 0\n23 -30 0\n0\n0\n");
  EXPECT_EQ(slot(cs, 3), 33.5);
  EXPECT_DOUBLE_EQ(slot(cs, 4), 45.5 + 1e-5 / 3600.0);
  EXPECT_EQ(slot(cs, 2), -96.5);
  EXPECT_EQ(slot(cs, 6), -23.5);
  kp_coordsys_del(cs);
}

// Values no coordinate system can hold give the reader's status and no
// system.
TEST(PrjReader, NonsenseValuesAreRefused)
{
  const std::string lambert = "PROJECTION LAMBERT\nDATUM NAD83\nPARAMETERS\n";
  struct Case {
    std::string text;
    int32_t status;
  };
  const Case cases[] = {
      {lambert + "nan\n45 0 0\n-96 0 0\n23 0 0\n0\n0\n", KP_PRJ_BAD_PROJECTION},
      {lambert + "inf 0 0\n45 0 0\n-96 0 0\n23 0 0\n0\n0\n", KP_PRJ_BAD_PROJECTION},
      {lambert + "1e300\n45 0 0\n-96 0 0\n23 0 0\n0\n0\n", KP_PRJ_BAD_PROJECTION},
      {lambert + "95 0 0\n45 0 0\n-96 0 0\n23 0 0\n0\n0\n", KP_PRJ_BAD_PROJECTION},
      {lambert + "33 0 0\n45 0 0\n12345678 0 0\n23 0 0\n0\n0\n", KP_PRJ_BAD_PROJECTION},
      {lambert + "33 0 0\n45 0 0\n-96 0 0\n23 0 0\nnan\n0\n", KP_PRJ_BAD_PROJECTION},
      {lambert + "33 0 0\n45 0 0\n-96 0 0\n23 0 0\n0\n1e999\n", KP_PRJ_BAD_PROJECTION},
      {"PROJECTION TRANSVERSE\nDATUM WGS84\nPARAMETERS\n0\n9 0 0\n0 0 0\n0\n0\n",
       KP_PRJ_BAD_PROJECTION},
      {"PROJECTION TRANSVERSE\nDATUM WGS84\nPARAMETERS\n-1\n9 0 0\n0 0 0\n0\n0\n",
       KP_PRJ_BAD_PROJECTION},
      {"PROJECTION MERCATOR\nDATUM WGS84\nXSHIFT nan\nPARAMETERS\n0 0 0\n0 0 0\n0\n0\n",
       KP_PRJ_BAD_PROJECTION},
      {"PROJECTION MERCATOR\nDATUM WGS84\nYSHIFT -inf\nPARAMETERS\n0 0 0\n0 0 0\n0\n0\n",
       KP_PRJ_BAD_PROJECTION},
      {"PROJECTION NEWZEALAND\nDATUM GEO\nUNITS METERS\nXSHIFT inf\n", KP_PRJ_BAD_PROJECTION},
      {"PROJECTION STATEPLANE\nFIPSZONE 101\nDATUM NAD27\nUNITS FEET\nXSHIFT nan\n",
       KP_PRJ_BAD_PROJECTION},
      {"PROJECTION UTM\nZONE 0\nDATUM WGS84\n", KP_PRJ_BAD_ZONE},
      {"PROJECTION UTM\nZONE 61\nDATUM WGS84\n", KP_PRJ_BAD_ZONE},
      {"PROJECTION UTM\nZONE -5\nDATUM WGS84\n", KP_PRJ_BAD_ZONE},
      {"PROJECTION STATEPLANE\nZONE 9999\nDATUM NAD27\nUNITS FEET\n", KP_PRJ_BAD_ZONE},
      {"PROJECTION UTM\nZONE 18\nUNITS -3\n", KP_PRJ_BAD_UNITS},
      {"PROJECTION UTM\nZONE 18\nUNITS nan\n", KP_PRJ_BAD_UNITS},
  };
  for (const Case &c : cases)
    read(c.text, c.status);
}

TEST(PrjReader, FileAndTextReadAlike)
{
  const std::string text =
      "Projection    UTM\r\nZone          33\r\nDatum         WGS84\r\nParameters\r\n";
  const VlmTempFolder folder;
  const std::string path = folder.file("utm.prj");
  FILE *file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(text.c_str(), file);
  std::fclose(file);
  int32_t status = 99;
  KP_COORDSYS from_file = kp_coordsys_from_prjfile(path.c_str(), &status);
  EXPECT_EQ(status, KP_PRJ_OK);
  KP_COORDSYS from_text = read(text);
  EXPECT_TRUE(kp_coordsys_eq(from_file, from_text));
  EXPECT_EQ(name_of(from_file), "WGS_1984_UTM_Zone_33N");
  kp_coordsys_del(from_file);
  kp_coordsys_del(from_text);
  std::remove(path.c_str());
  EXPECT_EQ(kp_coordsys_from_prjfile(path.c_str(), &status), nullptr);
  EXPECT_EQ(status, KP_PRJ_CANNOT_OPEN);
}

// Only a regular file of a projection file's size is read: a device or a
// pipe has no end (reading /dev/zero took memory until the process died,
// and a pipe without a writer held the open forever), and a file of more
// than a mebibyte is no projection file.
TEST(PrjReader, FilesWithoutAnEndOrTooLongAreRefused)
{
  const VlmTempFolder folder;
  const std::string pipe = folder.file("pipe.prj");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string long_file = folder.file("long.prj");
  {
    std::ofstream out(long_file, std::ios::binary);
    out << "Projection    GEOGRAPHIC\nUnits         DD\n" << std::string(1 << 20, '\n');
  }
  for (const std::string &path : {std::string("/dev/zero"), pipe, folder.path(), long_file}) {
    int32_t status = 99;
    EXPECT_EQ(kp_coordsys_from_prjfile(path.c_str(), &status), nullptr) << path;
    EXPECT_EQ(status, KP_PRJ_CANNOT_OPEN) << path;
  }
}

} // namespace

} // namespace prj_reader_test
