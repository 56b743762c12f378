#include "kp_prjfile.h"
#include "prjfile/prj_record.h"
#include "prjfile/prj_units.h"
#include "vlm_comma_locale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace prj_record_test
{

namespace
{

using kp::PrjRecord;

PrjRecord tokenized(const std::string &text, int32_t expected_status = KP_PRJ_OK)
{
  PrjRecord record;
  EXPECT_EQ(kp::tokenize_prj(text, record), expected_status) << text;
  return record;
}

TEST(PrjTokenizer, ReadsKeywordsInAnyCaseWithCommentsAndCarriageReturns)
{
  const std::string lf =
      "projection utm\nZone 18 /* zone\ndatum NAS-C more words\n"
      "Units FEET /* never closed\nUNITSX 3\nParameters 6378137 0.0066943800229\n"
      "  -75 0 0 /* longitude\n\n/* comment only\n-30 0 0\ntrailing without feed";
  std::string crlf;
  for (char c : lf) {
    if (c == '\n')
      crlf += '\r';
    crlf += c;
  }
  for (const std::string &text : {lf, crlf}) {
    const PrjRecord record = tokenized(text);
    EXPECT_EQ(record.projection, "UTM");
    EXPECT_EQ(record.zone, "18");
    EXPECT_EQ(record.datum, "NAS-C");
    EXPECT_EQ(record.units, "X 3"); // prefix test: UNITSX is UNITS
    EXPECT_EQ(record.parameters[0], "6378137 0.0066943800229");
    EXPECT_EQ(record.parameters[1], "-75 0 0");
    EXPECT_EQ(record.parameters[2], ""); // comment-only line counts
    EXPECT_EQ(record.parameters[3], "-30 0 0");
    EXPECT_EQ(record.parameters[4], "TRAILING WITHOUT FEED"); // a last line needs no feed
    EXPECT_EQ(record.zunits, "");
  }
}

TEST(PrjTokenizer, HeaderAndParameterLineErrors)
{
  tokenized("PROJECTION UTM\nNONSENSE\n", KP_PRJ_BAD_KEYWORD);
  const PrjRecord after = tokenized("PARAMETERS\nNONSENSE\n");
  EXPECT_EQ(after.parameters[1], "NONSENSE");

  std::string fifteen = "PARAMETERS\n";
  for (int i = 1; i <= 15; ++i)
    fifteen += std::to_string(i) + "\n";
  EXPECT_EQ(tokenized(fifteen).parameters[15], "15");
  tokenized(fifteen + "16\n", KP_PRJ_TOO_MANY_LINES);
}

TEST(PrjTokenizer, LongLinesAreKeptWhole)
{
  const std::string name(400, 'A');
  const PrjRecord record =
      tokenized("PROJECTION " + name + "\nPARAMETERS\n" + std::string(300, '1') + "\n");
  EXPECT_EQ(record.projection, name);
  EXPECT_EQ(record.parameters[1].size(), 300u);
}

TEST(PrjValues, AnglesIntegersAndNumbers)
{
  struct Case {
    const char *line;
    double degrees;
  };
  const Case angles[] = {
      {"10 -30 0", -10.5},   {"-0 30 0.0", -0.5},
      {"10 30", 10.5},       {"-75 0 0", -75.0},
      {"45 30 36.0", 45.51}, {"", 0.0},
      {"12.5 30 0", 13.0},   {"1 2 3 -", 1 + 2 / 60.0 + 3 / 3600.0},
      {"33.5 0 0", 33.5},    {"45 30 1e-5", 45.5 + 1e-5 / 3600.0},
      {"-33.5 0 0", -33.5},  {"0 0 -1.5e1", -15.0 / 3600.0},
  };
  for (const Case &c : angles)
    EXPECT_DOUBLE_EQ(kp::prj_angle(c.line), c.degrees) << c.line;
  EXPECT_EQ(kp::prj_integer(" 18 N"), 18);
  EXPECT_EQ(kp::prj_integer("ZONE"), 0);
  EXPECT_EQ(kp::prj_number("500000.25 m"), 500000.25);
  EXPECT_EQ(kp::prj_number("none"), 0.0);
}

TEST(PrjValues, NumbersUseADecimalPointUnderACommaLocale)
{
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (!vlm_switch_to_comma_locale())
    GTEST_SKIP() << "no decimal-comma locale available";
  EXPECT_EQ(kp::prj_number("0.3048"), 0.3048);
  EXPECT_DOUBLE_EQ(kp::prj_angle("10 30 36.5"), 10 + 30 / 60.0 + 36.5 / 3600.0);
  EXPECT_TRUE(vlm_decimal_comma_in_use());
  std::setlocale(LC_NUMERIC, saved.c_str());
}

double factor_of(const char *units, bool angular, int32_t *status)
{
  *status = KP_PRJ_OK;
  KP_UNIT unit = kp::prj_unit(units, angular, status);
  const double factor = unit == nullptr ? -1.0 : kp_unit_factor(unit);
  kp_unit_del(unit);
  return factor;
}

TEST(PrjUnits, UnitWords)
{
  struct Case {
    const char *word;
    bool angular;
    double factor;
    int32_t status;
  };
  const Case cases[] = {
      {"", false, 1.0, KP_PRJ_OK},
      {"", true, 0.017453292519943295, KP_PRJ_OK},
      {"METERS", false, 1.0, KP_PRJ_OK},
      {"FEET", false, 0.30480060960121924, KP_PRJ_OK},
      {"DD", true, 0.017453292519943295, KP_PRJ_OK},
      {"DM", true, 0.0002908882086657216, KP_PRJ_OK},
      {"DS", true, 0.00000484813681109536, KP_PRJ_OK},
      {"RADIANS", true, 1.0, KP_PRJ_OK},
      {"3.280839895013123", false, 0.3048, KP_PRJ_OK},
      {"3.280839895", false, 0.3048, KP_PRJ_OK},
      {"3.28084", false, 1 / 3.28084, KP_PRJ_OK},
      {"0", false, -1.0, KP_PRJ_BAD_UNITS},
      {"-2", false, -1.0, KP_PRJ_BAD_UNITS},
      {"DDX", true, -1.0, KP_PRJ_BAD_UNITS},
  };
  for (const Case &c : cases) {
    int32_t status;
    EXPECT_DOUBLE_EQ(factor_of(c.word, c.angular, &status), c.factor) << c.word;
    EXPECT_EQ(status, c.status) << c.word;
  }
}

TEST(PrjZunits, OperationsOnTextAndFile)
{
  struct Case {
    const char *text;
    double factor;
    int32_t status;
  };
  const Case cases[] = {
      {"PROJECTION GEOGRAPHIC\nZUNITS FEET /* vertical\n", 0.30480060960121924, KP_PRJ_OK},
      {"zunits meters\n", 1.0, KP_PRJ_OK},
      {"ZUNITS 3.280839895013123\n", 1 / 3.280839895013123, KP_PRJ_OK},
      {"PROJECTION GEOGRAPHIC\n", -1.0, KP_PRJ_NO_ZUNITS},
      {"ZUNITS NONE\n", -1.0, KP_PRJ_NO_ZUNITS},
      {"ZUNITS 0\n", -1.0, KP_PRJ_BAD_UNITS},
      {"ZUNITS 1e-320\n", -1.0, KP_PRJ_BAD_UNITS},
      {"ZUNITS INF\n", -1.0, KP_PRJ_BAD_UNITS},
      {"ZUNITS NAN\n", -1.0, KP_PRJ_BAD_UNITS},
      {"BOGUS\nZUNITS FEET\n", -1.0, KP_PRJ_BAD_KEYWORD},
      {"", -1.0, KP_PRJ_NO_INPUT},
  };
  const std::string path = testing::TempDir() + "zunits.prj";
  for (const Case &c : cases) {
    int32_t status = 99;
    KP_UNIT unit = kp_zunit_from_prjstring(c.text, &status);
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_DOUBLE_EQ(unit == nullptr ? -1.0 : kp_unit_factor(unit), c.factor) << c.text;
    kp_unit_del(unit);

    FILE *file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(c.text, file);
    std::fclose(file);
    unit = kp_zunit_from_prjfile(path.c_str(), &status);
    const int32_t file_status = c.status == KP_PRJ_NO_INPUT ? KP_PRJ_NO_ZUNITS : c.status;
    EXPECT_EQ(status, file_status) << c.text;
    EXPECT_DOUBLE_EQ(unit == nullptr ? -1.0 : kp_unit_factor(unit), c.factor) << c.text;
    kp_unit_del(unit);
  }
  std::remove(path.c_str());

  int32_t status = 0;
  EXPECT_EQ(kp_zunit_from_prjfile((testing::TempDir() + "missing/none.prj").c_str(), &status),
            nullptr);
  EXPECT_EQ(status, KP_PRJ_CANNOT_OPEN);
  EXPECT_EQ(kp_zunit_from_prjfile(nullptr, &status), nullptr);
  EXPECT_EQ(status, KP_PRJ_NO_INPUT);
  EXPECT_EQ(kp_zunit_from_prjstring("ZUNITS FEET\n", nullptr), nullptr);
}

} // namespace

} // namespace prj_record_test
