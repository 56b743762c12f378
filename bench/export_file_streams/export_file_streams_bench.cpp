/* vlmexport-file-streams-bench: a binary line layer of 100,000 rows by
   default, each an id and a line of 1000 points, exported through the
   listener and a worker to an export file and imported back into a second
   layer, against COPY ... TO STDOUT (FORMAT binary) and COPY ... FROM STDIN
   (FORMAT binary) of the layer's feature table through libpq, in the same
   run. The export reads the layer with VL_stream_query and writes each row
   through a stream bound to the file (VL_stream_insert_into_file), and
   again through the export handle into volumes of 4096 bytes; the import
   reads the one-volume file through a stream bound to it
   (VL_stream_query_from_file) and inserts each row through a buffered
   insert stream. Prints the time, the MB/s of the file and the ratio to
   the COPY of each (the goal: within 3), and the query and fetch of the
   export alone.

   Usage: vlmexport-file-streams-bench USER [rows]
   The login's password on the first line of standard input; VLMHOME names
   the home folder whose bin holds vlmhub and vlmworker; the libpq
   environment names a database set up for the DBMS layer, for example:

     eval "$(scripts/pg-cluster env)"; export PGDATABASE=velmor_run  # scripts/run made it
     printf '%s\n' "$pw" | build/release/platform/oci/vlmoci-setup --user BENCH
     printf '%s\n' "$pw" | VLMHOME=$PWD/build/release/home \
       build/release/bench/export_file_streams/vlmexport-file-streams-bench BENCH

   The bench makes the layers EF_FROM and EF_TO (kept for the next run: the
   worker does not remove layers yet, their rows are removed first) and its
   files in a private folder that it removes at the end. */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <libpq-fe.h>
#include <string>
#include <vector>

#include "bench_libpq.h"
#include "bench_login.h"
#include "bench_sql.h"
#include "export/handle/vlmx_handle.h"
#include "gk_generate.h"
#include "listener_sessions.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_file_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_vlmxfile.h"
#include "vlm_write_api.h"

namespace
{

using bench::Clock;
using bench::fail;
using bench::seconds_since;

constexpr int32_t kPoints = 1000;
constexpr char kFrom[] = "EF_FROM";
constexpr char kTo[] = "EF_TO";
char id_column[] = "ID", shape_column[] = "SHAPE";
char *columns[] = {id_column, shape_column};

VL_COORDREF *plane()
{
  VL_COORDREF *coordref = nullptr;
  const VL_ENVELOPE extent{0, 0, 100000, 100000};
  if (VL_coordref_create(&coordref) != 0 || VL_coordref_set_xy_by_envelope(coordref, &extent) != 0)
    fail("no coordinate reference");
  return coordref;
}

// The layer of `table`, made when an earlier run did not leave it.
VL_LAYERINFO *layer_of(DB_INSTANCE *instance, VL_CONNECTION *connection, VL_COORDREF *coordref,
                       const char *table)
{
  VL_LAYERINFO *layer = nullptr;
  if (VL_layerinfo_create(coordref, &layer) != 0)
    fail("no layer record");
  if (VL_layer_get_info(connection, table, "SHAPE", layer) == 0)
    return layer;
  bench::drop_table(instance, table);
  bench::run_sql(instance, std::string("CREATE TABLE ") + table + " (id INTEGER, shape INTEGER)");
  const VL_ENVELOPE extent{0, 0, 100000, 100000};
  if (VL_layerinfo_set_spatial_column(layer, table, "SHAPE") != 0 ||
      VL_layerinfo_set_shape_types(layer, VL_LAYER_SHAPE_TYPES) != 0 ||
      VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY) != 0 ||
      VL_layerinfo_set_grid_sizes(layer, 10000, 0, 0) != 0 ||
      VL_layerinfo_set_envelope(layer, &extent) != 0 ||
      VL_layer_create(connection, layer, 10, kPoints) != 0 ||
      VL_layer_get_info(connection, table, "SHAPE", layer) != 0)
    fail(std::string("the layer could not be made: ") + connection->error.err_msg1);
  return layer;
}

void empty(VL_CONNECTION *connection, const char *table)
{
  if (VL_table_truncate(connection, table) != 0)
    fail(std::string("cannot empty ") + table + ": " + connection->error.err_msg1);
}

// Line i: 1000 points along a slope of its own.
void line(int32_t i, VL_SHAPE *shape)
{
  std::vector<VL_POINT> points(kPoints);
  for (int32_t p = 0; p < kPoints; ++p)
    points[static_cast<size_t>(p)] = {1.0 + p * 50.0, 1.0 + (i % 1000) * 50.0 + p * 0.5};
  if (VL_shape_generate_line(kPoints, 1, nullptr, points.data(), nullptr, nullptr, shape) != 0)
    fail("no line");
}

VL_STREAM *insert_stream(VL_CONNECTION *connection, const char *table)
{
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(connection, &stream) != 0 ||
      VL_stream_insert_table(stream, table, 2, columns) != 0 ||
      VL_stream_set_write_mode(stream, 1) != 0)
    fail(std::string("no insert into ") + table);
  return stream;
}

void insert_row(VL_STREAM *stream, int32_t id, VL_SHAPE *shape)
{
  if (VL_stream_set_integer(stream, 1, &id) != 0 || VL_stream_set_shape(stream, 2, shape) != 0 ||
      VL_stream_execute(stream) != 0)
    fail("row " + std::to_string(id) + " not inserted");
}

void finish_inserts(VL_STREAM *stream)
{
  if (VL_stream_flush_buffered_writes(stream) != 0 || VL_stream_free(stream) != 0)
    fail("the rows could not be flushed");
}

VL_STREAM *layer_query(VL_CONNECTION *connection, const char *table)
{
  VL_STREAM *stream = nullptr;
  char name[32];
  std::snprintf(name, sizeof name, "%s", table);
  char *tables[] = {name};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  if (VL_stream_create(connection, &stream) != 0 ||
      VL_stream_query(stream, 2, columns, &construct) != 0 || VL_stream_execute(stream) != 0)
    fail(std::string("no query of ") + table);
  return stream;
}

// The layer's rows through a stream bound to the file.
void export_to_file(VL_CONNECTION *connection, VL_LAYERINFO *layer, const std::string &path,
                    VL_SHAPE *shape)
{
  VL_FILEINFO *fileinfo = nullptr;
  const VL_COLUMN_DEF defs[2] = {{"ID", 2, 10, 0, 0, 3}, {"SHAPE", 8, 0, 0, 1, 3}};
  if (VL_fileinfo_create(&fileinfo) != 0 || VL_fileinfo_set_name(fileinfo, path.c_str()) != 0 ||
      VL_fileinfo_set_type(fileinfo, VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT, nullptr) != 0 ||
      VL_fileinfo_set_layerinfo(fileinfo, layer) != 0 ||
      VL_file_create(fileinfo, 2, const_cast<VL_COLUMN_DEF *>(defs)) != 0)
    fail("the file could not be made");
  VL_STREAM *query = layer_query(connection, kFrom);
  VL_STREAM *file = nullptr;
  if (VL_stream_create(connection, &file) != 0 ||
      VL_stream_insert_into_file(file, fileinfo, 2, columns) != 0)
    fail("no stream into the file");
  int32_t id = 0;
  while (VL_stream_fetch(query) == 0) {
    if (VL_stream_get_integer(query, 1, &id) != 0 || VL_stream_get_shape(query, 2, shape) != 0 ||
        VL_stream_set_integer(file, 1, &id) != 0 || VL_stream_set_shape(file, 2, shape) != 0 ||
        VL_stream_execute(file) != 0)
      fail("row " + std::to_string(id) + " not exported");
  }
  if (VL_file_close(fileinfo) != 0)
    fail("the file could not be closed");
  VL_stream_free(query);
  VL_stream_free(file);
  VL_fileinfo_free(fileinfo);
}

// The layer's rows fetched and decoded only: what the export costs
// without the file.
void fetch_only(VL_CONNECTION *connection, VL_SHAPE *shape)
{
  VL_STREAM *query = layer_query(connection, kFrom);
  int32_t id = 0;
  while (VL_stream_fetch(query) == 0)
    if (VL_stream_get_integer(query, 1, &id) != 0 || VL_stream_get_shape(query, 2, shape) != 0)
      fail("a row could not be fetched");
  VL_stream_free(query);
}

// The layer's rows through the export handle into volumes of 4096 bytes.
void export_to_volumes(VL_CONNECTION *connection, VL_LAYERINFO *layer, const std::string &path,
                       VL_SHAPE *shape)
{
  VL_VLMXINFO *handle = nullptr;
  const VL_COLUMN_DEF defs[2] = {{"ID", 2, 10, 0, 0, 3}, {"SHAPE", 8, 0, 0, 1, 3}};
  if (VL_vlmxinfo_create(&handle) != 0 || VL_vlmxinfo_set_column_def(handle, 2, defs) != 0 ||
      VL_vlmxinfo_set_layerinfo(handle, layer) != 0 ||
      VL_vlmxinfo_set_volume_size(handle, 4096) != 0 ||
      VL_vlmxfile_create_handle(handle, path.c_str(), VLX_VERSION_302, 0) != 0 ||
      VL_vlmxfile_write_header(handle) != 0 || VL_vlmxfile_alloc_feature(handle) != 0)
    fail("the volumes could not be made");
  VL_STREAM *query = layer_query(connection, kFrom);
  while (VL_stream_fetch(query) == 0) {
    if (VL_stream_get_integer(query, 1, static_cast<int32_t *>(handle->values[0])) != 0 ||
        VL_stream_get_shape(query, 2, handle->shape) != 0 || VL_vlmxfile_write_record(handle) != 0)
      fail("a row could not be exported to the volumes");
  }
  VL_stream_free(query);
  (void)shape;
  if (VL_vlmxfile_close_handle(handle) != 0)
    fail("the volumes could not be closed");
}

// The file's records into the second layer.
int32_t import_from_file(VL_CONNECTION *connection, const std::string &path, VL_SHAPE *shape)
{
  VL_FILEINFO *fileinfo = nullptr;
  if (VL_fileinfo_create(&fileinfo) != 0 || VL_fileinfo_set_name(fileinfo, path.c_str()) != 0 ||
      VL_fileinfo_set_type(fileinfo, VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT, nullptr) != 0 ||
      VL_file_open(fileinfo) != 0)
    fail("the file could not be opened");
  VL_STREAM *file = nullptr;
  if (VL_stream_create(connection, &file) != 0 ||
      VL_stream_query_from_file(file, fileinfo, 2, columns) != 0 || VL_stream_execute(file) != 0)
    fail("no stream from the file");
  VL_STREAM *insert = insert_stream(connection, kTo);
  int32_t id = 0, rows = 0;
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(file)) == 0) {
    if (VL_stream_get_integer(file, 1, &id) != 0 || VL_stream_get_shape(file, 2, shape) != 0)
      fail("a record could not be read");
    insert_row(insert, id, shape);
    ++rows;
  }
  if (status != -4)
    fail("reading the file ended with " + std::to_string(status));
  finish_inserts(insert);
  VL_stream_free(file);
  VL_file_close(fileinfo);
  VL_fileinfo_free(fileinfo);
  return rows;
}

std::string feature_table(VL_LAYERINFO *layer)
{
  return "f" + std::to_string(layer->layer_id);
}

// COPY of the feature table out to memory, then into an empty copy of it.
void copy_pass(PGconn *pg, const std::string &from, const std::string &to, double *out_s,
               double *in_s, int64_t *bytes)
{
  std::string data;
  auto start = Clock::now();
  PGresult *result = PQexec(pg, ("COPY " + from + " TO STDOUT (FORMAT binary)").c_str());
  if (PQresultStatus(result) != PGRES_COPY_OUT)
    fail(std::string("COPY TO: ") + PQerrorMessage(pg));
  PQclear(result);
  char *chunk = nullptr;
  for (int got; (got = PQgetCopyData(pg, &chunk, 0)) > 0;) {
    data.append(chunk, static_cast<size_t>(got));
    PQfreemem(chunk);
  }
  PQclear(PQgetResult(pg));
  *out_s += seconds_since(start);
  *bytes = static_cast<int64_t>(data.size());
  start = Clock::now();
  PQclear(PQexec(pg, ("TRUNCATE " + to).c_str()));
  result = PQexec(pg, ("COPY " + to + " FROM STDIN (FORMAT binary)").c_str());
  if (PQresultStatus(result) != PGRES_COPY_IN)
    fail(std::string("COPY FROM: ") + PQerrorMessage(pg));
  PQclear(result);
  constexpr size_t kPiece = 1 << 20;
  for (size_t at = 0; at < data.size(); at += kPiece)
    if (PQputCopyData(pg, data.data() + at, static_cast<int>(std::min(kPiece, data.size() - at))) !=
        1)
      fail(std::string("COPY FROM: ") + PQerrorMessage(pg));
  if (PQputCopyEnd(pg, nullptr) != 1)
    fail(std::string("COPY FROM: ") + PQerrorMessage(pg));
  result = PQgetResult(pg);
  if (PQresultStatus(result) != PGRES_COMMAND_OK)
    fail(std::string("COPY FROM: ") + PQerrorMessage(pg));
  PQclear(result);
  *in_s += seconds_since(start);
}

int64_t file_bytes(const std::filesystem::path &folder)
{
  int64_t total = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    total += static_cast<int64_t>(entry.file_size());
  return total;
}

} // namespace

int main(int argc, char **argv)
{
  bench::set_program("vlmexport-file-streams-bench");
  const char *programs = std::getenv("VLMHOME");
  const int32_t count = argc > 2 ? std::atoi(argv[2]) : 100000;
  if (argc < 2 || !programs || count < 1)
    fail("usage: VLMHOME=<home> vlmexport-file-streams-bench USER [rows], the password on "
         "standard input");
  const bench::ListenerSessions sessions(programs, argv[1]);
  DB_INSTANCE *instance = sessions.instance();
  PGconn *pg = sessions.pg();
  VL_CONNECTION *connection = sessions.connection();
  VL_COORDREF *coordref = plane();
  VL_LAYERINFO *from = layer_of(instance, connection, coordref, kFrom);
  VL_LAYERINFO *to = layer_of(instance, connection, coordref, kTo);
  empty(connection, kFrom);
  empty(connection, kTo);
  VL_SHAPE *shape = nullptr;
  if (VL_shape_create(coordref, &shape) != 0)
    fail("no shape");
  VL_STREAM *insert = insert_stream(connection, kFrom);
  for (int32_t i = 1; i <= count; ++i) {
    line(i, shape);
    insert_row(insert, i, shape);
  }
  finish_inserts(insert);
  bench::run_sql(instance, "DROP TABLE IF EXISTS ef_copy");
  bench::run_sql(instance,
                 "CREATE TABLE ef_copy AS SELECT * FROM " + feature_table(from) + " WHERE 1 = 0");

  std::string pattern =
      (std::filesystem::temp_directory_path() / "vlmexport-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    fail("no private folder");
  const std::filesystem::path folder = pattern;
  const std::filesystem::path one = folder / "one";
  const std::filesystem::path many = folder / "many";
  std::filesystem::create_directory(one);
  std::filesystem::create_directory(many);

  auto start = Clock::now();
  export_to_file(connection, from, (one / "lines.vlx").string(), shape);
  const double exported = seconds_since(start);
  start = Clock::now();
  export_to_volumes(connection, from, (many / "lines").string(), shape);
  const double volumes = seconds_since(start);
  start = Clock::now();
  fetch_only(connection, shape);
  const double fetched = seconds_since(start);
  start = Clock::now();
  const int32_t imported = import_from_file(connection, (one / "lines.vlx").string(), shape);
  const double import_s = seconds_since(start);
  if (imported != count)
    fail("the import did not read every row");
  double copy_out = 0, copy_in = 0;
  int64_t copy_bytes = 0;
  copy_pass(pg, feature_table(from), "ef_copy", &copy_out, &copy_in, &copy_bytes);

  const double mb_one = file_bytes(one) / 1e6, mb_many = file_bytes(many) / 1e6;
  std::printf("%d rows of a line of %d points; file %.1f MB, COPY data %.1f MB\n", count, kPoints,
              mb_one, copy_bytes / 1e6);
  std::printf("  %-40s %9.2f s %8.1f MB/s  ratio %.2f\n", "export to one volume:", exported,
              mb_one / exported, exported / copy_out);
  std::printf("  %-40s %9.2f s %8.1f MB/s  ratio %.2f\n", "export to 4096-byte volumes:", volumes,
              mb_many / volumes, volumes / copy_out);
  std::printf("  %-40s %9.2f s %8.1f MB/s  ratio %.2f\n", "of which the query and fetch:", fetched,
              mb_one / fetched, fetched / copy_out);
  std::printf("  %-40s %9.2f s %8.1f MB/s  ratio %.2f\n", "import from one volume:", import_s,
              mb_one / import_s, import_s / copy_in);
  std::printf("  %-40s %9.2f s\n  %-40s %9.2f s\n", "COPY TO STDOUT (FORMAT binary):", copy_out,
              "COPY FROM STDIN (FORMAT binary):", copy_in);

  std::filesystem::remove_all(folder);
  VL_shape_free(shape);
  VL_layerinfo_free(from);
  VL_layerinfo_free(to);
  VL_coordref_free(coordref);
  VL_connection_free(connection);
  PQfinish(pg);
  bench::run_sql(instance, "DROP TABLE IF EXISTS ef_copy");
  DB_instance_close(instance);
  return 0;
}
