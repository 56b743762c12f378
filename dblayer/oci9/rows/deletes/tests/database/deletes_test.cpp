// Deletes of rows of plain tables: by row id, by where clause, by id list,
// prepared table deletes, and the envelopes the worker locks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/stream_parameters.h"
#include "core/tests/database/raster_catalogue.h"
#include "core/tests/database/superuser_link.h"
#include "core/trace/session_trace.h"
#include "rows/deletes/deletes.h"
#include "rows/inserts/tests/database/row_write_fixture.h"
#include "vlm_dbdeletes.h"
#include "vlm_row.h"
#include "xml/xml_doc_handle.h"

namespace vlmdb::test
{
namespace
{

class DeletesTest : public RowWriteTest
{
protected:
  void SetUp() override
  {
    RowWriteTest::SetUp();
    db->init.server_context = this;
    db->init.registration_find_by_name = [](void *self, const char *table, VL_REGINFO *r) {
      auto *test = static_cast<DeletesTest *>(self);
      if (test->registered.empty() || test->qualified(test->registered.c_str()) != table)
        return -220;
      *r = test->registration(test->registered.c_str(), test->registered_flags);
      return 0;
    };
    open_stream();
  }
  std::string qualified(const char *table)
  {
    return std::string(test_user()) + "." + table;
  }
  // A registration whose OBJECTID row ids the system keeps.
  VL_REGINFO registration(const char *table, int32_t flags = 0x3)
  {
    VL_REGINFO r{};
    r.reg_id = 5;
    std::snprintf(r.owner, sizeof r.owner, "%s", test_user());
    std::snprintf(r.table_name, sizeof r.table_name, "%s", table);
    std::snprintf(r.rowid_column, sizeof r.rowid_column, "OBJECTID");
    r.flags = flags;
    return r;
  }
  void fill(const char *table, std::initializer_list<int> ids)
  {
    make_table(table, "OBJECTID INTEGER, A INTEGER");
    for (int id : ids) {
      ASSERT_EQ(sql("INSERT INTO " + std::string(table) + " VALUES (" + std::to_string(id) + ", " +
                    std::to_string(id % 2) + ")"),
                0);
    }
  }
  std::string count(const char *table)
  {
    return scalar(std::string("SELECT COUNT(*) FROM ") + table);
  }

  std::string registered; // the table the worker's look-up knows
  int32_t registered_flags = 0x3;
};

TEST_F(DeletesTest, IdListsRunInBatchesOf150)
{
  std::vector<int32_t> ids(151);
  std::iota(ids.begin(), ids.end(), 1);
  const VL_REGINFO reg = registration("DL_IDS");
  struct Case {
    std::initializer_list<int> rows;
    int32_t count;
    int32_t status;
    const char *left;
  };
  const Case cases[] = {
      {{1, 151, 152}, 151, 0, "1"}, // one row in each batch
      {{151, 152}, 151, 0, "1"},    // only the second batch deletes
      {{152}, 151, -1002, "1"},     // neither does
      {{1, 152}, 0, 0, "2"},        // no ids: nothing runs
  };
  for (const Case &c : cases) {
    fill("DL_IDS", c.rows);
    SessionTrace trace;
    trace.level = 1;
    db->session_trace = &trace;
    EXPECT_EQ(DB_stream_delete_by_ids(stream, &reg, ids.data(), c.count), c.status) << log.text();
    db->session_trace = nullptr;
    EXPECT_EQ(trace.deletes, c.count == 0 ? 0 : 2) << "statements of 150 ids and 1";
    EXPECT_EQ(count("DL_IDS"), c.left);
  }
}

TEST_F(DeletesTest, WhereClausesLoseTheirLeadingWhere)
{
  const std::string table = qualified("DL_WHERE");
  struct Case {
    const char *where;
    int32_t status;
    const char *left;
  };
  const Case cases[] = {
      {nullptr, 0, "0"},          {"", 0, "0"},          {"   where a = 1", 0, "2"},
      {"\tWHERE  a = 1", 0, "2"}, {"a = 7", -1002, "4"},
  };
  for (const Case &c : cases) {
    fill("DL_WHERE", {1, 2, 3, 4});
    EXPECT_EQ(DB_stream_delete_where(stream, table.c_str(), c.where), c.status)
        << (c.where ? c.where : "null") << log.text();
    EXPECT_EQ(count("DL_WHERE"), c.left) << (c.where ? c.where : "null");
  }
}

TEST_F(DeletesTest, OrphansAreRemovedOnlyAfterRowsWentFromARegisteredTable)
{
  fill("DL_DOCS", {1, 2});
  const std::string table = qualified("DL_DOCS");
  registered = "DL_DOCS";
  // XML columns whose catalogue this database lacks: the orphan removal
  // after the delete fails.
  registered_flags = 0x3 | 0x2000;
  EXPECT_EQ(DB_stream_delete_where(stream, table.c_str(), "a = 7"), -1002);
  EXPECT_EQ(DB_stream_delete_where(stream, table.c_str(), "a = 1"), -37);
  registered_flags = 0x3;
  EXPECT_EQ(DB_stream_delete_where(stream, table.c_str(), "a = 0"), 0);
  EXPECT_EQ(count("DL_DOCS"), "0");
}

TEST_F(DeletesTest, FailedDeletesAreMappedByTheirOracleError)
{
  fill("DL_FAIL", {1});
  struct Case {
    const char *table;
    const char *where;
    int32_t status;
    int32_t recorded;
  };
  const Case cases[] = {
      {"DL_FAIL", "nosuch = 1", -38, 0},
      {"DL_NOSUCH", "a = 1", -37, 0},
      {"DL_FAIL", "a = 'x'", -51, 1722},
  };
  for (const Case &c : cases) {
    DB_stream_clear_xerr(stream);
    EXPECT_EQ(DB_stream_delete_where(stream, qualified(c.table).c_str(), c.where), c.status)
        << c.where;
    EXPECT_EQ(stream->error.ext_error, c.recorded) << c.where;
  }
  EXPECT_EQ(DB_stream_delete_where(stream, "DL_FAIL; DROP TABLE X", nullptr), -66);
  EXPECT_EQ(count("DL_FAIL"), "1");
}

TEST_F(DeletesTest, OneRowByItsRowId)
{
  fill("DL_ROW", {1, 2});
  const VL_REGINFO reg = registration("DL_ROW");
  EXPECT_EQ(DB_stream_delete_row(stream, &reg, 2), 0) << log.text();
  EXPECT_EQ(rows("SELECT OBJECTID FROM DL_ROW"), std::vector<std::string>{"1"});
  EXPECT_EQ(DB_stream_delete_row(stream, &reg, 2), -22);

  // A raster table whose raster column the catalogue does not hold: the
  // row stays. A table marked for XML columns that has none: the row goes.
  ASSERT_EQ(superuser_in("", raster_catalogue_sql()), "");
  const VL_REGINFO raster = registration("DL_ROW", 0x3 | 0x40);
  EXPECT_EQ(DB_stream_delete_row(stream, &raster, 1), -226);
  EXPECT_EQ(count("DL_ROW"), "1");
  const VL_REGINFO xml = registration("DL_ROW", 0x3 | 0x2000);
  EXPECT_EQ(DB_stream_delete_row(stream, &xml, 1), 0) << log.text();
  EXPECT_EQ(count("DL_ROW"), "0");
}

TEST_F(DeletesTest, DocumentsOfADeletedRowStayWithAUserTransaction)
{
  make_table("vlm_xml_doc1", "VLM_XML_ID INTEGER");
  ASSERT_EQ(sql("INSERT INTO vlm_xml_doc1 VALUES (10)"), 0);
  ASSERT_EQ(sql("INSERT INTO vlm_xml_doc1 VALUES (11)"), 0);
  sql("DROP TABLE vlm_xml_doc2");
  stream->xml_handle = new XmlDocHandle;
  stream->xml_handle->columns = {{"DOC", 1, -1}, {"NOTE", 2, -1}};
  const VL_REGINFO reg = registration("DL_DOCROW");
  const int32_t first_only[] = {10, 0};

  db->user_transaction = 1;
  EXPECT_EQ(db_delete_row_documents(stream, &reg, first_only), 0) << log.text();
  db_transaction_rollback(db.get());
  EXPECT_EQ(count("vlm_xml_doc1"), "2"); // undone with the transaction
  db->user_transaction = 0;
  EXPECT_EQ(db_delete_row_documents(stream, &reg, first_only), 0);
  db_transaction_rollback(db.get());
  EXPECT_EQ(count("vlm_xml_doc1"), "1"); // committed

  const int32_t both[] = {11, 12};
  EXPECT_EQ(db_delete_row_documents(stream, &reg, both), -51);
  EXPECT_NE(log.text().find("Error when deleting xml docs from the " + qualified("vlm_xml_doc2")),
            std::string::npos);
}

TEST_F(DeletesTest, APreparedTableDeleteRunsForEachParameterValue)
{
  make_table("DL_TAB", "A INTEGER");
  for (int a : {1, 1, 2})
    ASSERT_EQ(sql("INSERT INTO DL_TAB VALUES (" + std::to_string(a) + ")"), 0);
  int32_t value = 1;
  void *values[] = {&value};
  VL_INPUT_DESC description{VL_INT32_TYPE, 4};
  DB_stream_set_parameter_info(stream, 1, &description, values);
  const VL_REGINFO none{};
  ASSERT_EQ(DB_stream_init_delete_table(stream, "dl_tab", " where a = ?"), 0);
  EXPECT_EQ(DB_stream_execute_delete_table(stream, &none), 0) << log.text();
  EXPECT_EQ(count("DL_TAB"), "1");
  value = 2;
  EXPECT_EQ(DB_stream_execute_delete_table(stream, &none), 0);
  EXPECT_EQ(count("DL_TAB"), "0");
  EXPECT_EQ(DB_stream_execute_delete_table(stream, &none), -1002);
  // Prepared once, used three times.
  EXPECT_EQ(stream->delete_table.active, 1);
  EXPECT_EQ(stream->delete_table.hits, 3);
}

TEST_F(DeletesTest, ANewTableDeleteIsNotRunByTheStatementOfTheLastOne)
{
  fill("DL_ONE", {1, 2});
  fill("DL_TWO", {1, 2});
  const VL_REGINFO none{};
  ASSERT_EQ(DB_stream_init_delete_table(stream, qualified("DL_ONE").c_str(), "a = 1"), 0);
  ASSERT_EQ(DB_stream_execute_delete_table(stream, &none), 0);
  ASSERT_EQ(DB_stream_init_delete_table(stream, "DL_TWO", nullptr), 0);
  ASSERT_EQ(DB_stream_execute_delete_table(stream, &none), 0) << log.text();
  EXPECT_EQ(count("DL_ONE"), "1");
  EXPECT_EQ(count("DL_TWO"), "0");
}

TEST_F(DeletesTest, AFailedTableDeleteIsPreparedAgain)
{
  fill("DL_BAD", {1});
  const VL_REGINFO none{};
  ASSERT_EQ(DB_stream_init_delete_table(stream, "DL_BAD", "nosuch = 1"), 0);
  EXPECT_EQ(DB_stream_execute_delete_table(stream, &none), -51);
  EXPECT_EQ(stream->delete_table.active, 0);
  EXPECT_EQ(stream->error.ext_error, 904);
  EXPECT_NE(log.text().find("DB_stream_execute_delete_table Error (904)"), std::string::npos);
  // The next call prepares it again (and fails again: the clause stays).
  EXPECT_EQ(DB_stream_execute_delete_table(stream, &none), -51);
}

TEST_F(DeletesTest, EnvelopesOfDeletes)
{
  GkSysEnvelope envelope{1, 2, 3, 4};
  VL_LAYERINFO layer{};
  const VL_REGINFO reg = registration("DL_ENV");
  EXPECT_EQ(DB_envelope_get_delete(stream, &reg, &envelope, &layer), 0);
  EXPECT_EQ(envelope.minx, 1);
  EXPECT_EQ(envelope.maxy, 4);
  // The extent of rows comes from the layer, which an empty record does
  // not name: its look-up refuses it.
  const int32_t ids[] = {1, 2};
  EXPECT_EQ(DB_envelope_get_id_list(stream, &reg, &layer, ids, 2, &envelope), -25);
}

} // namespace
} // namespace vlmdb::test
