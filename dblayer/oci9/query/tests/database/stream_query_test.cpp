// Client SQL on a stream: described, executed with its parameters and
// fetched row by row into a row record, large values read in pieces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream/stream_layer.h"
#include "core/stream_parameters.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "query/query_fetch.h"
#include "vlm_dbquery.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class StreamQuery : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE t_query", 0, DB_EXEC_COMMIT);
    for (const char *sql :
         {"CREATE TABLE t_query (id INTEGER, small NUMBER(4), f FLOAT, name VARCHAR2(20), born "
          "DATE, n NVARCHAR2(10), doc CLOB, bin BLOB)",
          "INSERT INTO t_query VALUES (1, -2, 0.5, 'one', TO_DATE('2001-02-03 04:05:06', "
          "'YYYY-MM-DD HH24:MI:SS'), 'eins', 'text of one', NULL)",
          "INSERT INTO t_query (id, name) VALUES (2, 'two')",
          "INSERT INTO t_query (id, name) VALUES (3, 'three')"}) {
      ASSERT_EQ(db_execute_ddlsql(db.get(), sql, 1, DB_EXEC_COMMIT), 0) << sql << log.text();
    }
    // Ten bytes 0 to 9 for the BLOB of row 1.
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.binds_requested = 1;
    unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(db_sda_prepare_stmt(&sda, "UPDATE t_query SET bin = :b WHERE id = 1"), 0);
    ASSERT_EQ(db_sda_bind_by_name(&sda, ":b", bytes, sizeof bytes, SQLT_BIN, nullptr, nullptr), 0);
    ASSERT_EQ(db_sda_execute_stmt(&sda, 1, DB_EXEC_COMMIT), 0);
    db_sda_free(&sda);
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "q", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    VLS_free_row_pointers(&row);
    DB_stream_free(stream);
    std::free(stream);
  }
  // Prepares, describes and executes sql; the row record gets its columns.
  void query(const char *sql, const VL_REGINFO *registration = nullptr)
  {
    ASSERT_EQ(DB_stream_prepare_sql(stream, sql, 0), 0) << log.text();
    VL_COLUMN_DEF *columns = nullptr;
    ASSERT_EQ(DB_stream_describe_sql(stream, registration, &row.num_columns, &columns, nullptr), 0)
        << log.text();
    row.columns = columns;
    ASSERT_EQ(VLS_allocate_row_pointers(&row, 60000), 0);
    ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0) << log.text();
  }
  int32_t fetch()
  {
    int16_t shape = 0;
    return DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape, &row_id);
  }
  std::vector<int32_t> ids_fetched()
  {
    std::vector<int32_t> ids;
    int32_t status;
    while ((status = fetch()) == 0)
      ids.push_back(*static_cast<int32_t *>(row.values[0]));
    EXPECT_EQ(status, -4);
    return ids;
  }
  std::string segments(int16_t column, int32_t piece)
  {
    std::string out;
    std::vector<char> buffer(piece);
    for (int32_t length = 0;;) {
      EXPECT_EQ(DB_stream_get_blob_segment(stream, column, piece, &length, buffer.data()), 0);
      out += "[" + std::string(buffer.data(), length) + "]";
      if (length < piece)
        return out;
    }
  }

  CapturedLog log;
  Instance db;
  DB_STREAM *stream = nullptr;
  Row_Pointers row{};
  int32_t row_id = 0;
};

TEST_F(StreamQuery, ColumnsArriveInTheirRowStorage)
{
  query("SELECT id, small, f, name, born, n, doc FROM t_query ORDER BY id");
  ASSERT_EQ(row.num_columns, 7);
  EXPECT_EQ(row.columns[0].vlm_type, VL_INT32_TYPE);
  EXPECT_EQ(row.columns[1].vlm_type, VL_INT16_TYPE);
  EXPECT_EQ(row.columns[3].vlm_type, VL_STRING_TYPE);
  EXPECT_EQ(row.columns[5].vlm_type, VL_NSTRING_TYPE);
  EXPECT_EQ(row.columns[6].vlm_type, VL_CLOB_TYPE);

  ASSERT_EQ(fetch(), 0) << log.text();
  EXPECT_EQ(*static_cast<int32_t *>(row.values[0]), 1);
  EXPECT_EQ(*static_cast<int16_t *>(row.values[1]), -2);
  EXPECT_EQ(*static_cast<double *>(row.values[2]), 0.5);
  EXPECT_STREQ(static_cast<char *>(row.values[3]), "one");
  const auto *born = static_cast<struct tm *>(row.values[4]);
  EXPECT_EQ(born->tm_year, 101);
  EXPECT_EQ(born->tm_mday, 3);
  EXPECT_EQ(born->tm_sec, 6);
  const auto *n = static_cast<uint16_t *>(row.values[5]);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(n)), u"eins");
  EXPECT_EQ(static_cast<VL_BLOB_INFO *>(row.values[6])->blob_length, -1);
  EXPECT_EQ(row_id, -1);

  ASSERT_EQ(fetch(), 0);
  EXPECT_EQ(row.indicators[0], 2);
  EXPECT_STREQ(static_cast<char *>(row.values[3]), "two");
  for (int i : {1, 2, 4, 5, 6})
    EXPECT_EQ(row.indicators[i], 1) << i;
  ASSERT_EQ(fetch(), 0);
  EXPECT_EQ(fetch(), -4);
  EXPECT_EQ(fetch(), -4);
}

// The values of a query are laid out in a set of the connection's attribute
// pool while it runs: as many rows a fetch as the stream's attribute bytes
// hold, the set lent to one stream at a time and taken again once given
// back.
TEST_F(StreamQuery, ValuesAreFetchedIntoALentSetOfTheAttributePool)
{
  // An id (8 bytes a row) and a name of 20 (24): two rows in 64 bytes.
  stream->spec.attribute_bytes = 64;
  query("SELECT id, name FROM t_query ORDER BY id");
  const DB_QUERY_FETCH *fetch = stream->query_fetch;
  AttributeBufferSet *first = fetch->attribute_set;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size, 64);
  EXPECT_EQ(first->in_use, 1);
  EXPECT_EQ(fetch->array_size, 2);
  EXPECT_EQ(fetch->values[0], first->buffer);
  EXPECT_EQ(ids_fetched(), (std::vector<int32_t>{1, 2, 3}));

  // A second stream meanwhile gets a set of its own; closed, it gives it
  // back for the next one.
  DB_STREAM *other = nullptr;
  ASSERT_EQ(DB_stream_init(&other, db.get(), test_user(), "q", VL_STREAM_SPEC{}), 0);
  ASSERT_EQ(DB_stream_prepare_sql(other, "SELECT id FROM t_query", 0), 0) << log.text();
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(DB_stream_describe_sql(other, nullptr, &count, &columns, nullptr), 0) << log.text();
  ASSERT_EQ(DB_stream_execute_query(other, 0, 0, nullptr, nullptr), 0) << log.text();
  AttributeBufferSet *second = other->query_fetch->attribute_set;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->in_use, 1);
  DB_stream_free(other);
  std::free(other);
  EXPECT_EQ(second->in_use, 0);
  EXPECT_EQ(first->in_use, 1);
}

TEST_F(StreamQuery, LargeValuesComeInPieces)
{
  query("SELECT bin, doc FROM t_query WHERE id = 1");
  ASSERT_EQ(fetch(), 0) << log.text();
  std::string expected;
  for (const char *piece : {"\x00\x01\x02\x03", "\x04\x05\x06\x07", "\x08\x09"})
    expected += "[" + std::string(piece, piece[0] == 8 ? 2 : 4) + "]";
  EXPECT_EQ(segments(0, 4), expected);
  EXPECT_EQ(segments(0, 4), expected); // the value starts again
  std::u16string text = u"text of one";
  std::string bytes(reinterpret_cast<const char *>(text.data()), text.size() * 2);
  EXPECT_EQ(segments(1, 100), "[" + bytes + "]");
  int32_t length = 0;
  char buffer[8];
  EXPECT_EQ(DB_stream_get_blob_segment(stream, 5, 8, &length, buffer), -66);
}

TEST_F(StreamQuery, ParametersAreBoundAndBoundAgainAtReexecution)
{
  int32_t above = 1;
  VL_INPUT_DESC description{};
  description.vlm_type = VL_INT32_TYPE;
  void *values[] = {&above};
  DB_stream_set_parameter_info(stream, 1, &description, values);
  VL_REGINFO registration{};
  registration.flags = 0x1 | 0x2;
  std::strcpy(registration.rowid_column, "ID");
  query("SELECT id, name FROM t_query WHERE id > ? ORDER BY id", &registration);
  EXPECT_EQ(row.columns[0].row_id_type, 1);
  EXPECT_EQ(row.columns[1].row_id_type, 3);
  ASSERT_EQ(fetch(), 0) << log.text();
  EXPECT_EQ(row_id, 2);

  above = 2; // a re-execution starts again with the new value
  ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0) << log.text();
  EXPECT_EQ(ids_fetched(), (std::vector<int32_t>{3}));
  above = 0;
  ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(ids_fetched(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(StreamQuery, TheStateReadsBindsAreMadeAtTheFirstExecution)
{
  stream->lineage_bind_requested = 1;
  StateFilter state{};
  state.state_id = 1;
  state.lineage_name = 3;
  ASSERT_EQ(DB_stream_prepare_sql(
                stream, "SELECT id FROM t_query WHERE id > :state_id1 AND id < :lineage_name", 0),
            0);
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &columns, nullptr), 0);
  row.columns = columns;
  ASSERT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
  ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, &state, nullptr), 0) << log.text();
  EXPECT_EQ(ids_fetched(), (std::vector<int32_t>{2}));
  state.lineage_name = 4; // and again at a re-execution
  ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, &state, nullptr), 0) << log.text();
  EXPECT_EQ(ids_fetched(), (std::vector<int32_t>{2, 3}));
}

TEST_F(StreamQuery, SmallArraysAreFetchedOneAfterAnother)
{
  DB_stream_free(stream);
  std::free(stream);
  VL_STREAM_SPEC spec{};
  spec.max_array_size = 2;
  ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "q", spec), 0);
  query("SELECT id FROM t_query ORDER BY id");
  EXPECT_EQ(ids_fetched(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(StreamQuery, TheArraySizeIsWhatTheAttributeBufferHolds)
{
  const struct Case {
    int32_t attribute_bytes, max_array_size, array_size;
  } cases[] = {{3, 0, 1}, {64, 0, 2}, {1 << 20, 2, 2}, {0, 0, DB_MAX_ARRAY_SIZE}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.attribute_bytes);
    VLS_free_row_pointers(&row);
    row = Row_Pointers{};
    DB_stream_free(stream);
    std::free(stream);
    VL_STREAM_SPEC spec{};
    spec.attribute_bytes = c.attribute_bytes;
    spec.max_array_size = c.max_array_size;
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "q", spec), 0);
    // 32 bytes a row: the integer's 8-byte slice, the 21 bytes of
    // VARCHAR2(20) with its end rounded up to 24.
    query("SELECT id, name FROM t_query ORDER BY id");
    EXPECT_EQ(stream->query_fetch->array_size, c.array_size);
    EXPECT_EQ(ids_fetched(), (std::vector<int32_t>{1, 2, 3}));
  }
}

TEST_F(StreamQuery, APendingLogFileDataIdIsBound)
{
  db->lf_data_id_pending = 1;
  db->lf_data_id = 3;
  query("SELECT id FROM t_query WHERE id = :lf_data_id");
  EXPECT_EQ(db->lf_data_id_pending, 0);
  EXPECT_EQ(ids_fetched(), (std::vector<int32_t>{3}));
}

TEST_F(StreamQuery, AStatementWithoutRowsRunsOnceAtExecution)
{
  query("UPDATE t_query SET name = 'changed' WHERE id = 2");
  EXPECT_EQ(row.num_columns, 0);
  EXPECT_EQ(fetch(), -4);
  query("SELECT id FROM t_query WHERE name = 'changed'");
  EXPECT_EQ(ids_fetched(), (std::vector<int32_t>{2}));
}

TEST_F(StreamQuery, AFailedExecutionIsRecordedOnTheStream)
{
  ASSERT_EQ(DB_stream_prepare_sql(stream, "SELECT 1 / (id - 2) FROM t_query ORDER BY id", 0), 0);
  VL_COLUMN_DEF *columns = nullptr;
  int16_t count = 0;
  ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &count, &columns, nullptr), 0);
  EXPECT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), -51);
  EXPECT_EQ(DB_stream_get_xerr(stream).vlm_error, -51);
  EXPECT_NE(log.text().find("db_execute_sql OCI Execute Error"), std::string::npos);
}

TEST_F(StreamQuery, TwoMarkersBecomeBindsAndOneInALiteralStaysText)
{
  int32_t low = 1, high = 3;
  VL_INPUT_DESC descriptions[2]{};
  descriptions[0].vlm_type = descriptions[1].vlm_type = VL_INT32_TYPE;
  void *values[] = {&low, &high};
  DB_stream_set_parameter_info(stream, 2, descriptions, values);
  query("SELECT id FROM t_query WHERE id > ? AND id < ? AND name <> ' ?' ORDER BY id");
  EXPECT_EQ(stream->input_bind_count, 2);
  EXPECT_EQ(ids_fetched(), (std::vector<int32_t>{2}));
}

TEST_F(StreamQuery, ADirectPrepareMapsParseErrors)
{
  struct Case {
    const char *sql;
    int32_t status;
    bool logged;
  } cases[] = {
      {"SELECT id FROM t_query WHERE", -42, true},
      {"SELECT no_such_column FROM t_query", -38, false},
      {"SELECT id FROM no_such_table", -37, false},
  };
  for (const Case &c : cases) {
    const size_t before = log.text().size();
    EXPECT_EQ(DB_stream_prepare_sql(stream, c.sql, 1), c.status) << c.sql;
    EXPECT_EQ(log.text().find("Error parsing SQL statement: ", before) != std::string::npos,
              c.logged)
        << c.sql << log.text();
    if (c.status == -42)
      EXPECT_EQ(DB_stream_get_xerr(stream).vlm_error, -42);
  }
}

TEST_F(StreamQuery, AnInt64OutsideItsRangeFailsTheFetch)
{
  db_execute_ddlsql(db.get(), "DROP TABLE t_big", 0, DB_EXEC_COMMIT);
  for (const char *sql : {"CREATE TABLE t_big (id INTEGER, v NUMBER(20))",
                          "INSERT INTO t_big VALUES (1, -9223372036854775808)",
                          "INSERT INTO t_big VALUES (2, 99999999999999999999)"}) {
    ASSERT_EQ(db_execute_ddlsql(db.get(), sql, 1, DB_EXEC_COMMIT), 0) << sql << log.text();
  }
  // The column as a registered definition declares it: a 64-bit integer.
  ASSERT_EQ(DB_stream_prepare_sql(stream, "SELECT id, v FROM t_big ORDER BY id", 0), 0);
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &columns, nullptr), 0);
  columns[1].vlm_type = VL_INT64_TYPE;
  row.columns = columns;
  ASSERT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
  ASSERT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0) << log.text();
  ASSERT_EQ(fetch(), 0) << log.text();
  EXPECT_EQ(*static_cast<int64_t *>(row.values[1]), INT64_MIN);
  EXPECT_EQ(fetch(), -55);
  EXPECT_NE(log.text().find("Numeric overflow converting VL_INT64_TYPE column"), std::string::npos)
      << log.text();
  EXPECT_NE(log.text().find(".V."), std::string::npos) << log.text();
}

TEST_F(StreamQuery, ALongRawOfOnePieceArrivesWithItsRow)
{
  db_execute_ddlsql(db.get(), "DROP TABLE t_long", 0, DB_EXEC_COMMIT);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE t_long (id INTEGER, v LONG RAW)", 1,
                              DB_EXEC_COMMIT),
            0)
      << log.text();
  std::vector<unsigned char> bytes(60000);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<unsigned char>(i * 7);
  DB_SDA sda;
  db_sda_init(db.get(), &sda);
  sda.binds_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO t_long VALUES (1, :v)"), 0);
  ASSERT_EQ(db_sda_bind_by_name(&sda, ":v", bytes.data(), static_cast<int32_t>(bytes.size()),
                                SQLT_LBI, nullptr, nullptr),
            0);
  ASSERT_EQ(db_sda_execute_stmt(&sda, 1, DB_EXEC_COMMIT), 0) << log.text();
  db_sda_free(&sda);

  query("SELECT v FROM t_long");
  ASSERT_EQ(fetch(), 0) << log.text();
  const auto *value = static_cast<VL_BLOB_INFO *>(row.values[0]);
  ASSERT_EQ(value->blob_length, 60000);
  EXPECT_EQ(std::memcmp(value->blob_buffer, bytes.data(), bytes.size()), 0);
  int32_t length = -1;
  char buffer[16];
  EXPECT_EQ(DB_stream_get_blob_segment(stream, 0, sizeof buffer, &length, buffer), 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(fetch(), -4);
  EXPECT_EQ(fetch(), -4);
}

// Client SQL reads long values in pieces of 60000 bytes, one row an array:
// each value comes back whole, a long one through its segments.
TEST_F(StreamQuery, LongRawValuesOfClientSqlComeBackWhole)
{
  db_execute_ddlsql(db.get(), "DROP TABLE t_long_pieces", 0, DB_EXEC_COMMIT);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE t_long_pieces (id INTEGER, v LONG RAW)", 1,
                              DB_EXEC_COMMIT),
            0)
      << log.text();
  const std::vector<int32_t> sizes{150000, 0, 60000, 60001, 17};
  std::vector<std::string> stored;
  for (size_t k = 0; k < sizes.size(); ++k) {
    std::string bytes(static_cast<size_t>(sizes[k]), '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<char>(i * 7 + k);
    stored.push_back(bytes);
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.binds_requested = 2;
    int32_t id = static_cast<int32_t>(k + 1);
    int16_t null = bytes.empty() ? -1 : 0;
    ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO t_long_pieces VALUES (:id, :v)"), 0);
    ASSERT_EQ(db_sda_bind_by_name(&sda, ":id", &id, sizeof id, SQLT_INT, nullptr, nullptr), 0);
    ASSERT_EQ(db_sda_bind_by_name(&sda, ":v", bytes.data(), static_cast<int32_t>(bytes.size()),
                                  SQLT_LBI, &null, nullptr),
              0);
    ASSERT_EQ(db_sda_execute_stmt(&sda, 1, DB_EXEC_COMMIT), 0) << log.text();
    db_sda_free(&sda);
  }
  query("SELECT v, id FROM t_long_pieces ORDER BY id");
  EXPECT_EQ(stream->query_fetch->array_size, 1);
  for (size_t k = 0; k < sizes.size(); ++k) {
    SCOPED_TRACE(sizes[k]);
    ASSERT_EQ(fetch(), 0) << log.text();
    EXPECT_EQ(*static_cast<int32_t *>(row.values[1]), static_cast<int32_t>(k + 1));
    if (stored[k].empty()) {
      EXPECT_EQ(row.indicators[0], 1);
      continue;
    }
    const auto *value = static_cast<VL_BLOB_INFO *>(row.values[0]);
    std::string fetched;
    if (value->blob_length >= 0) {
      fetched.assign(reinterpret_cast<const char *>(value->blob_buffer),
                     static_cast<size_t>(value->blob_length));
    } else {
      std::vector<char> piece(32768);
      for (int32_t length = static_cast<int32_t>(piece.size());
           length == static_cast<int32_t>(piece.size());) {
        ASSERT_EQ(DB_stream_get_blob_segment(stream, 0, static_cast<int32_t>(piece.size()), &length,
                                             piece.data()),
                  0);
        fetched.append(piece.data(), static_cast<size_t>(length));
      }
    }
    EXPECT_EQ(fetched.size(), stored[k].size());
    EXPECT_TRUE(fetched == stored[k]);
    if (k == 0) // three pieces into a buffer grown to three pieces' room
      EXPECT_EQ(stream->query_fetch->long_capacities[0], 180000);
  }
  EXPECT_EQ(fetch(), -4);
  db_execute_ddlsql(db.get(), "DROP TABLE t_long_pieces", 0, DB_EXEC_COMMIT);
}

} // namespace
} // namespace vlmdb::test
