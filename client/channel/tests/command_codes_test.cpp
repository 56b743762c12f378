#include "vlm_command.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace command_codes_test
{

namespace
{

TEST(CommandCodes, Names)
{
  const std::pair<CH_COMMAND_CODE, const char *> cases[] = {
      {0, "GetConnectionError"},
      {23, "Shutdown"},
      {218, "TellServerClientRelease"},
      {259, "ServerTest"},
      {260, "EndOfCommands_"},
      {48, "GetStreamSpec"},
      {255, "StreamRestoreRowsFromLineageByRowid"},
  };
  for (const auto &[code, name] : cases)
    EXPECT_STREQ(CH_command_name(code), name) << code;
  EXPECT_EQ(CH_command_name(261), nullptr);
  EXPECT_EQ(CH_command_name(0xFFFFFFFFu), nullptr);
}

TEST(CommandCodes, NamesAreUniqueAndMatchTheEnumeration)
{
  std::set<std::string> names;
  for (CH_COMMAND_CODE code = 0; code <= CH_COMMAND_COUNT; ++code)
    names.insert(CH_command_name(code));
  EXPECT_EQ(names.size(), CH_COMMAND_COUNT + 1u);
  EXPECT_STREQ(CH_command_name(XmlIndexAlter), "XmlIndexAlter");
  EXPECT_STREQ(CH_command_name(RasterBandGetObject), "RasterBandGetObject");
}

TEST(CommandCodes, MapTo30Protocol)
{
  const std::pair<CH_COMMAND_CODE, int32_t> cases[] = {
      {0, 0},   {1, -1},  {2, 1},   {20, 19},  {21, 21},  {32, 32}, {33, 34},
      {47, 48}, {48, -1}, {49, 49}, {62, 62},  {63, -1},  {64, 63}, {65, -1},
      {66, 64}, {76, 74}, {77, -1}, {259, -1}, {260, -1},
  };
  for (const auto &[code, old_code] : cases)
    EXPECT_EQ(CH_command_code_30(code), old_code) << code;
}

TEST(CommandCodes, MapNeverProducesThe30GapCodes)
{
  for (CH_COMMAND_CODE code = 0; code < CH_COMMAND_COUNT; ++code) {
    EXPECT_NE(CH_command_code_30(code), 20) << code;
    EXPECT_NE(CH_command_code_30(code), 33) << code;
  }
}

} // namespace

} // namespace command_codes_test
