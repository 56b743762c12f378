// A stream of the test login whose raster column the tests set themselves,
// over a block table VLM_BLK_<id> made afresh.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "core/db_sda.h"
#include "core/stream/stream.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "rows/raster_tiles/raster_tiles.h"

namespace vlmdb::test
{

constexpr int32_t kRasterColumnId = 5;

class TileStream : public ::testing::Test
{
protected:
  void SetUp() override
  {
    instance.log = log.get();
    instance.open_test_user();
    ASSERT_EQ(DB_stream_init(&stream, instance.get(), test_user(), "tiles", VL_STREAM_SPEC{}), 0);
    sql("DROP TABLE vlm_blk_" + std::to_string(kRasterColumnId));
    ASSERT_EQ(sql("CREATE TABLE vlm_blk_" + std::to_string(kRasterColumnId) +
                  " (rasterband_id INTEGER NOT NULL, rrd_factor INTEGER NOT NULL, row_nbr "
                  "INTEGER NOT NULL, col_nbr INTEGER NOT NULL, block_data LONG RAW, CONSTRAINT "
                  "vlm_blk_" +
                  std::to_string(kRasterColumnId) +
                  "_uk UNIQUE (rasterband_id, rrd_factor, row_nbr, col_nbr))"),
              0);
    db_raster_column_clear(stream);
    std::snprintf(stream->raster_owner, sizeof stream->raster_owner, "%s", test_user());
    std::snprintf(stream->raster_table, sizeof stream->raster_table, "PARCELS");
    std::snprintf(stream->raster_column, sizeof stream->raster_column, "IMAGE");
    stream->raster_column_id = kRasterColumnId;
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
  }
  // Runs SQL of the test (no bind), committed; 0 or the ORA number.
  int32_t sql(const std::string &text)
  {
    return db_execute_ddlsql(instance.get(), text.c_str(), 0, DB_EXEC_COMMIT);
  }
  // What the block table holds, seen from another session.
  std::string committed(const std::string &what, const std::string &where = "true")
  {
    std::string schema = test_user();
    std::transform(schema.begin(), schema.end(), schema.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return superuser("SELECT " + what + " FROM " + schema + ".vlm_blk_" +
                     std::to_string(kRasterColumnId) + " WHERE " + where);
  }

  CapturedLog log;
  Instance instance;
  DB_STREAM *stream = nullptr;
};

} // namespace vlmdb::test
