// Layer queries set up on a stream over the live cluster: the generated
// statement prepares, describes and fetches; refused clauses never reach
// the database; the constraints the worker sets afterwards.
// The program's tests run in a database of their own with the system
// tables (the XML restrictions need them), made before the test login.
#include "core/tests/database/system_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "tables/describe/tests/fake_registry.h"
#include "vlm_dblog.h"
#include "vlm_dbquery.h"
#include "vlm_record_checks.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class QuerySetup : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Instance db;
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE qs_parcels", 0, DB_EXEC_COMMIT);
    db_execute_ddlsql(db.get(), "DROP TABLE qs_docs", 0, DB_EXEC_COMMIT);
    for (const char *sql :
         {"CREATE TABLE qs_parcels (id NUMBER(38) NOT NULL, name VARCHAR2(20))",
          "CREATE TABLE qs_docs (id NUMBER(38), body LONG RAW)",
          "INSERT INTO qs_parcels VALUES (1, 'one')", "INSERT INTO qs_parcels VALUES (2, 'two')"}) {
      ASSERT_EQ(db_execute_ddlsql(db.get(), sql, 1, DB_EXEC_COMMIT), 0) << sql;
    }
  }
  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
    config.DisableDC = 1;
    db->server_info = &config;
    // A registered table without a layer: the set-up skips layer handling.
    VL_REGINFO &registration = registry.registrations[std::string(test_user()) + ".QS_PARCELS"];
    std::strcpy(registration.rowid_column, "ID");
    registry.install(db.get());
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "q", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
  }
  int32_t set_up(std::vector<std::string> columns, const char *where)
  {
    column_texts = std::move(columns);
    column_ptrs.clear();
    for (std::string &c : column_texts)
      column_ptrs.push_back(c.data());
    where_text = where ? where : "";
    construct = {1, tables, where ? where_text.data() : nullptr};
    VL_QUERYINFO query{};
    query.num_columns = static_cast<int32_t>(column_ptrs.size());
    query.columns = column_ptrs.data();
    query.construct = &construct;
    return DB_stream_init_query_layer(stream, &query, nullptr, nullptr, nullptr);
  }
  std::vector<std::string> names_fetched()
  {
    Row_Pointers row{};
    VL_COLUMN_DEF *columns = nullptr;
    EXPECT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &columns, nullptr), 0)
        << log.text();
    row.columns = columns;
    EXPECT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
    EXPECT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0) << log.text();
    std::vector<std::string> names;
    int16_t shape = 0;
    int32_t row_id = 0;
    while (DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape, &row_id) == 0)
      names.push_back(static_cast<const char *>(row.values[0]));
    VLS_free_row_pointers(&row);
    return names;
  }

  CapturedLog log;
  Instance db;
  VL_SERVERINFO config{};
  FakeRegistry registry;
  DB_STREAM *stream = nullptr;
  char table_name[16] = "QS_PARCELS";
  char *tables[1] = {table_name};
  std::vector<std::string> column_texts;
  std::vector<char *> column_ptrs;
  std::string where_text;
  VL_SQL_CONSTRUCT construct{};
};

TEST_F(QuerySetup, TheBuiltStatementPreparesDescribesAndFetches)
{
  ASSERT_EQ(set_up({"NAME", "ID"}, "  where ID > 1"), 0) << log.text();
  EXPECT_EQ(stream->layer, nullptr);
  EXPECT_EQ(stream->layer_query->where, " WHERE (ID > 1)");
  EXPECT_EQ(names_fetched(), std::vector<std::string>{"two"});
}

TEST_F(QuerySetup, RefusedClausesAndNamesNeverReachTheDatabase)
{
  const int32_t describes = db->describe_count;
  EXPECT_EQ(set_up({"NAME"}, "ID = 1; DELETE FROM qs_parcels"), -42);
  EXPECT_EQ(set_up({"NAME FROM qs_parcels --"}, nullptr), -42);
  EXPECT_EQ(db->describe_count, describes);
  // An unknown column is the database's to refuse.
  EXPECT_EQ(set_up({"NOSUCH"}, nullptr), -38);
}

TEST_F(QuerySetup, OnlyServersBeforeRelease10MarkARegisteredView)
{
  const int32_t release = db->dbms_release;
  ASSERT_GE(release, 10);
  const struct {
    int32_t release;
    int32_t flags;
    int32_t marked;
  } cases[] = {{release, 0x80, 0}, {9, 0x80, 1}, {9, 0, 0}};
  for (const auto &c : cases) {
    registry.registrations[std::string(test_user()) + ".QS_PARCELS"].flags = c.flags;
    db->dbms_release = c.release;
    ASSERT_EQ(set_up({"NAME"}, nullptr), 0) << log.text();
    EXPECT_EQ(stream->layer_query->registered_view, c.marked) << c.release << " " << c.flags;
  }
  db->dbms_release = release;
}

TEST_F(QuerySetup, LongRawColumnsAreReadThroughBlobCursors)
{
  std::strcpy(table_name, "QS_DOCS");
  ASSERT_EQ(set_up({"BODY", "ID"}, nullptr), 0) << log.text();
  const DB_BLOB_CURSORS &blobs = stream->layer_query->blobs;
  ASSERT_EQ(blobs.cursors.size(), 1u);
  EXPECT_EQ(blobs.cursors[0].prepared, 1);
  EXPECT_EQ(blobs.cursors[0].identity_position, 2);
  const std::string qualified = std::string(test_user()) + ".QS_DOCS";
  EXPECT_EQ(stream->layer_query->select, "SELECT  BODY,  ID,  " + qualified + ".rowid  ");
}

// "t.*" over a table with a LONG RAW column, by the table's name and by its
// alias: the select list is built again from the table's columns, which the
// expansion names with a blank in front.
TEST_F(QuerySetup, AQualifiedStarOverALongRawTableReadsItThroughItsCursor)
{
  const std::string qualified = std::string(test_user()) + ".QS_DOCS";
  for (const std::string &name : {std::string("QS_DOCS"), qualified})
    registry.tables[name] = {FakeRegistry::column(qualified, "ID", VL_INT32_TYPE, 4, 0),
                             FakeRegistry::column(qualified, "BODY", VL_BLOB_TYPE, 0, 0)};
  const struct {
    const char *table;
    const char *star;
    const char *select;
  } cases[] = {{"QS_DOCS", "QS_DOCS.*", "SELECT  QS_DOCS.ID,  QS_DOCS.BODY,  QS_DOCS.rowid  "},
               {"QS_DOCS D", "D.*", "SELECT  D.ID,  D.BODY,  D.rowid  "}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.star);
    std::strcpy(table_name, c.table);
    ASSERT_EQ(set_up({c.star}, nullptr), 0) << log.text();
    const DB_BLOB_CURSORS &blobs = stream->layer_query->blobs;
    ASSERT_EQ(blobs.cursors.size(), 1u);
    EXPECT_EQ(blobs.cursors[0].column_position, 1);
    EXPECT_EQ(blobs.cursors[0].identity_position, 2);
    EXPECT_EQ(stream->layer_query->select, c.select);
  }
}

// A value longer than its first piece is read whole through its cursor and
// handed out in segments; a short one arrives with its row.
TEST_F(QuerySetup, ALongValueIsReadThroughItsBlobCursorInSegments)
{
  std::vector<unsigned char> long_value(150000), short_value(10, 0x5a);
  for (size_t i = 0; i < long_value.size(); ++i)
    long_value[i] = static_cast<unsigned char>(i * 13 + i / 256);
  for (auto &[id, bytes] : std::vector<std::pair<int32_t, std::vector<unsigned char> *>>{
           {1, &long_value}, {2, &short_value}}) {
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.binds_requested = 2;
    ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO qs_docs VALUES (:i, :v)"), 0);
    ASSERT_EQ(db_sda_bind_by_name(&sda, ":i", &id, sizeof id, SQLT_INT, nullptr, nullptr), 0);
    ASSERT_EQ(db_sda_bind_by_name(&sda, ":v", bytes->data(), static_cast<int32_t>(bytes->size()),
                                  SQLT_LBI, nullptr, nullptr),
              0);
    ASSERT_EQ(db_sda_execute_stmt(&sda, 1, DB_EXEC_COMMIT), 0) << log.text();
    db_sda_free(&sda);
  }
  std::strcpy(table_name, "QS_DOCS");
  ASSERT_EQ(set_up({"BODY", "ID"}, nullptr), 0) << log.text();
  Row_Pointers row{};
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &columns, nullptr), 0);
  EXPECT_EQ(row.num_columns, 2); // the cursor's rowid stays hidden
  row.columns = columns;
  ASSERT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
  ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0) << log.text();
  std::map<int32_t, std::pair<std::vector<int32_t>, std::vector<unsigned char>>> read;
  int16_t shape = 0;
  int32_t row_id = 0;
  while (DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape, &row_id) == 0) {
    const int32_t id = *static_cast<int32_t *>(row.values[1]);
    const auto *blob = static_cast<VL_BLOB_INFO *>(row.values[0]);
    auto &[lengths, bytes] = read[id];
    lengths.push_back(blob->blob_length);
    if (blob->blob_length >= 0)
      bytes.assign(blob->blob_buffer, blob->blob_buffer + blob->blob_length);
    std::vector<unsigned char> piece(60000);
    for (int32_t length = 1; blob->blob_length < 0 && length > 0;) {
      ASSERT_EQ(DB_stream_get_blob_segment(stream, 0, 60000, &length, piece.data()), 0)
          << log.text();
      lengths.push_back(length);
      bytes.insert(bytes.end(), piece.begin(), piece.begin() + length);
    }
  }
  VLS_free_row_pointers(&row);
  EXPECT_EQ(read[1].first, (std::vector<int32_t>{-1, 60000, 60000, 30000, 0}));
  EXPECT_TRUE(read[1].second == long_value);
  EXPECT_EQ(read[2].first, (std::vector<int32_t>{10}));
  EXPECT_TRUE(read[2].second == short_value);
}

// A log file given at the execution wants each row's id: the query is
// prepared again with the row-id column, which the caller does not see.
TEST_F(QuerySetup, TheLoggedRowIdColumnIsAddedAtTheExecution)
{
  ASSERT_EQ(set_up({"NAME"}, nullptr), 0) << log.text();
  Row_Pointers row{};
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &columns, nullptr), 0);
  ASSERT_EQ(row.num_columns, 1);
  row.columns = columns;
  ASSERT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
  VL_LOGINFO &loginfo = stream->auto_log.loginfo;
  loginfo.flags = DB_LOG_TABLE_TARGET;
  std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.QS_PARCELS", test_user());
  std::strcpy(loginfo.registration.owner, test_user());
  std::strcpy(loginfo.registration.table_name, "QS_PARCELS");
  std::strcpy(loginfo.registration.rowid_column, "ID");
  loginfo.registration.flags = 0x1 | 0x2;
  stream->auto_log.on = 1;
  stream->auto_log.descriptor = 5;
  ASSERT_EQ(DB_stream_execute_query(stream, 5, 0, nullptr, nullptr), 0) << log.text();
  EXPECT_EQ(stream->row_id_position, 1);
  EXPECT_EQ(stream->column_count, 1);
  std::vector<std::pair<std::string, int32_t>> rows;
  int16_t shape = 0;
  int32_t row_id = 0;
  while (DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape, &row_id) == 0)
    rows.emplace_back(static_cast<const char *>(row.values[0]), row_id);
  VLS_free_row_pointers(&row);
  stream->auto_log = {};
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int32_t>>{{"one", 1}, {"two", 2}}));
}

TEST_F(QuerySetup, AnUnorderedEnvelopeClearsTheSearch)
{
  ASSERT_EQ(set_up({"NAME"}, nullptr), 0) << log.text();
  const int64_t ordered[4] = {0, 0, 10, 10}, unordered[4] = {10, 0, 0, 10};
  ASSERT_EQ(DB_stream_set_spatial_constraints(stream, 0, nullptr, ordered, 0), 0);
  EXPECT_EQ(stream->layer_query->constraints.envelope_set, 1);
  EXPECT_EQ(stream->layer_query->constraints.envelope[2], 10);
  ASSERT_EQ(DB_stream_set_spatial_constraints(stream, 0, nullptr, unordered, 1), 0);
  EXPECT_EQ(stream->layer_query->constraints.envelope_set, 0);
  EXPECT_EQ(stream->layer_query->constraints.envelope[0], INT64_MAX);
  EXPECT_EQ(stream->filters.set.calc_masks, 1);
  // A new set-up clears the envelope.
  ASSERT_EQ(DB_stream_set_spatial_constraints(stream, 0, nullptr, ordered, 0), 0);
  ASSERT_EQ(set_up({"NAME"}, nullptr), 0);
  EXPECT_EQ(stream->layer_query->constraints.envelope_set, 0);
}

TEST_F(QuerySetup, TheStreamOwnsItsRasterConstraint)
{
  for (int32_t level : {1, 2}) {
    auto *constraint = static_cast<VL_RASCONSTRAINT *>(std::calloc(1, sizeof(VL_RASCONSTRAINT)));
    constraint->level = level;
    constraint->num_bands = 1;
    constraint->band_list = static_cast<int32_t *>(std::calloc(1, sizeof(int32_t)));
    ASSERT_EQ(DB_stream_set_raster_constraint(stream, constraint, 3, 4, 5), 0);
    EXPECT_EQ(stream->layer_query->constraints.raster->level, level);
  }
  EXPECT_EQ(stream->layer_query->constraints.raster_row_offset, 4);
  // The sanitizer reports a constraint the stream does not free.
}

} // namespace
} // namespace vlmdb::test
