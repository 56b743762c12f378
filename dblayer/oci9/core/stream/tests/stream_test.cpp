// The stream record without a database: creation values, settings, close,
// errors, the query copy, and the column questions.
#include "core/stream/stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/stream/tests/streams_fixture.h"

namespace
{

using vlmdb::test::Streams;

TEST_F(Streams, CreationValues)
{
  EXPECT_EQ(stream->spec.max_array_size, 250);
  EXPECT_EQ(stream->query_plan, DB_PLAN_SEPARATE);
  EXPECT_EQ(stream->raster_marker, -1);
  EXPECT_EQ(stream->operation_mode, 0);
  EXPECT_EQ(stream->extent.xmin, 9223372036854775808.0);
  EXPECT_EQ(stream->extent.ymin, 9223372036854775808.0);
  EXPECT_EQ(stream->extent.xmax, 0.0);
  EXPECT_EQ(stream->extent.zm.minz, 9.999e35);
  EXPECT_EQ(stream->extent.zm.minm, 9.999e35);
  EXPECT_EQ(stream->extent.zm.maxz, -9.999e35);
  EXPECT_EQ(stream->extent.zm.maxm, -9.999e35);
  EXPECT_STREQ(stream->tag, "12_3456789_0123");
  EXPECT_EQ(stream->default_owner, instance->user_name);
  EXPECT_EQ(stream->instance, instance.get());
  EXPECT_EQ(stream->attribute.instance, instance.get());
  EXPECT_EQ(stream->delete_table.statement.instance, instance.get());
  EXPECT_EQ(stream->feature_lob.marker, DB_LOB_IDLE);

  DB_STREAM *small = nullptr;
  spec.max_array_size = 100;
  ASSERT_EQ(DB_stream_init(&small, instance.get(), "SCOTT", nullptr, spec), 0);
  EXPECT_EQ(small->spec.max_array_size, 100);
  EXPECT_STREQ(small->tag, "");
  DB_stream_free(small);
  std::free(small);
}

TEST_F(Streams, OperationModesBeyondQueryAreRefused)
{
  EXPECT_EQ(DB_stream_set_operation_mode(stream, 3), 0);
  EXPECT_EQ(DB_stream_set_operation_mode(stream, 4), -66);
  EXPECT_EQ(DB_stream_set_operation_mode(stream, -1), -66);
  EXPECT_EQ(stream->operation_mode, 3);
  EXPECT_EQ(DB_stream_set_invalidshape_mode(stream, 2), 0);
  EXPECT_EQ(DB_stream_set_rastercolumn_id(stream, 9), 0);
  int32_t id = 0;
  EXPECT_EQ(DB_stream_get_rastercolumn_id(stream, &id), 0);
  EXPECT_EQ(id, 9);
  EXPECT_EQ(DB_stream_get_rastercolumn_id(stream, nullptr), -65);
}

// The layer of one operation is not the next one's: a stream reused for a
// spatial filter on another layer would meet the old layer and answer -24.
TEST_F(Streams, CloseForgetsTheOperationsLayer)
{
  use_layer(0);
  std::strcpy(stream->feature_table, "TIGER.F21");
  DB_stream_close(stream, 0, 0);
  EXPECT_EQ(stream->layer, nullptr);
  EXPECT_STREQ(stream->layer_owner, "");
  EXPECT_STREQ(stream->layer_table, "");
  EXPECT_STREQ(stream->spatial_column, "");
  EXPECT_STREQ(stream->feature_table, "");
}

TEST_F(Streams, CloseEndsTheOperationAndClosingTwiceIsHarmless)
{
  DB_stream_set_operation_mode(stream, 1);
  DB_stream_set_invalidshape_mode(stream, 2);
  DB_stream_set_rastercolumn_id(stream, 9);
  stream->raster_marker = 4;
  stream->query_plan = DB_PLAN_JSFA;
  stream->extent = DB_STREAM_EXTENT{1, 2, 3, 4, {5, 6, 7, 8}};
  stream->misc.active = 1;
  stream->misc.text = strdup("SELECT 1 FROM DUAL");
  ASSERT_EQ(db_SQLstring_concat(&instance->sql_strings.texts[2], "WHERE a = 1"), 0);
  ASSERT_EQ(db_get_SQLstring(instance.get(), &stream->sql), 0);
  SQLstring *pooled = stream->sql;
  for (int round = 0; round < 2; ++round) {
    DB_stream_close(stream, 0, 0);
    EXPECT_EQ(stream->operation_mode, 0);
    EXPECT_EQ(stream->invalid_shape_mode, 0);
    int32_t id = -1;
    DB_stream_get_rastercolumn_id(stream, &id);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(stream->raster_marker, -1);
    EXPECT_EQ(stream->query_plan, DB_PLAN_SEPARATE);
    EXPECT_EQ(stream->extent.xmin, 9223372036854775808.0) << "back to the creation value";
    EXPECT_EQ(stream->extent.ymin, 9223372036854775808.0);
    EXPECT_EQ(stream->extent.xmax, 0.0);
    EXPECT_EQ(stream->extent.ymax, 0.0);
    EXPECT_EQ(stream->extent.zm.minz, 5.0) << "the z and measure ranges stay";
    EXPECT_EQ(stream->misc.text, nullptr);
    EXPECT_EQ(stream->sql, nullptr);
    EXPECT_EQ(instance->sql_strings.texts[2].text, nullptr);
    EXPECT_EQ(instance->sql_strings.texts[2].growable, 1);
  }
  DB_stream_close(nullptr, 1, 1);
  SQLstring *again = nullptr;
  ASSERT_EQ(db_get_SQLstring(instance.get(), &again), 0);
  EXPECT_EQ(again, pooled) << "the query's text went back to the pool";
}

TEST_F(Streams, ErrorRecords)
{
  DB_stream_clear_xerr(nullptr);
  DB_ORA_ERROR error{942, "ORA-00942: table or view does not exist"};
  std::strcpy(stream->error.err_msg2, "context");
  db_stream_err(stream, error);
  VL_ERROR got = DB_stream_get_xerr(stream);
  EXPECT_EQ(got.vlm_error, -51);
  EXPECT_EQ(got.ext_error, 942);
  EXPECT_STREQ(got.err_msg1, error.text);
  EXPECT_STREQ(got.err_msg2, "");
  DB_stream_clear_xerr(stream);
  got = DB_stream_get_xerr(stream);
  EXPECT_EQ(got.vlm_error, 0);
  EXPECT_EQ(got.ext_error, 0);
  EXPECT_STREQ(got.err_msg1, "");

  instance->error.vlm_error = -51;
  instance->error.ext_error = 904;
  std::strcpy(instance->error.err_msg1, "invalid identifier");
  std::strcpy(instance->error.err_msg2, "SELECT x");
  db_copy_dberrno_to_stream(instance.get(), stream);
  got = DB_stream_get_xerr(stream);
  EXPECT_EQ(got.ext_error, 904);
  EXPECT_STREQ(got.err_msg2, "SELECT x");
  VL_ERROR set{-37, 942, "a", "b"};
  db_stream_set_xerr(stream, set);
  EXPECT_EQ(DB_stream_get_xerr(stream).vlm_error, -37);
  db_stream_err(nullptr, error); // only the log line
}

TEST_F(Streams, QueryInformationIsCopiedWithEmptyTextsAsNull)
{
  EXPECT_EQ(db_set_queryinfo(stream, nullptr), -259);
  char *tables[] = {const_cast<char *>("tiger.roads"), const_cast<char *>("tiger.names")};
  VL_SQL_CONSTRUCT construct{2, tables, const_cast<char *>("roads.id = names.id")};
  const std::string long_column(400, 'c');
  char *columns[] = {const_cast<char *>("shape"), const_cast<char *>(long_column.c_str())};
  char *hints[] = {const_cast<char *>("INDEX(roads)")};
  VL_QUERYINFO info{};
  info.construct = &construct;
  info.num_columns = 2;
  info.columns = columns;
  info.query_type = 2;
  info.logfile = const_cast<char *>("");
  info.by_clause = const_cast<char *>("order by name");
  info.num_hints = 1;
  info.hints = hints;
  info.entity_type = 0x7;
  ASSERT_EQ(db_set_queryinfo(stream, &info), 0);
  const VL_QUERYINFO *copy = stream->query_info;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(stream->num_tables, 2);
  EXPECT_STREQ(stream->tables[1], "tiger.names");
  EXPECT_NE(stream->tables[1], tables[1]);
  EXPECT_STREQ(stream->where, "roads.id = names.id");
  EXPECT_EQ(copy->num_columns, 2);
  EXPECT_EQ(std::string(copy->columns[1]), std::string(259, 'c'));
  EXPECT_EQ(copy->query_type, 2);
  EXPECT_EQ(copy->logfile, nullptr);
  EXPECT_STREQ(copy->by_clause, "ORDER BY NAME");
  EXPECT_STREQ(copy->hints[0], "INDEX(roads)");
  EXPECT_EQ(copy->entity_type, 0x7);
  ASSERT_EQ(db_set_queryinfo(stream, &info), 0) << "a second copy replaces the first";
  DB_stream_close(stream, 0, 0);
  EXPECT_EQ(stream->query_info, nullptr);
  EXPECT_EQ(stream->where, nullptr);
}

TEST_F(Streams, SpatialAndRasterColumnsByName)
{
  use_layer(0x1000000);
  std::strcpy(stream->raster_owner, "SCOTT");
  std::strcpy(stream->raster_table, "IMAGES");
  std::strcpy(stream->raster_column, "RASTER");
  struct Case {
    const char *name;
    int32_t spatial, raster;
  };
  const Case cases[] = {
      {"shape", 1, 0},
      {"tiger.roads.shape", 1, 0},
      {"roads.shape", 0, 0}, // SCOTT.ROADS
      {"raster", 0, 1},
      {"images.raster", 0, 1},
      {"tiger.images.raster", 0, 0},
      {"tiger.lakes.shape", 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(db_is_spatial_column(stream, c.name), c.spatial) << c.name;
    EXPECT_EQ(db_is_raster_column(stream, c.name), c.raster) << c.name;
  }
}

int32_t last_layer = 0, last_count = 0;
int32_t hand_out_ids(void *, int32_t layer_id, int32_t count)
{
  last_layer = layer_id;
  last_count = count;
  return 1000;
}

TEST_F(Streams, FeatureIdsComeFromTheWorker)
{
  use_layer(0x1000000);
  EXPECT_EQ(db_layer_get_fid_range(stream, 1), -1);
  instance->init.layer_get_fid_range = hand_out_ids;
  EXPECT_EQ(db_layer_get_fid_range(stream, 1), 1000);
  EXPECT_EQ(last_layer, 21);
  EXPECT_EQ(last_count, 1);
  stream->layer = nullptr;
  EXPECT_EQ(db_layer_get_fid_range(stream, 1), -66);
}

} // namespace
