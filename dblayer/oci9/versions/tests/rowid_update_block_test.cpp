// The fill block of a new row-id or UUID column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "versions/columns/rowid_update_block.h"

namespace
{

VL_REGINFO registration()
{
  VL_REGINFO reg{};
  std::strcpy(reg.owner, "EDITOR");
  std::strcpy(reg.table_name, "PARCELS");
  std::strcpy(reg.rowid_column, "OBJECTID");
  reg.minimum_id = 7;
  return reg;
}

std::string block(const VL_REGINFO &reg, int32_t base, const char *uuid_column)
{
  char *text = nullptr;
  EXPECT_EQ(db_make_rowid_or_uuid_update_block(&reg, base, 0, uuid_column, &text), 0);
  std::string result = text ? text : "";
  std::free(text);
  return result;
}

TEST(RowidUpdateBlock, CommitIntervalsByMode)
{
  const struct {
    int32_t base;
    int32_t rowid_interval;
    int32_t uuid_interval;
  } cases[] = {{0, 100000, 1000}, {-5, 100000, 1000}, {50, 2500, 50},
               {100, 2500, 100},  {400, 4000, 400},   {0x7fffffff, 0x7fffffff, 0x7fffffff}};
  const VL_REGINFO reg = registration();
  for (const auto &c : cases) {
    EXPECT_EQ(db_rowid_block_commit_interval(c.base), c.rowid_interval) << c.base;
    EXPECT_EQ(db_uuid_block_commit_interval(c.base), c.uuid_interval) << c.base;
    EXPECT_NE(
        block(reg, c.base, nullptr)
            .find("commit_interval PLS_INTEGER := " + std::to_string(c.rowid_interval) + "; "),
        std::string::npos);
    EXPECT_NE(block(reg, c.base, "GUID")
                  .find("commit_interval PLS_INTEGER := " + std::to_string(c.uuid_interval) + "; "),
              std::string::npos);
  }
}

TEST(RowidUpdateBlock, NumbersFromTheMinimumIdOrSetsTheNilPlaceholder)
{
  const VL_REGINFO reg = registration();
  const std::string rowids = block(reg, 0, nullptr);
  EXPECT_NE(rowids.find("new_row_id EDITOR.PARCELS.OBJECTID%TYPE := 7; "), std::string::npos);
  EXPECT_NE(rowids.find("UPDATE /*+ FIRST_ROWS */ EDITOR.PARCELS SET    OBJECTID = "
                        "(new_row_id - 1) + ROWNUM WHERE  ROWID >= start_rowid"),
            std::string::npos);
  const std::string uuids = block(reg, 0, "GUID");
  EXPECT_NE(uuids.find("SET    GUID = '{00000000-0000-0000-0000-000000000000}'WHERE  ROWID"),
            std::string::npos);
  EXPECT_EQ(uuids.find("ROWNUM"), std::string::npos);
}

TEST(RowidUpdateBlock, PrettyTextHasOneLinePerItem)
{
  setenv("VLMPRETTYSQL", "1", 1);
  const std::string text = block(registration(), 0, nullptr);
  unsetenv("VLMPRETTYSQL");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 53);
  EXPECT_EQ(text.rfind("END; \n"), text.size() - 6);
}

TEST(RowidUpdateBlock, RefusesNamesAndShortBuffers)
{
  VL_REGINFO reg = registration();
  char buffer[4096];
  char *out = buffer;
  EXPECT_EQ(db_make_rowid_or_uuid_update_block(&reg, 0, 64, nullptr, &out), -250);
  EXPECT_EQ(db_make_rowid_or_uuid_update_block(&reg, 0, sizeof buffer, nullptr, &out), 0);
  EXPECT_EQ(std::string(buffer), block(reg, 0, nullptr));
  char *text = nullptr;
  EXPECT_EQ(db_make_rowid_or_uuid_update_block(&reg, 0, 0, "GUID = 1 --", &text), -66);
  EXPECT_EQ(text, nullptr);
  std::strcpy(reg.rowid_column, "ID; DROP");
  EXPECT_EQ(db_make_rowid_or_uuid_update_block(&reg, 0, 0, nullptr, &text), -66);
  EXPECT_EQ(text, nullptr);
}

} // namespace
