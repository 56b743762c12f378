// Updates of one row by its row id: the where text the preparation makes,
// the LOB values of a one-row update, and a locator selection that finds no
// row.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "rows/updates/tests/database/update_fixture.h"
#include "rows/updates/update_statement.h"
#include "rows/values/row_values.h"

namespace vlmdb::test
{
namespace
{

class SetRow : public UpdateTest
{
protected:
  VL_REGINFO registration(const char *table = "PARCELS", const char *row_id = "OBJECTID")
  {
    VL_REGINFO r{};
    r.reg_id = 7;
    std::snprintf(r.owner, sizeof r.owner, "%s", test_user());
    std::snprintf(r.table_name, sizeof r.table_name, "%s", table);
    std::snprintf(r.rowid_column, sizeof r.rowid_column, "%s", row_id);
    r.flags = 0x3;
    return r;
  }
  // Column-name slots of 32 characters, the last one empty.
  int32_t init(int32_t row_id, std::vector<std::string> given, const VL_REGINFO &r)
  {
    slots.assign(given.size(), {});
    pointers.clear();
    for (size_t i = 0; i < given.size(); ++i) {
      std::snprintf(slots[i].data(), slots[i].size(), "%s", given[i].c_str());
      pointers.push_back(slots[i].data());
    }
    return DB_stream_init_set_row(stream, &r, row_id, static_cast<int16_t>(given.size()),
                                  pointers.data());
  }
  std::vector<std::array<char, 32>> slots;
  std::vector<char *> pointers;
};

TEST_F(SetRow, TheWhereTextNamesTheRowByItsIdOrByTheLastColumn)
{
  const std::string table = std::string(test_user()) + ".PARCELS.OBJECTID";
  ASSERT_EQ(init(17, {"NAME", "AREA"}, registration()), 0);
  EXPECT_EQ(std::string(stream->update_where), table + " = 17");
  DB_stream_close(stream, 0, 0);
  ASSERT_EQ(init(-1, {"NAME", "AREA", ""}, registration()), 0);
  EXPECT_EQ(std::string(stream->update_where), table + " = :a3");
  EXPECT_STREQ(slots[2].data(), "OBJECTID");
}

TEST_F(SetRow, TheWhereTextHoldsLongNamesWhole)
{
  // Described already: the table itself need not exist.
  stream->blobs.described = 1;
  const std::string table(150, 'T');
  const std::string column(31, 'C');
  ASSERT_EQ(init(2147483647, {"NAME"}, registration(table.c_str(), column.c_str())), 0);
  const std::string expected =
      std::string(test_user()) + "." + table + "." + column + " = 2147483647";
  ASSERT_GT(expected.size(), 206u);
  EXPECT_EQ(std::string(stream->update_where), expected);
}

TEST_F(SetRow, ATableWithoutRowQueryColumnIsRefused)
{
  VL_REGINFO r = registration();
  r.flags = 0;
  EXPECT_EQ(init(5, {"NAME"}, r), -186);
}

TEST_F(SetRow, LobValuesReachTheRowTheUpdateNames)
{
  fill(3);
  ASSERT_EQ(init(-1, {"NOTES", ""}, registration()), 0);
  const std::vector<VL_COLUMN_DEF> defs = {column("NOTES", VL_CLOB_TYPE),
                                           column("OBJECTID", VL_INT32_TYPE, 4)};
  ASSERT_EQ(DB_stream_init_update_buffer(stream, 2, defs.data()), 0);
  const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
  LobValue two("two", true);
  int32_t id = 2;
  void *values[] = {&two.info, &id};
  ASSERT_EQ(S_copy_row_data(stream, indicators, values, 0), 0);
  ASSERT_EQ(S_init_update_row(stream, "OBJECTID", 0, nullptr), 0) << stream->error.err_msg1;
  EXPECT_EQ(S_execute_update_table(stream), 0) << stream->error.err_msg1;
  LobValue three("three", true);
  id = 3;
  values[0] = &three.info;
  ASSERT_EQ(S_copy_row_data(stream, indicators, values, 0), 0);
  EXPECT_EQ(S_execute_update_table(stream), 0) << stream->error.err_msg1;
  EXPECT_EQ(scalar("SELECT objectid FROM parcels WHERE notes LIKE 'two'"), "2");
  EXPECT_EQ(scalar("SELECT objectid FROM parcels WHERE notes LIKE 'three'"), "3");
  EXPECT_EQ(scalar("SELECT objectid FROM parcels WHERE notes IS NULL"), "1");
}

TEST_F(SetRow, ALocatorSelectionWithoutRowsIsAFailure)
{
  fill(1);
  ASSERT_EQ(prepare({column("NOTES", VL_CLOB_TYPE)}, "objectid = 1"), 0);
  const int16_t indicators[] = {VL_IND_VALUE};
  LobValue notes("gone", true);
  void *values[] = {&notes.info};
  ASSERT_EQ(S_copy_row_data(stream, indicators, values, 0), 0);
  ASSERT_EQ(S_init_update_table(stream, 0), 0) << stream->error.err_msg1;
  DB_LOB_TRANSFER &lob = stream->blobs.lobs[db_update_preselection_column(stream)];
  ASSERT_EQ(db_sda_execute_and_fetch(&lob.row_statement, lob.rows), 1403);
  ASSERT_EQ(lob.row_statement.rows_processed, 1);
  ASSERT_EQ(c.sql("DELETE FROM parcels"), 0);
  EXPECT_EQ(S_update_attr_LOBS(stream, stream->row_values.slots), -22);
  EXPECT_NE(c.log.text().find("S_update_attr_LOBS::No locators retuned on fetch."),
            std::string::npos);
}

} // namespace
} // namespace vlmdb::test
