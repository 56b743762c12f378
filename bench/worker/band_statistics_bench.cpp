/* Statistics of a 4096 x 4096 16-bit band stored in 128 x 128 zlib tiles,
   computed by the worker (rasterband_alter with a statistics request: the
   tiles read through the DBMS layer, decoded, counted and binned, the
   statistics stored) against reading the same tiles straight through libpq
   and inflating them with zlib, in the same run. Prints both times and
   their ratio (the target is 1.5 or less). Runs as the administrator VLM
   through the libpq environment (eval "$(scripts/pg-cluster env)") on a
   database that vlmsetup has set up; makes and drops the table
   VLM.BENCH_STATISTICS.
   Usage: vlmworker-band-statistics-bench [runs] < the administrator's password. */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "bench_login.h"
#include "bench_sql.h"
#include "main/server_connection.h"
#include "schema/rasters.h"
#include "schema/registry.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_blocks.h"
#include "vlm_smserver.h"

namespace
{

constexpr int32_t kTile = 128;
constexpr int32_t kTilesAcross = 32;
constexpr int32_t kPixelBytes = kTile * kTile * 2;
constexpr const char *kKeyword = "BENCH_STATISTICS";

struct Worker {
  Server_Connection conn{};
  VL_RASCOLINFO column{};
  VL_RASBANDINFO band{};
};

void open_worker(Worker &w, std::string &password)
{
  w.conn.dbms = bench::log_in(nullptr, password);
  std::snprintf(w.conn.user_name, sizeof w.conn.user_name, "VLM");
  if (SM_server_open(w.conn.dbms, "bandstats", 0, 1, 0, -1, 0, &w.conn.sm_server, nullptr) != 0 ||
      registry_create(&w.conn, &w.conn.registry) != 0)
    bench::fail("the worker's caches cannot be opened");
}

void make_band(Worker &w)
{
  DB_INSTANCE *db = w.conn.dbms;
  rastercolumn_remove(&w.conn, "bench_statistics", "image", 1);
  bench::drop_table(db, "bench_statistics");
  bench::run_sql(db, std::string("DELETE FROM vlm.dbtune WHERE keyword = '") + kKeyword + "'");
  bench::run_sql(db, std::string("INSERT INTO vlm.dbtune VALUES ('") + kKeyword +
                         "', 'UI_TEXT', NULL)");
  bench::run_sql(db, "CREATE TABLE bench_statistics (id INTEGER, image INTEGER)");
  std::memcpy(w.column.tag, "RaS", 4);
  std::strcpy(w.column.table_name, "bench_statistics");
  std::strcpy(w.column.raster_column, "image");
  std::strcpy(w.column.config_keyword, kKeyword);
  w.column.minimum_id = 1;
  if (VL_ERROR_CODE status = rastercolumn_create(&w.conn, &w.column); status != 0)
    bench::fail("the raster column cannot be made (" + std::to_string(status) + ")");
  std::memcpy(w.band.tag, "BnD", 4);
  w.band.rastercolumn_id = w.column.rastercolumn_id;
  w.band.sequence_nbr = 1;
  w.band.band_types = VLS_PIXEL_WORD(VLS_PIXEL_TYPE_USHORT, 1);
  w.band.band_width = w.band.band_height = kTile * kTilesAcross;
  w.band.tile_width = w.band.tile_height = kTile;
  w.band.extent = VL_ENVELOPE{1, 1, 0, 0};
  if (VL_ERROR_CODE status = rasterband_create(&w.conn, &w.band, 0, SV_BAND_BLOCK{});
      status != 0)
    bench::fail("the band cannot be made (" + std::to_string(status) + ")");
}

// The tiles of the band: smooth 12-bit terrain, zlib-compressed, each with
// the block table's length head.
void store_tiles(PGconn *pg, const Worker &w)
{
  const std::string insert = "INSERT INTO vlm.vlm_blk_" + std::to_string(w.column.rastercolumn_id) +
                             " VALUES ($1::integer, 0, $2::integer, $3::integer, $4::bytea)";
  PGresult *prepared = PQprepare(pg, "tile", insert.c_str(), 4, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    bench::fail(std::string("libpq prepare: ") + PQerrorMessage(pg));
  PQclear(prepared);
  VLS_CODEC_STATE *codec = nullptr;
  VLS_codec_init(&codec);
  std::vector<unsigned char> block(2 * kPixelBytes + 64), work(block.size());
  PQclear(PQexec(pg, "BEGIN"));
  for (int32_t row = 0; row < kTilesAcross; ++row) {
    for (int32_t column = 0; column < kTilesAcross; ++column) {
      for (int32_t i = 0; i < kTile * kTile; ++i) {
        const int32_t x = column * kTile + i % kTile, y = row * kTile + i / kTile;
        VLS_pixel_write_ushort(block.data() + 4, i, (x * 3 + y * 5 + (x * y) % 97) % 4096);
      }
      int32_t length = kPixelBytes;
      if (VLS_pixel_data_encode(codec, block.data() + 4, &length, kPixelBytes,
                                w.band.band_types, 0, 0, 0, work.data(),
                                static_cast<int32_t>(work.size())) != 0)
        bench::fail("a tile cannot be encoded");
      for (int32_t b = 0; b < 4; ++b)
        block[b] = static_cast<unsigned char>(static_cast<uint32_t>(length) >> (8 * b));
      const std::string band = std::to_string(w.band.band_id), r = std::to_string(row),
                        c = std::to_string(column);
      const char *values[] = {band.c_str(), r.c_str(), c.c_str(),
                              reinterpret_cast<const char *>(block.data())};
      const int lengths[] = {0, 0, 0, length + 4};
      const int formats[] = {0, 0, 0, 1};
      PGresult *result = PQexecPrepared(pg, "tile", 4, values, lengths, formats, 0);
      if (PQresultStatus(result) != PGRES_COMMAND_OK)
        bench::fail(std::string("a tile cannot be stored: ") + PQerrorMessage(pg));
      PQclear(result);
    }
  }
  PQclear(PQexec(pg, "COMMIT"));
  VLS_codec_end(codec);
}

double worker_statistics(Worker &w)
{
  VL_RASBANDINFO band = w.band;
  band.band_flags |= VL_RASBAND_STATISTICS;
  SV_BAND_STATISTICS request{1, 0, nullptr};
  const auto start = bench::Clock::now();
  if (VL_ERROR_CODE status = rasterband_alter(&w.conn, &band, {}, {}, {}, {}, &request);
      status != 0)
    bench::fail("the statistics failed (" + std::to_string(status) + ")");
  return bench::seconds_since(start);
}

// Every tile read through libpq in binary and inflated with zlib.
double libpq_and_zlib(PGconn *pg, const Worker &w)
{
  const std::string select = "SELECT block_data FROM vlm.vlm_blk_" +
                             std::to_string(w.column.rastercolumn_id) +
                             " WHERE rasterband_id = " + std::to_string(w.band.band_id) +
                             " AND rrd_factor = 0 ORDER BY row_nbr, col_nbr";
  std::vector<unsigned char> pixels(kPixelBytes);
  const auto start = bench::Clock::now();
  PGresult *result = PQexecParams(pg, select.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1);
  if (PQresultStatus(result) != PGRES_TUPLES_OK)
    bench::fail(std::string("libpq: ") + PQerrorMessage(pg));
  for (int i = 0; i < PQntuples(result); ++i) {
    const auto *stored = reinterpret_cast<const unsigned char *>(PQgetvalue(result, i, 0));
    uLongf size = kPixelBytes;
    if (uncompress(pixels.data(), &size, stored + 4, PQgetlength(result, i, 0) - 4) != Z_OK ||
        size != kPixelBytes)
      bench::fail("zlib cannot inflate a tile");
  }
  PQclear(result);
  return bench::seconds_since(start);
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmworker-band-statistics-bench");
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  std::string password = bench::read_password("the administrator's");
  Worker w;
  open_worker(w, password);
  const char *keys[] = {"user", "password", nullptr};
  const char *values[] = {"vlm", password.c_str(), nullptr};
  PGconn *pg = PQconnectdbParams(keys, values, 1);
  bench::wipe(password);
  if (PQstatus(pg) != CONNECTION_OK)
    bench::fail(std::string("libpq: ") + PQerrorMessage(pg));
  make_band(w);
  store_tiles(pg, w);

  double worker_best = 1e30, libpq_best = 1e30;
  for (int i = 0; i < runs; ++i) {
    worker_best = std::min(worker_best, worker_statistics(w));
    libpq_best = std::min(libpq_best, libpq_and_zlib(pg, w));
  }
  rastercolumn_remove(&w.conn, "bench_statistics", "image", 1);
  bench::drop_table(w.conn.dbms, "bench_statistics");
  bench::run_sql(w.conn.dbms,
                 std::string("DELETE FROM vlm.dbtune WHERE keyword = '") + kKeyword + "'");
  PQfinish(pg);
  registry_free(w.conn.registry);
  SM_server_close(w.conn.sm_server);
  DB_instance_close(w.conn.dbms);

  std::printf("statistics of a 4096 x 4096 16-bit band through the worker: %.3f s\n",
              worker_best);
  std::printf("its tiles read through libpq and inflated with zlib: %.3f s\n", libpq_best);
  std::printf("ratio: %.2f (target 1.5 or less)\n", worker_best / libpq_best);
  return 0;
}
