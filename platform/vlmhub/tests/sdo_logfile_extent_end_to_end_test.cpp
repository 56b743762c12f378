// The extent of a log file's rows of an Oracle Spatial layer on a
// versioned table, through the listener and a worker: read in a state
// (its own rows added, its deleted rows gone) and over a join with
// another table, through a stream's query and through the log file's
// extent request.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "superuser_value.h"
#include "vlm_column_values_api.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_log_api.h"
#include "vlm_query_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_registration_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_spatial_index.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

namespace sdo_logfile_extent_end_to_end_test
{
namespace
{

using namespace hub_test;

constexpr const char *kTable = "E2E_SDO_LOGGED";
constexpr const char *kLog = "E2E_SDO_LOG";

std::string text(const VL_ENVELOPE &e)
{
  char out[96];
  std::snprintf(out, sizeof out, "%g %g %g %g", e.minx, e.miny, e.maxx, e.maxy);
  return out;
}

class SdoLogfileExtent : public ClientSession
{
protected:
  void SetUp() override
  {
    ClientSession::SetUp();
    if (HasFatalFailure())
      return;
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
    ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  }
  void TearDown() override
  {
    VL_stream_free(stream);
    VL_shape_free(shape);
    VL_coordref_free(coordref);
    ClientSession::TearDown();
  }
  // The table of ID and an Oracle Spatial layer of areas on SHAPE.
  void make_layer()
  {
    ASSERT_EQ(stream_test::client_statement(connection, std::string("CREATE TABLE ") + kTable +
                                                            " (ID INTEGER)"),
              0);
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, kTable, "SHAPE"), 0);
    EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x10), 0);
    EXPECT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_EXTERNAL), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_index(layer, SPIDX_RTREE, 0, 0, 0), 0);
    EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
    const VL_ERROR_CODE created = VL_layer_create(connection, layer, 10, 5);
    VL_layerinfo_free(layer);
    ASSERT_EQ(created, 0) << connection->error.err_msg1;
  }
  void make_versioned()
  {
    VL_REGINFO *registration = nullptr;
    ASSERT_EQ(VL_reginfo_create(&registration), 0);
    ASSERT_EQ(VL_registration_get_info(connection, kTable, registration), 0);
    ASSERT_EQ(VL_reginfo_set_multiversion(registration, 1), 0);
    ASSERT_EQ(VL_registration_alter(connection, registration), 0) << connection->error.err_msg1;
    ASSERT_EQ(VL_reginfo_get_id(registration, &registration_id), 0);
    VL_reginfo_free(registration);
  }
  // Row `id` with a box of 50 at (x, y), written in the stream's state.
  void insert(int32_t id, double x, double y)
  {
    char id_column[] = "ID", shape_column[] = "SHAPE";
    char *columns[] = {id_column, shape_column};
    ASSERT_EQ(VL_stream_insert_table(stream, kTable, 2, columns), 0) << connection->error.err_msg1;
    const VL_POINT ring[] = {{x, y}, {x + 50, y}, {x + 50, y + 50}, {x, y + 50}, {x, y}};
    ASSERT_EQ(VL_shape_generate_polygon(5, 1, nullptr, ring, nullptr, nullptr, shape), 0);
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &id), 0);
    ASSERT_EQ(VL_stream_set_shape(stream, 2, shape), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << id << " " << connection->error.err_msg1;
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
  }
  // The row id of row `id`, from the table or (in_state) its adds table.
  int32_t row_id(int32_t id, bool in_state)
  {
    const std::string table = in_state ? "a" + std::to_string(registration_id) : "e2e_sdo_logged";
    return std::atoi(superuser_value("SELECT objectid FROM " + stream_test::client_table(table) +
                                     " WHERE id = " + std::to_string(id))
                         .c_str());
  }

  VL_COORDREF *coordref = nullptr;
  VL_SHAPE *shape = nullptr;
  VL_STREAM *stream = nullptr;
  int32_t registration_id = 0;
};

TEST_F(SdoLogfileExtent, OverAStateAndAJoinTheLoggedRowsAreBounded)
{
  VL_layer_delete(connection, kTable, "SHAPE");
  for (const char *table : {kTable, "E2E_SDO_ZONES"})
    stream_test::client_statement(connection, std::string("DROP TABLE ") + table);
  VL_log_delete(connection, kLog);
  ASSERT_NO_FATAL_FAILURE(make_layer());
  // Rows 1 to 3 at (100 * id, 100) in the table, then versioned; in a
  // state, row 2 deleted and row 4 added at (600, 600).
  for (int32_t id = 1; id <= 3; ++id)
    ASSERT_NO_FATAL_FAILURE(insert(id, 100.0 * id, 100));
  ASSERT_NO_FATAL_FAILURE(make_versioned());
  VL_STATEINFO *state = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  ASSERT_EQ(VL_state_create(connection, state, 0, state), 0) << connection->error.err_msg1;
  int32_t state_id = 0;
  ASSERT_EQ(VL_stateinfo_get_id(state, &state_id), 0);
  VL_stateinfo_free(state);
  ASSERT_EQ(VL_stream_set_state(stream, state_id, 0, 0), 0);
  ASSERT_NO_FATAL_FAILURE(insert(4, 600, 600));
  ASSERT_EQ(VL_stream_set_state(stream, state_id, 0, 0), 0);
  ASSERT_EQ(VL_stream_delete_row(stream, kTable, row_id(2, false)), 0)
      << connection->error.err_msg1;
  ASSERT_EQ(stream_test::client_statement(
                connection, "CREATE TABLE E2E_SDO_ZONES (PARCEL_ID INTEGER, KIND INTEGER)"),
            0);
  for (const char *zone : {"(1, 1)", "(2, 2)", "(3, 1)", "(4, 2)"})
    ASSERT_EQ(stream_test::client_statement(
                  connection, std::string("INSERT INTO E2E_SDO_ZONES VALUES ") + zone),
              0);

  // The log file lists rows 1, 2 and 4.
  char table_name[] = "E2E_SDO_LOGGED";
  VL_LOG log = 0;
  ASSERT_EQ(
      VL_log_open(connection, kLog, table_name, VL_LOG_OPEN_CREATE, VL_LOG_PERSISTENCE_ON, &log), 0)
      << connection->error.err_msg1;
  const std::vector<int32_t> ids = {row_id(1, false), row_id(2, false), row_id(4, true)};
  ASSERT_EQ(VL_log_add_id_list(connection, log, static_cast<int32_t>(ids.size()), ids.data()), 0);
  ASSERT_EQ(VL_log_close(connection, log), 0);

  const char *kind1 = "E2E_SDO_LOGGED.ID = E2E_SDO_ZONES.PARCEL_ID AND E2E_SDO_ZONES.KIND = 1";
  const char *kind2 = "E2E_SDO_LOGGED.ID = E2E_SDO_ZONES.PARCEL_ID AND E2E_SDO_ZONES.KIND = 2";
  struct Case {
    bool in_state;
    const char *join; // the zones joined under this condition, or none
    const char *extent;
  } cases[] = {
      {false, nullptr, "100 100 250 150"}, // rows 1 and 2
      {true, nullptr, "100 100 650 650"},  // rows 1 and 4
      {false, kind1, "100 100 150 150"},   // row 1
      {false, kind2, "200 100 250 150"},   // row 2
      {true, kind2, "600 600 650 650"},    // row 4
  };
  char zones[] = "E2E_SDO_ZONES";
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.in_state ? "in the state" : "in the table") +
                 (c.join ? c.join : ""));
    ASSERT_EQ(VL_stream_set_state(stream, c.in_state ? state_id : 0, 0, 0), 0);
    VL_QUERYINFO *query = nullptr;
    ASSERT_EQ(VL_queryinfo_create(&query), 0);
    char *tables[] = {table_name, zones};
    ASSERT_EQ(VL_queryinfo_set_tables(query, c.join ? 2 : 1, tables, nullptr), 0);
    ASSERT_EQ(VL_queryinfo_set_where_clause(query, c.join ? c.join : ""), 0);
    ASSERT_EQ(VL_queryinfo_set_logfile(query, kLog), 0);
    VL_ENVELOPE extent{};
    LFLOAT minz = -1, maxz = -1;
    EXPECT_EQ(VL_stream_calculate_layer_extent(stream, query, &extent, &minz, &maxz), 0)
        << connection->error.err_msg1 << " " << connection->error.err_msg2;
    EXPECT_EQ(text(extent), c.extent);
    VL_queryinfo_free(query);
    if (c.in_state || c.join == nullptr)
      continue;
    // The log file's extent request reads the table itself.
    char *joined[] = {table_name, zones};
    std::string clause = c.join;
    const VL_SQL_CONSTRUCT construct{2, joined, clause.data()};
    VL_ENVELOPE by_log{};
    EXPECT_EQ(VL_log_calculate_extent(connection, kLog, &by_log, &minz, &maxz, &construct), 0)
        << connection->error.err_msg1;
    EXPECT_EQ(text(by_log), c.extent);
  }
  EXPECT_EQ(connection->link_lost, 0);
}

} // namespace
} // namespace sdo_logfile_extent_end_to_end_test
