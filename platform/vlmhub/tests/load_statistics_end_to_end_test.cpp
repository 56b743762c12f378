// Statistics after a load, as a client reaches them through the listener
// and a worker: an insert stream of at least 1,000 rows that ends outside a
// user transaction leaves the business, feature and grid index tables of
// its layer analyzed; one row fewer, or the same load inside a user
// transaction, leaves them as they were; a layer brought back from
// load-only mode is analyzed.
#include <gtest/gtest.h>

#include <string>

#include "hub_fixture.h"
#include "hub_session.h"
#include "superuser_value.h"
#include "vlm_coordref_api.h"
#include "vlm_database_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

namespace load_statistics_end_to_end_test
{
namespace
{

using namespace hub_test;

constexpr int32_t kLoadRows = 1000; // the smallest insert that is a load

class LoadStatistics : public ClientSession
{
protected:
  // A binary layer on a new table of ID and SHAPE; its id.
  int32_t make_layer(const char *table, bool load_only)
  {
    VL_table_delete(connection, table); // what an earlier run left
    static const VL_COLUMN_DEF columns[] = {{"ID", VL_INT32_TYPE, 0, 0, 0, 3}};
    EXPECT_EQ(VL_table_create(connection, table, 1, columns, nullptr), 0)
        << connection->error.err_msg1;
    VL_COORDREF *coordref = nullptr;
    EXPECT_EQ(VL_coordref_create(&coordref), 0);
    const VL_ENVELOPE extent{0, 0, 10000, 10000};
    EXPECT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
    VL_LAYERINFO *layer = nullptr;
    EXPECT_EQ(VL_layerinfo_create(coordref, &layer), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, table, "SHAPE"), 0);
    EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x12), 0);
    EXPECT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
    EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 100, 0, 0), 0);
    EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
    if (load_only)
      EXPECT_EQ(VL_layerinfo_set_load_mode(layer, 1), 0);
    EXPECT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
    int32_t id = 0;
    EXPECT_EQ(VL_layer_get_info(connection, table, "SHAPE", layer), 0);
    EXPECT_EQ(VL_layerinfo_get_id(layer, &id), 0);
    VL_layerinfo_free(layer);
    VL_coordref_free(coordref);
    return id;
  }

  // `rows` squares through one buffered insert stream, closed.
  void load(const char *table, int32_t rows)
  {
    VL_COORDREF *coordref = nullptr;
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    const VL_ENVELOPE extent{0, 0, 10000, 10000};
    ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
    VL_SHAPE *shape = nullptr;
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    char id[] = "ID", column[] = "SHAPE";
    char *columns[] = {id, column};
    ASSERT_EQ(VL_stream_insert_table(stream, table, 2, columns), 0);
    ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
    for (int32_t i = 1; i <= rows; ++i) {
      const double x = (i % 90) * 100 + 10, y = (i / 90) * 100 + 10;
      const VL_ENVELOPE square{x, y, x + 50, y + 50};
      ASSERT_EQ(VL_shape_generate_rectangle(&square, shape), 0);
      ASSERT_EQ(VL_stream_set_integer(stream, 1, &i), 0);
      ASSERT_EQ(VL_stream_set_shape(stream, 2, shape), 0);
      ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
    }
    ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    VL_stream_free(stream);
    VL_shape_free(shape);
    VL_coordref_free(coordref);
  }

  // How many of the table's business, feature and grid index tables a
  // manual ANALYZE reached.
  static std::string analyzed(const char *table, int32_t layer_id)
  {
    const std::string id = std::to_string(layer_id);
    return superuser_value("SELECT count(*) FROM pg_stat_user_tables WHERE lower(schemaname) = "
                           "lower('" DB_TEST_USER "') AND lower(relname) IN (lower('" +
                           std::string(table) + "'), 'f" + id + "', 's" + id +
                           "') AND last_analyze IS NOT NULL");
  }
};

struct LoadCase {
  const char *table;
  int32_t rows;
  bool in_transaction;
  const char *analyzed; // of the three tables
};

TEST_F(LoadStatistics, ALoadEndedOutsideAUserTransactionAnalyzesTheLayersTables)
{
  const LoadCase cases[] = {
      {"E2E_LOAD_BELOW", kLoadRows - 1, false, "0"},
      {"E2E_LOAD_AT", kLoadRows, false, "3"},
      {"E2E_LOAD_IN_TRANSACTION", kLoadRows, true, "0"},
  };
  for (const LoadCase &c : cases) {
    SCOPED_TRACE(c.table);
    const int32_t layer_id = make_layer(c.table, false);
    ASSERT_GT(layer_id, 0);
    EXPECT_EQ(analyzed(c.table, layer_id), "0");
    if (c.in_transaction)
      ASSERT_EQ(VL_connection_start_transaction(connection), 0);
    ASSERT_NO_FATAL_FAILURE(load(c.table, c.rows));
    EXPECT_EQ(analyzed(c.table, layer_id), c.analyzed);
    if (c.in_transaction)
      ASSERT_EQ(VL_connection_commit_transaction(connection), 0);
    EXPECT_EQ(superuser_value("SELECT count(*) FROM " DB_TEST_USER "." + std::string(c.table)),
              std::to_string(c.rows));
    EXPECT_EQ(VL_table_delete(connection, c.table), 0);
  }
}

TEST_F(LoadStatistics, ALayerBackFromLoadOnlyModeIsAnalyzed)
{
  const char *table = "E2E_LOAD_ONLY";
  const int32_t layer_id = make_layer(table, true);
  ASSERT_GT(layer_id, 0);
  ASSERT_NO_FATAL_FAILURE(load(table, 10));
  EXPECT_EQ(analyzed(table, layer_id), "0");
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &layer), 0);
  ASSERT_EQ(VL_layer_get_info(connection, table, "SHAPE", layer), 0);
  ASSERT_EQ(VL_layerinfo_set_load_mode(layer, 0), 0);
  EXPECT_EQ(VL_layer_alter(connection, layer), 0) << connection->error.err_msg1;
  VL_layerinfo_free(layer);
  EXPECT_EQ(analyzed(table, layer_id), "3");
  EXPECT_EQ(VL_table_delete(connection, table), 0);
}

} // namespace
} // namespace load_statistics_end_to_end_test
