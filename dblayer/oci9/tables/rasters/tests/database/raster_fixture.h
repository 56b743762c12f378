// A raster column (id 7) of the test login's table PHOTOS with its four
// tables, and the band and tile rows the raster tests put in them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "core/tests/database/raster_catalogue.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "tables/rasters/raster_statement.h"
#include "vlm_dbraster_tables.h"
#include "vlm_dbrasters.h"

namespace vlmdb::test
{

constexpr int32_t kColumn = 7;

inline int32_t change_time = 1;
inline int32_t last_change(void *)
{
  return change_time;
}

class RasterFixture : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
  }

  void SetUp() override
  {
    superuser(raster_catalogue_sql() + "; " +
              raster_column_row_sql(kColumn, test_user(), "PHOTOS", "IMAGE"));
    ++change_time;
    db.init.rastercolumn_get_time_of_last_DDL = last_change;
    db.log = log.get();
    db.open_test_user();
    for (const char *table : {"PHOTOS", "A5", "VLM_RAS_7", "VLM_BND_7", "VLM_BLK_7", "VLM_AUX_7"})
      run(std::string("DROP TABLE ") + table);
    ASSERT_EQ(run("CREATE TABLE photos (id INTEGER, image INTEGER)"), 0);
    ASSERT_EQ(DB_rastercolumn_create_tables(db.get(), kColumn, nullptr), 0) << log.text();
  }

  int32_t run(const std::string &sql)
  {
    return db_execute_ddlsql(db.get(), sql.c_str(), 0, DB_EXEC_RESET);
  }
  std::string value(const std::string &sql)
  {
    return scalar(db.get(), sql);
  }

  // A band of raster `raster` with 128 x 128 tiles of 8 bits over a band
  // of tiles x tiles tiles, without an extent.
  static VL_RASBANDINFO band_of(int32_t id, int32_t raster, int32_t tiles, int32_t flags = 0)
  {
    VL_RASBANDINFO band{};
    band.band_id = id;
    band.sequence_nbr = id;
    band.raster_id = raster;
    band.rastercolumn_id = kColumn;
    band.band_flags = flags;
    band.band_types = 64 << 16;
    band.band_width = band.band_height = 128 * tiles;
    band.tile_width = band.tile_height = 128;
    band.extent = {1, 1, 0, 0};
    return band;
  }

  void put_tile(int32_t band, int32_t level, int64_t row, int64_t column, std::string bytes)
  {
    RasterStatement insert(db.get());
    ASSERT_EQ(insert.prepare("INSERT INTO vlm_blk_7 (rasterband_id, rrd_factor, row_nbr, col_nbr, "
                             "block_data) VALUES (:b, :l, :r, :c, :d)",
                             5, 0),
              0);
    ASSERT_EQ(insert.bind(":b", &band), 0);
    ASSERT_EQ(insert.bind(":l", &level), 0);
    ASSERT_EQ(insert.bind(":r", &row), 0);
    ASSERT_EQ(insert.bind(":c", &column), 0);
    ASSERT_EQ(insert.bind_bytes(":d", bytes.data(), static_cast<int32_t>(bytes.size())), 0);
    ASSERT_EQ(insert.execute(true), 0) << log.text();
  }
  // Every tile's key and bytes, in key order: "band/level/row/col=HEX".
  std::vector<std::string> tiles()
  {
    RasterStatement select(db.get());
    int32_t band = 0, level = 0, row = 0, column = 0;
    char bytes[64] = {};
    EXPECT_EQ(select.prepare("SELECT rasterband_id, rrd_factor, row_nbr, col_nbr, block_data FROM "
                             "vlm_blk_7 ORDER BY 1, 2, 3, 4",
                             0, 5),
              0);
    select.define(1, &band);
    select.define(2, &level);
    select.define(3, &row);
    select.define(4, &column);
    select.define_text(5, bytes, sizeof bytes, nullptr);
    std::vector<std::string> out;
    for (int32_t s = select.execute_and_fetch(); s == 0; s = select.fetch()) {
      out.push_back(std::to_string(band) + "/" + std::to_string(level) + "/" +
                    std::to_string(row) + "/" + std::to_string(column) + "=" + bytes);
      std::memset(bytes, 0, sizeof bytes);
    }
    return out;
  }
  int32_t count(const std::string &where)
  {
    return std::stoi(value("SELECT COUNT(*) FROM vlm_blk_7 WHERE " + where));
  }

  CapturedLog log;
  Instance db;
};

} // namespace vlmdb::test
