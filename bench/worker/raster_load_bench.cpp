/* vlmworker-raster-load-bench: a 4096 x 4096 image of 8-bit pixels in
   128 x 128 zlib tiles inserted with its row through the listener and a
   worker (VL_stream_insert_table, the raster bound as the row's value,
   VL_stream_execute), with automatic pyramid levels built by the worker,
   against inserting the same encoded tiles (every level the worker stored,
   read back from its block table) through libpq as one prepared INSERT of
   a bytea per tile in one transaction, in alternating rounds of the same
   run. Prints the time per pass of each and the ratio (the goal: within
   1.5).

   Then the floor the fixed zlib level sets: every stored tile's pixels
   (inflated untimed) deflated again at that level, on one thread and split
   over 4 (as the client and the worker compress), and what the libpq pass
   plus that compression on 4 threads makes against the libpq pass alone,
   after it or fully overlapped with it.

   Usage: vlmworker-raster-load-bench USER [side]
   The login's password on the first line of standard input; VLMHOME names
   the home folder whose bin holds vlmhub and vlmworker; the libpq
   environment names a database set up for the DBMS layer, for example:

     eval "$(scripts/pg-cluster env)"; export PGDATABASE=velmor_run  # scripts/run made it
     printf '%s\n' "$pw" | build/release/platform/oci/vlmoci-setup --user BENCH
     printf '%s\n' "$pw" | VLMHOME=$PWD/build/release/home \
       build/release/bench/worker/vlmworker-raster-load-bench BENCH

   The bench makes the table RL_IMAGES with its raster column (kept for the
   next run) and the table RL_TILES, empties them between rounds and drops
   RL_TILES at the end. */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "listener_sessions.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_pixel_codec.h"
#include "vlm_query_api.h"
#include "vlm_raster_attr_api.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;

constexpr int kRounds = 3;
constexpr int32_t kTile = 128;
constexpr char kImageTable[] = "RL_IMAGES";
constexpr char kTileTable[] = "RL_TILES";

struct Image {
  int32_t side;
  std::vector<unsigned char> pixels;
  int32_t next_line = 0;
};

Image make_image(int32_t side)
{
  Image image{side, std::vector<unsigned char>(static_cast<size_t>(side) * side)};
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x)
      image.pixels[static_cast<size_t>(y) * side + x] =
          static_cast<unsigned char>((x / 7 + y / 5 + (x * y) % 13) & 0xFF);
  return image;
}

int32_t give_scanlines(void *data, void **pixels, int32_t *length, void **, int32_t *)
{
  auto &image = *static_cast<Image *>(data);
  const int32_t lines = std::min(64, image.side - image.next_line);
  if (lines <= 0) {
    *length = 0;
    return 0;
  }
  *pixels = image.pixels.data() + static_cast<size_t>(image.next_line) * image.side;
  *length = lines * image.side;
  image.next_line += lines;
  return 0;
}

// The table and its raster column of an earlier run are kept; the id of
// the raster column is returned.
int32_t make_tables(DB_INSTANCE *instance, VL_CONNECTION *connection)
{
  bench::drop_table(instance, kTileTable);
  bench::run_sql(instance, std::string("CREATE TABLE ") + kTileTable +
                               " (rasterband_id INTEGER, rrd_factor INTEGER, row_nbr INTEGER, "
                               "col_nbr INTEGER, block_data BLOB)");
  bench::run_sql(instance, std::string("CREATE UNIQUE INDEX RL_TILES_UK ON ") + kTileTable +
                               " (rasterband_id, rrd_factor, row_nbr, col_nbr)");
  VL_RASCOLINFO *column = nullptr;
  if (VL_rascolinfo_create(&column) != 0)
    fail("no raster column record");
  if (VL_rastercolumn_get_info_by_name(connection, kImageTable, "IMG", column) != 0) {
    bench::drop_table(instance, kImageTable);
    bench::run_sql(instance,
                   std::string("CREATE TABLE ") + kImageTable + " (id INTEGER, img INTEGER)");
    if (VL_rascolinfo_set_raster_column(column, kImageTable, "IMG") != 0 ||
        VL_rastercolumn_create(connection, column) != 0 ||
        VL_rastercolumn_get_info_by_name(connection, kImageTable, "IMG", column) != 0)
      fail(std::string("the raster column could not be made: ") + connection->error.err_msg1);
  }
  int32_t id = 0;
  if (VL_rascolinfo_get_id(column, &id) != 0 || id < 1)
    fail("the raster column has no id");
  VL_rascolinfo_free(column);
  return id;
}

void worker_pass(VL_STREAM *stream, Image &image)
{
  VL_RASTERATTR *attribute = nullptr;
  image.next_line = 0;
  if (VL_rasterattr_create(&attribute, 1) != 0 ||
      VL_rasterattr_set_image_size(attribute, image.side, image.side, 1) != 0 ||
      VL_rasterattr_set_tile_size(attribute, kTile, kTile) != 0 ||
      VL_rasterattr_set_pixel_type(attribute, VLS_PIXEL_TYPE_UCHAR) != 0 ||
      VL_rasterattr_set_compression_type(attribute, 1) != 0 ||
      VL_rasterattr_set_pyramid_info(attribute, -1, 0, 1) != 0 ||
      VL_rasterattr_set_callback(attribute, give_scanlines, &image) != 0)
    fail("the raster attribute could not be made");
  char id[] = "ID", img[] = "IMG";
  char *columns[] = {id, img};
  const int32_t key = 1;
  int16_t indicator = VL_IND_VALUE;
  if (VL_stream_insert_table(stream, kImageTable, 2, columns) != 0 ||
      VL_stream_set_integer(stream, 1, &key) != 0 ||
      VL_stream_bind_input_column(stream, 2, attribute, &indicator) != 0)
    fail("the insert could not be prepared");
  if (const VL_ERROR_CODE status = VL_stream_execute(stream); status != 0)
    fail("the raster could not be loaded: " + std::to_string(status));
  if (VL_stream_close(stream, 1) != 0)
    fail("the stream could not be closed");
  VL_rasterattr_free(attribute);
}

struct StoredTile {
  std::string key[4];
  std::string data;
};

// The tiles the worker stored, every level, as the block table holds them.
std::vector<StoredTile> stored_tiles(PGconn *pg, int32_t raster_column)
{
  const std::string sql = "SELECT rasterband_id::int4, rrd_factor::int4, row_nbr::int4, "
                          "col_nbr::int4, block_data FROM vlm_blk_" +
                          std::to_string(raster_column);
  PGresult *result = PQexecParams(pg, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1);
  if (PQresultStatus(result) != PGRES_TUPLES_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  std::vector<StoredTile> tiles(static_cast<size_t>(PQntuples(result)));
  for (int r = 0; r < PQntuples(result); ++r) {
    for (int c = 0; c < 4; ++c) {
      uint32_t value = 0;
      std::memcpy(&value, PQgetvalue(result, r, c), 4);
      tiles[r].key[c] = std::to_string(static_cast<int32_t>(__builtin_bswap32(value)));
    }
    tiles[r].data.assign(PQgetvalue(result, r, 4), static_cast<size_t>(PQgetlength(result, r, 4)));
  }
  PQclear(result);
  return tiles;
}

void libpq_pass(PGconn *pg, const std::vector<StoredTile> &tiles)
{
  PGresult *result = PQexec(pg, "BEGIN");
  PQclear(result);
  for (const StoredTile &tile : tiles) {
    const char *values[5] = {tile.key[0].c_str(), tile.key[1].c_str(), tile.key[2].c_str(),
                             tile.key[3].c_str(), tile.data.data()};
    const int lengths[5] = {0, 0, 0, 0, static_cast<int>(tile.data.size())};
    const int formats[5] = {0, 0, 0, 0, 1};
    result = PQexecPrepared(pg, "rl_tile", 5, values, lengths, formats, 0);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
      fail(std::string("libpq: ") + PQerrorMessage(pg));
    PQclear(result);
  }
  result = PQexec(pg, "COMMIT");
  PQclear(result);
}

// A stored tile is a 4-byte length and one zlib stream.
constexpr size_t kTileHeader = 4;

std::vector<std::vector<unsigned char>> tile_pixels(const std::vector<StoredTile> &tiles)
{
  std::vector<std::vector<unsigned char>> pixels;
  for (const StoredTile &tile : tiles) {
    std::vector<unsigned char> bytes(static_cast<size_t>(kTile) * kTile);
    uLongf length = bytes.size();
    if (tile.data.size() <= kTileHeader ||
        uncompress(bytes.data(), &length,
                   reinterpret_cast<const Bytef *>(tile.data.data()) + kTileHeader,
                   tile.data.size() - kTileHeader) != Z_OK ||
        length != bytes.size())
      fail("a stored tile does not inflate to its pixels");
    pixels.push_back(std::move(bytes));
  }
  return pixels;
}

// Seconds to deflate every tile at the fixed level, spread over `threads`.
double compression_time(const std::vector<std::vector<unsigned char>> &pixels, int threads)
{
  const auto start = Clock::now();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&pixels, t, threads] {
      std::vector<unsigned char> packed(compressBound(static_cast<uLong>(kTile) * kTile));
      for (size_t i = static_cast<size_t>(t); i < pixels.size();
           i += static_cast<size_t>(threads)) {
        uLongf length = packed.size();
        if (compress2(packed.data(), &length, pixels[i].data(), pixels[i].size(),
                      Z_DEFAULT_COMPRESSION) != Z_OK)
          fail("deflate failed");
      }
    });
  for (std::thread &worker : workers)
    worker.join();
  return seconds_since(start);
}

void run(PGconn *pg, const std::string &sql)
{
  PGresult *result = PQexec(pg, sql.c_str());
  if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
    fail("libpq: " + sql + ": " + PQerrorMessage(pg));
  PQclear(result);
}

// Empties both tables and the raster column's own tables.
void empty_tables(PGconn *pg, int32_t raster_column)
{
  const std::string id = std::to_string(raster_column);
  run(pg, "TRUNCATE rl_images, rl_tiles, vlm_blk_" + id + ", vlm_bnd_" + id + ", vlm_ras_" + id +
              ", vlm_aux_" + id);
}

int64_t count_of(PGconn *pg, const std::string &table)
{
  PGresult *result = PQexec(pg, ("SELECT count(*) FROM " + table).c_str());
  const int64_t count =
      PQresultStatus(result) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(result, 0, 0)) : -1;
  PQclear(result);
  return count;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmworker-raster-load-bench");
  const char *programs = std::getenv("VLMHOME");
  const int32_t side = argc > 2 ? std::atoi(argv[2]) : 4096;
  if (argc < 2 || !programs || side < kTile)
    fail("usage: VLMHOME=<home> vlmworker-raster-load-bench USER [side], the password on "
         "standard input");
  const bench::ListenerSessions sessions(programs, argv[1]);
  DB_INSTANCE *instance = sessions.instance();
  PGconn *pg = sessions.pg();
  VL_CONNECTION *connection = sessions.connection();
  const int32_t raster_column = make_tables(instance, connection);
  PGresult *prepared = PQprepare(pg, "rl_tile",
                                 "INSERT INTO rl_tiles VALUES ($1::int, $2::int, $3::int, "
                                 "$4::int, $5::bytea)",
                                 5, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  PQclear(prepared);
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(connection, &stream) != 0)
    fail("no stream");
  Image image = make_image(side);

  double worker = 0, libpq = 0;
  std::vector<StoredTile> tiles;
  for (int round = 0; round < kRounds; ++round) {
    empty_tables(pg, raster_column);
    auto start = Clock::now();
    worker_pass(stream, image);
    worker += seconds_since(start);
    if (tiles.empty())
      tiles = stored_tiles(pg, raster_column);
    start = Clock::now();
    libpq_pass(pg, tiles);
    libpq += seconds_since(start);
    const std::string blocks = "vlm_blk_" + std::to_string(raster_column);
    if (count_of(pg, blocks) != static_cast<int64_t>(tiles.size()) ||
        count_of(pg, "rl_tiles") != static_cast<int64_t>(tiles.size()))
      fail("the passes did not store every tile");
  }
  std::printf("%d x %d 8-bit raster, %zu stored tiles of every level, %d passes of each in "
              "alternating rounds\n  %-40s %9.2f ms\n  %-40s %9.2f ms\n  %-40s %9.2f\n",
              side, side, tiles.size(), kRounds,
              "through the listener and a worker:", 1000 * worker / kRounds,
              "libpq, the same tiles as bytea INSERTs:", 1000 * libpq / kRounds,
              "ratio:", worker / libpq);
  const std::vector<std::vector<unsigned char>> pixels = tile_pixels(tiles);
  double single = 0, four = 0;
  for (int round = 0; round < kRounds; ++round) {
    single += compression_time(pixels, 1);
    four += compression_time(pixels, 4);
  }
  std::printf("floor, the tiles deflated again at the fixed level:\n  %-40s %9.2f ms\n"
              "  %-40s %9.2f ms\n  %-40s %9.2f\n  %-40s %9.2f\n",
              "on one thread:", 1000 * single / kRounds, "on 4 threads:", 1000 * four / kRounds,
              "(libpq + 4 threads) / libpq:", (libpq + four) / libpq,
              "fully overlapped, max of both / libpq:", std::max(libpq, four) / libpq);

  VL_stream_free(stream);
  VL_connection_free(connection);
  PQfinish(pg);
  bench::drop_table(instance, kTileTable);
  DB_instance_close(instance);
  return 0;
}
