/* vlmclient-layer-list-bench: the client's list of 5,000 layers (by
   default) through the listener and a worker. Three figures of one run:
   the list served from the client's cache (only the change stamp is asked
   for), the list reloaded after the stamp moved, and the same 5,000 rows of
   the layers table read through libpq. Prints the times and the reload's
   ratio to libpq (the goal: within 2). Then the floor: the statements and
   round trips of a reload (the stamp, the counts, the registry and layer
   scans) sent bare through libpq, the scans fetching 100 rows a round trip
   and, as this build's worker does, 500, with the first one's ratio to
   libpq.

   One layer is made through the client; the others are copies of its
   definition and registration rows, each on a table of its own, written
   through libpq, which therefore needs a login that may write the system
   tables (the test cluster's own).

   Usage: vlmclient-layer-list-bench USER [layers]
   The login's password on the first line of standard input; VLMHOME names
   the home folder whose bin holds vlmhub and vlmworker; the libpq
   environment names the database, for example:

     eval "$(scripts/pg-cluster env)"; export PGDATABASE=velmor_run  # scripts/run made it
     printf '%s\n' "$pw" | build/release/platform/oci/vlmoci-setup --user BENCH
     printf '%s\n' "$pw" | VLMHOME=$PWD/build/release/home \
       build/release/bench/client/vlmclient-layer-list-bench BENCH

   The bench drops its tables and rows at the end. */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <string>

#include "bench_libpq.h"
#include "bench_listener.h"
#include "bench_login.h"
#include "prescribed_reload.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_stream_api.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;

constexpr int kRounds = 20;
constexpr char kPrefix[] = "LL_";

// Quotes doubled, for text inside a quoted literal.
std::string escape_quotes(const std::string &text)
{
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\'')
      out += '\'';
  }
  return out;
}

void run(PGconn *pg, const std::string &sql)
{
  PGresult *result = PQexec(pg, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    fail(sql.substr(0, 80) + ": " + PQerrorMessage(pg));
}

void statement(VL_CONNECTION *connection, const std::string &sql)
{
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(connection, &stream) != 0 ||
      VL_stream_prepare_sql(stream, sql.c_str()) != 0 || VL_stream_execute(stream) != 0)
    fail("cannot run " + sql);
  VL_stream_free(stream);
}

// The first layer, made through the client on LL_0.
void make_first_layer(VL_CONNECTION *connection)
{
  statement(connection, std::string("CREATE TABLE ") + kPrefix + "0 (ID INTEGER, SHAPE INTEGER)");
  VL_COORDREF *coordref = nullptr;
  const VL_ENVELOPE extent{0, 0, 1000, 1000};
  VL_LAYERINFO *layer = nullptr;
  if (VL_coordref_create(&coordref) != 0 ||
      VL_coordref_set_xy_by_envelope(coordref, &extent) != 0 ||
      VL_layerinfo_create(coordref, &layer) != 0)
    fail("no layer record");
  VL_layerinfo_set_spatial_column(layer, (std::string(kPrefix) + "0").c_str(), "SHAPE");
  VL_layerinfo_set_shape_types(layer, 0x12);
  VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY);
  VL_layerinfo_set_grid_sizes(layer, 100, 0, 0);
  VL_layerinfo_set_envelope(layer, &extent);
  if (VL_layer_create(connection, layer, 10, 4) != 0)
    fail(std::string("layer creation: ") + connection->error.err_msg1);
  VL_layerinfo_free(layer);
  VL_coordref_free(coordref);
}

// `copies` copies of the row of system table `table` that `match` finds,
// numbered on from the table's largest `id` and named LL_1, LL_2 ...; every
// column but the row id (which each row gets anew) is copied.
void copy_rows(PGconn *pg, const std::string &table, const std::string &id,
               const std::string &match, int32_t copies)
{
  run(pg, "DO $$DECLARE columns text; BEGIN SELECT string_agg(quote_ident(column_name), ',') "
          "INTO columns FROM information_schema.columns WHERE table_schema = 'vlm' AND "
          "table_name = '" +
              table + "' AND column_name <> 'rowid'; EXECUTE format('INSERT INTO vlm." + table +
              " (%1$s) SELECT %1$s FROM (SELECT (jsonb_populate_record(t, jsonb_build_object("
              "''" +
              id + "'', m.top + g, ''table_name'', ''LL_'' || g))).* FROM vlm." + table +
              " t, (SELECT max(" + id + ") AS top FROM vlm." + table + ") m, generate_series(1, " +
              std::to_string(copies) + ") g WHERE t." + escape_quotes(match) +
              ") s', columns); END$$");
}

// Tables LL_1 .. LL_<n-1> of the user, each with copies of the first
// layer's definition and registration rows under fresh ids and its name.
void copy_layers(PGconn *pg, const std::string &owner, int32_t layers)
{
  const std::string first = std::string(kPrefix) + "0";
  const std::string count = std::to_string(layers - 1);
  run(pg, "DO $$BEGIN FOR n IN 1.." + count + " LOOP EXECUTE format('CREATE TABLE %I.%I " +
              "(id integer, shape integer)', '" + owner +
              "', 'll_' || n); IF n % 500 = 0 THEN COMMIT; END IF; END LOOP; END$$");
  const std::string match = "table_name = '" + first + "' AND owner = upper('" + owner + "')";
  copy_rows(pg, "table_registry", "registration_id", match, layers - 1);
  copy_rows(pg, "layers", "layer_id", match, layers - 1);
  run(pg, "UPDATE vlm.vlm_tables_modified SET time_last_modified = time_last_modified + "
          "interval '1 second' WHERE table_name IN ('LAYERS', 'TABLE_REGISTRY')");
}

void drop_layers(PGconn *pg, VL_CONNECTION *connection, const std::string &owner, int32_t layers)
{
  run(pg, "DELETE FROM vlm.layers WHERE owner = upper('" + owner +
              "') AND table_name LIKE 'LL\\_%' AND table_name <> 'LL_0'");
  run(pg, "DELETE FROM vlm.table_registry WHERE owner = upper('" + owner +
              "') AND table_name LIKE 'LL\\_%' AND table_name <> 'LL_0'");
  run(pg, "DO $$BEGIN FOR n IN 1.." + std::to_string(layers - 1) +
              " LOOP EXECUTE format('DROP TABLE %I.%I', '" + owner +
              "', 'll_' || n); IF n % 500 = 0 THEN COMMIT; END IF; END LOOP; END$$");
  VL_layer_delete(connection, (std::string(kPrefix) + "0").c_str(), "SHAPE");
  statement(connection, std::string("DROP TABLE ") + kPrefix + "0");
}

// The client's list; fails unless it holds at least `expected` layers.
void list(VL_CONNECTION *connection, int32_t expected)
{
  VL_LAYERINFO **layers = nullptr;
  int32_t count = 0;
  if (VL_layer_get_info_list(connection, &layers, &count) != 0)
    fail(std::string("layer list: ") + connection->error.err_msg1);
  if (count < expected)
    fail("the list holds " + std::to_string(count) + " layers, not " + std::to_string(expected));
  VL_layer_free_info_list(count, layers);
}

// The rows of the layers table, every column read as text.
void libpq_list(PGconn *pg, int32_t expected)
{
  PGresult *result = PQexec(pg, "SELECT * FROM vlm.layers");
  if (PQresultStatus(result) != PGRES_TUPLES_OK || PQntuples(result) < expected)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  size_t bytes = 0;
  for (int row = 0; row < PQntuples(result); ++row)
    for (int column = 0; column < PQnfields(result); ++column)
      bytes += std::strlen(PQgetvalue(result, row, column));
  PQclear(result);
  if (bytes == 0)
    fail("libpq read nothing");
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmclient-layer-list-bench");
  const char *programs = std::getenv("VLMHOME");
  const int32_t layers = argc > 2 ? std::atoi(argv[2]) : 5000;
  if (argc < 2 || !programs || layers < 2)
    fail("usage: VLMHOME=<home> vlmclient-layer-list-bench USER [layers, at least 2], the "
         "password on standard input");
  const char *user = argv[1];
  std::string owner = user;
  for (char &c : owner)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string password = bench::read_password("the login's");
  PGconn *pg = bench::libpq_in_schema_of(user);

  setenv("VLMNOIPTEST", "1", 1);
  const bench::Listener listener(programs);
  VL_CONNECTION *connection = listener.client(user, password);
  bench::wipe(password);
  make_first_layer(connection);
  copy_layers(pg, owner, layers);

  list(connection, layers);
  Clock::time_point start = Clock::now();
  for (int i = 0; i < kRounds; ++i)
    list(connection, layers);
  const double cached = seconds_since(start) / kRounds;

  double reloaded = 0, direct = 0, floor_100 = 0, floor_500 = 0;
  for (int i = 0; i < kRounds; ++i) {
    run(pg, "UPDATE vlm.vlm_tables_modified SET time_last_modified = time_last_modified + "
            "interval '1 second' WHERE table_name = 'LAYERS'");
    start = Clock::now();
    list(connection, layers);
    reloaded += seconds_since(start);
    start = Clock::now();
    libpq_list(pg, layers);
    direct += seconds_since(start);
    start = Clock::now();
    bench::prescribed_reload(pg, 100, layers);
    floor_100 += seconds_since(start);
    start = Clock::now();
    bench::prescribed_reload(pg, 500, layers);
    floor_500 += seconds_since(start);
  }
  reloaded /= kRounds;
  direct /= kRounds;
  floor_100 /= kRounds;
  floor_500 /= kRounds;
  std::printf("%d layers, %d lists of each kind\n", layers, kRounds);
  std::printf("  %-32s %9.2f ms\n  %-32s %9.2f ms\n  %-32s %9.2f ms\n  %-32s %9.2f (goal 2)\n",
              "from the client's cache:", 1000 * cached,
              "reloaded through the worker:", 1000 * reloaded,
              "libpq, the layers table:", 1000 * direct, "reload / libpq:", reloaded / direct);
  std::printf("  %-32s %9.2f ms\n  %-32s %9.2f ms\n  %-32s %9.2f\n",
              "floor, scans 100 a fetch:", 1000 * floor_100,
              "floor, scans 500 a fetch:", 1000 * floor_500,
              "floor (100) / libpq:", floor_100 / direct);
  drop_layers(pg, connection, owner, layers);
  VL_connection_free(connection);
  PQfinish(pg);
  return 0;
}
