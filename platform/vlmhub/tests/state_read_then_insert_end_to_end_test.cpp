// A stream that read a multiversioned table in a state leaves nothing of
// that read behind it: another stream of the same connection then inserts
// into a layer, through the listener, a worker and the cluster.
#include <gtest/gtest.h>

#include <string>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_registration_api.h"
#include "vlm_shape_api.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

namespace state_read_then_insert_end_to_end_test
{
namespace
{

using hub_test::ClientSession;

// The rows of `table` a stream reads in `state`: -4 once they are all
// read, or the failing step's status.
VL_ERROR_CODE read_in_state(VL_CONNECTION *connection, const char *table, int32_t state)
{
  VL_STREAM *stream = nullptr;
  VL_ERROR_CODE status = VL_stream_create(connection, &stream);
  if (status == 0)
    status = VL_stream_set_state(stream, state, 0, 0);
  VL_QUERYINFO *info = nullptr;
  if (status == 0)
    status = VL_queryinfo_create(&info);
  char column[] = "ID";
  char *columns[] = {column};
  std::string name = table;
  char *tables[] = {name.data()};
  if (status == 0)
    status = VL_queryinfo_set_columns(info, 1, columns);
  if (status == 0)
    status = VL_queryinfo_set_tables(info, 1, tables, nullptr);
  if (status == 0)
    status = VL_stream_query_with_info(stream, info);
  if (status == 0)
    status = VL_stream_execute(stream);
  while (status == 0)
    status = VL_stream_fetch(stream);
  VL_queryinfo_free(info);
  VL_stream_free(stream);
  return status;
}

TEST_F(ClientSession, AnInsertAfterAReadInAStateOnTheSameConnectionRuns)
{
  // A multiversioned table and a state to read it in.
  ASSERT_EQ(stream_test::client_statement(connection, "CREATE TABLE SRI_VERSIONED (ID INTEGER)"),
            0);
  VL_REGINFO *registration = nullptr;
  ASSERT_EQ(VL_reginfo_create(&registration), 0);
  EXPECT_EQ(VL_reginfo_set_table_name(registration, "SRI_VERSIONED"), 0);
  EXPECT_EQ(VL_reginfo_set_rowid_column(registration, "OBJECTID",
                                        VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM),
            0);
  EXPECT_EQ(VL_reginfo_set_multiversion(registration, 1), 0);
  const VL_ERROR_CODE registered = VL_registration_create(connection, registration);
  VL_reginfo_free(registration);
  ASSERT_EQ(registered, 0) << connection->error.err_msg1;
  VL_STATEINFO *state = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  EXPECT_EQ(VL_state_create(connection, state, 0, state), 0) << connection->error.err_msg1;
  int32_t state_id = 0;
  EXPECT_EQ(VL_stateinfo_get_id(state, &state_id), 0);
  VL_stateinfo_free(state);

  // A layer to insert into.
  ASSERT_EQ(stream_test::client_statement(connection,
                                          "CREATE TABLE SRI_LAYER (ID INTEGER, SHAPE INTEGER)"),
            0);
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  const VL_ENVELOPE extent{0, 0, 1000, 1000};
  EXPECT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
  VL_LAYERINFO *layer = nullptr;
  EXPECT_EQ(VL_layerinfo_create(coordref, &layer), 0);
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, "SRI_LAYER", "SHAPE"), 0);
  EXPECT_EQ(VL_layerinfo_set_shape_types(layer, VL_LAYER_SHAPE_TYPES), 0);
  EXPECT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
  EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 100, 0, 0), 0);
  EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
  const VL_ERROR_CODE created = VL_layer_create(connection, layer, 10, 4);
  VL_layerinfo_free(layer);
  ASSERT_EQ(created, 0) << connection->error.err_msg1;

  ASSERT_EQ(read_in_state(connection, "SRI_VERSIONED", state_id), -4);

  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  EXPECT_EQ(VL_stream_insert_table(stream, "SRI_LAYER", 2, columns), 0);
  VL_SHAPE *shape = nullptr;
  EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
  const VL_POINT point{500, 500};
  EXPECT_EQ(VL_shape_generate_point(1, &point, nullptr, nullptr, shape), 0);
  const int32_t row_id = 7;
  EXPECT_EQ(VL_stream_set_integer(stream, 1, &row_id), 0);
  EXPECT_EQ(VL_stream_set_shape(stream, 2, shape), 0);
  EXPECT_EQ(VL_stream_execute(stream), 0);
  EXPECT_EQ(VL_stream_close(stream, 1), 0);
  VL_stream_free(stream);
  VL_shape_free(shape);
  VL_coordref_free(coordref);
  EXPECT_EQ(connection->link_lost, 0);
  EXPECT_EQ(worker_test::worker_database->superuser(std::string("SELECT count(*) FROM ") +
                                                    DB_TEST_USER + ".SRI_LAYER WHERE id = 7"),
            "1");
}

} // namespace
} // namespace state_read_then_insert_end_to_end_test
