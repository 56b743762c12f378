// The connection's stream settings and the transfer counters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "main/server_connection.h"
#include "streams/stream_pool.h"
#include "streams/stream_requests.h"

namespace
{

// A connection whose settings are the configuration's, its log in a
// temporary file.
struct SpecConnection {
  Server_Connection conn{};
  SpecConnection()
  {
    VL_STREAM_SPEC limits{};
    limits.min_size = 4096;
    limits.max_size = 65536;
    limits.min_objects = 100;
    limits.max_array_size = 100;
    limits.attribute_bytes = 50000;
    limits.shape_point_bytes = 400000;
    conn.stream_spec_limits = limits;
    conn.stream_spec = limits;
    conn.stream_spec.stream_pool_size = 6;
    conn.stream_spec.raster_buffer_size = 102400;
    conn.error_log.log_file = std::tmpfile();
  }
  ~SpecConnection()
  {
    stream_pool_destroy(&conn);
    std::fclose(conn.error_log.log_file);
  }
  std::string log()
  {
    std::FILE *file = conn.error_log.log_file;
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
      text += static_cast<char>(c);
    return text;
  }
};

TEST(StreamSpec, ZerosKeepTheCurrentValuesButThePoolSize)
{
  SpecConnection c;
  const VL_STREAM_SPEC before = c.conn.stream_spec;
  const VL_STREAM_SPEC zeros{};
  ASSERT_EQ(set_stream_spec(&c.conn, &zeros), 0);
  EXPECT_EQ(c.conn.stream_spec.min_size, before.min_size);
  EXPECT_EQ(c.conn.stream_spec.max_size, before.max_size);
  EXPECT_EQ(c.conn.stream_spec.raster_buffer_size, before.raster_buffer_size);
  EXPECT_EQ(c.conn.stream_spec.stream_pool_size, 0);
}

TEST(StreamSpec, InvalidAndExcessiveFieldsAreRefusedAndNothingStored)
{
  struct Case {
    const char *what;
    VL_STREAM_SPEC settings;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {"threshold above the maximum", {8192, 4096, 0, 0, 0, 0, 0, 0, 1, 0}, -66},
      {"negative maximum", {0, -1, 0, 0, 0, 0, 0, 0, 1, 0}, -66},
      {"negative row limit", {0, 0, -5, 0, 0, 0, 0, 0, 1, 0}, -66},
      {"negative pool size", {0, 0, 0, 0, 0, 0, 0, 0, -1, 0}, -66},
      {"negative raster buffer", {0, 0, 0, 0, 0, 0, 0, 0, 1, -1}, -66},
      {"array size one above MAXARRAYSIZE", {0, 0, 0, 101, 0, 0, 0, 0, 1, 0}, -159},
      {"attribute bytes above ATTRBUFSIZE", {0, 0, 0, 0, 50001, 0, 0, 0, 1, 0}, -159},
      {"shape points above SHAPEPTSBUFSIZE", {0, 0, 0, 0, 0, 400001, 0, 0, 1, 0}, -159},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.what);
    SpecConnection c;
    const VL_STREAM_SPEC before = c.conn.stream_spec;
    EXPECT_EQ(set_stream_spec(&c.conn, &test.settings), test.status);
    EXPECT_EQ(c.conn.stream_spec.max_size, before.max_size);
    EXPECT_EQ(c.conn.stream_spec.stream_pool_size, before.stream_pool_size);
  }
}

TEST(StreamSpec, ObsoleteBlobFieldsAreStoredZeroWithAWarning)
{
  SpecConnection c;
  VL_STREAM_SPEC settings{};
  settings.blob_bytes = -1;
  settings.max_bytes_per_blob = 7;
  settings.max_size = 16384;
  ASSERT_EQ(set_stream_spec(&c.conn, &settings), 0);
  EXPECT_EQ(c.conn.stream_spec.blob_bytes, 0);
  EXPECT_EQ(c.conn.stream_spec.max_bytes_per_blob, 0);
  EXPECT_EQ(c.conn.stream_spec.max_size, 16384);
  const std::string log = c.log();
  EXPECT_NE(log.find("\"blob_bytes\" is an obsolete parameter.\nModification of this parameter "
                     "has been ignored."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\"max_bytes_per_blob\" is an obsolete parameter."), std::string::npos);
}

// A buffer of rows of one 32-bit column: six bytes a row.
void fill_rows(SB_Buffer *buffer, int32_t rows)
{
  VL_COLUMN_DEF column{};
  column.vlm_type = 2; // a 32-bit integer
  column.size = 4;
  Row_Pointers row{};
  row.num_columns = 1;
  row.columns = &column;
  ASSERT_EQ(VLS_allocate_row_pointers(&row, 0), 0);
  row.indicators[0] = 2;
  for (int32_t i = 0; i < rows; ++i) {
    *static_cast<int32_t *>(row.values[0]) = i;
    ASSERT_EQ(SB_put_row(&row, 0, buffer), 0);
  }
  VLS_free_row_pointers(&row);
}

TEST(TransferCounters, KilobytesAreRoundedHalfUpAndEmptyBuffersCountNothing)
{
  SpecConnection c;
  c.conn.stream_spec.min_size = 8192;
  c.conn.stream_spec.max_size = 8192;
  pinfo_record_t counters{};
  c.conn.pinfo = &counters;
  Server_Stream stream{};
  stream.connection = &c.conn;
  ASSERT_EQ(
      stream_pool_buffer_get(&c.conn, SV_POOL_FILL_ROWS, &c.conn.stream_spec, &stream.row_buffer),
      0);

  update_buffer_stats(&stream);
  EXPECT_EQ(counters.fb_count, 0);

  fill_rows(stream.row_buffer->rows, 256);
  ASSERT_EQ(SB_get_bytes_used(stream.row_buffer->rows), 1536);
  update_buffer_stats(&stream);
  EXPECT_EQ(counters.fb_kbytes, 2);
  EXPECT_EQ(counters.fb_count, 1);
  EXPECT_EQ(counters.fb_fcount, 256);

  SB_reset(stream.row_buffer->rows);
  fill_rows(stream.row_buffer->rows, 255); // 1530 bytes: 1.49 KB
  update_buffer_stats(&stream);
  EXPECT_EQ(counters.fb_kbytes, 3);
  stream_pool_buffer_put(&c.conn, &stream.row_buffer);
}

} // namespace
