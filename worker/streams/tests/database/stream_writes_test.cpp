// Inserts and updates through the public interface: a client connected
// through the listener to a worker on the live cluster writes rows direct
// and buffered, reads them back and updates them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "client_statements.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_column_values_api.h"
#include "vlm_command.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_database_api.h"
#include "vlm_fetch_api.h"
#include "vlm_home_libraries.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_info_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_registration_api.h"
#include "vlm_request.h"
#include "vlm_row_transfer.h"
#include "vlm_shape_api.h"
#include "vlm_ssa_api.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_tile_buffer.h"
#include "vlm_write_api.h"
#include "vlm_write_ops.h"
#include "vlm_xml_api.h"

namespace stream_writes_test
{
namespace
{

using stream_test::client_statement;
using stream_test::client_table;

std::string superuser(const std::string &sql)
{
  return worker_test::worker_database->superuser(sql);
}

class StreamWrites : public hub_test::SocketSession
{
protected:
  // The table of an ID and the raster column IMAGE.
  void make_raster_table(const std::string &table)
  {
    ASSERT_EQ(client_statement(conn, "CREATE TABLE " + table + " (ID INTEGER, IMAGE INTEGER)"), 0);
    VL_RASCOLINFO *column = nullptr;
    ASSERT_EQ(VL_rascolinfo_create(&column), 0);
    ASSERT_EQ(VL_rascolinfo_set_raster_column(column, table.c_str(), "image"), 0);
    ASSERT_EQ(VL_rastercolumn_create(conn, column), 0);
    VL_rascolinfo_free(column);
  }
  void SetUp() override
  {
    SocketSession::SetUp();
    if (HasFatalFailure())
      return;
    open_stream();
  }
  // Buffers of at most 1 KiB, so that buffered rows travel a few at a
  // time; the stream is made again with them.
  void use_small_buffers()
  {
    VL_STREAM_SPEC settings{};
    ASSERT_EQ(VL_connection_get_stream_spec(conn, &settings), 0);
    VL_STREAM_SPEC small{};
    small.min_size = 256;
    small.max_size = 1024;
    small.min_objects = 2;
    small.stream_pool_size = settings.stream_pool_size;
    ASSERT_EQ(VL_connection_set_stream_spec(conn, &small), 0);
    VL_stream_free(stream);
    ASSERT_EQ(VL_stream_create(conn, &stream), 0);
  }
  std::string error()
  {
    VL_ERROR e{};
    VL_stream_get_ext_error(stream, &e);
    return std::to_string(e.ext_error) + " " + e.err_msg1 + " " + e.err_msg2;
  }
  std::string count(const std::string &table, const std::string &where = "TRUE")
  {
    return superuser("SELECT count(*) FROM " + client_table(table) + " WHERE " + where);
  }
  VL_ERROR_CODE insert_setup(const char *table, std::vector<std::string> names)
  {
    std::vector<char *> columns;
    for (std::string &name : names_ = names)
      columns.push_back(name.data());
    return VL_stream_insert_table(stream, table, static_cast<int16_t>(columns.size()),
                                  columns.data());
  }
  VL_ERROR_CODE update_setup(const char *table, std::vector<std::string> names, const char *where)
  {
    std::vector<char *> columns;
    for (std::string &name : names_ = names)
      columns.push_back(name.data());
    return VL_stream_update_table(stream, table, static_cast<int16_t>(columns.size()),
                                  columns.data(), where);
  }
  VL_ERROR_CODE plain_row(int32_t id, const std::string &name, double value)
  {
    VL_ERROR_CODE status = VL_stream_set_integer(stream, 1, &id);
    if (status == 0)
      status = VL_stream_set_string(stream, 2, name.c_str());
    if (status == 0)
      status = VL_stream_set_double(stream, 3, &value);
    return status == 0 ? VL_stream_execute(stream) : status;
  }

  std::vector<std::string> names_;
};

TEST_F(StreamWrites, BufferedRowsAreFlushedReadBackAndUpdatedByCondition)
{
  ASSERT_EQ(client_statement(conn, "CREATE TABLE sw_rows (ID INTEGER, NAME VARCHAR2(40), VAL "
                                   "FLOAT(64))"),
            0);
  ASSERT_EQ(insert_setup("sw_rows", {"ID", "NAME", "VAL"}), 0) << error();
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  for (int32_t id = 1; id <= 1000; ++id)
    ASSERT_EQ(plain_row(id, "row " + std::to_string(id), id / 4.0), 0) << id << " " << error();
  ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0) << error();
  EXPECT_EQ(count("sw_rows"), "1000");

  char id[] = "ID", name[] = "NAME", val[] = "VAL";
  char *columns[] = {id, name, val};
  char table[] = "sw_rows";
  char *tables[] = {table};
  char where[] = "ID = 777";
  VL_SQL_CONSTRUCT construct{1, tables, where};
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(VL_stream_query(stream, 3, columns, &construct), 0) << error();
  ASSERT_EQ(VL_stream_execute(stream), 0);
  ASSERT_EQ(VL_stream_fetch(stream), 0);
  char text[64] = "";
  double value = 0;
  EXPECT_EQ(VL_stream_get_string(stream, 2, text), 0);
  EXPECT_STREQ(text, "row 777");
  EXPECT_EQ(VL_stream_get_double(stream, 3, &value), 0);
  EXPECT_EQ(value, 777 / 4.0);
  EXPECT_EQ(VL_stream_fetch(stream), -4);

  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(update_setup("sw_rows", {"NAME"}, "ID > 500"), 0) << error();
  ASSERT_EQ(VL_stream_set_string(stream, 1, "changed"), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  EXPECT_EQ(count("sw_rows", "name = 'changed'"), "500");
  // Executed again, the condition's parameters are taken again.
  ASSERT_EQ(VL_stream_set_string(stream, 1, "again"), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  EXPECT_EQ(count("sw_rows", "name = 'again'"), "500");

  // A bound parameter of the condition: its description travels with the
  // first execution, its value with each.
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(update_setup("sw_rows", {"NAME"}, "ID <= ?"), 0) << error();
  int32_t highest = 10;
  int16_t indicator = VL_IND_VALUE;
  ASSERT_EQ(VL_stream_set_dynamic_bind(stream, 1, VL_INT32_TYPE, 4, &highest, &indicator), 0);
  ASSERT_EQ(VL_stream_set_string(stream, 1, "first ten"), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  highest = 3;
  ASSERT_EQ(VL_stream_set_string(stream, 1, "first three"), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  EXPECT_EQ(count("sw_rows", "name = 'first three'"), "3");
  EXPECT_EQ(count("sw_rows", "name = 'first ten'"), "7");

  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(update_setup("sw_rows", {"NAME"}, "ID > 5000"), 0) << error();
  ASSERT_EQ(VL_stream_set_string(stream, 1, "none"), 0);
  EXPECT_EQ(VL_stream_execute(stream), -1005);
}

// Rows a buffered insert stream writes after another stream's update is
// set up stay uncommitted while the autocommit interval is not reached;
// that update by condition matching no rows answers so and leaves them
// pending: the flush commits every row.
TEST_F(StreamWrites, AnUpdateMatchingNoRowsKeepsThePendingWrites)
{
  ASSERT_EQ(client_statement(conn, "CREATE TABLE sw_pending (ID INTEGER, NAME VARCHAR2(40), VAL "
                                   "FLOAT(64))"),
            0);
  ASSERT_EQ(VL_connection_set_transaction_autocommit(conn, 100000), 0);
  ASSERT_NO_FATAL_FAILURE(use_small_buffers());
  ASSERT_EQ(insert_setup("sw_pending", {"ID", "NAME", "VAL"}), 0) << error();
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  VL_STREAM *inserts = stream;
  ASSERT_EQ(VL_stream_create(conn, &stream), 0);
  ASSERT_EQ(update_setup("sw_pending", {"NAME"}, "ID > 5000"), 0) << error();
  ASSERT_EQ(VL_stream_set_string(stream, 1, "none"), 0);
  std::swap(stream, inserts);
  for (int32_t id = 1; id <= 200; ++id)
    ASSERT_EQ(plain_row(id, "pending", 1.0), 0) << error();
  const std::string written = count("sw_pending");
  std::swap(stream, inserts);
  EXPECT_EQ(VL_stream_execute(stream), -1005);
  VL_stream_free(stream);
  stream = inserts;
  ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0) << error();
  EXPECT_EQ(written, "0");
  EXPECT_EQ(count("sw_pending", "name = 'pending'"), "200");
}

// A condition is one condition: a second statement is refused before
// anything is prepared.
TEST_F(StreamWrites, AnUpdateConditionCarriesNoSecondStatement)
{
  ASSERT_EQ(client_statement(conn, "CREATE TABLE sw_kept (ID INTEGER, NAME VARCHAR2(40))"), 0);
  ASSERT_EQ(client_statement(conn, "INSERT INTO sw_kept VALUES (1, 'one')"), 0);
  EXPECT_EQ(update_setup("sw_kept", {"NAME"}, "ID = 1; DROP TABLE sw_kept"), -66);
  EXPECT_EQ(update_setup("sw_kept", {"NAME"}, "ID = 1 -- "), -66);
  EXPECT_EQ(count("sw_kept", "name = 'one'"), "1");
  EXPECT_EQ(update_setup("sw_kept", {"MISSING"}, "ID = 1"), -38);
}

// Rows go one at a time when a large-object column is written; the row
// that fails is answered by the next buffered request, which reads no
// buffer; the rows before it stay, the later ones are not written.
TEST_F(StreamWrites, ABufferedFailureIsAnsweredByTheNextRequest)
{
  ASSERT_NO_FATAL_FAILURE(use_small_buffers());

  ASSERT_EQ(client_statement(conn, "CREATE TABLE sw_checked (ID INTEGER, NAME VARCHAR2(40), VAL "
                                   "FLOAT(64) CHECK (VAL >= 0), DATA BLOB)"),
            0);
  ASSERT_EQ(insert_setup("sw_checked", {"ID", "NAME", "VAL", "DATA"}), 0) << error();
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  const std::vector<unsigned char> bytes(300, 7);
  VL_ERROR_CODE failed = 0;
  int32_t id = 1;
  for (; id <= 40 && failed == 0; ++id) {
    VL_BLOB_INFO blob{static_cast<int32_t>(bytes.size()),
                      const_cast<unsigned char *>(bytes.data())};
    ASSERT_EQ(VL_stream_set_blob(stream, 4, &blob), 0);
    failed = plain_row(id, "row", id == 3 ? -1.0 : 1.0);
  }
  EXPECT_NE(failed, 0);
  EXPECT_LT(id, 40);
  EXPECT_EQ(VL_stream_flush_buffered_writes(stream), failed);
  EXPECT_EQ(count("sw_checked"), "2");
  EXPECT_EQ(count("sw_checked", "length(data) = 300"), "2");

  // Closing sends the rows still buffered, which the stored failure
  // refuses again; prepared again, the stream writes.
  EXPECT_EQ(VL_stream_close(stream, 1), failed);
  ASSERT_EQ(insert_setup("sw_checked", {"ID", "NAME", "VAL"}), 0) << error();
  EXPECT_EQ(plain_row(99, "after", 2.0), 0) << error();
  EXPECT_EQ(count("sw_checked"), "3");
}

// A row sent on its own that fails (a value larger than its column) leaves
// the stream failed: each later row answers that failure with its text and
// is not written; closed and prepared again, the stream writes.
TEST_F(StreamWrites, ADirectStreamKeepsItsFirstFailure)
{
  ASSERT_EQ(client_statement(conn, "CREATE TABLE sw_small (ID INTEGER, SMALL NUMBER(4))"), 0);
  const auto row = [this](int32_t id, int16_t small) {
    VL_ERROR_CODE status = VL_stream_set_integer(stream, 1, &id);
    if (status == 0)
      status = VL_stream_set_smallint(stream, 2, &small);
    return status == 0 ? VL_stream_execute(stream) : status;
  };
  ASSERT_EQ(insert_setup("sw_small", {"ID", "SMALL"}), 0) << error();
  ASSERT_EQ(row(1, 9999), 0) << error();
  const VL_ERROR_CODE failed = row(2, 10000);
  ASSERT_NE(failed, 0);
  const std::string first = error();
  EXPECT_NE(first.find("larger than specified precision"), std::string::npos) << first;
  for (int32_t id = 3; id <= 4; ++id) {
    EXPECT_EQ(row(id, 3), failed) << id;
    EXPECT_EQ(error(), first) << id;
  }
  EXPECT_EQ(count("sw_small", "id > 1"), "0");

  VL_stream_close(stream, 1);
  ASSERT_EQ(insert_setup("sw_small", {"ID", "SMALL"}), 0) << error();
  EXPECT_EQ(row(5, 5), 0) << error();
  EXPECT_EQ(count("sw_small", "id = 5"), "1");
}

// Rows another user holds locked are refused whole, by condition, by id
// and from a buffer; rows free of locks or locked by the writer are written.
TEST_F(StreamWrites, RowsAnotherUserLockedAreNotUpdated)
{
  ASSERT_EQ(client_statement(conn, "CREATE TABLE sw_held (ID INTEGER, NAME VARCHAR2(20))"), 0);
  ASSERT_EQ(client_statement(conn, "CREATE TABLE L43 (ROW_ID INTEGER NOT NULL, USER_NAME "
                                   "VARCHAR2(32) NOT NULL)"),
            0);
  for (int32_t id = 1; id <= 4; ++id)
    ASSERT_EQ(
        client_statement(conn, "INSERT INTO sw_held VALUES (" + std::to_string(id) + ", 'base')"),
        0);
  ASSERT_EQ(client_statement(conn, "INSERT INTO L43 VALUES (2, 'SOMEONE_ELSE')"), 0);
  ASSERT_EQ(client_statement(conn, "INSERT INTO L43 VALUES (4, '" DB_TEST_USER "')"), 0);
  ASSERT_EQ(superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                      "object_flags, registration_date, rowid_column) VALUES (43, "
                      "'SW_HELD', '" DB_TEST_USER "', 35, 1000, 'ID')"),
            "");
  const auto names = [&] {
    return superuser("SELECT string_agg(name, ',' ORDER BY id) FROM " + client_table("sw_held"));
  };

  for (const char *where : {"ID >= 2", "ID = 2"}) {
    ASSERT_EQ(update_setup("sw_held", {"NAME"}, where), 0) << error();
    ASSERT_EQ(VL_stream_set_string(stream, 1, "cond"), 0);
    EXPECT_EQ(VL_stream_execute(stream), -49) << where;
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
  }
  ASSERT_EQ(update_setup("sw_held", {"NAME"}, "ID IN (3, 4)"), 0) << error();
  ASSERT_EQ(VL_stream_set_string(stream, 1, "cond"), 0);
  EXPECT_EQ(VL_stream_execute(stream), 0) << error();
  EXPECT_EQ(names(), "base,base,cond,cond");
  ASSERT_EQ(VL_stream_close(stream, 1), 0);

  char name[] = "NAME";
  char *columns[] = {name};
  int32_t row = 0;
  ASSERT_EQ(VL_stream_update_row(stream, "sw_held", &row, 1, columns), 0) << error();
  for (const auto &[id, expected] : {std::pair{2, -49}, std::pair{1, 0}}) {
    row = id;
    ASSERT_EQ(VL_stream_set_string(stream, 1, "direct"), 0);
    EXPECT_EQ(VL_stream_execute(stream), expected) << id;
  }
  EXPECT_EQ(names(), "direct,base,cond,cond");
  ASSERT_EQ(VL_stream_close(stream, 1), 0);

  // Buffered, the locked row fails its buffer: the row before it stays
  // written, the one after it is not written.
  ASSERT_EQ(VL_stream_update_row(stream, "sw_held", &row, 1, columns), 0) << error();
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  for (int32_t id : {3, 2, 4}) {
    row = id;
    ASSERT_EQ(VL_stream_set_string(stream, 1, "buffered"), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  }
  EXPECT_EQ(VL_stream_flush_buffered_writes(stream), -49);
  EXPECT_EQ(names(), "direct,base,buffered,cond");
}

// RowLockSetStream as the client frames it: the stream and the mask.
TEST_F(StreamWrites, AStreamsRowLockingModeIsCheckedAndSet)
{
  const auto set_mode = [&](int32_t mask) {
    CHANLSYS *channel = conn->channel;
    VL_ERROR_CODE status = 0;
    if (VLS_srvr_command(channel, RowLockSetStream) != 0 ||
        CH_write_long(channel, stream->server_stream_id) != 0 ||
        CH_write_long(channel, mask) != 0 || CH_read_long(channel, &status) != 0)
      return -10;
    return status;
  };
  const struct {
    int32_t mask;
    VL_ERROR_CODE status;
  } cases[] = {
      {0x200, -66},      // beyond the nine mode bits
      {0x100, -66},      // fetch-only without fetch locking
      {0x1 | 0x8, -241}, // lock and unlock on fetch
      {0x101, 0},        {0x10, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(set_mode(c.mask), c.status) << c.mask;
}

// A raster column in the columns of an ordered update waits for the
// raster loads of those updates: the set-up refuses it before any row can
// carry pixels, and the stream goes on with the other columns. Inserts,
// where-updates and updates by row id take it.
TEST_F(StreamWrites, RasterColumnsAreRefusedByOrderedUpdates)
{
  ASSERT_NO_FATAL_FAILURE(make_raster_table("sw_images"));

  EXPECT_EQ(insert_setup("sw_images", {"ID", "IMAGE"}), 0) << error();
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  EXPECT_EQ(update_setup("sw_images", {"IMAGE"}, "ID = 1"), 0) << error();
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  int32_t row = 1;
  char image[] = "IMAGE";
  char *image_column[] = {image};
  EXPECT_EQ(VL_stream_update_row(stream, "sw_images", &row, 1, image_column), 0) << error();
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  const int32_t ids[] = {1};
  EXPECT_EQ(VL_stream_update_ordered(stream, "sw_images", &row, ids, 1, 1, image_column), -83);
  ASSERT_EQ(insert_setup("sw_images", {"ID"}), 0) << error();
  const int32_t id = 5;
  ASSERT_EQ(VL_stream_set_integer(stream, 1, &id), 0);
  EXPECT_EQ(VL_stream_execute(stream), 0) << error();
  EXPECT_EQ(count("sw_images"), "1");
}

// Raster loads that fail, driven on the wire as the client library frames
// an insert: the failure is answered where the exchange stands (before the
// band list, in place of a buffer's answer, or by the row alone), the row
// is not written and no band or tile of the raster is left behind.
TEST_F(StreamWrites, AFailedRasterLoadLeavesNeitherRowNorRaster)
{
  ASSERT_NO_FATAL_FAILURE(make_raster_table("sw_loads"));

  enum class Exchange { refused, buffer_answered, row_only };
  struct Case {
    const char *name;
    void (*attribute)(VL_RASTERATTR &);
    Exchange exchange;
    int32_t tile_band_offset; // added to the first band's id for the tile sent
    int32_t buffer_status;
    int32_t tiles;
    bool last;
    VL_ERROR_CODE expected;
  };
  const auto plain = [](VL_RASTERATTR &) {};
  const Case cases[] = {
      {"mosaic into a new row", [](VL_RASTERATTR &a) { a.mosaic_mode = 1; }, Exchange::refused, 0,
       0, 0, true, -303},
      {"origin without coordinate reference",
       [](VL_RASTERATTR &a) { a.flags |= VL_RASTERATTR_ORIGIN_SET; }, Exchange::refused, 0, 0, 0,
       true, -401},
      {"no tile size", [](VL_RASTERATTR &a) { a.tile_width = 0; }, Exchange::refused, 0, 0, 0, true,
       -66},
      {"tile of another band", plain, Exchange::buffer_answered, 1000, 0, 1, false, -66},
      {"empty buffer before the last", plain, Exchange::buffer_answered, 0, 0, 0, false, -3002},
      {"client's failure in the last buffer", plain, Exchange::row_only, 0, -295, 1, true, -295},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(insert_setup("sw_loads", {"ID", "IMAGE"}), 0) << error();
    VL_RASTERATTR attribute{};
    std::memcpy(attribute.tag, "AtR", 4);
    attribute.input_mode = 1;
    attribute.tile_width = attribute.tile_height = 4;
    attribute.band_width = attribute.band_height = 4;
    attribute.num_bands = 1;
    attribute.pixel_type = 64; // unsigned 8-bit
    attribute.extent = VL_ENVELOPE{1, 1, 0, 0};
    c.attribute(attribute);
    const int32_t id = 1;
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &id), 0);
    stream->row.values[1] = &attribute;
    stream->row.indicators[1] = VL_IND_VALUE;

    CHANLSYS *channel = conn->channel;
    ASSERT_EQ(VLS_srvr_command(channel, ExecuteInsertTable), 0);
    ASSERT_EQ(CH_write_long(channel, stream->server_stream_id), 0);
    ASSERT_EQ(VLS_write_out_of_band_row(channel, &stream->row), 0);
    stream->row.values[1] = nullptr;
    stream->row.indicators[1] = VL_IND_NULL;
    ASSERT_EQ(CH_write_long(channel, stream->raster_column_id), 0);
    ASSERT_EQ(CH_write_rasterattr(channel, &attribute), 0);
    ASSERT_EQ(CH_flush(channel), 0);
    VL_ERROR_CODE answer = 0;
    ASSERT_EQ(CH_read_long(channel, &answer), 0);
    if (c.exchange == Exchange::refused) {
      EXPECT_EQ(answer, c.expected);
    } else {
      ASSERT_EQ(answer, 0);
      int32_t count = 0;
      ASSERT_EQ(CH_read_long(channel, &count), 0);
      ASSERT_EQ(count, 1);
      VL_RASBANDINFO band{};
      ASSERT_EQ(CH_read_rasterband_list(channel, &band, &count), 0);
      RB_Buffer *buffer = nullptr;
      ASSERT_EQ(RB_init(&buffer, 4096), 0);
      unsigned char pixels[16] = {};
      VL_RASTILEINFO tile{};
      std::memcpy(tile.tag, "TiE", 4);
      tile.rasterband_id = band.band_id + c.tile_band_offset;
      tile.band_types = static_cast<uint32_t>(band.band_types);
      tile.pixel_data = pixels;
      tile.data_length = sizeof pixels;
      tile.num_pixels = 16;
      for (int32_t t = 0; t < c.tiles; ++t)
        ASSERT_EQ(RB_put_tile(buffer, &tile, 4, 4, 0, 0, 0), 0);
      if (c.buffer_status != 0)
        RB_set_error(buffer, c.buffer_status);
      if (c.last)
        RB_set_last(buffer);
      ASSERT_EQ(RB_send_buffer(buffer, channel), 0);
      RB_free(&buffer);
      if (c.exchange == Exchange::buffer_answered) {
        ASSERT_EQ(CH_read_long(channel, &answer), 0);
        EXPECT_EQ(answer, c.expected);
      }
    }
    VL_ERROR_CODE row_status = 0;
    ASSERT_EQ(CH_read_long(channel, &row_status), 0);
    EXPECT_EQ(row_status, c.expected);
    EXPECT_EQ(count("sw_loads"), "0");
    const std::string id_text = std::to_string(stream->raster_column_id);
    EXPECT_EQ(superuser("SELECT count(*) FROM " + client_table("vlm_bnd_" + id_text)), "0");
    EXPECT_EQ(superuser("SELECT count(*) FROM " + client_table("vlm_blk_" + id_text)), "0");
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
  }
  EXPECT_EQ(conn->link_lost, 0);
}

// A buffered row loads no raster (the library itself refuses to buffer a
// raster value): its raster cell takes the raster its band records name,
// one of the column's rasters that no other row holds. A cell naming no
// raster, a raster of another column, a missing raster or one another
// row holds is refused, and the worker goes on serving. An update with a
// null cell lets the row's raster go, deleted once the row is written.
TEST_F(StreamWrites, ABufferedRowTakesTheRasterItsCellNames)
{
  ASSERT_EQ(client_statement(conn, "CREATE TABLE sw_buffered (ID INTEGER, IMAGE INTEGER)"), 0);
  VL_REGINFO *registration = nullptr;
  ASSERT_EQ(VL_reginfo_create(&registration), 0);
  ASSERT_EQ(VL_reginfo_set_table_name(registration, "sw_buffered"), 0);
  ASSERT_EQ(VL_reginfo_set_rowid_column(registration, "ID", VL_REG_ROWID_USER), 0);
  ASSERT_EQ(VL_registration_create(conn, registration), 0) << error();
  VL_reginfo_free(registration);
  VL_RASCOLINFO *column = nullptr;
  ASSERT_EQ(VL_rascolinfo_create(&column), 0);
  ASSERT_EQ(VL_rascolinfo_set_raster_column(column, "sw_buffered", "image"), 0);
  ASSERT_EQ(VL_rastercolumn_create(conn, column), 0) << error();
  VL_rascolinfo_free(column);
  ASSERT_EQ(insert_setup("sw_buffered", {"ID", "IMAGE"}), 0) << error();
  const int32_t column_id = stream->raster_column_id;
  ASSERT_GT(column_id, 0);
  // Three rasters of the column that no row holds yet.
  std::vector<int32_t> free_rasters;
  for (int i = 0; i < 3; ++i) {
    VL_RASTERINFO *raster = nullptr;
    ASSERT_EQ(VL_rasterinfo_create(&raster), 0);
    ASSERT_EQ(VL_rasterinfo_set_rascol_id(raster, column_id), 0);
    int32_t id = 0;
    ASSERT_EQ(VL_raster_create(conn, raster, &id), 0) << error();
    free_rasters.push_back(id);
    VL_rasterinfo_free(raster);
  }
  const std::string rasters = client_table("vlm_ras_" + std::to_string(column_id));
  const auto images = [&] {
    return superuser("SELECT string_agg(id || ':' || coalesce(image::text, '-'), ',' ORDER BY id) "
                     "FROM " +
                     client_table("sw_buffered"));
  };
  // The cell of a raster value as a row holds it: one band record naming
  // `raster` of `column` (no record for a raster of 0).
  VL_RASBANDINFO band{};
  VL_ROW_RASTER cell{1, 0, &band};
  const auto buffer_row = [&](int16_t index, int32_t raster, int32_t of_column, bool null) {
    band.raster_id = raster;
    band.rastercolumn_id = of_column;
    cell.num_bands = raster != 0 ? 1 : 0;
    stream->row.values[index] = &cell;
    stream->row.indicators[index] = null ? VL_IND_NULL : VL_IND_VALUE;
    ASSERT_EQ(VLS_stream_buffer_row(stream, 0), 0);
    stream->state = VL_STREAM_STATE_EXECUTED; // as VL_stream_execute leaves it
    stream->row.values[index] = nullptr;
    stream->row.indicators[index] = VL_IND_NULL;
  };

  const int32_t r1 = free_rasters[0], r2 = free_rasters[1], r3 = free_rasters[2];
  struct Insert {
    int32_t id;
    int32_t raster;
    int32_t of_column; // 0: the column's own
    bool null;
    VL_ERROR_CODE flushed;
  } inserts[] = {
      {1, r1, 0, false, 0},                // the raster taken
      {2, r1, 0, false, -234},             // row 1 holds it
      {3, r1 + 100, 0, false, -235},       // no such raster
      {4, 0, 0, false, -229},              // a value naming none
      {5, r2, column_id + 1, false, -229}, // another column's
      {6, 0, 0, true, 0},                  // null
      {7, r3, 0, false, 0},
  };
  for (const Insert &c : inserts) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    ASSERT_EQ(insert_setup("sw_buffered", {"ID", "IMAGE"}), 0) << error();
    ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &c.id), 0);
    ASSERT_NO_FATAL_FAILURE(buffer_row(1, c.raster, c.of_column ? c.of_column : column_id, c.null));
    EXPECT_EQ(VL_stream_flush_buffered_writes(stream), c.flushed) << error();
  }
  EXPECT_EQ(images(), "1:" + std::to_string(r1) + ",6:-,7:" + std::to_string(r3));

  // Row 6 takes raster 2, which row 7 may not take; row 7 keeps its own;
  // row 1 lets its raster go, which is deleted.
  char image[] = "IMAGE";
  char *image_column[] = {image};
  int32_t row = 0;
  struct Update {
    int32_t id;
    int32_t raster;
    bool null;
    VL_ERROR_CODE flushed;
  } updates[] = {{6, r2, false, 0}, {7, r2, false, -234}, {7, r3, false, 0}, {1, 0, true, 0}};
  for (const Update &c : updates) {
    SCOPED_TRACE(std::to_string(c.id) + " takes " + std::to_string(c.raster));
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    ASSERT_EQ(VL_stream_update_row(stream, "sw_buffered", &row, 1, image_column), 0) << error();
    ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
    row = c.id;
    stream->row.values[1] = &row; // the row id, bound
    stream->row.indicators[1] = VL_IND_VALUE;
    ASSERT_NO_FATAL_FAILURE(buffer_row(0, c.raster, column_id, c.null));
    EXPECT_EQ(VL_stream_flush_buffered_writes(stream), c.flushed) << error();
  }
  EXPECT_EQ(images(), "1:-,6:" + std::to_string(r2) + ",7:" + std::to_string(r3));
  EXPECT_EQ(superuser("SELECT string_agg(raster_id::text, ',' ORDER BY raster_id) FROM " + rasters),
            std::to_string(r2) + "," + std::to_string(r3));
  EXPECT_EQ(conn->link_lost, 0);
}

// XML values of written rows: each document present gets a document id of
// its own and a stored document, a null one neither; a document that does
// not parse fails its row and writes nothing; an update replaces documents
// and gives rows without one theirs.
TEST_F(StreamWrites, XmlDocumentsAreWrittenWithIdsOfTheirOwn)
{
  VL_COLUMN_DEF id{};
  std::strcpy(id.column_name, "ID");
  id.vlm_type = VL_INT32_TYPE;
  id.nulls_allowed = 1;
  id.row_id_type = 3;
  ASSERT_EQ(VL_table_create(conn, "sw_docs", 1, &id, nullptr), 0);
  VL_XMLCOLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
  ASSERT_EQ(VL_xmlcolumninfo_set_xml_column(column, "sw_docs", "DOC"), 0);
  ASSERT_EQ(VL_xmlcolumn_create(conn, column), 0);
  ASSERT_EQ(VL_xmlcolumn_get_info(conn, "sw_docs", "DOC", column), 0);
  int32_t column_id = 0;
  ASSERT_EQ(VL_xmlcolumninfo_get_id(column, &column_id), 0);
  VL_xmlcolumninfo_free(column);
  const std::string documents = client_table("vlm_xml_doc" + std::to_string(column_id));

  VL_XMLDOC *doc = nullptr;
  ASSERT_EQ(VL_xmldoc_create(&doc), 0);
  auto write = [&](int32_t row, const char *text) {
    VL_ERROR_CODE status = VL_stream_set_integer(stream, 1, &row);
    if (status == 0 && text)
      status = VL_xmldoc_set_text(doc, static_cast<int32_t>(std::strlen(text)), text);
    if (status == 0)
      status = VL_stream_set_xml(stream, 2, text ? doc : nullptr);
    return status == 0 ? VL_stream_execute(stream) : status;
  };
  ASSERT_EQ(insert_setup("sw_docs", {"ID", "DOC"}), 0) << error();
  EXPECT_EQ(write(1, "<a>one</a>"), 0) << error();
  EXPECT_EQ(write(2, nullptr), 0) << error();
  EXPECT_EQ(write(3, "<a>three</a>"), 0) << error();
  EXPECT_EQ(write(4, "<a><b>"), -340); // does not parse
  EXPECT_EQ(count("sw_docs"), "3");
  EXPECT_EQ(superuser("SELECT count(*) FROM " + documents), "2");
  EXPECT_EQ(count("sw_docs", "doc IN (SELECT vlm_xml_id FROM " + documents + ")"), "2");
  EXPECT_EQ(count("sw_docs", "doc IS NULL AND id = 2"), "1");

  // An update replaces a row's document in place and gives a row without
  // one its first.
  const std::string before =
      superuser("SELECT doc FROM " + client_table("sw_docs") + " WHERE id = 1");
  const auto stored = [&] {
    return superuser("SELECT md5(coalesce(xml_doc::text, '') || coalesce(xml_doc_val::text, '')) "
                     "FROM " +
                     documents + " WHERE vlm_xml_id = " + before);
  };
  const std::string stored_before = stored();
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(update_setup("sw_docs", {"DOC"}, "ID < 3"), 0) << error();
  ASSERT_EQ(VL_xmldoc_set_text(doc, 10, "<a>new</a>"), 0);
  ASSERT_EQ(VL_stream_set_xml(stream, 1, doc), 0);
  EXPECT_EQ(VL_stream_execute(stream), 0) << error();
  EXPECT_EQ(superuser("SELECT doc FROM " + client_table("sw_docs") + " WHERE id = 1"), before);
  EXPECT_NE(stored(), stored_before);
  EXPECT_EQ(superuser("SELECT count(*) FROM " + documents), "3");
  EXPECT_EQ(count("sw_docs", "doc IN (SELECT vlm_xml_id FROM " + documents + ")"), "3");
  VL_xmldoc_free(doc);
}

#ifdef TEST_PLUGIN_FILE
// Rows written through a plug-in filter: the test plug-in answers each
// stream's first row with the rows 1 and 2 and later rows with none, so
// what reaches the table is what the plug-in gave back, direct and
// buffered.
TEST_F(StreamWrites, RowsWrittenThroughAPluginFilterAreTheRowsItGivesBack)
{
  // The listener's home lets its workers load the test plug-in.
  std::filesystem::create_directories(hub.home.file("lib"));
  std::error_code ignored;
  std::filesystem::create_symlink(TEST_PLUGIN_FILE, hub.home.file("lib/libtestssa.so"), ignored);
  std::ofstream(hub.home.file("etc/" VLS_LIBRARY_ALLOW_LIST)) << "libtestssa.so\n";
  ASSERT_EQ(client_statement(conn, "CREATE TABLE sw_filtered (ID INTEGER)"), 0);

  // The stream is closed and set up again between the two: the filter's
  // close ends the insert under it as well.
  for (const int32_t buffered : {0, 1}) {
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    ASSERT_EQ(insert_setup("sw_filtered", {"ID"}), 0) << error();
    ASSERT_EQ(VL_stream_set_ssa_filter(stream, "testssa", "rows"), 0) << error();
    ASSERT_EQ(VL_stream_set_write_mode(stream, buffered), 0);
    for (const int32_t id : {7, 8}) {
      ASSERT_EQ(VL_stream_set_integer(stream, 1, &id), 0);
      ASSERT_EQ(VL_stream_execute(stream), 0) << buffered << " " << error();
    }
    if (buffered)
      ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0) << error();
  }
  EXPECT_EQ(
      superuser("SELECT string_agg(id::text, ' ' ORDER BY id) FROM " + client_table("sw_filtered")),
      "1 1 2 2");
}
#endif

// A versioned table written in a state: the rows go to its adds table
// under the state, the table is flagged modified in it once, and an update
// changes a row of the state in place and replaces a base row by a copy
// in the state, the base version recorded as deleted there.
TEST_F(StreamWrites, AVersionedTableIsWrittenInTheStreamsState)
{
  ASSERT_EQ(client_statement(conn, "CREATE TABLE sw_versioned (ID INTEGER, NAME VARCHAR2(20))"), 0);
  ASSERT_EQ(client_statement(conn, "CREATE TABLE a41 (ID INTEGER, NAME VARCHAR2(20), "
                                   "VLM_STATE_ID INTEGER)"),
            0);
  ASSERT_EQ(client_statement(conn, "CREATE TABLE d41 (VLM_STATE_ID INTEGER, VLM_DELETES_ROW_ID "
                                   "INTEGER, DELETED_AT INTEGER)"),
            0);
  ASSERT_EQ(client_statement(conn, "INSERT INTO sw_versioned VALUES (10, 'base')"), 0);
  ASSERT_EQ(client_statement(conn, "INSERT INTO sw_versioned VALUES (11, 'base')"), 0);
  ASSERT_EQ(superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                      "object_flags, registration_date, rowid_column) VALUES (41, "
                      "'SW_VERSIONED', '" DB_TEST_USER "', 9, 1000, 'ID')"),
            "");
  VL_STATEINFO *state = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  ASSERT_EQ(VL_state_create(conn, state, 0, state), 0);
  int32_t state_id = 0;
  ASSERT_EQ(VL_stateinfo_get_id(state, &state_id), 0);
  VL_stateinfo_free(state);
  ASSERT_EQ(VL_stream_set_state(stream, state_id, 0, 0), 0);

  ASSERT_EQ(insert_setup("sw_versioned", {"ID", "NAME"}), 0) << error();
  for (int32_t id = 1; id <= 3; ++id) {
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &id), 0);
    ASSERT_EQ(VL_stream_set_string(stream, 2, "added"), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << id << " " << error();
  }
  const std::string in_state = "vlm_state_id = " + std::to_string(state_id);
  EXPECT_EQ(count("a41", in_state), "3");
  EXPECT_EQ(count("sw_versioned"), "2");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.mvtables_modified WHERE registration_id = 41 "
                      "AND state_id = " +
                      std::to_string(state_id)),
            "1");

  ASSERT_EQ(VL_stream_close(stream, 0), 0);
  ASSERT_EQ(update_setup("sw_versioned", {"NAME"}, "ID IN (2, 10)"), 0) << error();
  ASSERT_EQ(VL_stream_set_string(stream, 1, "changed"), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  EXPECT_EQ(superuser("SELECT string_agg(id || ':' || name, ',' ORDER BY id) FROM " +
                      client_table("a41") + " WHERE " + in_state),
            "1:added,2:changed,3:added,10:changed");
  EXPECT_EQ(count("d41", "vlm_deletes_row_id = 10 AND deleted_at = " + std::to_string(state_id)),
            "1");
  EXPECT_EQ(superuser("SELECT string_agg(name, ',') FROM " + client_table("sw_versioned")),
            "base,base");

  // By row id: one fixed row of the state, then a base row named by the
  // last column.
  char name[] = "NAME";
  char *columns[] = {name};
  ASSERT_EQ(VL_stream_close(stream, 0), 0);
  ASSERT_EQ(VL_stream_set_row(stream, "sw_versioned", 3, 1, columns), 0) << error();
  ASSERT_EQ(VL_stream_set_string(stream, 1, "fixed"), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  ASSERT_EQ(VL_stream_close(stream, 0), 0);
  int32_t row = 11;
  ASSERT_EQ(VL_stream_update_row(stream, "sw_versioned", &row, 1, columns), 0) << error();
  ASSERT_EQ(VL_stream_set_string(stream, 1, "by id"), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  EXPECT_EQ(superuser("SELECT string_agg(id || ':' || name, ',' ORDER BY id) FROM " +
                      client_table("a41") + " WHERE " + in_state),
            "1:added,2:changed,3:fixed,10:changed,11:by id");
  EXPECT_EQ(count("d41", "deleted_at = " + std::to_string(state_id)), "2");

  // The state goes again: the state tests count the states there are.
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  for (const char *table : {"vlm.mvtables_modified", "vlm.states"})
    EXPECT_EQ(superuser(std::string("DELETE FROM ") + table +
                        " WHERE state_id = " + std::to_string(state_id)),
              "");
}

// The documents of a versioned table written in a state: an update
// replaces the document a row of the state holds alone where it is, gives
// a base row's copy a document of its own and leaves the base document;
// deleting the state's row takes its document.
TEST_F(StreamWrites, AVersionedTablesDocumentsFollowItsRowsInTheStreamsState)
{
  for (const char *sql :
       {"CREATE TABLE sw_vdocs (ID INTEGER)", "CREATE TABLE a42 (ID INTEGER, VLM_STATE_ID INTEGER)",
        "CREATE TABLE d42 (VLM_STATE_ID INTEGER, VLM_DELETES_ROW_ID INTEGER, "
        "DELETED_AT INTEGER)"})
    ASSERT_EQ(client_statement(conn, sql), 0) << sql;
  ASSERT_EQ(superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, "
                      "object_flags, registration_date, rowid_column) VALUES (42, "
                      "'SW_VDOCS', '" DB_TEST_USER "', 9, 1000, 'ID')"),
            "");
  VL_XMLCOLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
  ASSERT_EQ(VL_xmlcolumninfo_set_xml_column(column, "sw_vdocs", "DOC"), 0);
  ASSERT_EQ(VL_xmlcolumn_create(conn, column), 0) << conn->error.err_msg1;
  ASSERT_EQ(VL_xmlcolumn_get_info(conn, "sw_vdocs", "DOC", column), 0);
  int32_t column_id = 0;
  ASSERT_EQ(VL_xmlcolumninfo_get_id(column, &column_id), 0);
  VL_xmlcolumninfo_free(column);
  const std::string documents = client_table("vlm_xml_doc" + std::to_string(column_id));
  // Base row 10 holds document 900.
  ASSERT_EQ(superuser("INSERT INTO " + documents + " (vlm_xml_id, xml_doc) VALUES (900, 'base')"),
            "");
  ASSERT_EQ(superuser("INSERT INTO " + client_table("sw_vdocs") + " VALUES (10, 900)"), "");

  VL_STATEINFO *state = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  ASSERT_EQ(VL_state_create(conn, state, 0, state), 0);
  int32_t state_id = 0;
  ASSERT_EQ(VL_stateinfo_get_id(state, &state_id), 0);
  VL_stateinfo_free(state);
  ASSERT_EQ(VL_stream_set_state(stream, state_id, 0, 0), 0);
  VL_XMLDOC *doc = nullptr;
  ASSERT_EQ(VL_xmldoc_create(&doc), 0);
  ASSERT_EQ(insert_setup("sw_vdocs", {"ID", "DOC"}), 0) << error();
  for (int32_t id = 1; id <= 2; ++id) {
    ASSERT_EQ(VL_xmldoc_set_text(doc, 10, "<a>old</a>"), 0);
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &id), 0);
    ASSERT_EQ(VL_stream_set_xml(stream, 2, doc), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << id << " " << error();
  }
  const auto doc_of = [&](int32_t id) {
    return superuser("SELECT doc FROM " + client_table("a42") + " WHERE id = " +
                     std::to_string(id) + " AND vlm_state_id = " + std::to_string(state_id));
  };
  const auto stored = [&](const std::string &doc_id) {
    return superuser("SELECT md5(xml_doc::text) FROM " + documents +
                     " WHERE vlm_xml_id = " + doc_id);
  };
  const std::string first = doc_of(1), base_stored = stored("900"), first_stored = stored(first);

  ASSERT_EQ(VL_stream_close(stream, 0), 0);
  ASSERT_EQ(update_setup("sw_vdocs", {"DOC"}, "ID IN (1, 10)"), 0) << error();
  ASSERT_EQ(VL_xmldoc_set_text(doc, 10, "<a>new</a>"), 0);
  ASSERT_EQ(VL_stream_set_xml(stream, 1, doc), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  EXPECT_EQ(doc_of(1), first);
  EXPECT_NE(stored(first), first_stored);
  const std::string copied = doc_of(10);
  EXPECT_NE(copied, "900");
  EXPECT_NE(stored(copied), "");
  EXPECT_EQ(stored("900"), base_stored);
  EXPECT_EQ(superuser("SELECT count(*) FROM " + documents), "4");

  ASSERT_EQ(VL_stream_close(stream, 0), 0);
  const std::string second = doc_of(2);
  ASSERT_EQ(VL_stream_delete_row(stream, "sw_vdocs", 2), 0) << error();
  EXPECT_EQ(stored(second), "");
  EXPECT_EQ(superuser("SELECT count(*) FROM " + documents), "3");
  VL_xmldoc_free(doc);

  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  for (const char *table : {"vlm.mvtables_modified", "vlm.states"})
    EXPECT_EQ(superuser(std::string("DELETE FROM ") + table +
                        " WHERE state_id = " + std::to_string(state_id)),
              "");
}

// Layers made through the client: a point layer on `table` (ID, NAME,
// SHAPE), its features inserted one by one with points (10 id, 20 id).
class LayerWrites : public StreamWrites
{
protected:
  void TearDown() override
  {
    VL_coordref_free(coordref);
    StreamWrites::TearDown();
  }
  void make_layer(const std::string &table)
  {
    ASSERT_EQ(client_statement(conn, "CREATE TABLE " + table +
                                         " (ID INTEGER, NAME VARCHAR2(20), SHAPE INTEGER)"),
              0);
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, table.c_str(), "SHAPE"), 0);
    EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x13), 0);
    EXPECT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
    EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 100, 0, 0), 0);
    EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
    EXPECT_EQ(VL_layer_create(conn, layer, 10, 4), 0) << conn->error.err_msg1;
    VL_layerinfo_free(layer);
  }
  void insert_sites(const std::string &table, int32_t count, int32_t first = 1)
  {
    ASSERT_EQ(insert_setup(table.c_str(), {"ID", "NAME", "SHAPE"}), 0) << error();
    VL_SHAPE *shape = nullptr;
    ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
    for (int32_t id = first; id < first + count; ++id) {
      const VL_POINT point{10.0 * id, 20.0 * id};
      ASSERT_EQ(GkShapeGeneratePoint(1, &point, nullptr, nullptr, &shape->geometry), 0);
      ASSERT_EQ(VL_stream_set_integer(stream, 1, &id), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 2, "site"), 0);
      ASSERT_EQ(VL_stream_set_shape(stream, 3, shape), 0);
      ASSERT_EQ(VL_stream_execute(stream), 0) << id << " " << error();
    }
    VL_shape_free(shape);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
  }
  // The feature id of the row of that ID, which names the row of a layer
  // table without a row-id column.
  int32_t feature_of(const std::string &table, int32_t id)
  {
    return std::atoi(superuser("SELECT shape FROM " + client_table(lower(table)) +
                               " WHERE id = " + std::to_string(id))
                         .c_str());
  }
  std::string names(const std::string &table)
  {
    return superuser("SELECT string_agg(name, ',' ORDER BY id) FROM " + client_table(lower(table)));
  }
  static std::string lower(std::string text)
  {
    for (char &c : text)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
  VL_COORDREF *coordref = nullptr;
};

TEST_F(LayerWrites, FeaturesOfABinaryLayerAreInsertedWithTheirShapes)
{
  make_layer("SW_SITES");
  insert_sites("SW_SITES", 3);
  VL_LAYERINFO *read = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &read), 0);
  ASSERT_EQ(VL_layer_get_info(conn, "SW_SITES", "SHAPE", read), 0);
  int32_t layer_id = 0;
  ASSERT_EQ(VL_layerinfo_get_id(read, &layer_id), 0);
  VL_layerinfo_free(read);
  const std::string features = client_table("f" + std::to_string(layer_id));
  const std::string sites = client_table("sw_sites");
  EXPECT_EQ(superuser("SELECT count(*) FROM " + features), "3");
  EXPECT_EQ(superuser("SELECT round(f.eminx) || ' ' || round(f.eminy) || ' ' || f.numofpts FROM " +
                      features + " f JOIN " + sites + " s ON f.fid = s.shape WHERE s.id = 2"),
            "20 40 1");
}

// With automatic layer locks on, an insert locks the area of its feature
// for the write: another connection's exclusive lock on the layer refuses
// it, and once that lock is gone the insert goes through and leaves no
// lock behind.
TEST_F(LayerWrites, AnInsertLocksItsAreaForTheWrite)
{
  make_layer("SW_LOCKED");
  auto connect = [&] {
    char host[256] = "";
    gethostname(host, sizeof host - 1);
    VL_ERROR failure{};
    VL_CONNECTION *made = nullptr;
    EXPECT_EQ(VL_connection_create(host, hub.service.c_str(), "", DB_TEST_USER,
                                   worker_test::login_password().c_str(), &failure, &made),
              0);
    return made;
  };
  ASSERT_EQ(superuser("UPDATE vlm.server_config SET num_prop_value = 1 WHERE prop_name = "
                      "'LAYERAUTOLOCKING'"),
            "");
  VL_CONNECTION *writer = connect();
  ASSERT_EQ(superuser("UPDATE vlm.server_config SET num_prop_value = 0 WHERE prop_name = "
                      "'LAYERAUTOLOCKING'"),
            "");
  VL_CONNECTION *holder = connect();
  ASSERT_NE(writer, nullptr);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(VL_layer_lock(holder, "SW_LOCKED", "SHAPE", 1), 0);

  VL_STREAM *inserts = nullptr;
  ASSERT_EQ(VL_stream_create(writer, &inserts), 0);
  char id[] = "ID", geometry[] = "SHAPE";
  char *columns[] = {id, geometry};
  ASSERT_EQ(VL_stream_insert_table(inserts, "SW_LOCKED", 2, columns), 0);
  VL_SHAPE *shape = nullptr;
  ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
  const VL_POINT point{10.0, 20.0};
  ASSERT_EQ(GkShapeGeneratePoint(1, &point, nullptr, nullptr, &shape->geometry), 0);
  const int32_t row = 1;
  ASSERT_EQ(VL_stream_set_integer(inserts, 1, &row), 0);
  ASSERT_EQ(VL_stream_set_shape(inserts, 2, shape), 0);
  EXPECT_NE(VL_stream_execute(inserts), 0);
  EXPECT_EQ(count("sw_locked"), "0");

  ASSERT_EQ(VL_layer_free_lock(holder, "SW_LOCKED", "SHAPE"), 0);
  ASSERT_EQ(VL_stream_set_integer(inserts, 1, &row), 0);
  ASSERT_EQ(VL_stream_set_shape(inserts, 2, shape), 0);
  EXPECT_EQ(VL_stream_execute(inserts), 0);
  EXPECT_EQ(count("sw_locked"), "1");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.layer_locks"), "0");
  VL_shape_free(shape);
  VL_stream_free(inserts);
  VL_connection_free(writer);
  VL_connection_free(holder);
}

// One row by a fixed id, rows named by their last column, direct and
// buffered, and rows in an order given first.
TEST_F(LayerWrites, RowsAreUpdatedByTheirIds)
{
  make_layer("SW_ROADS");
  insert_sites("SW_ROADS", 4);
  char name[] = "NAME";
  char *columns[] = {name};
  ASSERT_EQ(VL_stream_set_row(stream, "SW_ROADS", feature_of("SW_ROADS", 2), 1, columns), 0)
      << error();
  ASSERT_EQ(VL_stream_set_string(stream, 1, "fixed"), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  EXPECT_EQ(names("SW_ROADS"), "site,fixed,site,site");
  ASSERT_EQ(VL_stream_close(stream, 1), 0);

  int32_t feature = 0;
  ASSERT_EQ(VL_stream_update_row(stream, "SW_ROADS", &feature, 1, columns), 0) << error();
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  for (int32_t id : {1, 3}) {
    feature = feature_of("SW_ROADS", id);
    ASSERT_EQ(VL_stream_set_string(stream, 1, "buffered"), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  }
  ASSERT_EQ(VL_stream_flush_buffered_writes(stream), 0) << error();
  EXPECT_EQ(names("SW_ROADS"), "buffered,fixed,buffered,site");
  ASSERT_EQ(VL_stream_close(stream, 1), 0);

  const int32_t order[] = {feature_of("SW_ROADS", 4), feature_of("SW_ROADS", 1)};
  ASSERT_EQ(VL_stream_update_ordered(stream, "SW_ROADS", &feature, order, 2, 1, columns), 0)
      << error();
  for (int32_t k = 0; k < 2; ++k) {
    feature = order[k];
    ASSERT_EQ(VL_stream_set_string(stream, 1, k == 0 ? "fourth" : "first"), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  }
  EXPECT_EQ(names("SW_ROADS"), "first,fixed,buffered,fourth");
  // A row id no row has.
  feature = 987654;
  ASSERT_EQ(VL_stream_set_string(stream, 1, "nobody"), 0);
  EXPECT_EQ(VL_stream_execute(stream), -1005);

  // Buffered, the missing row fails its buffer at the flush: the row
  // before it stays written, the one after it is not written.
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(VL_stream_update_row(stream, "SW_ROADS", &feature, 1, columns), 0) << error();
  ASSERT_EQ(VL_stream_set_write_mode(stream, 1), 0);
  for (int32_t target : {feature_of("SW_ROADS", 2), 987654, feature_of("SW_ROADS", 3)}) {
    feature = target;
    ASSERT_EQ(VL_stream_set_string(stream, 1, "late"), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  }
  EXPECT_EQ(VL_stream_flush_buffered_writes(stream), -1005);
  EXPECT_EQ(names("SW_ROADS"), "first,late,buffered,fourth");
}

// Feature ids come in blocks of the size the layer's sequence had when the
// connection drew its first block: a later change of its increment moves
// where blocks start, not how many ids each holds.
TEST_F(LayerWrites, FeatureIdBlocksKeepTheirFirstSize)
{
  make_layer("SW_BLOCKS");
  insert_sites("SW_BLOCKS", 1);
  VL_LAYERINFO *read = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &read), 0);
  ASSERT_EQ(VL_layer_get_info(conn, "SW_BLOCKS", "SHAPE", read), 0);
  int32_t layer_id = 0;
  ASSERT_EQ(VL_layerinfo_get_id(read, &layer_id), 0);
  VL_layerinfo_free(read);
  const std::string sequence = superuser(
      "SELECT schemaname || '.' || sequencename FROM pg_sequences WHERE lower(sequencename) = 'i" +
      std::to_string(layer_id) + "' AND lower(schemaname) = lower('" DB_TEST_USER "')");
  ASSERT_FALSE(sequence.empty());
  EXPECT_EQ(superuser("ALTER SEQUENCE " + sequence + " INCREMENT BY 50"), "");
  insert_sites("SW_BLOCKS", 20, 2);
  const int32_t first = feature_of("SW_BLOCKS", 1);
  const struct {
    int32_t id, offset;
  } cases[] = {{10, 9}, {11, 50}, {20, 59}, {21, 100}};
  for (const auto &c : cases)
    EXPECT_EQ(feature_of("SW_BLOCKS", c.id) - first, c.offset) << c.id;
}

} // namespace
} // namespace stream_writes_test
