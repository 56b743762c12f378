// The tile insert and the conflict-tile update of a stream's block table.
#include <cstdio>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "rows/raster_tiles/raster_tiles.h"
#include "runtime/transaction.h"
#include "vlm_dbtiles.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr const char *kInsertTile =
    "INSERT INTO %s (rasterband_id, rrd_factor, row_nbr, col_nbr, block_data) VALUES "
    "(:rasterband_id, :rrd_factor, :row_nbr, :col_nbr, :block_data)";
constexpr const char *kParkTile = "UPDATE %s SET    rasterband_id = -rasterband_id WHERE  "
                                  "rasterband_id = :rasterband_id        AND rrd_factor = "
                                  ":rrd_factor        AND row_nbr = :row_nbr        AND col_nbr "
                                  "= :col_nbr";
constexpr int32_t kTileKeyBinds = 4;
constexpr int32_t kLengthBytes = 4;

// A tile statement counts as prepared while it has binds requested.
bool is_prepared(const DB_SDA &statement)
{
  return statement.binds_requested > 0;
}

// Reads the statement's Oracle error, releases the statement, writes the
// line of `what` and records the error on the stream: -51.
int32_t fail(DB_STREAM *stream, DB_SDA *statement, const char *what)
{
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  db_sda_free(statement);
  VLS_print_vlmerr(stream->instance->log, 0, "%s Error (%d)\n", what, error.code);
  db_stream_err(stream, error);
  return -51;
}

// Binds the four key placeholders of a tile statement to the stream's key.
int32_t bind_tile_key(DB_STREAM *stream, DB_SDA *statement)
{
  DB_STREAM_TILES &key = stream->tiles;
  const struct {
    const char *name;
    int32_t *value;
  } binds[kTileKeyBinds] = {{":rasterband_id", &key.rasterband_id},
                            {":rrd_factor", &key.rrd_factor},
                            {":row_nbr", &key.row_nbr},
                            {":col_nbr", &key.col_nbr}};
  for (const auto &bind : binds) {
    if (int32_t status = db_sda_bind_by_name(statement, bind.name, bind.value, sizeof(int32_t),
                                             SQLT_INT, nullptr, nullptr);
        status != 0) {
      return status;
    }
  }
  return 0;
}

int32_t prepare_on_block_table(DB_STREAM *stream, DB_SDA *statement, const char *format,
                               int32_t binds)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_stream_block_table_name(stream, table);
  char sql[512];
  std::snprintf(sql, sizeof sql, format, table);
  statement->binds_requested = binds;
  return db_stream_prepare_stmt(stream, statement, sql);
}

// The commit rule after a tile: outside a user transaction a commit once
// enough tile bytes were written; inside one the connection's interval.
int32_t commit_rule(DB_STREAM *stream, int32_t length)
{
  DB_INSTANCE *instance = stream->instance;
  if (!db_is_user_trans(instance)) {
    DB_STREAM_TILES &tiles = stream->tiles;
    tiles.bytes_since_commit += length;
    if (tiles.bytes_since_commit < tiles.commit_threshold)
      return 0;
    tiles.bytes_since_commit = 0;
  }
  return DB_trans_auto_commit_control(instance);
}

} // namespace

void db_stream_block_table_name(const DB_STREAM *stream, char *name)
{
  if (stream->raster_owner[0]) {
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "%s.VLM_BLK_%d", stream->raster_owner,
                  stream->raster_column_id);
  } else {
    std::snprintf(name, DB_QUALIFIED_NAME_SIZE, "VLM_BLK_%d", stream->raster_column_id);
  }
}

int32_t db_init_insert_raster(DB_STREAM *stream)
{
  if (is_prepared(stream->raster_tile))
    return 0;
  const int32_t status =
      prepare_on_block_table(stream, &stream->raster_tile, kInsertTile, kTileKeyBinds + 1);
  if (status != 0)
    db_sda_free(&stream->raster_tile);
  return status;
}

int32_t db_bind_insert_raster(DB_STREAM *stream)
{
  if (bind_tile_key(stream, &stream->raster_tile) != 0)
    return fail(stream, &stream->raster_tile, "db_bind_insert_raster Bind");
  return 0;
}

extern "C" {

VL_ERROR_CODE DB_execute_insert_tile(DB_STREAM *stream, int32_t rasterband_id, int32_t row_nbr,
                                     int32_t col_nbr, int32_t rrd_factor, unsigned char *buffer,
                                     int32_t length)
{
  DB_SDA *statement = &stream->raster_tile;
  if (!is_prepared(*statement) || !buffer || length < 0 || length > INT32_MAX - kLengthBytes)
    return -66;
  const auto bytes = static_cast<uint32_t>(length);
  for (int32_t i = 0; i < kLengthBytes; ++i)
    buffer[i] = static_cast<unsigned char>(bytes >> (8 * i));

  if (db_sda_bind_by_name(statement, ":block_data", buffer, length + kLengthBytes, SQLT_LBI,
                          nullptr, nullptr) != 0) {
    return fail(stream, statement, "DB_execute_insert_tile");
  }
  stream->tiles.rasterband_id = rasterband_id;
  stream->tiles.row_nbr = row_nbr;
  stream->tiles.col_nbr = col_nbr;
  stream->tiles.rrd_factor = rrd_factor;
  if (db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT) != 0)
    return fail(stream, statement, "DB_execute_insert_tile");
  return commit_rule(stream, length);
}

VL_ERROR_CODE DB_stream_save_conflict_tile(DB_STREAM *stream, int32_t rasterband_id,
                                           int32_t rrd_factor, int32_t row_nbr, int32_t col_nbr)
{
  DB_SDA *statement = &stream->conflict_tile;
  if (!is_prepared(*statement)) {
    if (prepare_on_block_table(stream, statement, kParkTile, kTileKeyBinds) != 0 ||
        bind_tile_key(stream, statement) != 0) {
      return fail(stream, statement, "DB_stream_save_conflict_tile");
    }
  }
  stream->tiles.rasterband_id = rasterband_id;
  stream->tiles.rrd_factor = rrd_factor;
  stream->tiles.row_nbr = row_nbr;
  stream->tiles.col_nbr = col_nbr;
  if (db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT) != 0)
    return fail(stream, statement, "DB_stream_save_conflict_tile");
  return 0;
}

} // extern "C"
