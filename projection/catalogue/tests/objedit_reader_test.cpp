// Reading the user object-edit files: fields, codes and numbers, records by
// keyword, long lines and paths, many fields, short records, and numbers
// under a decimal-comma locale.
#include "catalogue/objedit/objedit_fields.h"
#include "catalogue/tests/object_names.h"
#include "catalogue/tests/objedit_test_folder.h"
#include "kp_catalogue.h"
#include "vlm_comma_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace objedit_reader_test
{

namespace
{

using kp::catalogue::objedit::code_field;
using kp::catalogue::objedit::number_field;
using kp::catalogue::objedit::split_fields;
using kp::catalogue_tests::name_of;
using kp::catalogue_tests::ObjeditFiles;

using Fields = std::vector<std::string>;

TEST(ObjeditFields, SplitsAtCommasAndQuotesTrimsAndDropsEmptyFields)
{
  const std::pair<const char *, Fields> cases[] = {
      {"datum,206100,D_Local,KP_S_CLARKE_1866", {"datum", "206100", "D_Local", "KP_S_CLARKE_1866"}},
      {",,\"unit\",, 9001 ,\"My unit\",\"1.5\",", {"unit", "9001", "My unit", "1.5"}},
      {"\t unit \t,\b\r\n,  ,x", {"unit", "x"}},
      {"\"a,b\"", {"a", "b"}},
      {"# unit,9001", {"# unit", "9001"}},
      {"", {}},
      {",,\"\"", {}},
  };
  for (const auto &[line, fields] : cases)
    EXPECT_EQ(split_fields(line), fields) << line;

  std::string many;
  for (int i = 0; i < 100; ++i)
    many += std::to_string(i) + ",";
  const Fields fields = split_fields(many);
  ASSERT_EQ(fields.size(), 64u);
  EXPECT_EQ(fields.back(), "63");
}

TEST(ObjeditFields, CodesAreIntegersOrSymbolicNames)
{
  const std::pair<const char *, int32_t> cases[] = {
      {"6326", 6326},
      {"-5", -5},
      {"+7008x", 7008},
      {"KP_D_WGS_1984", 6326},
      {"KP_S_CLARKE_1866", 7008},
      {"0", 0},
      {"kp_d_wgs_1984", 0},
      {"nonsense", 0},
      {"99999999999", 0},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto &[field, code] : cases)
    EXPECT_EQ(code_field(field), code) << field;
}

TEST(ObjeditFields, NumbersIgnoreTrailingText)
{
  EXPECT_EQ(number_field("298.257223563"), 298.257223563);
  EXPECT_EQ(number_field("1.5 metres"), 1.5);
  EXPECT_EQ(number_field("-2.5e3"), -2500);
  EXPECT_EQ(number_field("abc"), 0);
}

class ObjeditReader : public ObjeditFiles
{
};

// A folder inside base whose path has the given length.
std::string folder_of_length(const std::string &base, size_t length)
{
  std::string path = base;
  while (length - path.size() > 52)
    path += "/" + std::string(50, 'd');
  path += "/" + std::string(length - path.size() - 1, 'e');
  return path;
}

double unit_factor_of(int32_t code)
{
  KP_UNIT unit = kp_factory_unit(code);
  const double factor = unit == nullptr ? -1 : kp_unit_factor(unit);
  kp_unit_del(unit);
  return factor;
}

TEST_F(ObjeditReader, KeywordAnyCaseFirstKeywordFieldAndFirstRecord)
{
  write("unit", "# unit,209001,Comment,3\n"
                "209001,UNIT,209002,Second,5,unit,209001,Late,6\n"
                "x,Unit,209001,First,2\n"
                "uNiT,209001,Again,4\n");
  KP_UNIT unit = kp_factory_unit(209001);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(kp::catalogue_tests::name_with(kp_unit_name, unit), "First");
  EXPECT_EQ(kp_unit_factor(unit), 2);
  EXPECT_EQ(kp_unit_status(unit), KP_STATUS_USER_FILE);
  kp_unit_del(unit);
  // The second line is a record of 209002 only.
  EXPECT_EQ(unit_factor_of(209002), 5);
}

TEST_F(ObjeditReader, LongLinesAreReadInPiecesManyFieldsAndShortRecords)
{
  // The record after the first 1022 characters of a 2000-character line is
  // a line of its own; the one cut at that point is short and no record.
  std::string first_piece = "unit,209001,Cut,";
  first_piece += std::string(1022 - first_piece.size(), ' ');
  std::string line = first_piece + "unit,209002,Tail,7," + std::string(2000, ' ');
  line.resize(2000);
  std::string many = "unit,209003,Many,8";
  for (int i = 0; i < 96; ++i)
    many += ",x";
  std::string late_keyword;
  for (int i = 0; i < 70; ++i)
    late_keyword += "x,";
  late_keyword += "unit,209004,Late,9";
  write("unit", line + "\n" + many + "\n" + late_keyword + "\nunit,9001,Short\nunit,209005\n");
  EXPECT_EQ(unit_factor_of(209001), -1);
  EXPECT_EQ(unit_factor_of(209002), 7);
  EXPECT_EQ(unit_factor_of(209003), 8);
  EXPECT_EQ(unit_factor_of(209004), -1); // field 71: beyond the 64 read
  EXPECT_EQ(unit_factor_of(9001), 1);    // a short record leaves the metre alone
  EXPECT_EQ(unit_factor_of(209005), -1);
}

TEST_F(ObjeditReader, NoFolderEmptyFolderAndOverlongPathsAreMissingFiles)
{
  write("unit", "unit,9001,Stretched,2\n");
  EXPECT_EQ(unit_factor_of(9001), 2);
  use_folder("");
  EXPECT_EQ(unit_factor_of(9001), 1);
  kp_objedithome_setfunc(nullptr);
  EXPECT_EQ(unit_factor_of(9001), 1);

  // The path of "unit" in a folder of 202 characters has 207; one more is too
  // long and the file counts as missing.
  for (const size_t length : {size_t{202}, size_t{203}}) {
    const std::string deep = folder_of_length(folder(), length);
    std::filesystem::create_directories(deep);
    std::filesystem::copy_file(folder() + "/unit", deep + "/unit");
    use_folder(deep);
    EXPECT_EQ(unit_factor_of(9001), length == 202 ? 2 : 1) << length;
  }
}

TEST_F(ObjeditReader, OnlyRegularFilesAreRead)
{
  // A FIFO without a writer would block a plain open; a folder has no lines.
  ASSERT_EQ(mkfifo((folder() + "/unit").c_str(), 0600), 0);
  std::filesystem::create_directory(folder() + "/spheroid");
  EXPECT_EQ(unit_factor_of(9001), 1);
  KP_SPHEROID spheroid = kp_factory_spheroid(7030);
  EXPECT_NE(spheroid, nullptr);
  kp_spheroid_del(spheroid);
}

class ObjeditCommaLocale : public ObjeditFiles
{
protected:
  void SetUp() override
  {
    ObjeditFiles::SetUp();
    saved_ = std::setlocale(LC_NUMERIC, nullptr);
    if (!vlm_switch_to_comma_locale())
      GTEST_SKIP() << "no decimal-comma locale available";
  }
  void TearDown() override
  {
    std::setlocale(LC_NUMERIC, saved_.c_str());
    ObjeditFiles::TearDown();
  }

private:
  std::string saved_;
};

TEST_F(ObjeditCommaLocale, NumbersKeepThePeriodAndTheLocaleStays)
{
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  write("unit", "unit,209001,Half,1.5\n");
  EXPECT_EQ(unit_factor_of(209001), 1.5);
  EXPECT_EQ(before, std::setlocale(LC_NUMERIC, nullptr));
  EXPECT_TRUE(vlm_decimal_comma_in_use());
}

} // namespace

} // namespace objedit_reader_test
