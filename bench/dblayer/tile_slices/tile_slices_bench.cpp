// vlmtile-slices-bench: the 10,000 tiles of level 1 of one band (100 rows
// of 100) hidden under the negated band id and restored through
// DB_rasterband_save_pyramid and DB_rasterband_restore_pyramid, against the
// same UPDATE statements (one a row of tiles, a commit every 200 tiles)
// prepared and run through libpq, in the same run. The ways take turns,
// a round each, so that the load of the machine falls on both. Prints the
// times and their ratio (the goal is 2 or less).
//
// Usage: vlmtile-slices-bench USER [rounds], the login's password on
// standard input; libpq connects through its environment (eval
// "$(scripts/pg-cluster env)") and works in USER's schema.
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "vlm_dbrasters.h"

namespace
{

constexpr int32_t kRasterColumn = 990;
constexpr int32_t kBand = 4;
constexpr int32_t kTilesPerSide = 100; // of level 1
constexpr int32_t kTilesPerCommit = 200;
const char *const kTable = "VLM_BLK_990";

using bench::Clock;
using bench::fail;
using bench::seconds_since;

// A band of one pyramid level whose level 1 is kTilesPerSide tiles square.
VL_RASBANDINFO bench_band()
{
  VL_RASBANDINFO band{};
  band.band_id = kBand;
  band.rastercolumn_id = kRasterColumn;
  band.band_flags = 1 << 16;
  band.band_types = 64 << 16;
  band.tile_width = band.tile_height = 128;
  band.band_width = band.band_height = 2 * kTilesPerSide * 128;
  band.extent = {1, 1, 0, 0};
  return band;
}

void make_tiles(DB_INSTANCE *instance)
{
  bench::drop_table(instance, kTable);
  bench::run_sql(instance, std::string("CREATE TABLE ") + kTable +
                               " (rasterband_id INTEGER NOT NULL, rrd_factor INTEGER NOT NULL, "
                               "row_nbr INTEGER NOT NULL, col_nbr INTEGER NOT NULL, block_data "
                               "LONG RAW NOT NULL)");
  bench::run_sql(instance, std::string("CREATE UNIQUE INDEX ") + kTable + "_UK ON " + kTable +
                               " (rasterband_id, rrd_factor, row_nbr, col_nbr)");
}

void fill_tiles(PGconn *pg)
{
  const std::string sql = std::string("INSERT INTO ") + kTable + " SELECT " +
                          std::to_string(kBand) + ", 1, r, c, decode(repeat('ab', 64), 'hex') " +
                          "FROM generate_series(0, " + std::to_string(kTilesPerSide - 1) +
                          ") r, generate_series(0, " + std::to_string(kTilesPerSide - 1) + ") c";
  PGresult *result = PQexec(pg, sql.c_str());
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("filling the tiles: ") + PQerrorMessage(pg));
  PQclear(result);
}

void pq_command(PGconn *pg, const char *sql)
{
  PGresult *result = PQexec(pg, sql);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string(sql) + ": " + PQerrorMessage(pg));
  PQclear(result);
}

// One pass of the UPDATE over every row of level 1, from band id `from`.
void pq_pass(PGconn *pg, int32_t from)
{
  const std::string band = std::to_string(from), level = "1", first = "0",
                    last = std::to_string(kTilesPerSide - 1);
  int32_t tiles = 0;
  pq_command(pg, "BEGIN");
  for (int32_t row = 0; row < kTilesPerSide; ++row) {
    const std::string row_text = std::to_string(row);
    const char *values[5] = {band.c_str(), level.c_str(), row_text.c_str(), first.c_str(),
                             last.c_str()};
    PGresult *result = PQexecPrepared(pg, "hide", 5, values, nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
      fail(std::string("libpq update: ") + PQerrorMessage(pg));
    PQclear(result);
    tiles += kTilesPerSide;
    if (tiles >= kTilesPerCommit) {
      tiles = 0;
      pq_command(pg, "COMMIT");
      pq_command(pg, "BEGIN");
    }
  }
  pq_command(pg, "COMMIT");
}

double pq_round(PGconn *pg)
{
  const Clock::time_point start = Clock::now();
  pq_pass(pg, kBand);
  pq_pass(pg, -kBand);
  return seconds_since(start);
}

double layer_round(DB_INSTANCE *instance, const VL_RASBANDINFO &band)
{
  const Clock::time_point start = Clock::now();
  if (DB_rasterband_save_pyramid(instance, &band, nullptr, 1) != 0)
    fail("DB_rasterband_save_pyramid failed");
  if (DB_rasterband_restore_pyramid(instance, &band, nullptr, 1) != 0)
    fail("DB_rasterband_restore_pyramid failed");
  return seconds_since(start);
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmtile-slices-bench");
  if (argc < 2)
    fail("usage: vlmtile-slices-bench USER [rounds] < password");
  const char *user = argv[1];
  const int32_t rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  DB_INSTANCE *instance = bench::log_in_from_stdin(user);
  PGconn *pg = bench::libpq_in_schema_of(user);

  make_tiles(instance);
  fill_tiles(pg);
  PGresult *prepared = PQprepare(
      pg, "hide",
      (std::string("UPDATE ") + kTable +
       " SET rasterband_id = -rasterband_id WHERE rasterband_id = $1::integer AND rrd_factor = "
       "$2::integer AND row_nbr = $3::integer AND col_nbr >= $4::integer AND col_nbr <= "
       "$5::integer")
          .c_str(),
      5, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    fail(std::string("libpq prepare: ") + PQerrorMessage(pg));
  PQclear(prepared);

  const VL_RASBANDINFO band = bench_band();
  layer_round(instance, band); // warm both up
  pq_round(pg);
  double layer_seconds = 0, pq_seconds = 0;
  for (int32_t round = 0; round < rounds; ++round) {
    layer_seconds += layer_round(instance, band);
    pq_seconds += pq_round(pg);
  }
  PQfinish(pg);
  bench::drop_table(instance, kTable);
  DB_instance_close(instance);

  const int32_t tiles = kTilesPerSide * kTilesPerSide;
  std::printf("%d tiles hidden and restored, %d rounds\n", tiles, rounds);
  std::printf("DBMS layer: %.3f s a round\n", layer_seconds / rounds);
  std::printf("libpq:      %.3f s a round\n", pq_seconds / rounds);
  std::printf("ratio: %.2f (goal 2 or less)\n", layer_seconds / pq_seconds);
  return 0;
}
