/* vlmgeocode-table-bench: 10,000 addresses by default geocoded by table
   locate (VL_stream_locate_table: the geocoding plug-in in a worker, the
   address locator over a reference layer of 50,000 street segments, its
   results inserted into an output table), against the locator's candidate
   SELECT (the same text and bound street name, the segments with their
   shapes) prepared once and run through libpq for each address, every value
   of its rows read. Alternating rounds of the same run; prints the time per
   pass of each and the ratio (the goal: within 3).

   Usage: vlmgeocode-table-bench USER [addresses] [segments]
   The login's password on the first line of standard input; VLMHOME names
   the home folder whose bin holds vlmhub and vlmworker and whose geocode
   folder holds the sample rule files; the libpq environment names the
   database set up for the DBMS layer, with a login that may create the rule
   table in the administrator's schema, for example:

     eval "$(scripts/pg-cluster env)"; export PGDATABASE=velmor_run  # scripts/run made it
     printf '%s\n' "$pw" | build/release/platform/oci/vlmoci-setup --user BENCH
     printf '%s\n' "$pw" | VLMHOME=$PWD/build/release/home \
       build/release/bench/geocode_table/vlmgeocode-table-bench BENCH

   The bench makes the layer GT_STREETS and the tables GT_ADDRESSES and
   GT_FOUND, and removes them at the end. */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <libpq-fe.h>
#include <string>
#include <vector>

#include "bench_libpq.h"
#include "bench_listener.h"
#include "bench_login.h"
#include "korageo.h"
#include "le_instance.h"
#include "location_ssa.h"
#include "statement_floor.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_geocoding_api.h"
#include "vlm_home_libraries.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_locator_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;

constexpr int kRounds = 2;
constexpr int kBlocks = 10; // segments of a street, a hundred numbers each
constexpr char kStreets[] = "GT_STREETS";
constexpr char kAddresses[] = "GT_ADDRESSES";
constexpr char kFound[] = "GT_FOUND";

namespace fs = std::filesystem;

// Street names of three syllables.
std::string street_name(int i)
{
  static const char *const syllables[] = {"BAR", "CEN", "DOL", "FAR", "GIL",  "HAM", "JOR", "KEL",
                                          "LAN", "MOR", "NEL", "PAR", "QUIN", "ROS", "SAL", "TOR",
                                          "VAN", "WIL", "YOR", "ZEL", "ASH",  "BEL", "COR", "DUN",
                                          "ELM", "FOX", "GRE", "HOL", "IVY",  "LIN"};
  constexpr int n = 30;
  return std::string(syllables[i % n]) + syllables[i / n % n] + syllables[i / (n * n) % n];
}

const char *street_type(int i)
{
  static const char *const types[] = {"ST", "AVE", "RD", "DR", "LN"};
  return types[i % 5];
}

const char *prefix(int i)
{
  return i % 3 == 0 ? "N" : "";
}

VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size = 0)
{
  VL_COLUMN_DEF definition{};
  std::strncpy(definition.column_name, name, sizeof definition.column_name - 1);
  definition.vlm_type = type;
  definition.size = size;
  definition.nulls_allowed = 1;
  definition.row_id_type = 3;
  return definition;
}

std::string connection_error(VL_CONNECTION *connection)
{
  return std::to_string(connection->error.vlm_error) + " " + connection->error.err_msg1 + " " +
         connection->error.err_msg2;
}

void run(PGconn *pg, const std::string &sql)
{
  PGresult *result = PQexec(pg, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    fail("libpq: " + sql + ": " + PQerrorMessage(pg));
}

int64_t count_of(PGconn *pg, const std::string &sql)
{
  PGresult *result = PQexec(pg, sql.c_str());
  const int64_t count =
      PQresultStatus(result) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(result, 0, 0)) : -1;
  PQclear(result);
  return count;
}

// The plug-in and the engine's libraries, the allow-list and the rule files
// of the programs' home, in the listener's private home (also the engine's).
void add_geocoding(const std::string &programs, const std::string &home)
{
  const struct {
    const void *symbol;
    const char *file;
  } libraries[] = {
      {reinterpret_cast<const void *>(&get_long), "libgeocodeext.so"},
      {reinterpret_cast<const void *>(&LE_instance_init), "libgeocodecore.so"},
      {reinterpret_cast<const void *>(&MatchNormalizeScore), "libkorageo.so"},
  };
  std::error_code failed;
  for (const auto &library : libraries) {
    Dl_info info{};
    if (dladdr(library.symbol, &info) == 0)
      fail(std::string("no file of ") + library.file);
    fs::create_symlink(info.dli_fname, home + "/lib/" + library.file, failed);
    if (failed)
      fail("cannot link " + std::string(library.file) + ": " + failed.message());
  }
  fs::copy_file(programs + "/etc/" VLS_LIBRARY_ALLOW_LIST, home + "/etc/" VLS_LIBRARY_ALLOW_LIST,
                failed);
  if (!failed)
    fs::create_directory_symlink(programs + "/geocode", home + "/geocode", failed);
  if (failed)
    fail("cannot prepare the geocoding home: " + failed.message());
}

// The rule table (made as the location engine's set-up would) holding the
// sample rules: a worker's locator reads its rules from it.
void load_rules(VL_CONNECTION *connection, PGconn *pg, const std::string &home)
{
  char table[VL_QUALIFIED_NAME_SIZE] = "";
  if (VLS_connection_get_gcdrule_table_name(connection, table) != 0)
    fail("no rule table name: " + connection_error(connection));
  std::string name;
  for (const char c : std::string(table))
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  run(pg,
      "CREATE TABLE IF NOT EXISTS " + name + " (style VARCHAR(32), type VARCHAR(32), data BYTEA)");
  run(pg, "GRANT ALL ON " + name + " TO PUBLIC");
  for (const char *rules : {"us_addr.stn", "us_addr.mat"})
    if (VL_connection_import_gcdrule_file(connection, (home + "/geocode/" + rules).c_str(), 1) != 0)
      fail(std::string("cannot import ") + rules + ": " + connection_error(connection));
}

// The reference layer: `segments` lines, kBlocks a street along x, one
// street every 10 units of y; odd numbers on the left. Its layer id.
int32_t load_streets(VL_CONNECTION *connection, PGconn *pg, int32_t segments)
{
  VL_table_delete(connection, kStreets);
  const VL_COLUMN_DEF columns[] = {
      column("OBJECTID", VL_INT32_TYPE),    column("FL", VL_INT32_TYPE),
      column("TL", VL_INT32_TYPE),          column("FR", VL_INT32_TYPE),
      column("TR", VL_INT32_TYPE),          column("PREDIR", VL_STRING_TYPE, 2),
      column("STNAME", VL_STRING_TYPE, 40), column("STTYPE", VL_STRING_TYPE, 4),
      column("SUFDIR", VL_STRING_TYPE, 2)};
  if (VL_table_create(connection, kStreets, 9, columns, nullptr) != 0)
    fail("cannot create the street table: " + connection_error(connection));
  const int32_t streets = segments / kBlocks;
  const VL_ENVELOPE extent{-10, -10, kBlocks * 100.0 + 10, streets * 10.0 + 10};
  VL_COORDREF *coordref = nullptr;
  VL_LAYERINFO *layer = nullptr;
  if (VL_coordref_create(&coordref) != 0 ||
      VL_coordref_set_xy_by_envelope(coordref, &extent) != 0 ||
      VL_layerinfo_create(coordref, &layer) != 0 ||
      VL_layerinfo_set_spatial_column(layer, kStreets, "SHAPE") != 0 ||
      VL_layerinfo_set_shape_types(layer, 0x04) != 0 ||
      VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY) != 0 ||
      VL_layerinfo_set_grid_sizes(layer, 1000, 0, 0) != 0 ||
      VL_layerinfo_set_envelope(layer, &extent) != 0 ||
      VL_layer_create(connection, layer, 3, 1) != 0)
    fail("cannot create the street layer: " + connection_error(connection));
  VL_layerinfo_free(layer);

  VL_STREAM *stream = nullptr;
  VL_SHAPE *shape = nullptr;
  char c0[] = "OBJECTID", c1[] = "FL", c2[] = "TL", c3[] = "FR", c4[] = "TR", c5[] = "PREDIR",
       c6[] = "STNAME", c7[] = "STTYPE", c8[] = "SUFDIR", c9[] = "SHAPE";
  char *names[] = {c0, c1, c2, c3, c4, c5, c6, c7, c8, c9};
  if (VL_stream_create(connection, &stream) != 0 || VL_shape_create(coordref, &shape) != 0 ||
      VL_stream_insert_table(stream, kStreets, 10, names) != 0 ||
      VL_stream_set_write_mode(stream, 1) != 0)
    fail("cannot insert streets: " + connection_error(connection));
  for (int32_t street = 0; street < streets; ++street) {
    const std::string name = street_name(street);
    for (int32_t block = 0; block < kBlocks; ++block) {
      const int32_t numbers[] = {street * kBlocks + block + 1, block * 100 + 1, block * 100 + 99,
                                 block * 100, block * 100 + 98};
      const VL_POINT points[] = {{block * 100.0, street * 10.0},
                                 {block * 100.0 + 100, street * 10.0}};
      const int32_t parts[] = {0};
      for (int16_t i = 0; i < 5; ++i)
        if (VL_stream_set_integer(stream, static_cast<int16_t>(i + 1), &numbers[i]) != 0)
          fail("cannot set a number");
      if (VL_stream_set_string(stream, 6, prefix(street)) != 0 ||
          VL_stream_set_string(stream, 7, name.c_str()) != 0 ||
          VL_stream_set_string(stream, 8, street_type(street)) != 0 ||
          VL_stream_set_string(stream, 9, "") != 0 ||
          VL_shape_generate_line(2, 1, parts, points, nullptr, nullptr, shape) != 0 ||
          VL_stream_set_shape(stream, 10, shape) != 0 || VL_stream_execute(stream) != 0)
        fail("cannot insert segment " + std::to_string(numbers[0]) + ": " +
             connection_error(connection));
    }
  }
  if (VL_stream_flush_buffered_writes(stream) != 0)
    fail("cannot flush the streets: " + connection_error(connection));
  VL_shape_free(shape);
  VL_stream_free(stream);
  VL_coordref_free(coordref);
  run(pg, "CREATE INDEX gt_streets_stname ON gt_streets (stname)");
  run(pg, "ANALYZE gt_streets");

  VL_LAYERINFO *made = nullptr;
  int32_t id = 0;
  if (VL_layerinfo_create(nullptr, &made) != 0 ||
      VL_layer_get_info(connection, kStreets, "SHAPE", made) != 0 ||
      VL_layerinfo_get_id(made, &id) != 0)
    fail("cannot read the street layer: " + connection_error(connection));
  VL_layerinfo_free(made);
  return id;
}

struct Address {
  int32_t id;
  std::string text;
  std::string street; // the name the candidate SELECT binds
};

std::vector<Address> make_addresses(int32_t count, int32_t segments)
{
  const int32_t streets = segments / kBlocks;
  std::vector<Address> addresses;
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t street = static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % streets);
    const int32_t number = i % kBlocks * 100 + 1 + 2 * (i % 49);
    const std::string name = street_name(street);
    std::string text = std::to_string(number) + " ";
    if (*prefix(street) != '\0')
      text += std::string(prefix(street)) + " ";
    text += name + " " + street_type(street);
    addresses.push_back({i, text, name});
  }
  return addresses;
}

void load_addresses(VL_CONNECTION *connection, const std::vector<Address> &addresses)
{
  VL_table_delete(connection, kAddresses);
  VL_table_delete(connection, kFound);
  const VL_COLUMN_DEF input[] = {column("ID", VL_INT32_TYPE),
                                 column("ADDR", VL_STRING_TYPE, 60)};
  const VL_COLUMN_DEF output[] = {column("ID", VL_INT32_TYPE),
                                  column("STATUS", VL_STRING_TYPE, 1),
                                  column("SCORE", VL_INT16_TYPE)};
  if (VL_table_create(connection, kAddresses, 2, input, nullptr) != 0 ||
      VL_table_create(connection, kFound, 3, output, nullptr) != 0)
    fail("cannot create the address tables: " + connection_error(connection));
  VL_STREAM *stream = nullptr;
  char c0[] = "ID", c1[] = "ADDR";
  char *names[] = {c0, c1};
  if (VL_stream_create(connection, &stream) != 0 ||
      VL_stream_insert_table(stream, kAddresses, 2, names) != 0 ||
      VL_stream_set_write_mode(stream, 1) != 0)
    fail("cannot insert addresses: " + connection_error(connection));
  for (const Address &address : addresses)
    if (VL_stream_set_integer(stream, 1, &address.id) != 0 ||
        VL_stream_set_string(stream, 2, address.text.c_str()) != 0 ||
        VL_stream_execute(stream) != 0)
      fail("cannot insert address " + std::to_string(address.id));
  if (VL_stream_flush_buffered_writes(stream) != 0)
    fail("cannot flush the addresses: " + connection_error(connection));
  VL_stream_free(stream);
}

// The address locator over the street layer, its results' status and score
// written to GT_FOUND by key.
VL_LOCATORINFO *make_locator(VL_CONNECTION *connection, const std::string &home)
{
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"Locator.Library", "korageo"},
      {"Locator.CLSID", "{D9052385-AB46-11D2-AADA-00C04FA379E3}"},
      {"Query.Library", "korageo"},
      {"Query.CLSID", "{1845B140-FC3B-11D2-AAFA-00C04FA379E3}"},
      {"DBEnv.Library", "korageo"},
      {"DBEnv.CLSID", "{78E9FDDC-001A-11D4-AB58-00C04FA379E3}"},
      {"GeocodePath", home + "/geocode"},
      {"FileMAT", "us_addr.mat"},
      {"FileSTN", "us_addr.stn"},
      {"Fields", "Address"},
      {"FieldsRequired", "TRUE"},
      {"FieldSizes", "60"},
      {"MKeyField", "XX"},
      {"Interpolate", "TRUE"},
      {"RD.Table", "S,\"Street segments\""},
      {"RD.VAL.S", kStreets},
      {"RD.Query", "Q"},
      {"RD.Q.Where", "$S.STNAME = '%SN%'"},
      {"RD.Q.MF", "Shape,S.SHAPE"},
      {"RD.Q.MF", "ID,S.OBJECTID"},
  };
  for (const char *name :
       {"OBJECTID", "FL", "TL", "FR", "TR", "PREDIR", "STNAME", "STTYPE", "SUFDIR", "SHAPE"}) {
    pairs.emplace_back("RD.S.Column", std::string(name) + ",text,,TRUE");
    pairs.emplace_back(std::string("RD.VAL.S.") + name, name);
  }
  for (const char *field : {"FL", "TL", "FR", "TR", "PREDIR", "STNAME", "STTYPE", "SUFDIR"})
    pairs.emplace_back("RD.Q.MF", std::string(field) + ",S." + field);
  VL_LOCATORINFO *locator = nullptr;
  if (VL_locatorinfo_create(&locator) != 0 ||
      VL_locatorinfo_set_name(locator, "GT_STREETS_LOC") != 0 ||
      VL_locatorinfo_set_category(locator, "Address") != 0)
    fail("no locator record");
  const auto set_all = [&] {
    std::vector<char *> names, values;
    for (auto &[name, value] : pairs) {
      names.push_back(name.data());
      values.push_back(value.data());
    }
    if (VL_locatorinfo_set_property_values(locator, static_cast<int32_t>(pairs.size()),
                                           names.data(), values.data()) != 0)
      fail("cannot set the locator's properties");
  };
  set_all();
  // Each output column of the locator goes to the table column of its name,
  // or nowhere.
  int16_t count = 0;
  VL_COLUMN_DEF *outputs = nullptr;
  if (VL_locator_describe_output(connection, locator, &count, &outputs) != 0)
    fail("cannot describe the locator's output: " + connection_error(connection));
  for (int16_t i = 0; i < count; ++i) {
    const std::string name = outputs[i].column_name;
    pairs.emplace_back("OutColumns", name == "Status" ? "STATUS" : name == "Score" ? "SCORE" : "");
  }
  VL_locator_free_descriptions(outputs);
  for (const auto &[name, value] :
       std::vector<std::pair<std::string, std::string>>{{"InColumns", "ADDR"},
                                                        {"InKeyColumns", "ID"},
                                                        {"OutKeyColumns", "ID"},
                                                        {"OutTable", kFound},
                                                        {"OutTableInsertMode", "TRUE"}})
    pairs.emplace_back(name, value);
  set_all();
  return locator;
}

double plugin_pass(VL_CONNECTION *connection, PGconn *pg, VL_LOCATORINFO *locator,
                   int32_t addresses)
{
  run(pg, "TRUNCATE gt_found");
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(connection, &stream) != 0)
    fail("no stream");
  const auto start = Clock::now();
  if (VL_stream_locate_table(stream, kAddresses, "ID > 0", locator) != 0) {
    VL_ERROR error{};
    VL_stream_get_ext_error(stream, &error);
    fail("table locate: " + std::to_string(error.vlm_error) + " " + error.err_msg1 + " " +
         error.err_msg2);
  }
  const double seconds = seconds_since(start);
  VL_stream_free(stream);
  const int64_t matched = count_of(pg, "SELECT count(*) FROM gt_found WHERE status = 'M'");
  if (matched != addresses)
    fail("table locate matched " + std::to_string(matched) + " of " + std::to_string(addresses) +
         " addresses");
  return seconds;
}

// The locator's candidate SELECT for each address, every value read.
double libpq_pass(PGconn *pg, const std::vector<Address> &addresses, int64_t *rows)
{
  const auto start = Clock::now();
  run(pg, "BEGIN");
  *rows = 0;
  for (const Address &address : addresses) {
    const char *values[] = {address.street.c_str()};
    PGresult *result = PQexecPrepared(pg, "candidates", 1, values, nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
      fail(std::string("candidate SELECT: ") + PQerrorMessage(pg));
    size_t bytes = 0;
    for (int row = 0; row < PQntuples(result); ++row)
      for (int field = 0; field < PQnfields(result); ++field)
        bytes += std::strlen(PQgetvalue(result, row, field));
    *rows += PQntuples(result);
    PQclear(result);
    if (bytes == 0)
      fail("no candidates for " + address.street);
  }
  run(pg, "COMMIT");
  return seconds_since(start);
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmgeocode-table-bench");
  const char *programs = std::getenv("VLMHOME");
  const int32_t count = argc > 2 ? std::atoi(argv[2]) : 10000;
  const int32_t segments = argc > 3 ? std::atoi(argv[3]) : 50000;
  if (argc < 2 || !programs || count < 1 || segments < kBlocks)
    fail("usage: VLMHOME=<home> vlmgeocode-table-bench USER [addresses] [segments], the "
         "password on standard input");
  const char *user = argv[1];
  std::string password = bench::read_password("the login's");
  PGconn *pg = bench::libpq_in_schema_of(user);
  run(pg, "SET client_min_messages = warning");
  setenv("VLMNOIPTEST", "1", 1);
  std::string home;
  const bench::Listener listener(programs, [&](const std::string &made) {
    add_geocoding(programs, made);
    home = made;
  });
  VL_CONNECTION *connection = listener.client(user, password);
  bench::wipe(password);

  load_rules(connection, pg, home);
  const int32_t layer = load_streets(connection, pg, segments);
  const std::vector<Address> addresses = make_addresses(count, segments);
  load_addresses(connection, addresses);
  VL_LOCATORINFO *locator = make_locator(connection, home);
  // The SELECT the locator's query engine prepares, as the DBMS layer
  // writes it, with the feature table of the layer's shapes.
  const std::string features = "F" + std::to_string(layer);
  const std::string select =
      "SELECT GT_STREETS.FL, GT_STREETS.FR, GT_STREETS.OBJECTID, GT_STREETS.PREDIR, "
      "GT_STREETS.STNAME, GT_STREETS.STTYPE, GT_STREETS.SUFDIR, GT_STREETS.SHAPE, GT_STREETS.TL, "
      "GT_STREETS.TR, SHAPE.fid, SHAPE.numofpts, SHAPE.entity, SHAPE.points, SHAPE.rowid AS "
      "\"ROWID\" FROM GT_STREETS LEFT JOIN " +
      features + " SHAPE ON (SHAPE.FID = GT_STREETS.SHAPE) WHERE (GT_STREETS.STNAME = $1)";
  PGresult *prepared = PQprepare(pg, "candidates", select.c_str(), 1, nullptr);
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
    fail(std::string("cannot prepare the candidate SELECT: ") + PQerrorMessage(pg));
  PQclear(prepared);
  bench::prepare_statement_floor(pg, select);
  std::vector<bench::FloorAddress> floor_addresses;
  for (const Address &address : addresses)
    floor_addresses.push_back({address.id, address.street});

  double plugin = 0, libpq = 0, cursor_floor = 0, prepared_floor = 0;
  int64_t rows = 0, cursor_rows = 0, prepared_rows = 0;
  for (int round = 0; round < kRounds; ++round) {
    plugin += plugin_pass(connection, pg, locator, count);
    libpq += libpq_pass(pg, addresses, &rows);
    cursor_floor +=
        bench::statement_floor_pass(pg, bench::FloorForm::cursor, floor_addresses, &cursor_rows);
    prepared_floor += bench::statement_floor_pass(pg, bench::FloorForm::prepared, floor_addresses,
                                                  &prepared_rows);
  }
  if (cursor_rows != rows || prepared_rows != rows)
    fail("the floors read " + std::to_string(cursor_rows) + " and " +
         std::to_string(prepared_rows) + " candidate rows, the SELECT " + std::to_string(rows));
  std::printf("%d addresses against %d street segments (%.1f candidates an address), %d passes "
              "of each in alternating rounds\n"
              "  %-44s %9.2f ms\n  %-44s %9.2f ms\n  %-44s %9.2f\n",
              count, segments, static_cast<double>(rows) / count, kRounds,
              "table locate through the plug-in in a worker:", 1000 * plugin / kRounds,
              "libpq, the candidate SELECT per address:", 1000 * libpq / kRounds,
              "ratio:", plugin / libpq);
  std::printf("floors, the worker's statements for the same work through libpq, against the "
              "SELECT:\n  %-44s %9.2f ms %6.2f\n  %-44s %9.2f ms %6.2f\n",
              "the candidate query as a cursor:", 1000 * cursor_floor / kRounds,
              cursor_floor / libpq,
              "the candidate query as a prepared SELECT:", 1000 * prepared_floor / kRounds,
              prepared_floor / libpq);

  VL_locatorinfo_free(locator);
  for (const char *table : {kFound, kAddresses, kStreets})
    VL_table_delete(connection, table);
  VL_connection_free(connection);
  PQfinish(pg);
  return 0;
}
