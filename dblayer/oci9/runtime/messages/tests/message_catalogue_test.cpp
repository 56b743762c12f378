#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/tests/captured_log.h"
#include "vlm_dbmessages.h"
#include "vlm_temp_folder.h"

namespace
{

std::vector<std::string> entries(char **list, int32_t count)
{
  std::vector<std::string> out;
  for (int32_t i = 0; i < count; ++i)
    out.emplace_back(list[i], list[i + 1]);
  return out;
}

struct CatalogueCase {
  const char *name;
  const char *text;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

class Catalogue : public ::testing::TestWithParam<CatalogueCase>
{
};

TEST_P(Catalogue, IndexesErrorsAndWarnings)
{
  VlmTempFolder home;
  std::filesystem::create_directories(home.file("locale/msg/english"));
  std::ofstream(home.file("locale/msg/english/vlm_error.msg"), std::ios::binary) << GetParam().text;
  vlmdb::test::CapturedLog log;
  VL_MESSAGE_CATALOGUE catalogue{};
  ASSERT_EQ(read_message(home.path().c_str(), "vlm", "english", &catalogue, log.get()), 0);
  EXPECT_EQ(entries(catalogue.errors, catalogue.error_count), GetParam().errors);
  EXPECT_EQ(entries(catalogue.warnings, catalogue.warning_count), GetParam().warnings);
  EXPECT_EQ(catalogue.errors == nullptr, GetParam().errors.empty());
  EXPECT_EQ(catalogue.warnings == nullptr, GetParam().warnings.empty());
  free_message(&catalogue);
  EXPECT_EQ(catalogue.text, nullptr);
}

const CatalogueCase kCases[] = {
    {"Empty", "", {}, {}},
    {"ContinuationsJoinTheirMessage",
     "# errors\n-1 first\n+ more\n  indented\n\n-2 second\n\t-3 tab starts one\n",
     {"-1 first\n+ more\n  indented\n\n", "-2 second\n", "\t-3 tab starts one\n"},
     {}},
    {"SeparatorSplitsTheLists",
     "-1 error\n# comment\n#### WARNING MESSAGES ####\n-1000 warning\n# another WARNING "
     "MESSAGE\n-1001 w\n",
     {"-1 error\n# comment\n"},
     {"-1000 warning\n# another WARNING MESSAGE\n", "-1001 w\n"}},
    {"SeparatorFirstGivesOnlyWarnings",
     "# WARNING MESSAGE\n-1000 a\n-1001 b",
     {},
     {"-1000 a\n", "-1001 b"}},
    {"SeparatorPastColumn80IsAComment",
     "-1 a\n#                                                                                 "
     "WARNING MESSAGE\n-2 b\n",
     {"-1 a\n#                                                                                 "
      "WARNING MESSAGE\n",
      "-2 b\n"},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Texts, Catalogue, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CatalogueFile, ListsGrowPastTheirFirstRoom)
{
  std::string text;
  for (int i = 1; i <= 1203; ++i)
    text += "-" + std::to_string(i) + " error\n";
  text += "# WARNING MESSAGE\n";
  for (int i = 1000; i < 1045; ++i)
    text += "-" + std::to_string(i) + " warning\n+ more\n";
  VlmTempFolder home;
  std::filesystem::create_directories(home.file("locale/msg/english"));
  std::ofstream(home.file("locale/msg/english/vlm_error.msg")) << text;
  VL_MESSAGE_CATALOGUE catalogue{};
  ASSERT_EQ(read_message(home.path().c_str(), "vlm", "english", &catalogue, nullptr), 0);
  ASSERT_EQ(catalogue.error_count, 1203);
  ASSERT_EQ(catalogue.warning_count, 45);
  EXPECT_EQ(entries(catalogue.errors, 1203).back(), "-1203 error\n");
  EXPECT_EQ(entries(catalogue.warnings, 45).back(), "-1044 warning\n+ more\n");
  free_message(&catalogue);
}

TEST(CatalogueFile, MissingFileIsNoLocalizedMessages)
{
  VlmTempFolder home;
  vlmdb::test::CapturedLog log;
  VL_MESSAGE_CATALOGUE catalogue{};
  EXPECT_EQ(read_message(home.path().c_str(), "vlm", "english", &catalogue, log.get()), -1011);
  EXPECT_NE(log.text().find("Error getting file information " + home.path() +
                            "/locale/msg/english/vlm_error.msg"),
            std::string::npos);
  EXPECT_EQ(catalogue.text, nullptr);
}

TEST(CatalogueFile, UnreadableFileIsNoLocalizedMessages)
{
  VlmTempFolder home;
  std::filesystem::create_directories(home.file("locale/msg/english/vlm_error.msg"));
  vlmdb::test::CapturedLog log;
  VL_MESSAGE_CATALOGUE catalogue{};
  EXPECT_EQ(read_message(home.path().c_str(), "vlm", "english", &catalogue, log.get()), -1011);
}

} // namespace
