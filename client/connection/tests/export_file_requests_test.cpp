// Export files that ask the server through the client's calls, against the
// fake worker: the header of the rows a where clause selects, the version
// and state an import writes under, new layer, raster column and XML
// column definitions, the import's table.
#include "test_connection.h"

#include "export/handle/vlmx_handle.h"
#include "export/import/vlmx_import.h"
#include "gk_coordref.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_compressed_feature.h"
#include "vlm_coordref_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_raster_column_api.h"
#include "vlm_registration_api.h"
#include "vlm_state_api.h"
#include "vlm_version_api.h"
#include "vlm_vlmxfile.h"
#include "vlm_xml_api.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace export_file_requests_test
{

namespace
{

using fake::Double;
using fake::Long;
using fake::String;

// The construct must carry the handle's where clause and no tables.
int read_where_clause(CHANLSYS *channel)
{
  VL_SQL_CONSTRUCT construct{};
  if (CH_read_construct(channel, &construct) != 0)
    return -1;
  const bool expected = construct.num_tables == 0 && construct.where != nullptr &&
                        std::strcmp(construct.where, "CLASS = 3") == 0;
  std::free(construct.where);
  std::free(construct.tables);
  return expected ? 0 : -1;
}

fake::Step answered(fake::Step step, fake::Hook more)
{
  step.answer_more = std::move(more);
  return step;
}

fake::Step extent_request(std::vector<fake::Value> answer)
{
  fake::Step step =
      fake::request(LayerGetEnvelope, {String("GIS.ROADS"), String("SHAPE"), Long(0)}, answer);
  step.read_more = read_where_clause;
  return step;
}

VL_LAYERINFO roads_layer()
{
  VL_LAYERINFO layer{};
  std::memcpy(layer.tag, "LaY", 4);
  layer.layer_id = 4;
  layer.envelope = {0, 0, 100, 100};
  layer.eflags = 0x4001F;
  std::strcpy(layer.owner, "GIS");
  std::strcpy(layer.table, "ROADS");
  std::strcpy(layer.spatial_column, "SHAPE");
  layer.minimum_id = 1;
  return layer;
}

// A handle creating a 9.0.0 file in the folder, with the layer, the where
// clause and the connection.
VL_VLMXINFO *selecting_handle(const std::string &path, VL_CONNECTION *connection)
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  const VL_COLUMN_DEF id = {"ID", 2, 4, 0, 0, 3};
  VL_LAYERINFO layer = roads_layer();
  EXPECT_EQ(VL_vlmxinfo_set_column_def(handle, 1, &id), 0);
  EXPECT_EQ(VL_vlmxinfo_set_layerinfo(handle, &layer), 0);
  EXPECT_EQ(VL_vlmxinfo_set_where_clause(handle, "CLASS = 3"), 0);
  EXPECT_EQ(VL_vlmxinfo_set_vlm_connection(handle, connection), 0);
  EXPECT_EQ(VL_vlmxfile_create_handle(handle, path.c_str(), VLX_VERSION_900, 0), 0);
  return handle;
}

VL_ENVELOPE envelope_of(VL_VLMXINFO *handle)
{
  VL_LAYERINFO layer{};
  EXPECT_EQ(VL_vlmxinfo_get_layerinfo(handle, &layer), 0);
  return layer.envelope;
}

TEST(ExportHeader, SelectedRowsCarryTheirExtentAndTheLayerKeepsItsOwn)
{
  TempFolder folder;
  const std::string written = (folder.path / "selected").string();
  const std::string refused = (folder.path / "refused").string();
  TestConnection c(CH_KIND_SOCKET, {extent_request({Long(0), Double(10), Double(20), Double(30),
                                                    Double(40), Double(0), Double(0)}),
                                    extent_request({Long(-20)})});

  VL_VLMXINFO *handle = selecting_handle(written, c.get());
  ASSERT_EQ(VL_vlmxfile_write_header(handle), 0);
  EXPECT_EQ(envelope_of(handle).maxx, 100);
  ASSERT_EQ(VL_vlmxfile_close_handle(handle), 0);

  VL_VLMXINFO *reader = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&reader), 0);
  ASSERT_EQ(VL_vlmxfile_open_handle(reader, written.c_str(), nullptr, nullptr, nullptr, nullptr),
            0);
  ASSERT_EQ(VL_vlmxfile_read_header(reader), 0);
  const VL_ENVELOPE stored = envelope_of(reader);
  EXPECT_EQ(stored.minx, 10);
  EXPECT_EQ(stored.miny, 20);
  EXPECT_EQ(stored.maxx, 30);
  EXPECT_EQ(stored.maxy, 40);
  ASSERT_EQ(VL_vlmxfile_close_handle(reader), 0);

  // The server's refusal is the handle's error; the call answers -1010.
  handle = selecting_handle(refused, c.get());
  EXPECT_EQ(VL_vlmxfile_write_header(handle), -1010);
  VL_ERROR_CODE cause = 0;
  EXPECT_EQ(VL_vlmxinfo_get_error(handle, &cause, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(cause, -20);
  EXPECT_EQ(envelope_of(handle).maxx, 100);
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

fake::Hook send_version(uint32_t access)
{
  return [access](CHANLSYS *channel) {
    VL_VERSIONINFO version{};
    std::memcpy(version.tag, "VeR", 4);
    version.version_id = 5;
    version.state_id = 45;
    if (VL_versioninfo_set_access(&version, static_cast<int32_t>(access)) != 0)
      return -1;
    std::strcpy(version.owner, "editor");
    std::strcpy(version.name, "road_edits");
    return CH_write_version(channel, &version);
  };
}

// The import's writes to a version: the version asked for by name, then
// its owner compared with the connection's user, not with the user name
// the program set.
TEST(ExportVersion, OnlyTheOwnerWritesIntoAPrivateVersionAndNobodyIntoAProtectedOne)
{
  auto version_steps = [](uint32_t access) {
    return std::vector<fake::Step>{
        fake::request(VersionGetLocks, {String("road_edits")}, {Long(0), Long(0)}),
        answered(fake::request(VersionGet, {String("road_edits")}, {Long(0)}),
                 send_version(access))};
  };
  struct Case {
    const char *what;
    uint32_t access;
    const char *connected_user;
    VL_ERROR_CODE status;
  } cases[] = {{"private, by its owner", VL_VERSION_PRIVATE, "EDITOR", 0},
               {"private, by another user", VL_VERSION_PRIVATE, "SCOTT", -25},
               {"protected, by its owner", VL_VERSION_PROTECTED, nullptr, -25},
               {"public, by anyone", VL_VERSION_PUBLIC, nullptr, 0}};
  for (const Case &c : cases) {
    std::vector<fake::Step> script = version_steps(c.access);
    if (c.connected_user != nullptr)
      script.push_back(fake::request(GetDbUserName, {}, {String(c.connected_user)}));
    TestConnection connection(CH_KIND_SOCKET, script);
    VL_VLMXINFO *handle = nullptr;
    ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
    ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, connection.get()), 0);
    ASSERT_EQ(VL_vlmxinfo_set_version_name(handle, "road_edits"), 0);
    ASSERT_EQ(VL_vlmxinfo_set_user_name(handle, "editor"), 0); // not what decides
    EXPECT_EQ(VL_vlmxfile_init_version_info(handle, 1), c.status) << c.what;
    VL_vlmxinfo_free(handle);
    EXPECT_TRUE(connection.worker->failures().empty()) << c.what;
  }
}

TEST(ExportVersion, LocksAndAMissingNameAreRefusedBeforeTheVersionIsRead)
{
  fake::Step locked = fake::request(VersionGetLocks, {String("road_edits")}, {Long(0), Long(1)});
  locked.answer_more = [](CHANLSYS *channel) {
    VL_VERSION_LOCK lock{};
    std::strcpy(lock.username, "OTHER");
    return CH_write_vl_version_lock_list(channel, &lock, 1);
  };
  TestConnection c(CH_KIND_SOCKET, {locked});
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  EXPECT_EQ(VL_vlmxfile_init_version_info(handle, 1), -126);
  int32_t state = 0, created = 0;
  EXPECT_EQ(VL_vlmxfile_init_state_info(handle, 1, &state, &created), -126);
  ASSERT_EQ(VL_vlmxinfo_set_version_name(handle, "road_edits"), 0);
  EXPECT_EQ(VL_vlmxfile_init_version_info(handle, 1), -25);
  VL_vlmxinfo_free(handle);
  EXPECT_EQ(c.worker->count(VersionGet), 0);
}

fake::Hook send_state(int32_t id, uint32_t closing_time)
{
  return [id, closing_time](CHANLSYS *channel) {
    VL_STATEINFO state{};
    std::memcpy(state.tag, "StA", 4);
    state.id = id;
    std::strcpy(state.owner, "editor");
    state.closing_time = closing_time;
    int32_t bytes = VLS_size_varLONG_array(&id, 1);
    unsigned char block[16];
    VLS_encode_varLONG(id, VLS_encode_varLONG(bytes, block));
    state.lineage = block;
    state.lineage_length = 1;
    return CH_write_state(channel, &state);
  };
}

// A closed state of the version gets an open child to write into.
TEST(ExportState, AClosedStateGetsAnOpenChild)
{
  fake::Step create =
      answered(fake::request(StateCreate, {Long(45)}, {Long(0)}), send_state(46, 9));
  create.read_more = [](CHANLSYS *channel) {
    VL_STATEINFO sent{};
    const int rc = CH_read_state(channel, &sent);
    std::free(sent.lineage);
    return rc;
  };
  TestConnection c(CH_KIND_SOCKET,
                   {answered(fake::request(VersionGet, {String("road_edits")}, {Long(0)}),
                             send_version(VL_VERSION_PUBLIC)),
                    answered(fake::request(StateGet, {Long(45)}, {Long(0)}), send_state(45, 9)),
                    create, fake::request(StateOpen, {Long(46)}, {Long(0)}),
                    answered(fake::request(StateGet, {Long(45)}, {Long(0)}), send_state(45, 0))});
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  ASSERT_EQ(VL_vlmxinfo_set_version_name(handle, "road_edits"), 0);
  ASSERT_EQ(VL_vlmxfile_init_version_info(handle, 0), 0);
  int32_t state = 0, created = 0;
  ASSERT_EQ(VL_vlmxfile_init_state_info(handle, 1, &state, &created), 0);
  EXPECT_EQ(state, 46);
  EXPECT_EQ(created, 1);
  // An open state is written into as it is.
  ASSERT_EQ(VL_vlmxfile_init_state_info(handle, 1, &state, &created), 0);
  EXPECT_EQ(state, 45);
  EXPECT_EQ(created, 0);
  VL_vlmxinfo_free(handle);
  EXPECT_TRUE(c.worker->failures().empty());
}

// A reading handle of a file's layer whose extent reaches 10000 beyond its
// false origin, without a grid index.
VL_VLMXINFO *layer_file_handle(VL_CONNECTION *connection, double units)
{
  VL_VLMXINFO *handle = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
  VL_LAYERINFO layer = roads_layer();
  EXPECT_EQ(GkCoordRefCreate(&layer.coordref), 0);
  layer.coordref->falseX = -5000;
  layer.coordref->falseY = -5000;
  layer.coordref->xyUnits = units;
  layer.envelope = {0, 0, 5000, 3000};
  std::strcpy(layer.layer_config, "ROADS_KW");
  EXPECT_EQ(VL_vlmxinfo_set_layerinfo(handle, &layer), 0);
  GkCoordRefFree(layer.coordref);
  EXPECT_EQ(VL_vlmxinfo_set_vlm_connection(handle, connection), 0);
  return handle;
}

fake::Step no_layer()
{
  return fake::request(GetFeatureTypeByName, {String("GIS.NEWROADS"), String("SHAPE")},
                       {Long(-20)});
}

TEST(ExportNewLayer, DefaultGridsComeFromTheExtentAndTheSettingsFromTheCall)
{
  struct Case {
    double units;
    double grid;
  } cases[] = {{1000, 157}, {1, 256}};
  for (const Case &each : cases) {
    TestConnection c(CH_KIND_SOCKET, {no_layer()});
    VL_VLMXINFO *handle = layer_file_handle(c.get(), each.units);
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(VL_layerinfo_create(nullptr, &layer), 0);
    const double defaults[4] = {0, 0, 0, -5};
    ASSERT_EQ(VL_vlmxfile_set_new_layerinfo(handle, "GIS", "NEWROADS", "SHAPE", "", 1000, defaults,
                                            "  Binary", 0, 64, layer),
              0)
        << each.units;
    double grids[3] = {};
    ASSERT_EQ(VL_layerinfo_get_grid_sizes(layer, &grids[0], &grids[1], &grids[2]), 0);
    EXPECT_EQ(grids[0], each.grid) << each.units;
    EXPECT_STREQ(layer->table, "NEWROADS");
    EXPECT_EQ(layer->minimum_id, 1000u);
    EXPECT_STREQ(layer->layer_config, "DEFAULTS");
    EXPECT_NE(layer->eflags & 0x100000, 0) << "load-only without a version state";
    EXPECT_NE(layer->eflags & 0x20000, 0) << "no autolocking";
    EXPECT_NE(layer->eflags & 0x80, 0) << "64-bit precision";
    EXPECT_EQ(layer->eflags & VL_STORAGE_KINDS, 0x1000000) << "binary storage";
    EXPECT_EQ(layer->layer_mask & 0x4, 0);
    VL_layerinfo_free(layer);
    VL_vlmxinfo_free(handle);
    EXPECT_TRUE(c.worker->failures().empty());
  }
}

TEST(ExportNewLayer, AnExistingLayerOrRasterColumnIsRefused)
{
  fake::Step found =
      fake::request(GetFeatureTypeByName, {String("GIS.NEWROADS"), String("SHAPE")}, {Long(0)});
  found.answer_more = [](CHANLSYS *channel) {
    VL_LAYERINFO *layer = nullptr;
    if (VL_layerinfo_create(nullptr, &layer) != 0)
      return -1;
    VL_layerinfo_set_spatial_column(layer, "NEWROADS", "SHAPE");
    VLS_prepare_coordsys_for_transmission(layer->coordref);
    const int rc = CH_write_layer(channel, layer);
    VL_layerinfo_free(layer);
    return rc;
  };
  TestConnection c(
      CH_KIND_SOCKET,
      {found,
       fake::request(RasterColumnGetByName, {String("GIS.IMAGES"), String("RASTER")}, {Long(-226)}),
       fake::request(RasterColumnGetByName, {String("IMAGES"), String("RASTER")}, {Long(-51)})});
  VL_VLMXINFO *handle = layer_file_handle(c.get(), 1000);
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &layer), 0);
  const double grid[4] = {500, 0, 0, 0};
  EXPECT_EQ(
      VL_vlmxfile_set_new_layerinfo(handle, "GIS", "", "SHAPE", "", 1, grid, "", 1, 32, layer),
      -66);
  EXPECT_EQ(VL_vlmxfile_set_new_layerinfo(handle, "GIS", "NEWROADS", "SHAPE", "", 1, grid, "", 1,
                                          32, layer),
            -19);
  VL_layerinfo_free(layer);

  VL_RASCOLINFO *file_column = nullptr;
  ASSERT_EQ(VL_rascolinfo_create(&file_column), 0);
  std::strcpy(file_column->table_name, "IMAGES");
  std::strcpy(file_column->raster_column, "RASTER");
  std::strcpy(file_column->database_name, "DB");
  file_column->database_name[31] = 'T';
  ASSERT_EQ(VL_vlmxinfo_set_rascolinfo(handle, file_column), 0);
  VL_RASCOLINFO *column = nullptr;
  ASSERT_EQ(VL_rascolinfo_create(&column), 0);
  ASSERT_EQ(VL_vlmxfile_set_new_rascolinfo(handle, "GIS", "IMAGES", "RASTER",
                                           "A_KEYWORD_OF_THIRTY_TWO_LETTERS", 7, column),
            0);
  EXPECT_STREQ(column->config_keyword, "A_KEYWORD_OF_THIRTY_TWO_LETTERS");
  EXPECT_EQ(column->database_name[0], '\0');
  EXPECT_EQ(column->database_name[31], '\0');
  EXPECT_EQ(column->minimum_id, 7u);
  EXPECT_EQ(column->privileges & 0xA, 0xA) << column->privileges;
  EXPECT_EQ(VL_vlmxfile_set_new_rascolinfo(handle, "", "IMAGES", "RASTER", "", 7, column), -51);
  VL_rascolinfo_free(column);
  VL_vlmxinfo_free(handle);
  VL_rascolinfo_free(file_column);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(ExportNewLayer, ARasterKeywordOfThirtyTwoCharactersBecomesTheDefault)
{
  TestConnection c(
      CH_KIND_SOCKET,
      {fake::request(RasterColumnGetByName, {String("IMAGES"), String("RASTER")}, {Long(-226)})});
  VL_VLMXINFO *handle = layer_file_handle(c.get(), 1000);
  VL_RASCOLINFO *file_column = nullptr;
  ASSERT_EQ(VL_rascolinfo_create(&file_column), 0);
  std::strcpy(file_column->table_name, "IMAGES");
  std::strcpy(file_column->raster_column, "RASTER");
  ASSERT_EQ(VL_vlmxinfo_set_rascolinfo(handle, file_column), 0);
  VL_RASCOLINFO *column = nullptr;
  ASSERT_EQ(VL_rascolinfo_create(&column), 0);
  const std::string keyword(32, 'K');
  ASSERT_EQ(VL_vlmxfile_set_new_rascolinfo(handle, nullptr, "IMAGES", "RASTER", keyword.c_str(), 1,
                                           column),
            0);
  EXPECT_STREQ(column->config_keyword, "DEFAULTS");
  VL_rascolinfo_free(column);
  VL_vlmxinfo_free(handle);
  VL_rascolinfo_free(file_column);
  EXPECT_TRUE(c.worker->failures().empty());
}

// Reads what a table creation sends: the definitions and the keyword.
fake::Hook read_definitions(std::vector<VL_COLUMN_DEF> *seen)
{
  return [seen](CHANLSYS *channel) {
    int16_t count = 0;
    VL_COLUMN_DEF *array = nullptr;
    if (CH_read_column_def(channel, &count, &array) != 0)
      return -1;
    seen->assign(array, array + count);
    std::free(array);
    char text[CH_STRING_BUFFER_SIZE];
    return CH_read_string(channel, text);
  };
}

// A file's XML column: DOCS.DOC with the template DOCS_IX of three tags,
// the second without a name.
struct FileXmlColumn {
  FileXmlColumn()
  {
    EXPECT_EQ(VL_xmlcolumninfo_create(&column), 0);
    EXPECT_EQ(VL_xmlcolumninfo_set_xml_column(column, "DOCS", "DOC"), 0);
    VL_XMLINDEXINFO *index = nullptr;
    EXPECT_EQ(VL_xmlindexinfo_create(&index), 0);
    EXPECT_EQ(VL_xmlindexinfo_set_name(index, "DOCS_IX"), 0);
    for (const char *name : {"/a/b", "/a/unnamed", "/a/c"}) {
      VL_XMLTAGINFO *tag = nullptr;
      EXPECT_EQ(VL_xmltaginfo_create(&tag), 0);
      EXPECT_EQ(VL_xmltaginfo_set_name(tag, name), 0);
      EXPECT_EQ(VL_xmltaginfo_set_data_type(tag, 1), 0);
      EXPECT_EQ(VL_xmlindexinfo_add_tag(index, tag), 0);
      VL_xmltaginfo_free(tag);
    }
    std::memset(index->tags[1].tag_name, 0, sizeof index->tags[1].tag_name);
    EXPECT_EQ(VL_xmlcolumninfo_set_index(column, index), 0);
    VL_xmlindexinfo_free(index);
  }
  ~FileXmlColumn()
  {
    VL_xmlcolumninfo_free(column);
  }
  VL_XMLCOLUMNINFO *column = nullptr;
};

fake::Step xml_column_answer(const char *table, VL_ERROR_CODE status)
{
  fake::Step step = fake::request(XmlColumnGetInfo, {String(table), String("DOC")}, {Long(status)});
  if (status == 0)
    step.answer_more = [table](CHANLSYS *channel) {
      VL_XMLCOLUMNINFO column{};
      column.column_id = 8;
      std::snprintf(column.table, sizeof column.table, "%s", table);
      std::strcpy(column.column, "DOC");
      column.minimum_id = 1;
      return CH_write_xml_column(channel, &column);
    };
  return step;
}

// A new XML column takes the names, minimum id and keyword given and a
// copy of the file's template under the index name given, without its
// unnamed tags; an existing column is refused.
TEST(ExportNewXmlColumn, ACopyOfTheFilesColumnTakesTheNamesGiven)
{
  TestConnection c(CH_KIND_SOCKET,
                   {xml_column_answer("GIS.DOCS", 0), xml_column_answer("GIS.NEWDOCS", -343)});
  VL_VLMXINFO *handle = layer_file_handle(c.get(), 1000);
  FileXmlColumn file;
  ASSERT_EQ(VL_vlmxinfo_set_xmlcolinfo(handle, file.column), 0);
  VL_XMLCOLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
  EXPECT_EQ(VL_vlmxfile_set_new_xmlcolinfo(handle, "IX", "GIS.DOCS", "", "", 1, column), -66);
  EXPECT_EQ(VL_vlmxfile_set_new_xmlcolinfo(handle, "IX", "GIS.DOCS", "DOC", "", 1, nullptr), -65);
  EXPECT_EQ(VL_vlmxfile_set_new_xmlcolinfo(handle, "IX", "GIS.DOCS", "DOC", "", 1, column), -331);
  ASSERT_EQ(VL_vlmxfile_set_new_xmlcolinfo(handle, "NEW_IX", "GIS.NEWDOCS", "DOC",
                                           std::string(32, 'K').c_str(), 7, column),
            0);
  EXPECT_STREQ(column->table, "GIS.NEWDOCS");
  EXPECT_STREQ(column->column, "DOC");
  EXPECT_EQ(column->minimum_id, 7);
  EXPECT_STREQ(column->config_keyword, "DEFAULTS");
  ASSERT_NE(column->index, nullptr);
  ASSERT_NE(column->index, file.column->index) << "a copy of its own";
  EXPECT_STREQ(column->index->index_name, "NEW_IX");
  ASSERT_EQ(column->index->num_tags, 2);
  EXPECT_STREQ(column->index->tags[0].tag_name, "/a/b");
  EXPECT_STREQ(column->index->tags[1].tag_name, "/a/c");
  EXPECT_EQ(file.column->index->num_tags, 3) << "the file's record is left as it was";
  VL_xmlcolumninfo_free(column);
  VL_vlmxinfo_free(handle);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

// The import's table gets its XML column last, made by its own request:
// an index name the server finds taken twice becomes "<table>_xmlidx1".
TEST(ExportImportTable, AnXmlColumnWhoseIndexNameIsTakenGetsTheTablesName)
{
  TempFolder folder;
  const std::string path = (folder.path / "docs").string();
  std::vector<VL_COLUMN_DEF> seen;
  fake::Step create =
      fake::request(TableCreate, {String("GIS.NEWDOCS"), fake::Short(1)}, {Long(0)});
  create.read_more = read_definitions(&seen);
  std::vector<std::string> index_names;
  const auto xml_create = [&index_names](VL_ERROR_CODE status) {
    fake::Step step = fake::request(XmlColumnCreate, {}, {Long(status)});
    step.read_more = [&index_names](CHANLSYS *channel) {
      VL_XMLCOLUMNINFO sent{};
      const int rc = CH_read_xml_column(channel, &sent);
      index_names.push_back(sent.index != nullptr ? sent.index->index_name : "");
      if (sent.index)
        std::free(sent.index->tags);
      std::free(sent.index);
      return rc;
    };
    return step;
  };
  TestConnection c(CH_KIND_SOCKET,
                   {xml_column_answer("GIS.NEWDOCS", -343), create, xml_create(-333),
                    xml_create(-333), xml_create(0), xml_column_answer("GIS.NEWDOCS", 0)});
  FileXmlColumn file;
  {
    VL_VLMXINFO *out = nullptr;
    ASSERT_EQ(VL_vlmxinfo_create(&out), 0);
    const VL_COLUMN_DEF columns[] = {{"DOC", 10, 0, 0, 1, 3}, {"ID", 2, 10, 0, 1, 3}};
    ASSERT_EQ(VL_vlmxinfo_set_column_def(out, 2, columns), 0);
    ASSERT_EQ(VL_vlmxinfo_set_xmlcolinfo(out, file.column), 0);
    ASSERT_EQ(VL_vlmxfile_create_handle(out, path.c_str(), VLX_VERSION_900, 0), 0);
    ASSERT_EQ(VL_vlmxfile_write_header(out), 0);
    ASSERT_EQ(VL_vlmxfile_close_handle(out), 0);
  }
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxfile_open_handle(handle, path.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(VL_vlmxfile_read_header(handle), 0);
  ASSERT_EQ(VL_vlmxfile_alloc_feature(handle), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  VL_XMLCOLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
  ASSERT_EQ(VL_vlmxfile_set_new_xmlcolinfo(handle, "IX", "GIS.NEWDOCS", "DOC", "", 1, column), 0);
  ASSERT_EQ(VL_vlmxfile_create_table(handle, "GIS.NEWDOCS", "", nullptr, nullptr, column), 0);
  ASSERT_EQ(seen.size(), 1u) << "the XML column is not sent with the table";
  EXPECT_STREQ(seen[0].column_name, "ID");
  EXPECT_EQ(index_names, (std::vector<std::string>{"IX", "NEWDOCS_xmlidx", "NEWDOCS_xmlidx1"}));
  EXPECT_EQ(column->column_id, 8) << "read back";
  EXPECT_EQ(handle->xml_column_index, 0);
  ASSERT_EQ(handle->map_count, 2);
  EXPECT_EQ(handle->map_file_columns[1], 0);
  EXPECT_EQ(handle->map_target_columns[1], 1);
  EXPECT_STREQ(handle->map_column_names[1], "DOC");
  VL_xmlcolumninfo_free(column);
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

const VL_COLUMN_DEF kImported[] = {{"ID", 2, 12, 0, 1, 3},
                                   {"NAME", 5, 300, 0, 1, 3},
                                   {"CODE", 1, 5, 0, 1, 3},
                                   {"RATIO", 3, 7, 2, 1, 3},
                                   {"TOTAL", 4, 38, 0, 1, 3}};

// A handle over a file holding one record of the imported columns, with a
// name of 300 characters, opened for reading.
VL_VLMXINFO *imported_file(const std::string &path, const VL_COLUMN_DEF *columns, int16_t count,
                           int32_t version = VLX_VERSION_900)
{
  VL_VLMXINFO *out = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&out), 0);
  EXPECT_EQ(VL_vlmxinfo_set_column_def(out, count, columns), 0);
  EXPECT_EQ(VL_vlmxfile_create_handle(out, path.c_str(), version, 0), 0);
  if (version != VLX_VERSION_302) {
    EXPECT_EQ(VL_vlmxfile_write_header(out), 0);
    EXPECT_EQ(VL_vlmxfile_alloc_feature(out), 0);
    for (int16_t i = 0; i < count; ++i)
      out->indicators[i] = 1;
    const int16_t name = 1;
    if (count > name && columns[name].vlm_type == 5) {
      out->indicators[name] = 2;
      std::memset(out->values[name], 'n', 300);
      static_cast<char *>(out->values[name])[300] = '\0';
    }
    EXPECT_EQ(VL_vlmxfile_write_record(out), 0);
    EXPECT_EQ(VL_vlmxfile_close_handle(out), 0);
    EXPECT_EQ(VL_vlmxinfo_create(&out), 0);
    EXPECT_EQ(VL_vlmxfile_open_handle(out, path.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(VL_vlmxfile_read_header(out), 0);
  }
  EXPECT_EQ(VL_vlmxfile_alloc_feature(out), 0);
  return out;
}

TEST(ExportImportTable, StringsLongerThanTheDbmsHoldsAreCutAndReadCut)
{
  TempFolder folder;
  struct Case {
    int32_t dbms_id;
    int32_t name_size;
  } cases[] = {{3, 255}, {1, 300}};
  for (const Case &each : cases) {
    std::vector<VL_COLUMN_DEF> seen;
    fake::Step create =
        fake::request(TableCreate, {String("GIS.PARCELS"), fake::Short(5)}, {Long(0)});
    create.read_more = read_definitions(&seen);
    TestConnection c(CH_KIND_SOCKET, {create});
    const std::string path = (folder.path / ("parcels" + std::to_string(each.dbms_id))).string();
    VL_VLMXINFO *handle = imported_file(path, kImported, 5);
    ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
    handle->dbms_id = each.dbms_id;
    char *messages = nullptr;
    size_t size = 0;
    handle->message_stream = open_memstream(&messages, &size);
    ASSERT_EQ(VL_vlmxfile_create_table(handle, "GIS.PARCELS", "", nullptr, nullptr, nullptr), 0);
    std::fclose(handle->message_stream);
    handle->message_stream = stderr;
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[1].size, each.name_size);
    EXPECT_EQ(seen[0].size, 0) << "an integer wider than 10";
    EXPECT_EQ(seen[2].size, 0) << "a small integer wider than 4";
    EXPECT_EQ(seen[3].size, 0) << "a float wider than 6";
    EXPECT_EQ(seen[3].decimal_digits, 0);
    EXPECT_EQ(seen[4].size, 0) << "a double of 38 without digits";
    EXPECT_EQ(handle->map_count, 5);
    const std::string text(messages, size);
    std::free(messages);
    if (each.dbms_id == 3) {
      EXPECT_EQ(text, "Truncate STRING type attribute columns to DBMS max size, may lose "
                      "information...\n"
                      " Truncate string type column \"NAME\" to size 255 from 300\n");
    } else {
      EXPECT_EQ(text, "");
    }
    // The record is read at the file's width and cut to the column.
    ASSERT_EQ(VL_vlmxfile_read_record(handle), 0);
    EXPECT_EQ(std::strlen(static_cast<char *>(handle->values[1])),
              static_cast<size_t>(each.name_size));
    EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
    EXPECT_TRUE(c.worker->failures().empty());
  }
}

TEST(ExportImportTable, IllegalNamesStopTheCreationBeforeAnythingIsMade)
{
  TempFolder folder;
  TestConnection c(CH_KIND_SOCKET, {});
  for (const char *name : {"SELECT", "A B", "9LIVES"}) {
    const VL_COLUMN_DEF columns[] = {{"ID", 2, 10, 0, 1, 3}, {"", 5, 10, 0, 1, 3}};
    VL_COLUMN_DEF named[2] = {columns[0], columns[1]};
    std::strcpy(named[1].column_name, name);
    VL_VLMXINFO *handle =
        imported_file((folder.path / "illegal").string() + name, named, 2, VLX_VERSION_302);
    ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
    handle->message_stream = std::fopen("/dev/null", "w");
    EXPECT_EQ(VL_vlmxfile_create_table(handle, "PARCELS", "", nullptr, nullptr, nullptr), -292)
        << name;
    std::fclose(handle->message_stream);
    VL_vlmxinfo_free(handle);
  }
  EXPECT_TRUE(c.worker->requests().empty());
}

// The new table is registered with the row-id column: the worker keeps
// the altered record and answers it back.
TEST(ExportImportTable, AnOldFilesObjectIdIsRegisteredAsTheUsersRowIdColumn)
{
  TempFolder folder;
  auto kept = std::make_shared<VL_REGINFO>();
  std::memcpy(kept->tag, "ReG", 4);
  kept->reg_id = 41;
  std::strcpy(kept->table_name, "PARCELS");
  std::strcpy(kept->owner, "GIS");
  std::vector<VL_COLUMN_DEF> seen;
  fake::Step create = fake::request(TableCreate, {String("PARCELS"), fake::Short(2)}, {Long(0)});
  create.read_more = read_definitions(&seen);
  fake::Step get = fake::request(RegistrationGetByName, {String("PARCELS")}, {Long(0)});
  get.answer_more = [kept](CHANLSYS *channel) {
    return CH_write_registration(channel, kept.get());
  };
  fake::Step alter = fake::request(RegistrationAlter, {}, {Long(0)});
  alter.read_more = [kept](CHANLSYS *channel) {
    return CH_read_registration(channel, kept.get()) == 0 && kept->reg_id == 41 ? 0 : -1;
  };
  TestConnection c(CH_KIND_SOCKET, {create, get, alter, get});
  const VL_COLUMN_DEF columns[] = {{"OBJECTID", 2, 10, 0, 0, 3}, {"NAME", 5, 10, 0, 1, 3}};
  VL_VLMXINFO *handle = imported_file((folder.path / "old").string(), columns, 2, VLX_VERSION_302);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  ASSERT_EQ(VL_vlmxfile_create_table(handle, "PARCELS", "", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(handle->rowid_column_index, 0);
  EXPECT_STREQ(handle->rowid_column, "OBJECTID");
  EXPECT_EQ(handle->rowid_kind, 1);
  EXPECT_EQ(handle->target_rowid_kind, 2);
  EXPECT_EQ(handle->registration_id, 41);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].row_id_type, 3) << "made as a plain column, registered after";
  char name[VLMX_KEY_NAME_WIDTH + 1] = "";
  int32_t kind = 0;
  ASSERT_EQ(VL_reginfo_get_rowid_column(kept.get(), name, &kind), 0);
  EXPECT_STREQ(name, "OBJECTID");
  EXPECT_EQ(kind, 2);
  VL_vlmxinfo_free(handle);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

// The new layer's spatial column goes last as an integer column of the
// layer's name; the layer is made and read back.
TEST(ExportImportTable, TheShapeColumnBecomesTheNewLayersColumn)
{
  TempFolder folder;
  const std::string path = (folder.path / "roads").string();
  {
    VL_VLMXINFO *out = layer_file_handle(nullptr, 1000);
    const VL_COLUMN_DEF columns[] = {{"SHAPE", 8, 0, 0, 1, 3}, {"ID", 2, 10, 0, 1, 3}};
    ASSERT_EQ(VL_vlmxinfo_set_column_def(out, 2, columns), 0);
    ASSERT_EQ(VL_vlmxfile_create_handle(out, path.c_str(), VLX_VERSION_900, 0), 0);
    ASSERT_EQ(VL_vlmxfile_write_header(out), 0);
    ASSERT_EQ(VL_vlmxfile_close_handle(out), 0);
  }
  std::vector<VL_COLUMN_DEF> seen;
  fake::Step create =
      fake::request(TableCreate, {String("GIS.NEWROADS"), fake::Short(1)}, {Long(0)});
  create.read_more = read_definitions(&seen);
  fake::Step layer_made = fake::request(LayerCreate, {}, {Long(-1012)});
  std::string made_column;
  layer_made.read_more = [&made_column](CHANLSYS *channel) {
    VL_LAYERINFO seen_layer{};
    VL_COORDREF *coordref = nullptr;
    GkCoordRefCreate(&coordref);
    seen_layer.coordref = coordref;
    const int read = CH_read_layer(channel, &seen_layer);
    std::free(coordref->text);
    coordref->text = nullptr;
    GkCoordRefFree(coordref);
    made_column = seen_layer.spatial_column;
    int32_t initial = 0, average = 0;
    return read == 0 && CH_read_long(channel, &initial) == 0 && CH_read_long(channel, &average) == 0
               ? 0
               : -1;
  };
  fake::Step read_back =
      fake::request(GetFeatureTypeByName, {String("GIS.NEWROADS"), String("GEOM")}, {Long(0)});
  read_back.answer_more = [](CHANLSYS *channel) {
    VL_LAYERINFO *layer = nullptr;
    if (VL_layerinfo_create(nullptr, &layer) != 0)
      return -1;
    VL_layerinfo_set_spatial_column(layer, "NEWROADS", "GEOM");
    layer->layer_id = 31;
    VLS_prepare_coordsys_for_transmission(layer->coordref);
    const int rc = CH_write_layer(channel, layer);
    VL_layerinfo_free(layer);
    return rc;
  };
  fake::Step no_new_layer =
      fake::request(GetFeatureTypeByName, {String("GIS.NEWROADS"), String("GEOM")}, {Long(-20)});
  TestConnection c(CH_KIND_SOCKET, {no_new_layer, create, layer_made, read_back});
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxfile_open_handle(handle, path.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(VL_vlmxfile_read_header(handle), 0);
  ASSERT_EQ(VL_vlmxfile_alloc_feature(handle), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &layer), 0);
  const double grid[4] = {500, 0, 0, 0};
  ASSERT_EQ(VL_vlmxfile_set_new_layerinfo(handle, "GIS", "NEWROADS", "GEOM", "", 1, grid, "", 1, 32,
                                          layer),
            0);
  char *messages = nullptr;
  size_t size = 0;
  handle->message_stream = open_memstream(&messages, &size);
  ASSERT_EQ(VL_vlmxfile_create_table(handle, "GIS.NEWROADS", "", layer, nullptr, nullptr), 0);
  std::fclose(handle->message_stream);
  handle->message_stream = stderr;
  ASSERT_EQ(seen.size(), 1u) << "the shape column is not sent";
  EXPECT_STREQ(seen[0].column_name, "ID");
  EXPECT_EQ(made_column, "GEOM");
  EXPECT_EQ(layer->layer_id, 31) << "read back";
  EXPECT_EQ(handle->map_count, 2);
  EXPECT_EQ(handle->map_file_columns[1], 0);
  EXPECT_EQ(handle->map_target_columns[1], 1);
  EXPECT_STREQ(handle->map_column_names[1], "GEOM");
  EXPECT_EQ(std::string(messages, size).rfind("Spatial index not created:  ", 0), 0u);
  std::free(messages);
  VL_layerinfo_free(layer);
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

fake::Hook send_roads_layer(int32_t privileges, double units)
{
  return [privileges, units](CHANLSYS *channel) {
    VL_LAYERINFO *layer = nullptr;
    if (VL_layerinfo_create(nullptr, &layer) != 0)
      return -1;
    VL_layerinfo_set_spatial_column(layer, "ROADS", "SHAPE");
    VL_layerinfo_set_shape_types(layer, 0x4001F);
    VL_coordref_set_xy(layer->coordref, -5000, -5000, units);
    layer->privileges = privileges;
    layer->layer_id = 4;
    VLS_prepare_coordsys_for_transmission(layer->coordref);
    const int rc = CH_write_layer(channel, layer);
    VL_layerinfo_free(layer);
    return rc;
  };
}

fake::Step roads_layer_step(int32_t privileges, double units = 1000)
{
  return answered(
      fake::request(GetFeatureTypeByName, {String("GIS.ROADS"), String("SHAPE")}, {Long(0)}),
      send_roads_layer(privileges, units));
}

fake::Step roads_table_step(std::vector<VL_COLUMN_DEF> columns)
{
  return answered(
      fake::request(TableDescribe, {String("GIS.ROADS")}, {Long(0)}), [columns](CHANLSYS *channel) {
        return CH_write_column_def(channel, static_cast<int16_t>(columns.size()), columns.data());
      });
}

TEST(ExportOpenLayer, ExportTakesTheLayerAndItsTablesColumns)
{
  TestConnection c(CH_KIND_SOCKET,
                   {roads_layer_step(0x2),
                    roads_table_step({{"ID", 2, 10, 0, 0, 3}, {"SHAPE", 8, 0, 0, 1, 3}}),
                    roads_layer_step(0x8)});
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  int32_t load_only = -1;
  EXPECT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 1, &load_only), -66);
  ASSERT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 4, &load_only), 0);
  EXPECT_EQ(load_only, 0);
  EXPECT_EQ(handle->layer.layer_id, 4);
  ASSERT_EQ(handle->column_count, 2);
  EXPECT_STREQ(handle->column_defs[1].column_name, "SHAPE");
  ASSERT_NE(handle->shape, nullptr);
  EXPECT_EQ(handle->values[1], handle->shape);
  char table[VL_VLMXINFO_TABLE_NAME_SIZE] = "";
  ASSERT_EQ(VL_vlmxinfo_get_table_name(handle, table), 0);
  EXPECT_STREQ(table, "GIS.ROADS");
  // Without select privilege nothing is exported.
  EXPECT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 4, &load_only), -25);
  VL_vlmxinfo_free(handle);
  EXPECT_TRUE(c.worker->failures().empty());
}

// A file of ID, NAME and SHAPE (or the columns given) over the roads
// layer (units 1000).
VL_VLMXINFO *roads_file(const std::string &path,
                        std::vector<VL_COLUMN_DEF> columns = {{"ID", 2, 10, 0, 0, 3},
                                                              {"NAME", 5, 20, 0, 1, 3},
                                                              {"SHAPE", 8, 0, 0, 1, 3}})
{
  VL_VLMXINFO *out = layer_file_handle(nullptr, 1000);
  EXPECT_EQ(VL_vlmxinfo_set_column_def(out, static_cast<int32_t>(columns.size()), columns.data()),
            0);
  EXPECT_EQ(VL_vlmxfile_create_handle(out, path.c_str(), VLX_VERSION_900, 0), 0);
  EXPECT_EQ(VL_vlmxfile_write_header(out), 0);
  EXPECT_EQ(VL_vlmxfile_close_handle(out), 0);
  VL_VLMXINFO *in = nullptr;
  EXPECT_EQ(VL_vlmxinfo_create(&in), 0);
  EXPECT_EQ(VL_vlmxfile_open_handle(in, path.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(VL_vlmxfile_read_header(in), 0);
  return in;
}

TEST(ExportOpenLayer, AppendingComparesTheLayersAndMapsTheColumns)
{
  TempFolder folder;
  const std::string path = (folder.path / "roads").string();
  TestConnection c(
      CH_KIND_SOCKET,
      {roads_layer_step(0x2), roads_layer_step(0x8, 100), roads_layer_step(0x8),
       roads_table_step(
           {{"id", 2, 10, 0, 0, 3}, {"NAME", 5, 40, 0, 1, 3}, {"SHAPE", 8, 0, 0, 1, 3}}),
       roads_layer_step(0x8), fake::request(TableDescribe, {String("GIS.ROADS")}, {Long(-37)})});
  int32_t load_only = -1;
  VL_VLMXINFO *handle = roads_file(path);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  EXPECT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 3, &load_only), -25);
  EXPECT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 3, &load_only), -24);
  VL_ERROR_CODE code = 0;
  int32_t ext = 0;
  char text[VL_ERROR_MSG1_SIZE] = "";
  ASSERT_EQ(VL_vlmxinfo_get_error(handle, &code, &ext, text, nullptr), 0);
  EXPECT_EQ(ext, -3);
  EXPECT_STREQ(text, "INCOMPATIBLE_SCALE_XY");
  ASSERT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 3, &load_only), 0);
  ASSERT_EQ(handle->map_count, 3);
  EXPECT_EQ(handle->map_target_columns[0], 0);
  EXPECT_EQ(handle->spatial_column_index, 2);
  EXPECT_EQ(handle->target_spatial_column_index, 2);
  EXPECT_EQ(handle->values[2], handle->shape);
  // A target table that is not there takes nothing.
  EXPECT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 3, &load_only), -55);
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

fake::Step roads_registration(bool registered)
{
  if (!registered)
    return fake::request(RegistrationGetByName, {String("GIS.ROADS")}, {Long(-220)});
  VL_REGINFO record{};
  std::memcpy(record.tag, "ReG", 4);
  record.reg_id = 9;
  std::strcpy(record.table_name, "ROADS");
  std::strcpy(record.owner, "GIS");
  return answered(fake::request(RegistrationGetByName, {String("GIS.ROADS")}, {Long(0)}),
                  [record](CHANLSYS *channel) { return CH_write_registration(channel, &record); });
}

fake::Step roads_permissions(int32_t privileges)
{
  return fake::request(TableGetPermissions, {String("GIS.ROADS")}, {Long(0), Long(privileges)});
}

TEST(ExportOpenTable, ExportTakesTheRegisteredTablesLayerAndColumns)
{
  TestConnection c(CH_KIND_SOCKET,
                   {roads_registration(true), roads_permissions(0x2), roads_layer_step(0x2),
                    roads_table_step({{"ID", 2, 10, 0, 0, 3}, {"SHAPE", 8, 0, 0, 1, 3}}),
                    roads_registration(false), roads_permissions(0x8)});
  VL_VLMXINFO *handle = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&handle), 0);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  int32_t load_only = -1;
  VL_XMLCOLUMNINFO xml{};
  struct Refused {
    const char *xml_column;
    VL_XMLCOLUMNINFO *xml_record;
    int32_t opcode;
    VL_ERROR_CODE status;
  } refused[] = {{nullptr, nullptr, 1, -66},
                 {nullptr, nullptr, 8, -66},
                 {"DOC", nullptr, 1, -66},
                 {nullptr, &xml, 8, -66}};
  for (const Refused &r : refused)
    EXPECT_EQ(VL_vlmxfile_open_table(handle, "GIS.ROADS", nullptr, nullptr, nullptr, nullptr,
                                     r.xml_column, r.xml_record, r.opcode, &load_only),
              r.status)
        << r.opcode;
  ASSERT_EQ(VL_vlmxfile_open_table(handle, "GIS.ROADS", "SHAPE", nullptr, nullptr, nullptr, nullptr,
                                   nullptr, 4, &load_only),
            0);
  EXPECT_EQ(handle->registration_id, 9);
  EXPECT_TRUE(handle->has_layer);
  EXPECT_EQ(handle->layer.layer_id, 4);
  ASSERT_EQ(handle->column_count, 2);
  EXPECT_STREQ(handle->column_defs[1].column_name, "SHAPE");
  EXPECT_STREQ(handle->table_name, "ROADS") << "the layer's table, as the worker names it";
  // Without select rights on the table nothing opens.
  EXPECT_EQ(VL_vlmxfile_open_table(handle, "GIS.ROADS", "SHAPE", nullptr, nullptr, nullptr, nullptr,
                                   nullptr, 4, &load_only),
            -25);
  VL_vlmxinfo_free(handle);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

TEST(ExportOpenTable, AppendingToAnUnregisteredTableComparesTheLayersAndMapsTheColumns)
{
  TempFolder folder;
  const std::string path = (folder.path / "roads").string();
  const std::vector<VL_COLUMN_DEF> target = {
      {"ID", 2, 10, 0, 0, 3}, {"NAME", 5, 40, 0, 1, 3}, {"SHAPE", 8, 0, 0, 1, 3}};
  TestConnection c(CH_KIND_SOCKET,
                   {roads_registration(false), roads_permissions(0x2), roads_layer_step(0x2),
                    roads_registration(false), roads_permissions(0x2), roads_layer_step(0xA),
                    roads_table_step(target)});
  VL_VLMXINFO *handle = roads_file(path);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  int32_t load_only = -1;
  // The layer grants no inserts.
  EXPECT_EQ(VL_vlmxfile_open_table(handle, "GIS.ROADS", "SHAPE", nullptr, nullptr, nullptr, nullptr,
                                   nullptr, 3, &load_only),
            -25);
  char text[VL_ERROR_MSG1_SIZE] = "";
  ASSERT_EQ(VL_vlmxinfo_get_error(handle, nullptr, nullptr, text, nullptr), 0);
  EXPECT_STREQ(text, "Insert");
  ASSERT_EQ(VL_vlmxfile_open_table(handle, "GIS.ROADS", "SHAPE", nullptr, nullptr, nullptr, nullptr,
                                   nullptr, 3, &load_only),
            0);
  EXPECT_EQ(load_only, 0);
  EXPECT_EQ(handle->map_count, 3);
  EXPECT_EQ(handle->target_spatial_column_index, 2);
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

fake::Step lock_layer(VL_ERROR_CODE status)
{
  return fake::request(LockFeatureType, {String("GIS.ROADS"), String("SHAPE"), Long(1)},
                       {Long(status)});
}

// The table a replace makes: the file's three columns, the shape column
// as an integer column, with the layer's keyword.
fake::Step create_roads_table()
{
  fake::Step step = fake::request(TableCreate, {String("GIS.ROADS")}, {Long(0)});
  step.read_more = [](CHANLSYS *channel) {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    char keyword[256] = "";
    if (CH_read_short(channel, &count) != 0 || CH_read_column_def(channel, &count, &columns) != 0 ||
        CH_read_string(channel, keyword) != 0)
      return -1;
    const bool expected = count == 3 && std::strcmp(columns[2].column_name, "SHAPE") == 0 &&
                          columns[2].vlm_type == 2 && std::strcmp(keyword, "DEFAULTS") == 0;
    std::free(columns);
    return expected ? 0 : -1;
  };
  return step;
}

TEST(ExportOpenLayer, ReplacingNeedsDeleteRightsThenLocksAndEmptiesTheTable)
{
  TempFolder folder;
  const std::string path = (folder.path / "roads").string();
  const std::vector<VL_COLUMN_DEF> target = {
      {"ID", 2, 10, 0, 0, 3}, {"NAME", 5, 20, 0, 1, 3}, {"SHAPE", 8, 0, 0, 1, 3}};
  TestConnection c(CH_KIND_SOCKET,
                   {roads_layer_step(0x8),
                    // A missing table is made from the file's columns, then locked and emptied.
                    roads_layer_step(0x18),
                    fake::request(TableDescribe, {String("GIS.ROADS")}, {Long(-37)}),
                    create_roads_table(), roads_table_step(target), lock_layer(0),
                    fake::request(TableLock, {String("GIS.ROADS"), Long(2)}, {Long(0)}),
                    fake::request(TableDelete, {String("GIS.ROADS"), Long(0)}, {Long(0)}),
                    // A refused layer lock leaves the table alone.
                    roads_layer_step(0x18), roads_table_step(target), lock_layer(-48)});
  int32_t load_only = -1;
  VL_VLMXINFO *handle = roads_file(path);
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  char *messages = nullptr;
  size_t size = 0;
  handle->message_stream = open_memstream(&messages, &size);
  EXPECT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 2, &load_only), -25);
  EXPECT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 2, &load_only), 0);
  EXPECT_EQ(handle->map_count, 3);
  EXPECT_EQ(load_only, 0);
  EXPECT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 2, &load_only), -48);
  std::fclose(handle->message_stream);
  handle->message_stream = stderr;
  EXPECT_EQ(std::string(messages, size), "Unable to create layer lock.\n");
  std::free(messages);
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
  for (const std::string &failure : c.worker->failures())
    ADD_FAILURE() << failure;
}

// The table a replace makes takes the file's names only as plain
// identifiers: nothing is made for a file whose column is no identifier.
TEST(ExportOpenLayer, AReplacedTablesColumnNamesFromTheFileAreCheckedFirst)
{
  TempFolder folder;
  TestConnection c(
      CH_KIND_SOCKET,
      {roads_layer_step(0x18), fake::request(TableDescribe, {String("GIS.ROADS")}, {Long(-37)})});
  VL_VLMXINFO *handle =
      roads_file((folder.path / "roads").string(), {{"ID", 2, 10, 0, 0, 3},
                                                    {"NAME\"; DROP TABLE x; --", 5, 20, 0, 1, 3},
                                                    {"SHAPE", 8, 0, 0, 1, 3}});
  ASSERT_EQ(VL_vlmxinfo_set_vlm_connection(handle, c.get()), 0);
  handle->message_stream = std::fopen("/dev/null", "w");
  int32_t load_only = -1;
  EXPECT_EQ(VL_vlmxfile_open_layer(handle, "GIS.ROADS", "SHAPE", 2, &load_only), -292);
  std::fclose(handle->message_stream);
  handle->message_stream = stderr;
  EXPECT_EQ(VL_vlmxfile_close_handle(handle), 0);
  EXPECT_TRUE(c.worker->failures().empty()) << "no table made";
  EXPECT_EQ(c.worker->count(TableCreate), 0);
}

TEST(ExportKeyColumns, EachKeyIsAnOrdinaryColumnOfBothOfTheSameType)
{
  TestConnection c(CH_KIND_SOCKET,
                   {fake::request(DbmsQualifyRules, {}, {Long(0), Long(53), String(" ..")})});
  const VL_COLUMN_DEF file[] = {{"ID", 2, 10, 0, 0, 3},    {"NAME", 5, 20, 0, 1, 3},
                                {"DATA", 6, 0, 0, 1, 3},   {"SHAPE", 8, 0, 0, 1, 3},
                                {"EXTRA", 2, 10, 0, 1, 3}, {"GEOM", 2, 10, 0, 1, 3}};
  const VL_COLUMN_DEF target[] = {{"id", 2, 10, 0, 0, 3},
                                  {"NAME", 2, 10, 0, 1, 3},
                                  {"DATA", 6, 0, 0, 1, 3},
                                  {"GEOM", 8, 0, 0, 1, 3},
                                  {"SHAPE", 2, 10, 0, 1, 3}};
  struct Case {
    const char *key;
    VL_ERROR_CODE status;
    int32_t ext_code;
    const char *text;
  } cases[] = {
      {"ID", 0, 0, ""},
      {"SHAPE", -1, -10, "Cannot specify Spatial column \"SHAPE\" on VLMX as key."},
      {"MISSING", -38, -9, "Key column \"MISSING\" not found in VLMX export."},
      {"EXTRA", -38, -9, "Key column \"EXTRA\" not found in target table."},
      {"GEOM", -1, -10, "Cannot specify Spatial column \"GEOM\" on target as key."},
      {"NAME", -206, -8, "Column type mismatch on key column \"NAME\"."},
      {"DATA", -1, -10, "Key column \"DATA\" with column type VL_BLOB not allowed."},
  };
  for (const Case &each : cases) {
    VL_VLMXINFO *handle = layer_file_handle(c.get(), 1000);
    ASSERT_EQ(VL_vlmxinfo_set_column_def(handle, 6, file), 0);
    std::strcpy(handle->table_name, "GIS.ROADS");
    const char *keys[] = {each.key};
    ASSERT_EQ(VL_vlmxinfo_set_key_columns(handle, 1, keys), 0);
    EXPECT_EQ(VLS_vlmxfile_check_key_columns(handle, "GEOM", nullptr, nullptr, 5, target),
              each.status)
        << each.key;
    VL_ERROR_CODE code = 0;
    int32_t ext = 0;
    char text[VL_ERROR_MSG1_SIZE] = "";
    ASSERT_EQ(VL_vlmxinfo_get_error(handle, &code, &ext, text, nullptr), 0);
    EXPECT_EQ(ext, each.ext_code) << each.key;
    EXPECT_STREQ(text, each.text) << each.key;
    if (each.status == 0) {
      EXPECT_EQ(handle->key_file_columns[0], 0);
      EXPECT_EQ(handle->key_target_columns[0], 0);
      EXPECT_STREQ(handle->key_qualified_names[0], "GIS.ROADS.ID");
    }
    VL_vlmxinfo_free(handle);
  }
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace export_file_requests_test
