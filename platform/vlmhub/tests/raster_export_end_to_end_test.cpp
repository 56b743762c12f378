// A table with a raster column exported to an export file from a query on
// the listener and a worker, and imported into a new table through an
// insert that takes each record's raster with its tiles from the file:
// both tables hold the same bands and, level by level, the same tile bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "raster_test_support.h"
#include "vlm_column_values_api.h"
#include "vlm_fetch_api.h"
#include "vlm_pixel_codec.h"
#include "vlm_query_api.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_raster_tile_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_temp_folder.h"
#include "vlm_vlmxfile.h"
#include "vlm_write_api.h"

namespace raster_export_end_to_end_test
{
namespace
{

using namespace hub_test;

std::string superuser(const std::string &sql)
{
  return worker_test::worker_database->superuser(sql);
}

class RasterExport : public ClientSession
{
protected:
  // Row `id` with an image of `width` x `height` in tiles of 16, with
  // `levels` pyramid levels averaged from it; a null raster for width 0.
  void insert(VL_STREAM *stream, int32_t id, int32_t width, int32_t height, int32_t levels)
  {
    Image image(width, height, id * 31);
    VL_RASTERATTR *attribute = nullptr;
    ASSERT_EQ(VL_rasterattr_create(&attribute, 1), 0);
    if (width > 0) {
      EXPECT_EQ(VL_rasterattr_set_image_size(attribute, width, height, 1), 0);
      EXPECT_EQ(VL_rasterattr_set_tile_size(attribute, 16, 16), 0);
      EXPECT_EQ(VL_rasterattr_set_pixel_type(attribute, VLS_PIXEL_TYPE_UCHAR), 0);
      EXPECT_EQ(VL_rasterattr_set_pyramid_info(attribute, levels, 0, levels > 0 ? 2 : 0), 0);
      EXPECT_EQ(VL_rasterattr_set_callback(attribute, give_scanline, &image), 0);
    }
    int16_t indicator = width > 0 ? VL_IND_VALUE : VL_IND_NULL;
    EXPECT_EQ(VL_stream_set_integer(stream, 1, &id), 0);
    EXPECT_EQ(VL_stream_bind_input_column(stream, 2, attribute, &indicator), 0);
    EXPECT_EQ(VL_stream_execute(stream), 0) << id << " " << connection->error.err_msg1;
    VL_rasterattr_free(attribute);
  }
  // Per row id, its band's definition and every stored tile, by level,
  // row and column, with a digest of its bytes.
  std::string stored(const char *table)
  {
    const std::string column = std::to_string(raster_column_id(connection, table));
    const std::string bands = stream_test::client_table("vlm_bnd_" + column);
    const std::string blocks = stream_test::client_table("vlm_blk_" + column);
    std::string lower = table;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string rows = stream_test::client_table(lower);
    return superuser(
        "SELECT string_agg(line, ' ' ORDER BY line) FROM (SELECT r.id || ':' || "
        "b.band_width || 'x' || b.band_height || '/' || b.block_width || 'x' || "
        "b.block_height || '/' || b.band_types || '/' || (b.band_flags::bigint >> 16) AS "
        "line FROM " +
        rows + " r JOIN " + bands +
        " b ON b.raster_id = r.img UNION ALL SELECT r.id || '@' || k.rrd_factor || "
        "',' || k.row_nbr || ',' || k.col_nbr || '=' || md5(k.block_data) FROM " +
        rows + " r JOIN " + bands + " b ON b.raster_id = r.img JOIN " + blocks +
        " k ON k.rasterband_id = b.rasterband_id) lines");
  }
};

TEST_F(RasterExport, ATableExportedToAFileAndImportedBackHoldsTheSameTiles)
{
  constexpr char kFrom[] = "E2E_RX_FROM", kTo[] = "E2E_RX_TO";
  for (const char *table : {kFrom, kTo})
    VL_table_delete(connection, table);
  ASSERT_EQ(stream_test::client_statement(connection, std::string("CREATE TABLE ") + kFrom +
                                                          " (ID INTEGER, IMG INTEGER)"),
            0);
  VL_RASCOLINFO *column = nullptr;
  ASSERT_EQ(VL_rascolinfo_create(&column), 0);
  ASSERT_EQ(VL_rascolinfo_set_raster_column(column, kFrom, "IMG"), 0);
  ASSERT_EQ(VL_rastercolumn_create(connection, column), 0) << connection->error.err_msg1;
  VL_rascolinfo_free(column);
  char id_column[] = "ID", img_column[] = "IMG";
  char *columns[] = {id_column, img_column};
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  ASSERT_EQ(VL_stream_insert_table(stream, kFrom, 2, columns), 0) << connection->error.err_msg1;
  // 3 x 2 tiles and a level of 2 x 1; one tile; no raster.
  ASSERT_NO_FATAL_FAILURE(insert(stream, 1, 40, 24, 1));
  ASSERT_NO_FATAL_FAILURE(insert(stream, 2, 12, 9, 0));
  ASSERT_NO_FATAL_FAILURE(insert(stream, 3, 0, 0, 0));
  ASSERT_EQ(VL_stream_close(stream, 1), 0);

  // Export: each fetched row's values into the record, its raster with
  // the tiles of every level queried on the export query.
  VlmTempFolder folder{"raster-export"};
  const std::string path = folder.file("images.vlx");
  VL_VLMXINFO *out = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&out), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(out, connection), 0);
  int32_t load_only = 0;
  ASSERT_EQ(VL_vlmxfile_open_table(out, kFrom, nullptr, nullptr, "IMG", nullptr, nullptr, nullptr,
                                   VLX_OPCODE_INIT, &load_only),
            0)
      << connection->error.err_msg1;
  ASSERT_EQ(VL_vlmxfile_create_handle(out, path.c_str(), VLX_VERSION_900, 0), 0);
  ASSERT_EQ(VL_vlmxfile_write_header(out), 0);
  ASSERT_EQ(VL_vlmxfile_alloc_feature(out), 0);
  void **values = nullptr;
  int16_t *indicators = nullptr;
  ASSERT_EQ(VL_vlmxinfo_get_record(out, &values, &indicators), 0);
  char from[] = "E2E_RX_FROM";
  char *tables[] = {from};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_stream_query(stream, 2, columns, &construct), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_vlmxinfo_set_raster_query_stream(out, stream), 0);
  int32_t exported = 0;
  while (VL_stream_fetch(stream) == 0) {
    ASSERT_EQ(VL_stream_get_integer(stream, 1, static_cast<int32_t *>(values[0])), 0);
    indicators[0] = VL_IND_VALUE;
    const VL_ERROR_CODE raster =
        VL_stream_get_raster(stream, 2, static_cast<VL_RASTERATTR *>(values[1]));
    ASSERT_TRUE(raster == 0 || raster == -1004) << raster;
    indicators[1] = raster == 0 ? VL_IND_VALUE : VL_IND_NULL;
    ASSERT_EQ(VL_vlmxfile_write_record(out), 0) << connection->error.err_msg1;
    ++exported;
  }
  EXPECT_EQ(exported, 3);
  ASSERT_EQ(VL_vlmxfile_close_handle(out), 0);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);

  // Import: a new table with the file's raster column, each record's
  // raster loaded with its tiles as the file holds them.
  VL_VLMXINFO *in = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&in), 0);
  ASSERT_EQ(VL_vlmxfile_open_handle(in, path.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(VL_vlmxfile_read_header(in), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(in, connection), 0);
  ASSERT_EQ(VL_rascolinfo_create(&column), 0);
  ASSERT_EQ(VL_vlmxfile_set_new_rascolinfo(in, "", kTo, "IMG", "", 1, column), 0)
      << connection->error.err_msg1;
  ASSERT_EQ(VL_vlmxfile_alloc_feature(in), 0);
  ASSERT_EQ(VL_vlmxfile_create_table(in, kTo, "", nullptr, column, nullptr), 0)
      << connection->error.err_msg1;
  ASSERT_EQ(VL_vlmxinfo_set_tile_callback_mode(in, 1), 0);
  ASSERT_EQ(VL_vlmxinfo_get_record(in, &values, &indicators), 0);
  ASSERT_EQ(VL_stream_insert_table(stream, kTo, 2, columns), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_stream_bind_input_column(stream, 1, values[0], &indicators[0]), 0);
  ASSERT_EQ(VL_stream_bind_input_column(stream, 2, values[1], &indicators[1]), 0);
  VL_ERROR_CODE status = 0;
  int32_t imported = 0;
  while ((status = VL_vlmxfile_read_record(in)) == 0) {
    ASSERT_EQ(VL_stream_execute(stream), 0) << imported << " " << connection->error.err_msg1;
    ++imported;
  }
  EXPECT_EQ(status, -4);
  EXPECT_EQ(imported, 3);
  ASSERT_EQ(VL_vlmxfile_close_handle(in), 0);
  VL_rascolinfo_free(column);
  VL_stream_free(stream);

  const std::string exported_rows = stored(kFrom);
  EXPECT_EQ(std::count(exported_rows.begin(), exported_rows.end(), '@'), 6 + 2 + 1)
      << exported_rows;
  EXPECT_EQ(stored(kTo), exported_rows);
  EXPECT_EQ(superuser("SELECT string_agg(id || ':' || (img IS NULL)::text, ',' ORDER BY id) FROM " +
                      stream_test::client_table("e2e_rx_to")),
            "1:false,2:false,3:true");
}

} // namespace
} // namespace raster_export_end_to_end_test
