// Updates of one row by its row id: only that row changes, a missing row
// is not updated and not logged, the row's id reaches a table log, and the
// row lock follows a successful write.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rows/inserts/tests/database/logged_ids.h"
#include "rows/updates/tests/database/update_fixture.h"
#include "rows/updates/update_state.h"
#include "versions/row_locks.h"

namespace vlmdb::test
{
namespace
{

class UpdateRow : public UpdateTest
{
protected:
  void SetUp() override
  {
    UpdateTest::SetUp();
    fill(3);
  }
  // The row named by its OBJECTID, given as the last value.
  void init(std::vector<VL_COLUMN_DEF> defs)
  {
    VL_REGINFO r{};
    r.reg_id = 7;
    std::snprintf(r.owner, sizeof r.owner, "%s", test_user());
    std::snprintf(r.table_name, sizeof r.table_name, "PARCELS");
    std::snprintf(r.rowid_column, sizeof r.rowid_column, "OBJECTID");
    r.flags = 0x3;
    defs.push_back(column("OBJECTID", VL_INT32_TYPE, 4));
    columns = defs;
    slots.assign(columns.size(), {});
    pointers.clear();
    for (size_t i = 0; i + 1 < columns.size(); ++i) {
      std::snprintf(slots[i].data(), slots[i].size(), "%s", columns[i].column_name);
      pointers.push_back(slots[i].data());
    }
    pointers.push_back(slots.back().data());
    const auto n = static_cast<int16_t>(columns.size());
    ASSERT_EQ(DB_stream_init_set_row(stream, &r, -1, n, pointers.data()), 0)
        << stream->error.err_msg1;
    ASSERT_EQ(DB_stream_init_update_buffer(stream, n, columns.data()), 0);
  }
  int32_t update(std::vector<void *> values, std::vector<int16_t> indicators = {},
                 VL_LOG descriptor = 0)
  {
    if (indicators.empty())
      indicators.assign(values.size(), VL_IND_VALUE);
    return DB_stream_execute_update_row(stream, indicators.data(), values.data(), 1, "OBJECTID",
                                        descriptor);
  }
  // "id:name:area" of every row, NULL names as "-".
  std::string rows()
  {
    std::string out;
    for (int32_t id = 1; id <= 3; ++id) {
      const std::string where = " FROM parcels WHERE objectid = " + std::to_string(id);
      const std::string name = scalar("SELECT name" + where);
      out += (id > 1 ? "," : "") + std::to_string(id) + ":" + (name == "null" ? "-" : name) + ":" +
             scalar("SELECT area" + where);
    }
    return out;
  }
  std::vector<std::array<char, 32>> slots;
  std::vector<char *> pointers;
};

TEST_F(UpdateRow, OnlyTheRowWithTheIdChangesRowAfterRow)
{
  init({column("NAME", VL_STRING_TYPE, 10), column("AREA", VL_FLOAT64_TYPE, 8)});
  char first[] = "first";
  double area = 1.5;
  int32_t id = 2;
  ASSERT_EQ(update({first, &area, &id}), 0) << stream->error.err_msg1;
  char last[] = "last";
  id = 3;
  ASSERT_EQ(update({last, &area, &id}, {VL_IND_NULL, VL_IND_VALUE, VL_IND_VALUE}), 0)
      << stream->error.err_msg1;
  EXPECT_EQ(rows(), "1:n1:10,2:first:1.5,3:-:1.5");
}

TEST_F(UpdateRow, AMissingRowIsNotUpdatedNorLogged)
{
  VL_LOGINFO loginfo{};
  VL_LOG log = 0;
  ASSERT_NO_FATAL_FAILURE(open_table_log(c, "UPDATED", "PARCELS", &loginfo, &log));
  init({column("NAME", VL_STRING_TYPE, 10)});
  char name[] = "changed";
  int32_t id = 99;
  EXPECT_EQ(update({name, &id}, {}, log), -1005);
  id = 2;
  EXPECT_EQ(update({name, &id}, {}, log), 0) << stream->error.err_msg1;
  EXPECT_EQ(rows(), "1:n1:10,2:changed:20,3:n3:30");
  EXPECT_EQ(read_logged_ids(c.get(), log, &loginfo), std::vector<int32_t>{2});
}

// A row lock follows only a written row: a missing row takes none.
TEST_F(UpdateRow, TheRowLockFollowsOnlyAWrittenRow)
{
  init({column("NAME", VL_STRING_TYPE, 10)});
  VL_REGINFO lockable{};
  lockable.reg_id = 21;
  std::snprintf(lockable.owner, sizeof lockable.owner, "%s", test_user());
  std::snprintf(lockable.table_name, sizeof lockable.table_name, "PARCELS");
  std::snprintf(lockable.rowid_column, sizeof lockable.rowid_column, "OBJECTID");
  lockable.flags = 0x1 | 0x2 | VL_REG_ROW_LOCKS;
  c.sql("DROP TABLE L21");
  ASSERT_EQ(DB_row_lock_table_create(c.get(), &lockable), 0);
  ASSERT_EQ(DB_row_lock_init(stream, &lockable, 0, DB_STREAM_MODE_UPDATE, 0, 0x4), 0);
  char name[] = "locked";
  int32_t id = 99;
  EXPECT_EQ(update({name, &id}), -1005);
  id = 1;
  EXPECT_EQ(update({name, &id}), 0) << stream->error.err_msg1;
  EXPECT_EQ(scalar("SELECT name FROM parcels WHERE objectid = 1"), "locked");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM L21 WHERE row_id = 1"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM L21"), "1");
}

// A table with an XML column: the row's document id is read first, so a
// missing row is found missing there; a column the XML catalogue does not
// hold answers -343 for a row without a document and for one with a
// document, and the row is left as it was.
TEST_F(UpdateRow, AMissingRowOfATableWithDocumentsIsNotUpdated)
{
  ASSERT_EQ(c.sql("ALTER TABLE parcels ADD (doc INTEGER)"), 0);
  ASSERT_EQ(c.sql("UPDATE parcels SET doc = 5 WHERE objectid = 3"), 0);
  init({column("NAME", VL_STRING_TYPE, 10)});
  // The document column as the XML columns' set-up would list it.
  auto *xml = static_cast<DB_UPDATE_XML_COLUMN *>(std::calloc(1, sizeof(DB_UPDATE_XML_COLUMN)));
  ASSERT_NE(xml, nullptr);
  std::snprintf(xml->owner, sizeof xml->owner, "%s", test_user());
  std::snprintf(xml->table, sizeof xml->table, "PARCELS");
  std::snprintf(xml->column, sizeof xml->column, "DOC");
  xml->xml_column_id = 1;
  xml->column_index = 0;
  stream->update.xml_columns = xml;
  stream->update.xml_count = 1;
  char name[] = "changed";
  int32_t id = 99;
  EXPECT_EQ(update({name, &id}), -1005);
  for (int32_t existing : {1, 3}) {
    id = existing;
    EXPECT_EQ(update({name, &id}), -343) << existing;
  }
  EXPECT_EQ(rows(), "1:n1:10,2:n2:20,3:n3:30");
}

} // namespace
} // namespace vlmdb::test
