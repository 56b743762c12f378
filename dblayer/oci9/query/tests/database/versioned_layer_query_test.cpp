// A layer query over a versioned table: its rows are those of the state it
// was set up in, and a re-execution under another state reads that state's
// rows through the same statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/query_setup.h"
#include "testing/versioned_tables.h"
#include "vlm_dbquery.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace versioned_layer_query_test
{

int32_t find_parcels(void *, const char *table, VL_REGINFO *registration)
{
  if (std::string(table).find("VQ_PARCELS") == std::string::npos)
    return -220;
  *registration = versioned_registration(41, "VQ_PARCELS");
  return 0;
}

class VersionedLayerQuery : public ::testing::Test
{
protected:
  void SetUp() override
  {
    make_state_tree();
    db.open_test_user();
    make_versioned_tables(db.get(), "vq_parcels", 41, "objectid INTEGER, name VARCHAR2(20)");
    // Row 1 is deleted in state 1 (lineage 0, 1, 2); row 5 is added in
    // state 3 (lineage 0, 3).
    for (const char *sql :
         {"INSERT INTO vq_parcels VALUES (1, 'base')", "INSERT INTO vq_parcels VALUES (2, 'base')",
          "INSERT INTO d41 VALUES (0, 1, 1)", "INSERT INTO a41 VALUES (5, 'added', 3)"}) {
      ASSERT_EQ(db_execute_ddlsql(db.get(), sql, 1, DB_EXEC_COMMIT), 0) << sql;
    }
    db->init.registration_find_by_name = find_parcels;
    config.DisableDC = 1;
    db->server_info = &config;
    one_table_filter("VQ_PARCELS", 41, view_columns, 2, &table, &filter);
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "q", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
    std::free(filter.lineage_list);
    std::free(other.lineage_list);
  }
  std::vector<int32_t> ids_fetched(const StateFilter *state)
  {
    EXPECT_EQ(DB_stream_execute_query(stream, 0, 0, state, nullptr), 0) << stream->error.err_msg1;
    std::vector<int32_t> ids;
    int16_t shape = 0;
    int32_t row_id = 0;
    while (DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape, &row_id) == 0)
      ids.push_back(*static_cast<const int32_t *>(row.values[0]));
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  Instance db;
  VL_SERVERINFO config{};
  DB_STREAM *stream = nullptr;
  char objectid[16] = "OBJECTID";
  char name[16] = "NAME";
  char *view_columns[2] = {objectid, name};
  StateFilterTable table{};
  StateFilter filter{};
  StateFilter other{};
  Row_Pointers row{};
};

TEST_F(VersionedLayerQuery, AReexecutionUnderAnotherStateReadsThatStatesRows)
{
  read_state(db.get(), &filter, STATE_FILTER_NORMAL, 2);
  read_state(db.get(), &other, STATE_FILTER_NORMAL, 3);
  char vq[16] = "VQ_PARCELS";
  char *tables[] = {vq};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  char *columns[] = {objectid};
  VL_QUERYINFO query{};
  query.num_columns = 1;
  query.columns = columns;
  query.construct = &construct;
  ASSERT_EQ(DB_stream_init_query_layer(stream, &query, &filter, nullptr, nullptr), 0)
      << stream->error.err_msg1;
  VL_COLUMN_DEF *described = nullptr;
  ASSERT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &described, nullptr), 0);
  row.columns = described;
  ASSERT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
  EXPECT_EQ(ids_fetched(&filter), (std::vector<int32_t>{2}));
  EXPECT_EQ(ids_fetched(&other), (std::vector<int32_t>{1, 2, 5}));
  EXPECT_EQ(ids_fetched(&filter), (std::vector<int32_t>{2}));
  VLS_free_row_pointers(&row);
}

} // namespace versioned_layer_query_test
} // namespace vlmdb::test
