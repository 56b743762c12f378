// A layer's features exported to an export file and imported back into a
// second layer, through streams bound to the file and streams on the
// listener and a worker: both layers hold the same rows. A file's XML
// documents are imported into a new table with its XML column and
// appended to it again.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "client_statements.h"
#include "export/handle/vlmx_handle.h"
#include "export/helpers/vlmx_helpers.h"
#include "hub_fixture.h"
#include "hub_session.h"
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
#include "vlm_temp_folder.h"
#include "vlm_vlmxfile.h"
#include "vlm_write_api.h"
#include "vlm_xml_api.h"

namespace export_file_end_to_end_test
{
namespace
{

using namespace hub_test;

constexpr int32_t kFeatures = 1000;
constexpr int32_t kImported = 60;

struct Feature {
  std::string name;
  std::vector<double> coordinates;
  bool operator==(const Feature &) const = default;
};

void PrintTo(const Feature &feature, std::ostream *out)
{
  *out << '"' << feature.name << "\" with " << feature.coordinates.size() / 2 << " points";
}

class ExportFileRoundTrip : public ClientSession
{
protected:
  void SetUp() override
  {
    ClientSession::SetUp();
    if (HasFatalFailure())
      return;
    const VL_ENVELOPE extent{0, 0, 10000, 10000};
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
    ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
  }
  void TearDown() override
  {
    VL_shape_free(shape);
    VL_coordref_free(coordref);
    ClientSession::TearDown();
  }
  VL_LAYERINFO *make_layer(const char *table)
  {
    EXPECT_EQ(stream_test::client_statement(connection, std::string("CREATE TABLE ") + table +
                                                            " (ID INTEGER, NAME VARCHAR(40), "
                                                            "SHAPE INTEGER)"),
              0);
    const VL_ENVELOPE extent{0, 0, 10000, 10000};
    VL_LAYERINFO *layer = nullptr;
    EXPECT_EQ(VL_layerinfo_create(coordref, &layer), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, table, "SHAPE"), 0);
    EXPECT_EQ(VL_layerinfo_set_shape_types(layer, VL_LAYER_SHAPE_TYPES), 0);
    EXPECT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
    EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 1000, 0, 0), 0);
    EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
    EXPECT_EQ(VL_layer_create(connection, layer, 10, 8), 0) << connection->error.err_msg1;
    return layer;
  }
  // A line of 2 to 4 points for feature i, every fifth one without a name.
  void feature_shape(int32_t i)
  {
    std::vector<VL_POINT> points;
    for (int32_t p = 0; p < 2 + i % 3; ++p)
      points.push_back({10.0 + (i * 7 + p * 13) % 9000, 20.0 + (i * 11 + p * 3) % 9000});
    ASSERT_EQ(VL_shape_generate_line(static_cast<int32_t>(points.size()), 1, nullptr, points.data(),
                                     nullptr, nullptr, shape),
              0);
  }
  // Rows 1 to `count` through `insert` (closed after): the lines of
  // feature_shape, the name `prefix` and the id, none for every
  // `unnamed_every`th.
  void fill_layer(VL_STREAM *insert, const char *table, int32_t count, const std::string &prefix,
                  int32_t unnamed_every)
  {
    ASSERT_EQ(VL_stream_insert_table(insert, table, 3, columns), 0);
    for (int32_t i = 1; i <= count; ++i) {
      feature_shape(i);
      const std::string name = prefix + " " + std::to_string(i);
      ASSERT_EQ(VL_stream_set_integer(insert, 1, &i), 0);
      ASSERT_EQ(VL_stream_set_string(insert, 2, i % unnamed_every == 0 ? nullptr : name.c_str()),
                0);
      ASSERT_EQ(VL_stream_set_shape(insert, 3, shape), 0);
      ASSERT_EQ(VL_stream_execute(insert), 0) << i << " " << connection->error.err_msg1;
    }
    ASSERT_EQ(VL_stream_close(insert, 1), 0);
  }
  // An export file at `path` for the rows of `layer`, made with the three
  // columns.
  static void create_file(const std::string &path, VL_LAYERINFO *layer, VL_FILEINFO **fileinfo)
  {
    ASSERT_EQ(VL_fileinfo_create(fileinfo), 0);
    ASSERT_EQ(VL_fileinfo_set_name(*fileinfo, path.c_str()), 0);
    ASSERT_EQ(VL_fileinfo_set_type(*fileinfo, VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT, nullptr), 0);
    ASSERT_EQ(VL_fileinfo_set_layerinfo(*fileinfo, layer), 0);
    const VL_COLUMN_DEF file_columns[3] = {
        {"ID", 2, 10, 0, 0, 3}, {"NAME", 5, 40, 0, 1, 3}, {"SHAPE", 8, 0, 0, 1, 3}};
    ASSERT_EQ(VL_file_create(*fileinfo, 3, const_cast<VL_COLUMN_DEF *>(file_columns)), 0);
  }
  std::vector<double> coordinates()
  {
    int32_t count = 0;
    EXPECT_EQ(VL_shape_get_num_points(shape, 0, 0, &count), 0);
    std::vector<VL_POINT> points(static_cast<size_t>(count));
    int32_t parts[2] = {}, subparts[2] = {};
    EXPECT_EQ(VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, parts, subparts, points.data(),
                                      nullptr, nullptr),
              0);
    std::vector<double> flat;
    for (const VL_POINT &p : points) {
      flat.push_back(p.x);
      flat.push_back(p.y);
    }
    return flat;
  }
  // Every row of the table by its id.
  std::map<int32_t, Feature> rows_of(const char *table)
  {
    std::map<int32_t, Feature> rows;
    VL_CONNECTION *reader = connect_client(hub);
    VL_STREAM *stream = nullptr;
    EXPECT_EQ(VL_stream_create(reader, &stream), 0);
    char copy[32] = "";
    std::snprintf(copy, sizeof copy, "%s", table);
    char *tables[] = {copy};
    const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    EXPECT_EQ(VL_stream_query(stream, 3, columns, &construct), 0) << stream->last_error.err_msg1;
    EXPECT_EQ(VL_stream_execute(stream), 0);
    VL_ERROR_CODE status = 0;
    size_t fetched = 0;
    while ((status = VL_stream_fetch(stream)) == 0) {
      int32_t id = 0;
      char name[41] = "";
      EXPECT_EQ(VL_stream_get_integer(stream, 1, &id), 0);
      const VL_ERROR_CODE named = VL_stream_get_string(stream, 2, name);
      EXPECT_TRUE(named == 0 || named == -1004) << named;
      EXPECT_EQ(VL_stream_get_shape(stream, 3, shape), 0);
      rows[id] = {name, coordinates()};
      ++fetched;
    }
    EXPECT_EQ(status, -4);
    EXPECT_EQ(fetched, rows.size()) << table << ": each id once";
    VL_stream_free(stream);
    VL_connection_free(reader);
    return rows;
  }
  VL_COORDREF *coordref = nullptr;
  VL_SHAPE *shape = nullptr;
  char id_column[3] = "ID", name_column[5] = "NAME", shape_column[6] = "SHAPE";
  char *columns[3] = {id_column, name_column, shape_column};
};

// Copies the current row of `from` into `to` and executes it.
void copy_row(VL_STREAM *from, VL_STREAM *to, VL_SHAPE *shape)
{
  int32_t id = 0;
  char name[41] = "";
  ASSERT_EQ(VL_stream_get_integer(from, 1, &id), 0);
  ASSERT_EQ(VL_stream_get_shape(from, 3, shape), 0);
  ASSERT_EQ(VL_stream_set_integer(to, 1, &id), 0);
  if (VL_stream_get_string(from, 2, name) == 0)
    ASSERT_EQ(VL_stream_set_string(to, 2, name), 0);
  else
    ASSERT_EQ(VL_stream_set_string(to, 2, nullptr), 0);
  ASSERT_EQ(VL_stream_set_shape(to, 3, shape), 0);
  ASSERT_EQ(VL_stream_execute(to), 0) << id;
}

TEST_F(ExportFileRoundTrip, ALayerExportedToAFileAndImportedBackHoldsTheSameRows)
{
  VL_LAYERINFO *source = make_layer("E2E_EXPORT_FROM");
  VL_LAYERINFO *target = make_layer("E2E_EXPORT_TO");
  VL_STREAM *insert = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &insert), 0);
  ASSERT_NO_FATAL_FAILURE(fill_layer(insert, "E2E_EXPORT_FROM", kFeatures, "feature", 5));

  // Export: the layer's rows queried and each written to the file.
  VlmTempFolder folder{"export-file"};
  const std::string path = folder.file("features.vlx");
  VL_FILEINFO *fileinfo = nullptr;
  ASSERT_NO_FATAL_FAILURE(create_file(path, source, &fileinfo));
  VL_STREAM *query = nullptr, *file = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &query), 0);
  ASSERT_EQ(VL_stream_create(connection, &file), 0);
  char from[] = "E2E_EXPORT_FROM";
  char *tables[] = {from};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_stream_query(query, 3, columns, &construct), 0);
  ASSERT_EQ(VL_stream_execute(query), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_stream_insert_into_file(file, fileinfo, 3, columns), 0);
  int32_t exported = 0;
  while (VL_stream_fetch(query) == 0) {
    copy_row(query, file, shape);
    ++exported;
  }
  EXPECT_EQ(exported, kFeatures);
  ASSERT_EQ(VL_file_close(fileinfo), 0);
  ASSERT_EQ(VL_stream_close(query, 1), 0);
  ASSERT_EQ(VL_stream_close(file, 1), 0);

  // Import: the file's records read and inserted into the second layer.
  ASSERT_EQ(VL_file_open(fileinfo), 0);
  ASSERT_EQ(VL_stream_query_from_file(file, fileinfo, 3, columns), 0);
  ASSERT_EQ(VL_stream_execute(file), 0);
  ASSERT_EQ(VL_stream_insert_table(insert, "E2E_EXPORT_TO", 3, columns), 0);
  int32_t imported = 0;
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(file)) == 0) {
    copy_row(file, insert, shape);
    ++imported;
  }
  EXPECT_EQ(status, -4);
  EXPECT_EQ(imported, kFeatures);
  ASSERT_EQ(VL_stream_close(insert, 1), 0);
  ASSERT_EQ(VL_file_close(fileinfo), 0);
  VL_stream_free(insert);
  VL_stream_free(query);
  VL_stream_free(file);
  VL_fileinfo_free(fileinfo);

  const std::map<int32_t, Feature> exported_rows = rows_of("E2E_EXPORT_FROM");
  const std::map<int32_t, Feature> imported_rows = rows_of("E2E_EXPORT_TO");
  ASSERT_EQ(exported_rows.size(), static_cast<size_t>(kFeatures));
  EXPECT_EQ(imported_rows, exported_rows);
  EXPECT_EQ(exported_rows.at(5).name, "");
  EXPECT_EQ(exported_rows.at(7).name, "feature 7");
  EXPECT_EQ(exported_rows.at(7).coordinates.size(), 6u);
  VL_layerinfo_free(source);
  VL_layerinfo_free(target);
}

// The file's records, read with the import calls, inserted into `table`
// through a stream: ID, NAME and SHAPE by the handle's column positions.
void insert_records(VL_CONNECTION *connection, VL_VLMXINFO *handle, const char *table,
                    char **columns)
{
  const int16_t id =
      static_cast<int16_t>(VLS_get_coldefs_id("ID", handle->column_count, handle->column_defs));
  const int16_t name =
      static_cast<int16_t>(VLS_get_coldefs_id("NAME", handle->column_count, handle->column_defs));
  ASSERT_GE(id, 0);
  ASSERT_GE(name, 0);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  ASSERT_EQ(VL_stream_insert_table(stream, table, 3, columns), 0);
  VL_ERROR_CODE status = 0;
  int32_t records = 0;
  while ((status = VL_vlmxfile_read_record(handle)) == 0) {
    ASSERT_EQ(VL_stream_set_integer(stream, 1, static_cast<int32_t *>(handle->values[id])), 0);
    ASSERT_EQ(VL_stream_set_string(stream, 2,
                                   handle->indicators[name] == 2
                                       ? static_cast<const char *>(handle->values[name])
                                       : nullptr),
              0);
    ASSERT_EQ(VL_stream_set_shape(stream, 3, handle->shape), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
    ++records;
  }
  EXPECT_EQ(status, -4);
  EXPECT_EQ(records, kImported);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  VL_stream_free(stream);
}

// A layer made for an import is in load-only mode until the import ends.
void end_load_only(VL_CONNECTION *connection, const char *table)
{
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &layer), 0);
  ASSERT_EQ(VL_layer_get_info(connection, table, "SHAPE", layer), 0);
  EXPECT_EQ(VL_layerinfo_set_load_mode(layer, 0), 0);
  EXPECT_EQ(VL_layer_alter(connection, layer), 0) << connection->error.err_msg1;
  VL_layerinfo_free(layer);
}

// The file opened with the import calls, for a connection.
VL_VLMXINFO *opened(const std::string &path, VL_CONNECTION *connection)
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  EXPECT_EQ(VL_vlmxfile_open_handle(handle, path.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(VL_vlmxfile_read_header(handle), 0);
  EXPECT_EQ(VL_vlmxinfo_set_vlm_connection(handle, connection), 0);
  return handle;
}

TEST_F(ExportFileRoundTrip, AFileImportedIntoANewLayerAndReplacingItHoldsTheSameRows)
{
  VL_LAYERINFO *source = make_layer("E2E_IMPORT_FROM");
  VL_STREAM *insert = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &insert), 0);
  ASSERT_NO_FATAL_FAILURE(fill_layer(insert, "E2E_IMPORT_FROM", kImported, "place", 4));

  // The layer exported through a stream bound to the file.
  VlmTempFolder folder{"import-file"};
  const std::string path = folder.file("places.vlx");
  VL_FILEINFO *fileinfo = nullptr;
  ASSERT_NO_FATAL_FAILURE(create_file(path, source, &fileinfo));
  VL_STREAM *file = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &file), 0);
  char from[] = "E2E_IMPORT_FROM";
  char *tables[] = {from};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_stream_query(insert, 3, columns, &construct), 0);
  ASSERT_EQ(VL_stream_execute(insert), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_stream_insert_into_file(file, fileinfo, 3, columns), 0);
  while (VL_stream_fetch(insert) == 0)
    copy_row(insert, file, shape);
  ASSERT_EQ(VL_file_close(fileinfo), 0);
  VL_stream_free(insert);
  VL_stream_free(file);
  VL_fileinfo_free(fileinfo);

  // A new layer and its table made from the file's definitions.
  VL_VLMXINFO *handle = opened(path, connection);
  VL_LAYERINFO *made = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &made), 0);
  const double grid[4] = {1000, 0, 0, 0};
  ASSERT_EQ(VL_vlmxfile_set_new_layerinfo(handle, "", "E2E_IMPORT_NEW", "SHAPE", "", 1, grid, "", 1,
                                          0, made),
            0)
      << connection->error.err_msg1;
  ASSERT_EQ(VL_vlmxfile_alloc_feature(handle), 0);
  ASSERT_EQ(VL_vlmxfile_create_table(handle, "E2E_IMPORT_NEW", "", made, nullptr, nullptr), 0)
      << connection->error.err_msg1;
  insert_records(connection, handle, "E2E_IMPORT_NEW", columns);
  ASSERT_EQ(VL_vlmxfile_close_handle(handle), 0);
  end_load_only(connection, "E2E_IMPORT_NEW");
  const std::map<int32_t, Feature> exported = rows_of("E2E_IMPORT_FROM");
  ASSERT_EQ(exported.size(), static_cast<size_t>(kImported));
  EXPECT_EQ(rows_of("E2E_IMPORT_NEW"), exported);

  // Replacing the new layer's rows from the same file leaves them as they were.
  handle = opened(path, connection);
  int32_t load_only = -1;
  ASSERT_EQ(
      VL_vlmxfile_open_layer(handle, "E2E_IMPORT_NEW", "SHAPE", VLX_OPCODE_REPLACE, &load_only), 0)
      << connection->error.err_msg1;
  insert_records(connection, handle, "E2E_IMPORT_NEW", columns);
  ASSERT_EQ(VL_vlmxfile_close_handle(handle), 0);
  EXPECT_EQ(rows_of("E2E_IMPORT_NEW"), exported);
  VL_layerinfo_free(made);
  VL_layerinfo_free(source);
}

// The documents of a table's XML column, "id:text" in the order of the
// ids ("id:" for a row without one).
std::string documents_of(const char *table, const VL_XMLCOLUMNINFO &column)
{
  const std::string rows = stream_test::client_table(table);
  const std::string documents =
      stream_test::client_table("vlm_xml_doc" + std::to_string(column.column_id));
  return worker_test::worker_database->superuser(
      "SELECT string_agg(r.id || ':' || coalesce(convert_from(d.xml_doc, 'UTF8'), ''), ';' "
      "ORDER BY r.id, d.xml_doc) FROM " +
      rows + " r LEFT JOIN " + documents + " d ON d.vlm_xml_id = r.doc");
}

// Every record of the file inserted into the table's ID and DOC columns.
void insert_documents(VL_CONNECTION *connection, VL_VLMXINFO *handle, const char *table)
{
  const int16_t id =
      static_cast<int16_t>(VLS_get_coldefs_id("ID", handle->column_count, handle->column_defs));
  ASSERT_GE(id, 0);
  ASSERT_GE(handle->xml_column_index, 0);
  char id_column[] = "ID", doc_column[] = "DOC";
  char *columns[] = {id_column, doc_column};
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  ASSERT_EQ(VL_stream_insert_table(stream, table, 2, columns), 0) << connection->error.err_msg1;
  VL_ERROR_CODE status = 0;
  while ((status = VL_vlmxfile_read_record(handle)) == 0) {
    ASSERT_EQ(VL_stream_set_integer(stream, 1, static_cast<int32_t *>(handle->values[id])), 0);
    const bool has_document = handle->indicators[handle->xml_column_index] == 2;
    ASSERT_EQ(VL_stream_set_xml(stream, 2, has_document ? handle->xmldoc : nullptr), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  }
  EXPECT_EQ(status, -4);
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  VL_stream_free(stream);
}

TEST_F(ExportFileRoundTrip, XmlDocumentsAreImportedIntoANewTableAndAppendedToIt)
{
  VL_table_delete(connection, "E2E_DOCS_NEW");
  VlmTempFolder folder{"xml-file"};
  const std::string path = folder.file("documents.vlx");
  {
    // The file: ID and DOC, the third record without a document.
    VL_XMLCOLUMNINFO *column = nullptr;
    ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
    ASSERT_EQ(VL_xmlcolumninfo_set_xml_column(column, "E2E_DOCS_FROM", "DOC"), 0);
    VL_VLMXINFO *out = nullptr;
    ASSERT_EQ(VL_vlmxinfo_create(&out), 0);
    const VL_COLUMN_DEF file_columns[] = {{"ID", 2, 10, 0, 0, 3}, {"DOC", 10, 0, 0, 1, 3}};
    ASSERT_EQ(VL_vlmxinfo_set_column_def(out, 2, file_columns), 0);
    ASSERT_EQ(VL_vlmxinfo_set_xmlcolinfo(out, column), 0);
    ASSERT_EQ(VL_vlmxfile_create_handle(out, path.c_str(), VLX_VERSION_900, 0), 0);
    ASSERT_EQ(VL_vlmxfile_write_header(out), 0);
    ASSERT_EQ(VL_vlmxfile_alloc_feature(out), 0);
    for (int32_t n = 1; n <= 4; ++n) {
      std::string text = "<part><n>" + std::to_string(n) + "</n></part>";
      *static_cast<int32_t *>(out->values[0]) = n;
      out->indicators[0] = 2;
      out->indicators[1] = n == 3 ? 1 : 2;
      out->xmldoc->text = text.data();
      out->xmldoc->length = static_cast<int32_t>(text.size());
      ASSERT_EQ(VL_vlmxfile_write_record(out), 0);
      out->xmldoc->text = nullptr; // the loop's own text
      out->xmldoc->length = 0;
    }
    ASSERT_EQ(VL_vlmxfile_close_handle(out), 0);
    VL_xmlcolumninfo_free(column);
  }

  // A new table and its XML column made from the file's definitions; the
  // documents kept as text.
  VL_VLMXINFO *handle = opened(path, connection);
  VL_XMLCOLUMNINFO *made = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&made), 0);
  ASSERT_EQ(VL_vlmxfile_set_new_xmlcolinfo(handle, "", "E2E_DOCS_NEW", "DOC", "", 1, made), 0)
      << connection->error.err_msg1;
  ASSERT_EQ(VL_xmlcolumninfo_set_uncompress_mode(made), 0);
  ASSERT_EQ(VL_vlmxfile_alloc_feature(handle), 0);
  ASSERT_EQ(VL_vlmxfile_create_table(handle, "E2E_DOCS_NEW", "", nullptr, nullptr, made), 0)
      << connection->error.err_msg1;
  EXPECT_GT(made->column_id, 0) << "read back";
  insert_documents(connection, handle, "E2E_DOCS_NEW");
  ASSERT_EQ(VL_vlmxfile_close_handle(handle), 0);
  const std::string once = "1:<part><n>1</n></part>;2:<part><n>2</n></part>;3:;"
                           "4:<part><n>4</n></part>";
  EXPECT_EQ(documents_of("e2e_docs_new", *made), once);
  // A second column of the name is refused.
  handle = opened(path, connection);
  VL_XMLCOLUMNINFO *again = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&again), 0);
  EXPECT_EQ(VL_vlmxfile_set_new_xmlcolinfo(handle, "", "E2E_DOCS_NEW", "DOC", "", 1, again), -331);
  VL_xmlcolumninfo_free(again);

  // The same file appended through the table's XML column.
  int32_t load_only = -1;
  ASSERT_EQ(VL_vlmxfile_open_table(handle, "E2E_DOCS_NEW", nullptr, nullptr, nullptr, nullptr,
                                   "DOC", nullptr, VLX_OPCODE_APPEND, &load_only),
            0)
      << connection->error.err_msg1;
  ASSERT_EQ(VL_vlmxfile_alloc_feature(handle), 0);
  insert_documents(connection, handle, "E2E_DOCS_NEW");
  ASSERT_EQ(VL_vlmxfile_close_handle(handle), 0);
  EXPECT_EQ(documents_of("e2e_docs_new", *made),
            "1:<part><n>1</n></part>;1:<part><n>1</n></part>;2:<part><n>2</n></part>;"
            "2:<part><n>2</n></part>;3:;3:;4:<part><n>4</n></part>;4:<part><n>4</n></part>");

  // Opened for export, the handle takes the table's XML column and columns.
  VL_VLMXINFO *exporting = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&exporting), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(exporting, connection), 0);
  ASSERT_EQ(VL_vlmxfile_open_table(exporting, "E2E_DOCS_NEW", nullptr, nullptr, nullptr, nullptr,
                                   "DOC", nullptr, VLX_OPCODE_INIT, &load_only),
            0)
      << connection->error.err_msg1;
  EXPECT_TRUE(exporting->has_xml);
  ASSERT_NE(exporting->xmlcolinfo, nullptr);
  EXPECT_EQ(exporting->xmlcolinfo->column_id, made->column_id);
  EXPECT_EQ(exporting->column_count, 2);
  VL_vlmxinfo_free(exporting);
  EXPECT_EQ(VL_table_delete(connection, "E2E_DOCS_NEW"), 0) << connection->error.err_msg1;
  VL_xmlcolumninfo_free(made);
}

} // namespace
} // namespace export_file_end_to_end_test
