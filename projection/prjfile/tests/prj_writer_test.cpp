#include "kp_prjfile.h"
#include "kpproj.h"
#include "prjfile/prj_record.h"
#include "prjfile/prj_writer.h"

#include <gtest/gtest.h>

#include "vlm_temp_folder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace prj_writer_test
{

namespace
{

KP_GEOGCS geogcs(int32_t datum, int32_t unit = 9102, int32_t primem = 8901)
{
  KP_DATUM d = kp_factory_datum(datum);
  char name[KP_NAME_SIZE];
  kp_datum_name(d, name);
  return kp_geogcs_new((std::string("GCS") + (name + 1)).c_str(), d, kp_factory_primem(primem),
                       kp_factory_unit(unit));
}

struct Parameter {
  int32_t code;
  double value;
};

KP_PROJCS projcs(const char *name, int32_t projection, std::vector<Parameter> parameters,
                 int32_t datum = 6326, int32_t linear = 9001)
{
  KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
  for (const Parameter &p : parameters) {
    KP_PARAMETER parameter = kp_factory_parameter(p.code);
    kp_parameter_value_set(parameter, p.value);
    slots[kp_parameter_index(parameter)] = parameter;
  }
  return kp_projcs_new(name, geogcs(datum), kp_factory_projection(projection), slots,
                       kp_factory_unit(linear));
}

constexpr int32_t FE = 100001, FN = 100002, SF = 100003, AZ = 100004, HT = 100005, CM = 100010,
                  LC = 100012;
constexpr int32_t LAO = 100021, LAC = 100022, SP1 = 100025, SP2 = 100026;

std::string write(KP_COORDSYS cs, int32_t expected = KP_PRJ_OK, KP_UNIT zunit = nullptr)
{
  char buffer[8192] = "untouched";
  int32_t status = 99;
  kp_coordsys_to_prjstring(cs, zunit, buffer, sizeof buffer, &status);
  EXPECT_EQ(status, expected);
  return buffer;
}

std::vector<std::string> lines_of(const std::string &text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Parameter line i of a written text (1 is the line after Parameters).
std::string parameter_line(const std::string &text, int i)
{
  const std::vector<std::string> lines = lines_of(text);
  for (size_t j = 0; j < lines.size(); ++j)
    if (lines[j].rfind("Parameters", 0) == 0)
      return j + i < lines.size() ? lines[j + i] : "";
  return "";
}

TEST(PrjWriter, AngleText)
{
  struct Case {
    double degrees;
    const char *text;
  };
  const Case cases[] = {{-0.5, "  -0 30  0.0"},
                        {-75.5, " -75 30  0.0"},
                        {45.0, "  45  0  0.0"},
                        {10.0 + 30 / 60.0 + 36.25 / 3600.0, "  10 30 36.25"},
                        {1.0 + 59 / 60.0 + 59.99999999 / 3600.0, "   2  0  0.0"},
                        {0.0, "   0  0  0.0"}};
  for (const Case &c : cases)
    EXPECT_EQ(kp::prj_angle_text(c.degrees), c.text) << c.degrees;
  for (const Case &c : cases)
    EXPECT_NEAR(kp::prj_angle(kp::prj_angle_text(c.degrees)), c.degrees, 1e-9);
}

TEST(PrjWriter, GeographicSystemLinesAndFileVariant)
{
  KP_GEOGCS gcs = geogcs(6326);
  const std::string text = write(gcs);
  EXPECT_EQ(text,
            "Projection    GEOGRAPHIC\nDatum         WGS84\nSpheroid      WGS84\nUnits         DD\n"
            "Zunits        NO\nParameters    \n");

  const VlmTempFolder folder;
  const std::string path = folder.file("written.prj");
  int32_t status = 99;
  kp_coordsys_to_prjfile(gcs, nullptr, path.c_str(), &status);
  EXPECT_EQ(status, KP_PRJ_OK);
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), text);
  std::remove(path.c_str());

  kp_coordsys_to_prjfile(gcs, nullptr, "/dev/full", &status);
  EXPECT_EQ(status, KP_PRJ_CANNOT_OPEN);
  kp_geogcs_del(gcs);
}

TEST(PrjWriter, ZunitsAndRefusedGeographicSystems)
{
  KP_GEOGCS gcs = geogcs(6267);
  KP_UNIT foot = kp_factory_unit(9003);
  KP_UNIT international = kp_factory_unit(9002);
  EXPECT_NE(write(gcs, KP_PRJ_OK, foot).find("Zunits        FEET\n"), std::string::npos);
  EXPECT_NE(write(gcs, KP_PRJ_OK, international).find("Zunits        3.280839895013123\n"),
            std::string::npos);
  EXPECT_NE(write(gcs).find("Datum         NAD27\nSpheroid      CLARKE1866\n"), std::string::npos);
  kp_unit_del(foot);
  kp_unit_del(international);
  kp_geogcs_del(gcs);

  KP_GEOGCS grads = geogcs(6326, 9105);
  EXPECT_EQ(write(grads, KP_PRJ_UNSUPPORTED_UNIT), "untouched");
  kp_geogcs_del(grads);
  KP_GEOGCS paris = geogcs(6326, 9102, 8903);
  write(paris, KP_PRJ_PRIME_MERIDIAN);
  kp_geogcs_del(paris);
  KP_UNIT unit = kp_factory_unit(9001);
  write(unit, KP_PRJ_NO_INPUT);
  kp_unit_del(unit);
}

TEST(PrjWriter, SpheroidWithoutWordsWritesItsAxes)
{
  KP_GEOGCS gcs =
      kp_geogcs_new("GCS_X", kp_datum_new("D_X", kp_spheroid_new("S_X", 6378000.0, 0.0)),
                    kp_factory_primem(8901), kp_factory_unit(9102));
  const std::string text = write(gcs);
  EXPECT_EQ(text.find("Datum"), std::string::npos);
  EXPECT_EQ(text.find("Spheroid"), std::string::npos);
  EXPECT_NE(text.find("Parameters    6378000.0  6378000.0\n"), std::string::npos);
  kp_geogcs_del(gcs);
}

TEST(PrjWriter, DatumWordsReadBackToTheirDatums)
{
  int32_t written = 0;
  for (int32_t code = 6000; code < 107000; code = code == 6999 ? 106000 : code + 1) {
    if (code == 6268 || code == 6324 || code == 106257)
      continue; // words shared with another datum
    KP_DATUM datum = kp_factory_datum(code);
    const bool current = kp_datum_status(datum) == KP_STATUS_PREDEFINED;
    kp_datum_del(datum);
    if (!current)
      continue;
    KP_GEOGCS gcs = geogcs(code);
    const std::string text = write(gcs);
    if (text.find("Datum ") != std::string::npos) {
      ++written;
      int32_t status = 99;
      KP_COORDSYS back = kp_coordsys_from_prjstring(text.c_str(), &status);
      EXPECT_EQ(status, KP_PRJ_OK) << code;
      EXPECT_TRUE(kp_datum_eq(kp_geogcs_datum(static_cast<KP_GEOGCS>(back)), kp_geogcs_datum(gcs)))
          << code;
      kp_coordsys_del(back);
    }
    kp_geogcs_del(gcs);
  }
  EXPECT_EQ(written, 123);
}

TEST(PrjWriter, UtmZones)
{
  KP_PROJCS zone32 = projcs("WGS_1984_UTM_Zone_32N", 43006,
                            {{FE, 500000}, {FN, 0}, {CM, 9}, {SF, 0.9996}, {LAO, 0}});
  const std::string text = write(zone32);
  EXPECT_EQ(text, "Projection    UTM\nZone          32\nDatum         WGS84\nSpheroid      "
                  "WGS84\nUnits         METERS\n"
                  "Zunits        NO\nParameters    \n");
  int32_t status = 99;
  KP_COORDSYS back = kp_coordsys_from_prjstring(text.c_str(), &status);
  EXPECT_TRUE(kp_coordsys_eq(back, zone32));
  kp_coordsys_del(back);
  kp_projcs_del(zone32);

  KP_PROJCS south = projcs("WGS_1984_UTM_Zone_5S", 43006,
                           {{FE, 500000}, {FN, 10000000}, {CM, -153}, {SF, 0.9996}, {LAO, 0}});
  const std::string south_text = write(south);
  EXPECT_NE(south_text.find("Zone           5\n"), std::string::npos);
  EXPECT_NE(south_text.find("Yshift        10000000.0\n"), std::string::npos);
  back = kp_coordsys_from_prjstring(south_text.c_str(), &status);
  EXPECT_TRUE(kp_coordsys_eq(back, south));
  kp_coordsys_del(back);
  kp_projcs_del(south);

  for (const char *name : {"_UTM_Zone_32N", "WGS_1984_Zone_32N"}) {
    KP_PROJCS tm = projcs(name, 43006, {{FE, 500000}, {FN, 0}, {CM, 9}, {SF, 0.9996}});
    const std::string tm_text = write(tm);
    EXPECT_NE(tm_text.find("Projection    TRANSVERSE\n"), std::string::npos) << name;
    EXPECT_EQ(parameter_line(tm_text, 1), "0.9996 /* scale factor at central meridian");
    EXPECT_EQ(parameter_line(tm_text, 2), "   9  0  0.0 /* longitude of central meridian");
    kp_projcs_del(tm);
  }
}

double line_angle(const std::string &text, int i)
{
  return kp::prj_angle(parameter_line(text, i));
}

TEST(PrjWriter, LambertScaleFactorBecomesTwoParallels)
{
  struct Case {
    int32_t datum;
    std::vector<Parameter> parameters;
    double first;
    double second;
  };
  const Case cases[] = {
      {6035, {{SP1, 45}, {SF, 0.9999}}, 44.1878, 45.8084},
      {6019, {{SP1, 45}, {SF, 0.9999}}, 44.1864, 45.8097},
      {6019, {{SP1, 33}, {SP2, 45}, {SF, 0.9999}}, 32.9440, 45.0528},
      {6019, {{SP1, 33}, {SP2, 45}, {SF, 1.0001}}, 33.0565, 44.9467},
      {6019, {{SP1, 33}, {SP2, 45}}, 33.0, 45.0},
      {6019, {{SP1, 40}, {SF, 1.0}}, 40.0, 40.0},
  };
  for (const Case &c : cases) {
    std::vector<Parameter> parameters = c.parameters;
    parameters.push_back({CM, -96});
    KP_PROJCS pcs = projcs("L", 43020, parameters, c.datum);
    const std::string text = write(pcs);
    EXPECT_NEAR(line_angle(text, 1), c.first, 5e-5) << text;
    EXPECT_NEAR(line_angle(text, 2), c.second, 5e-5) << text;
    kp_projcs_del(pcs);
  }
  KP_PROJCS above_one = projcs("L", 43020, {{SP1, 45}, {SF, 1.0001}}, 6019);
  write(above_one, KP_PRJ_NOT_EXPRESSIBLE);
  kp_projcs_del(above_one);
}

TEST(PrjWriter, PolarStereographicScaleBecomesTrueScaleLatitude)
{
  struct Case {
    int32_t datum;
    double parallel;
  };
  for (const Case &c : {Case{6019, 81.1145}, Case{6035, 81.1149}}) {
    KP_PROJCS pcs = projcs("P", 43026, {{CM, 0}, {LAO, 90}, {SF, 0.994}}, c.datum);
    const std::string text = write(pcs);
    EXPECT_EQ(parameter_line(text, 4), " NORTHPOLE /* View <EQUATORIAL | NORTHPOLE | SOUTHPOLE>");
    EXPECT_NEAR(line_angle(text, 5), c.parallel, 5e-5);
    kp_projcs_del(pcs);
  }
  KP_PROJCS offset = projcs("P", 43026, {{FE, 2000000}, {CM, 0}, {LAO, 90}, {SF, 0.994}}, 6019);
  EXPECT_NE(write(offset).find("Projection    POLAR\n"), std::string::npos);
  kp_projcs_del(offset);

  KP_PROJCS north = projcs("N", 43050, {{CM, 0}, {SP1, -70}});
  const std::string north_text = write(north);
  EXPECT_NE(north_text.find("Projection    STEREOGRAPHIC\n"), std::string::npos);
  EXPECT_EQ(line_angle(north_text, 3), 90.0);
  kp_projcs_del(north);
}

TEST(PrjWriter, ShiftsForProjectionsWithoutFalseOriginLines)
{
  KP_PROJCS pcs = projcs("M", 43009, {{FE, 1000}, {FN, 0}, {CM, 10}}, 6326, 9003);
  const std::string text = write(pcs);
  EXPECT_NE(text.find("Xshift        1000.0\nYshift        0.0\n"), std::string::npos);
  EXPECT_EQ(parameter_line(text, 1), "  10  0  0.0 /* Longitude of projection center");
  EXPECT_EQ(parameter_line(text, 2), "");
  kp_projcs_del(pcs);
}

TEST(PrjWriter, ObliqueAzimuthAndPerspectiveHeightReadBack)
{
  KP_PROJCS oblique = projcs(
      "O", 43036, {{FE, 1000}, {SF, 0.9999}, {LC, -133.5}, {LAC, 57}, {AZ, -36.86989764583333}});
  int32_t status = 99;
  KP_COORDSYS back = kp_coordsys_from_prjstring(write(oblique).c_str(), &status);
  KP_PARAMETER slots[KP_PARAMETER_SLOTS];
  kp_projcs_parameters(static_cast<KP_PROJCS>(back), slots);
  EXPECT_DOUBLE_EQ(kp_parameter_value(slots[7]), -36.86989764583333);
  EXPECT_DOUBLE_EQ(kp_parameter_value(slots[10]), -133.5);
  kp_coordsys_del(back);
  kp_projcs_del(oblique);

  KP_PROJCS perspective = projcs("V", 43049, {{HT, 1000}, {LC, 10}, {LAC, 50}}, 106008, 9003);
  back = kp_coordsys_from_prjstring(write(perspective).c_str(), &status);
  EXPECT_EQ(status, KP_PRJ_OK);
  kp_projcs_parameters(static_cast<KP_PROJCS>(back), slots);
  EXPECT_NEAR(kp_parameter_value(slots[15]), 1000.0, 1e-9);
  kp_coordsys_del(back);
  kp_projcs_del(perspective);
}

TEST(PrjWriter, RectifiedSkewOrthomorphicSystems)
{
  constexpr int32_t ROT = 100039;
  constexpr double kDegree = 0.017453292519943295;
  for (int32_t unit : {9102, 9101}) {
    const double a = unit == 9102 ? 1.0 : kDegree;
    KP_PARAMETER slots[KP_PARAMETER_SLOTS] = {};
    for (const Parameter &p : std::vector<Parameter>{{LC, 115 * a},
                                                     {LAC, 4 * a},
                                                     {AZ, 53.31582047908623 * a},
                                                     {ROT, 53.13010235415598 * a},
                                                     {SF, 0.99984}}) {
      KP_PARAMETER parameter = kp_factory_parameter(p.code);
      kp_parameter_value_set(parameter, p.value);
      slots[kp_parameter_index(parameter)] = parameter;
    }
    KP_PROJCS brunei = kp_projcs_new("Own_RSO", geogcs(6298, unit), kp_factory_projection(43053),
                                     slots, kp_factory_unit(9001));
    const std::string text = write(brunei);
    EXPECT_NE(text.find("Projection    RSO\n"), std::string::npos) << unit;
    EXPECT_EQ(parameter_line(text, 1), " 1 Enter: Brunei (1) or Malaysia(2)");
    kp_projcs_del(brunei);
  }
  KP_PROJCS malaysia = projcs("Own_RSO", 43053,
                              {{LC, 102.25},
                               {LAC, 4},
                               {AZ, -36.97420943711802},
                               {100039, -36.86989764584402},
                               {SF, 0.99984},
                               {FE, 804670.24}},
                              106006);
  EXPECT_EQ(parameter_line(write(malaysia), 1), " 2 Enter: Brunei (1) or Malaysia(2)");
  kp_projcs_del(malaysia);
  KP_PROJCS other = projcs("Own_RSO", 43053, {{LC, 100}, {LAC, 4}, {SF, 0.99984}}, 106006);
  write(other, KP_PRJ_NOT_EXPRESSIBLE);
  kp_projcs_del(other);
}

TEST(PrjWriter, SystemsTheFormatCannotExpress)
{
  struct Case {
    int32_t projection;
    std::vector<Parameter> parameters;
    int32_t datum;
    int32_t status;
  };
  const Case cases[] = {
      {43028, {{SF, 0.9999}}, 6326, KP_PRJ_NOT_EXPRESSIBLE},
      {43058, {{AZ, 1.0}}, 6326, KP_PRJ_LOCAL_AZIMUTH},
      {43039, {}, 6326, KP_PRJ_NO_LEGACY_FORM},
      {43030, {}, 6326, KP_PRJ_NO_LEGACY_FORM},
      {43008, {}, 6326, KP_PRJ_NEEDS_SPHERE},
      {43040, {{CM, 170}, {LAO, -41}}, 6272, KP_PRJ_OTHER_ORIGIN},
      {43053, {}, 6326, KP_PRJ_NEEDS_SPHERE},
  };
  for (const Case &c : cases) {
    KP_PROJCS pcs = projcs("X", c.projection, c.parameters, c.datum);
    EXPECT_EQ(write(pcs, c.status), "untouched") << c.projection;
    kp_projcs_del(pcs);
  }
}

TEST(PrjWriter, BufferTooSmallIsReportedAndLeftAlone)
{
  KP_GEOGCS gcs = geogcs(6326);
  char small[16] = "keep";
  int32_t status = 99;
  kp_coordsys_to_prjstring(gcs, nullptr, small, sizeof small, &status);
  EXPECT_EQ(status, KP_PRJ_FAILED);
  EXPECT_STREQ(small, "keep");
  kp_coordsys_to_prjstring(gcs, nullptr, small, sizeof small, nullptr);
  kp_geogcs_del(gcs);
}

} // namespace

} // namespace prj_writer_test
