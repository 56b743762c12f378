// Layers made and removed on the live cluster, through the worker's
// operations and requests 3 and 4: a layer per feature-table storage kind
// with its definition, tables, trigger, grant and registration; refusals
// before anything is written; failures after the definition that leave
// nothing behind; removal and emptying of a layer with features.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/layer_storage.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "gk_coordref.h"
#include "layers/storage/layer_tables.h"
#include "main/handlers/tests/handler_harness.h"
#include "query/layer_query/query_setup.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers.h"
#include "schema/server_callbacks.h"
#include "schema/tables.h"
#include "schema/tests/database/system_schema.h"
#include "schema/tests/database/worker_instance.h"
#include "vlm_channel_records.h"
#include "vlm_dbquery.h"
#include "vlm_dbstream.h"
#include "vlm_dbtrans.h"
#include "vlm_smlocks.h"
#include "vlm_smserver.h"

namespace vlmdb::test::layer_creation_test
{
namespace
{

struct LayerCreation : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
    set_keyword("LOB_KW", {{"GEOMETRY_STORAGE", "VLMLOB"}});
    set_keyword("BAD_KW",
                {{"GEOMETRY_STORAGE", "VLMBINARY"}, {"F_STORAGE", "PCTFREE 5; DROP TABLE roads"}});
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.geometry_columns");
    superuser("DELETE FROM vlm.layers");
    superuser("DELETE FROM vlm.table_registry");
    worker.open(conn, "creation");
    conn.default_precision = 32;
    for (const char *table : {"roads", "roads_w", "roads_l", "lanes"})
      ddl(std::string("DROP TABLE ") + table);
    // The storage tables of earlier tests' layers.
    superuser(std::string("DO $$DECLARE t text; BEGIN FOR t IN SELECT tablename FROM pg_tables "
                          "WHERE schemaname = lower('") +
              test_user() +
              "') AND tablename ~ '^[fs][0-9]+$' LOOP EXECUTE 'DROP TABLE ' || lower('" +
              test_user() + "') || '.' || t; END LOOP; END$$");
    ASSERT_EQ(ddl("CREATE TABLE roads (id INTEGER, shape INTEGER)"), 0);
    ASSERT_EQ(ddl("INSERT INTO roads (id) VALUES (1)"), 0);
    ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
    coordref->xyUnits = 1000;
  }
  void TearDown() override
  {
    GkCoordRefFree(coordref);
    WorkerInstance::close(conn);
  }
  int32_t ddl(const std::string &sql)
  {
    return db_execute_ddlsql(conn.dbms, sql.c_str(), 0, DB_EXEC_COMMIT);
  }
  // A client's record of a layer on ROADS.SHAPE.
  VL_LAYERINFO record(int32_t eflags = 0x10, const char *keyword = "", const char *table = "roads")
  {
    VL_LAYERINFO layer{};
    std::memcpy(layer.tag, "LaY", 4);
    std::snprintf(layer.table, sizeof layer.table, "%s", table);
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "shape");
    std::snprintf(layer.layer_config, sizeof layer.layer_config, "%s", keyword);
    std::snprintf(layer.description, sizeof layer.description, "roads");
    layer.eflags = eflags;
    layer.grid_sizes[0] = 100;
    layer.envelope = {0, 0, 1000, 1000};
    layer.minimum_id = 1;
    layer.coordref = coordref;
    return layer;
  }
  std::string query(const std::string &sql)
  {
    return superuser(sql);
  }
  // What a layer leaves in the database: definition rows, tables of layer
  // ids, delete-cascade triggers, the administrator's grant, registrations.
  std::string traces()
  {
    const std::string owner = std::string("lower('") + test_user() + "')";
    return query(
        "SELECT (SELECT count(*) FROM vlm.layers) || '|' || "
        "(SELECT count(*) FROM vlm.geometry_columns) || '|' || "
        "(SELECT count(*) FROM pg_tables WHERE schemaname = " +
        owner +
        " AND tablename ~ '^[fs][0-9]+$') || '|' || "
        "(SELECT count(*) FROM pg_trigger WHERE tgname ILIKE 'spcol_del_cascade_%') || "
        "'|' || (SELECT count(*) FROM oracompat.all_tab_privs WHERE lower(table_name) LIKE "
        "'roads%' AND grantee = 'VLM') || '|' || "
        "(SELECT count(*) FROM vlm.table_registry)");
  }

  // A layer on ROADS with two features, one named by the table's row.
  int32_t layer_with_features()
  {
    VL_LAYERINFO layer = record();
    EXPECT_EQ(layer_create(&conn, &layer, 0, 0), 0) << conn.error.err_msg1;
    const std::string features = std::string(test_user()) + ".f" + std::to_string(layer.layer_id);
    superuser("INSERT INTO " + features +
              " (fid, numofpts, entity, eminx, eminy, emaxx, emaxy, area, len) VALUES "
              "(1, 1, 1, 0, 0, 1, 1, 0, 0), (2, 1, 1, 0, 0, 1, 1, 0, 0)");
    EXPECT_EQ(ddl("UPDATE roads SET shape = 1"), 0) << conn.error.err_msg1;
    return layer.layer_id;
  }

  // Another worker's connection, with the server's callbacks: what a later
  // reader of the layer's records sees.
  struct Reader {
    Reader()
    {
      server_callbacks_fill(&worker.init, &conn);
      worker.open(conn, "reader");
    }
    ~Reader()
    {
      WorkerInstance::close(conn);
    }
    WorkerInstance worker;
    Server_Connection conn{};
  };

  WorkerInstance worker;
  Server_Connection conn{};
  VL_COORDREF *coordref = nullptr;
};

TEST_F(LayerCreation, EveryFeatureTableKindGetsItsRowTablesTriggerGrantAndRegistration)
{
  struct Case {
    const char *what;
    const char *table;
    int32_t eflags;
    const char *keyword;
    int32_t storage;
  } cases[] = {
      {"the DEFAULTS keyword", "roads", 0x10, "", DB_LAYER_STORAGE_BINARY},
      {"well-known binary", "roads_w", 0x10 | DB_LAYER_STORAGE_WKB, "", DB_LAYER_STORAGE_WKB},
      {"a BLOB keyword", "roads_l", 0x10, "LOB_KW", DB_LAYER_STORAGE_BLOB},
  };
  std::string expected;
  for (const Case &c : cases) {
    if (c.table != std::string("roads"))
      ASSERT_EQ(ddl(std::string("CREATE TABLE ") + c.table + " (shape INTEGER)"), 0);
    VL_LAYERINFO layer = record(c.eflags, c.keyword, c.table);
    ASSERT_EQ(layer_create(&conn, &layer, 100, 5), 0)
        << c.what << ": " << conn.error.err_msg1 << conn.error.err_msg2;
    EXPECT_GT(layer.layer_id, 0) << c.what;
    EXPECT_STREQ(layer.owner, test_user()) << c.what;
    EXPECT_EQ(layer.eflags, 0x10 | c.storage) << c.what;
    expected += std::string(expected.empty() ? "" : ",") + layer.table + "|" +
                std::to_string(0x10 | c.storage) + "|" + (c.keyword[0] ? c.keyword : "DEFAULTS") +
                "|" + test_user();
  }
  EXPECT_EQ(query("SELECT string_agg(table_name || '|' || eflags || '|' || layer_config || '|' || "
                  "owner, ',' ORDER BY layer_id) FROM vlm.layers"),
            expected);
  EXPECT_EQ(traces(), "3|3|6|3|3|3");
  EXPECT_EQ(query("SELECT string_agg(DISTINCT object_flags::text, ',') FROM vlm.table_registry"),
            "4");
}

TEST_F(LayerCreation, AFailureAfterTheDefinitionLeavesNoPartOfTheLayer)
{
  // The storage keyword's clause fails the tables; a spatial column that
  // holds values fails its set-up; a table whose registration already has
  // a layer fails the registration, the last step before the commit.
  VL_LAYERINFO bad_clause = record(0x10, "BAD_KW");
  EXPECT_EQ(layer_create(&conn, &bad_clause, 0, 0), -87);
  EXPECT_EQ(traces(), "0|0|0|0|0|0");

  ASSERT_EQ(ddl("UPDATE roads SET shape = 5"), 0);
  VL_LAYERINFO holding = record();
  EXPECT_EQ(layer_create(&conn, &holding, 0, 0), -129);
  EXPECT_EQ(traces(), "0|0|0|0|0|0");
  ASSERT_EQ(ddl("UPDATE roads SET shape = NULL"), 0);

  superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, object_flags, "
            "registration_date) VALUES (8, 'ROADS', '" +
            std::string(test_user()) + "', 4, 1000)");
  ASSERT_EQ(SM_shared_registration_touch(conn.sm_server), 0);
  VL_LAYERINFO registered = record();
  EXPECT_EQ(layer_create(&conn, &registered, 0, 0), -19);
  EXPECT_EQ(traces(), "0|0|0|0|0|1");
  EXPECT_EQ(conn.error.vlm_error, -19);
}

TEST_F(LayerCreation, RefusalsWriteNothing)
{
  superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, rowid_column, "
            "object_flags, registration_date) VALUES (8, 'ROADS', '" +
            std::string(test_user()) + "', 'ID', 9, 1000)");
  ASSERT_EQ(SM_shared_registration_touch(conn.sm_server), 0);
  struct Case {
    const char *what;
    void (*change)(VL_LAYERINFO &);
    VL_ERROR_CODE status;
  } cases[] = {
      {"load-only on a multiversioned table", [](VL_LAYERINFO &l) { l.eflags |= 0x100000; }, -299},
      {"normalized on a multiversioned table",
       [](VL_LAYERINFO &l) { l.eflags |= static_cast<int32_t>(0x80000000u); }, -166},
      {"3D well-known binary", [](VL_LAYERINFO &l) { l.eflags |= 0x02000000 | 0x10000; }, -400},
      {"precisions that disagree", [](VL_LAYERINFO &l) { l.coordref->precisionFlags = 1; }, -375},
      {"a table of another user", [](VL_LAYERINFO &l) { std::strcpy(l.table, "OTHER.ROADS"); },
       -96},
      {"a spatial column named like its table",
       [](VL_LAYERINFO &l) { std::strcpy(l.spatial_column, "ROADS"); }, -161},
      {"an Oracle Spatial layer over an INTEGER column of a wider table",
       [](VL_LAYERINFO &l) { l.eflags |= 0x04000000; }, -114},
  };
  for (const Case &c : cases) {
    VL_LAYERINFO layer = record();
    c.change(layer);
    EXPECT_EQ(layer_create(&conn, &layer, 0, 0), c.status)
        << c.what << ": " << conn.error.err_msg1 << conn.error.err_msg2;
    coordref->precisionFlags = 0;
  }
  EXPECT_EQ(traces(), "0|0|0|0|0|1");
}

// Envelopes of zero width or height and ranges with equal ends are kept as
// they are; only a minimum above its maximum makes a range empty. The
// layer's record as every later reader gets it.
TEST_F(LayerCreation, RangesOfOneValueAreKept)
{
  constexpr double kEmpty = 9.999e35;
  struct Case {
    const char *what;
    VL_ENVELOPE envelope;
    VL_ZMEXTENT zm; // minz, minm, maxz, maxm
    VL_ENVELOPE stored;
    VL_ZMEXTENT stored_zm;
  } cases[] = {
      {"zero width", {5, 0, 5, 1000}, {1, 2, 3, 4}, {5, 0, 5, 1000}, {1, 2, 3, 4}},
      {"zero height", {0, 5, 1000, 5}, {1, 2, 3, 4}, {0, 5, 1000, 5}, {1, 2, 3, 4}},
      {"equal z and m ends",
       {0, 0, 1000, 1000},
       {7, -3, 7, -3},
       {0, 0, 1000, 1000},
       {7, -3, 7, -3}},
      {"maxima below minima",
       {10, 0, 5, 1000},
       {7, 4, 6, 3},
       {kEmpty, kEmpty, -kEmpty, -kEmpty},
       {kEmpty, kEmpty, -kEmpty, -kEmpty}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    VL_LAYERINFO layer = record();
    layer.envelope = c.envelope;
    layer.zm_extent = c.zm;
    ASSERT_EQ(layer_create(&conn, &layer, 0, 0), 0) << conn.error.err_msg1;
    Reader reader;
    VL_LAYERINFO *read = nullptr;
    ASSERT_EQ(DB_layer_get_info(reader.conn.dbms, nullptr, layer.layer_id, &read), 0);
    const VL_ENVELOPE &e = read->envelope;
    EXPECT_EQ((std::vector<double>{e.minx, e.miny, e.maxx, e.maxy}),
              (std::vector<double>{c.stored.minx, c.stored.miny, c.stored.maxx, c.stored.maxy}));
    const VL_ZMEXTENT &zm = read->zm_extent;
    EXPECT_EQ((std::vector<double>{zm.minz, zm.maxz, zm.minm, zm.maxm}),
              (std::vector<double>{c.stored_zm.minz, c.stored_zm.maxz, c.stored_zm.minm,
                                   c.stored_zm.maxm}));
    ASSERT_EQ(layer_remove(&conn, "roads", "shape", 1), 0) << conn.error.err_msg1;
  }
}

// An existing SDO_GEOMETRY table with its metadata row becomes a layer
// with its definition, geometry column row and registration (its key as
// row-id column), without a spatial index made for it.
TEST_F(LayerCreation, AnExistingSpatialTableIsRegisteredAsItStands)
{
  ddl("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'LANES'");
  ASSERT_EQ(ddl("CREATE TABLE lanes (id INTEGER PRIMARY KEY, shape MDSYS.SDO_GEOMETRY)"), 0);
  ASSERT_EQ(ddl("INSERT INTO USER_SDO_GEOM_METADATA (TABLE_NAME, COLUMN_NAME, DIMINFO) VALUES "
                "('LANES', 'SHAPE', MDSYS.SDO_DIM_ARRAY(MDSYS.SDO_DIM_ELEMENT('X', 0, 1000, "
                "0.005), MDSYS.SDO_DIM_ELEMENT('Y', 0, 1000, 0.005)))"),
            0)
      << conn.error.err_msg1;
  // Named as the discovery of spatial tables names them.
  VL_LAYERINFO layer = record(0x10 | DB_LAYER_STORAGE_SDO | 0x20, "", "LANES");
  std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
  std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
  layer.grid_sizes[0] = -2;
  EXPECT_EQ(layer_create(&conn, &layer, 0, 0), 0) << conn.error.err_msg1;
  EXPECT_EQ(query("SELECT count(*) || '|' || min(lower(rowid_column)) FROM vlm.table_registry "
                  "WHERE table_name = 'LANES'"),
            "1|id");
  EXPECT_EQ(query("SELECT count(*) FROM vlm.layers WHERE table_name = 'LANES' AND layer_id = " +
                  std::to_string(layer.layer_id)),
            "1");
  EXPECT_EQ(query("SELECT count(*) FROM mdsys.spatial_index WHERE table_oid = '" +
                  std::string(test_user()) + ".lanes'::regclass"),
            "0");
}

// An SDO layer whose column cannot be set up leaves neither its
// definition nor the metadata row its storage step wrote.
TEST_F(LayerCreation, AnSdoColumnThatCannotBeSetUpLeavesNoMetadataRow)
{
  ddl("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'LANES'");
  ASSERT_EQ(ddl("CREATE TABLE lanes (shape INTEGER)"), 0);
  ASSERT_EQ(ddl("INSERT INTO lanes VALUES (7)"), 0);
  VL_LAYERINFO layer = record(0x10 | DB_LAYER_STORAGE_SDO, "", "LANES");
  std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
  layer.grid_sizes[0] = -2;
  EXPECT_EQ(layer_create(&conn, &layer, 0, 0), -220) << conn.error.err_msg1;
  EXPECT_EQ(query("SELECT count(*) FROM oracompat.all_sdo_geom_metadata WHERE table_name = "
                  "'LANES'"),
            "0");
  EXPECT_EQ(traces(), "0|0|0|0|0|0");
  EXPECT_EQ(query("SELECT count(*) FROM " + std::string(test_user()) + ".lanes"), "1");
}

// Two SDO layers on tables without a row-id column, in one schema: each
// table's OBJECTID gets its unique index under its own registration id.
TEST_F(LayerCreation, TwoSdoTablesWithoutKeysGetRowIdIndexesOfTheirOwn)
{
  std::string ids;
  for (const char *table : {"LANES", "ROADS_W"}) {
    ddl(std::string("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = '") + table + "'");
    ASSERT_EQ(ddl(std::string("CREATE TABLE ") + table + " (name VARCHAR2(8))"), 0);
    VL_LAYERINFO layer = record(0x10 | DB_LAYER_STORAGE_SDO, "", table);
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    layer.grid_sizes[0] = -2;
    ASSERT_EQ(layer_create(&conn, &layer, 0, 0), 0) << table << ": " << conn.error.err_msg1;
    const std::string id = query("SELECT registration_id || '|' || lower(rowid_column) FROM "
                                 "vlm.table_registry WHERE table_name = '" +
                                 std::string(table) + "'");
    ids += id.substr(0, id.find('|')) + ",";
    EXPECT_EQ(id.substr(id.find('|')), "|objectid");
    EXPECT_EQ(query("SELECT count(*) FROM pg_indexes WHERE schemaname = lower('" +
                    std::string(test_user()) + "') AND tablename = lower('" + table +
                    "') AND indexname = lower('R" + id.substr(0, id.find('|')) + "_VLM_ROWID_UK')"),
              "1")
        << table;
    ASSERT_EQ(ddl(std::string("INSERT INTO ") + table + " (objectid, name) VALUES (1, 'a')"), 0);
    EXPECT_NE(ddl(std::string("INSERT INTO ") + table + " (objectid, name) VALUES (1, 'b')"), 0);
  }
  EXPECT_EQ(query("SELECT count(*) FROM pg_indexes WHERE indexname = 'r0_vlm_rowid_uk'"), "0")
      << ids;
}

// An Oracle Spatial layer's table keeps the layer flag in its registration,
// whether the table came with its column or the layer made it: a query of
// the table finds its layer through that flag and describes the column as
// shapes, and a second layer on a table the layer made is refused (-19).
TEST_F(LayerCreation, AnSdoLayersRegistrationKeepsItsLayerFlag)
{
  const std::string metadata = "INSERT INTO USER_SDO_GEOM_METADATA (TABLE_NAME, COLUMN_NAME, "
                               "DIMINFO) VALUES ('LANES', 'SHAPE', MDSYS.SDO_DIM_ARRAY("
                               "MDSYS.SDO_DIM_ELEMENT('X', 0, 1000, 0.005), "
                               "MDSYS.SDO_DIM_ELEMENT('Y', 0, 1000, 0.005)))";
  // The type a query of LANES.SHAPE describes its column with, on another
  // worker's connection.
  const auto described_type = [&] {
    Reader reader;
    DB_STREAM *stream = nullptr;
    EXPECT_EQ(DB_stream_init(&stream, reader.conn.dbms, test_user(), "s", VL_STREAM_SPEC{}), 0);
    char shape[] = "SHAPE", lanes[] = "LANES";
    char *columns[] = {shape}, *tables[] = {lanes};
    VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    VL_QUERYINFO info{};
    VLS_initialize_queryinfo(&info);
    info.num_columns = 1;
    info.columns = columns;
    info.construct = &construct;
    int16_t count = 0;
    VL_COLUMN_DEF *described = nullptr;
    int32_t type = -1;
    if (DB_stream_init_query_layer(stream, &info, nullptr, nullptr, nullptr) == 0 &&
        DB_stream_describe_sql(stream, nullptr, &count, &described, nullptr) == 0 && count == 1)
      type = described[0].vlm_type;
    DB_stream_free(stream);
    std::free(stream);
    return type;
  };
  struct Case {
    const char *what;
    const char *table;
    bool existing;
    VL_ERROR_CODE second_layer; // on column SHAPE2; 0: not tried
  } cases[] = {
      {"an existing spatial table",
       "CREATE TABLE lanes (id INTEGER PRIMARY KEY, shape MDSYS.SDO_GEOMETRY)", true, 0},
      {"a column the layer makes", "CREATE TABLE lanes (name VARCHAR2(8))", false, -19},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    superuser("DELETE FROM vlm.geometry_columns");
    superuser("DELETE FROM vlm.layers");
    superuser("DELETE FROM vlm.table_registry");
    ASSERT_EQ(SM_shared_registration_touch(conn.sm_server), 0);
    ddl("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'LANES'");
    ddl("DROP TABLE lanes");
    ASSERT_EQ(ddl(c.table), 0);
    if (c.existing)
      ASSERT_EQ(ddl(metadata), 0) << conn.error.err_msg1;
    VL_LAYERINFO layer = record(0x10 | DB_LAYER_STORAGE_SDO | (c.existing ? 0x20 : 0), "", "LANES");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
    layer.grid_sizes[0] = -2;
    ASSERT_EQ(layer_create(&conn, &layer, 0, 0), 0) << conn.error.err_msg1;
    EXPECT_EQ(described_type(), VL_SHAPE_TYPE);
    if (c.second_layer != 0) {
      VL_LAYERINFO second = layer;
      std::snprintf(second.spatial_column, sizeof second.spatial_column, "SHAPE2");
      EXPECT_EQ(layer_create(&conn, &second, 0, 0), c.second_layer) << conn.error.err_msg1;
      EXPECT_EQ(query("SELECT count(*) FROM vlm.layers WHERE table_name = 'LANES'"), "1");
    }
  }
}

TEST_F(LayerCreation, TheServersDefaultPrecisionAndAnUnbuildableIndexAreSettled)
{
  // A layer that chose no precision takes the server's 64 bits.
  conn.default_precision = 64;
  VL_LAYERINFO layer = record();
  layer.layer_mask = 0x4;
  coordref->precisionFlags = 0x2;
  ASSERT_EQ(layer_create(&conn, &layer, 0, 0), 0) << conn.error.err_msg1;
  EXPECT_EQ(layer.eflags & 0x80, 0x80);
  EXPECT_EQ(layer.layer_mask, 0);
  EXPECT_EQ(coordref->precisionFlags, 1u);

  // A fixed index cannot be built on a feature table: the layer is made
  // without one and the warning is the answer.
  ASSERT_EQ(ddl("CREATE TABLE lanes (shape INTEGER)"), 0);
  conn.default_precision = 32;
  coordref->precisionFlags = 0;
  VL_LAYERINFO fixed = record();
  std::strcpy(fixed.table, "lanes");
  fixed.grid_sizes[0] = -3;
  fixed.grid_sizes[1] = 8;
  EXPECT_EQ(layer_create(&conn, &fixed, 0, 0), -1012);
  EXPECT_EQ(
      query("SELECT gsize1 || '|' || (eflags::bigint & 1073741824 <> 0) FROM vlm.layers WHERE "
            "table_name = 'LANES'"),
      "-1|true");
}

TEST_F(LayerCreation, Request3MakesTheLayerThatRequest7ReadsBack)
{
  handler_test::Harness h;
  WorkerInstance request_worker;
  request_worker.open(h.conn, "request");
  VL_LAYERINFO layer = record();
  ASSERT_EQ(CH_write_layer(h.client, &layer), 0);
  ASSERT_EQ(CH_write_long(h.client, 10), 0);
  ASSERT_EQ(CH_write_long(h.client, 5), 0);
  EXPECT_EQ(h.run(3), 0) << h.conn.error.err_msg1;
  EXPECT_EQ(h.read_long(), 0);

  ASSERT_EQ(CH_write_string(h.client, "roads"), 0);
  ASSERT_EQ(CH_write_string(h.client, "shape"), 0);
  EXPECT_EQ(h.run(7), 0);
  EXPECT_EQ(h.read_long(), 0);
  VL_LAYERINFO read{};
  ASSERT_EQ(GkCoordRefCreate(&read.coordref), 0);
  EXPECT_EQ(CH_read_layer(h.client, &read), 0);
  EXPECT_STREQ(read.table, "ROADS");
  EXPECT_EQ(read.eflags, 0x10 | DB_LAYER_STORAGE_BINARY);
  EXPECT_EQ(read.grid_sizes[0], 100);
  GkCoordRefFree(read.coordref);
  WorkerInstance::close(h.conn);
}

TEST_F(LayerCreation, RemovalLeavesNoTableTriggerOrDefinitionAndKeepsTheRows)
{
  const int32_t id = layer_with_features();
  ASSERT_EQ(layer_remove(&conn, "roads", "shape", 1), 0) << conn.error.err_msg1;
  // The grant to the administrator and the registration (without its
  // layer flag) stay with the table.
  EXPECT_EQ(traces(), "0|0|0|0|1|1");
  EXPECT_EQ(query("SELECT object_flags FROM vlm.table_registry"), "0");
  EXPECT_EQ(query("SELECT count(*) FROM pg_sequences WHERE schemaname = lower('" +
                  std::string(test_user()) + "') AND sequencename = 'i" + std::to_string(id) + "'"),
            "0");
  EXPECT_EQ(
      query("SELECT count(*) || '|' || count(shape) FROM " + std::string(test_user()) + ".roads"),
      "1|0");
  // Committed: another session sees it gone, and the layer is made again.
  VL_LAYERINFO again = record();
  EXPECT_EQ(layer_create(&conn, &again, 0, 0), 0) << conn.error.err_msg1;
  EXPECT_EQ(traces(), "1|1|2|1|1|1");
}

TEST_F(LayerCreation, ALayerWhoseTableIsGoneIsStillRemoved)
{
  layer_with_features();
  ASSERT_EQ(ddl("DROP TABLE roads"), 0);
  EXPECT_EQ(layer_remove(&conn, "roads", "shape", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(traces(), "0|0|0|0|0|1");
}

TEST_F(LayerCreation, RemovalRefusals)
{
  layer_with_features();
  const std::string indexes = query("SELECT count(*) FROM pg_indexes WHERE tablename = 'roads'");
  EXPECT_EQ(layer_remove(&conn, "roads", "no_such_column", 1), -20);
  // A layer whose tables another session holds is refused at once, before
  // its trigger, index or values are touched.
  const std::string features =
      std::string(test_user()) + ".f" + query("SELECT layer_id FROM vlm.layers");
  Server_Connection other{};
  WorkerInstance other_worker;
  other_worker.open(other, "holder");
  ASSERT_EQ(db_execute_ddlsql(other.dbms, ("LOCK TABLE " + features + " IN ROW SHARE MODE").c_str(),
                              0, DB_EXEC_DEFAULT),
            0)
      << other.error.err_msg1;
  EXPECT_EQ(layer_remove(&conn, "roads", "shape", 1), -21);
  EXPECT_EQ(layer_remove(&conn, "roads", "shape", 0), -21);
  db_transaction_rollback(other.dbms);
  WorkerInstance::close(other);
  EXPECT_EQ(traces(), "1|1|2|1|1|1");
  EXPECT_EQ(query("SELECT count(*) FROM pg_indexes WHERE tablename = 'roads'"), indexes);
  EXPECT_EQ(query("SELECT count(shape) FROM " + std::string(test_user()) + ".roads"), "1");
}

TEST_F(LayerCreation, EmptyingKeepsTheLayer)
{
  const int32_t id = layer_with_features();
  ASSERT_EQ(layer_remove(&conn, "roads", "shape", 0), 0) << conn.error.err_msg1;
  EXPECT_EQ(traces(), "1|1|2|1|1|1");
  EXPECT_EQ(query("SELECT (SELECT count(*) FROM " + std::string(test_user()) + ".f" +
                  std::to_string(id) + ") || '|' || (SELECT count(shape) FROM " + test_user() +
                  ".roads)"),
            "0|0");

  // The layer is left unlocked.
  EXPECT_EQ(lock_layer(&conn, "roads", "shape", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(free_lock(&conn, "roads", "shape"), 0);
}

TEST_F(LayerCreation, ViewLayersAreNotEmptiedAndGoWithTheirBase)
{
  const int32_t base = layer_with_features();
  ddl("DROP VIEW roads_v");
  ASSERT_EQ(ddl("CREATE VIEW roads_v AS SELECT id, shape FROM roads"), 0) << conn.error.err_msg1;
  // A view layer over it, as the view creation makes one.
  VL_LAYERINFO view = record(0x10 | DB_LAYER_STORAGE_BINARY | 0x20000000, "DEFAULTS", "ROADS_V");
  std::snprintf(view.owner, sizeof view.owner, "%s", test_user());
  view.layer_id = Hub_Layer_Obtain_Number(&conn);
  view.base_layer_id = base;
  ASSERT_EQ(Hub_Layer_Insert_Def(&conn, &view), 0) << conn.error.err_msg1;
  superuser("UPDATE vlm.layers SET base_layer_id = " + std::to_string(base) +
            " WHERE layer_id = " + std::to_string(view.layer_id));
  ASSERT_EQ(DB_layer_create_views(conn.dbms, view.layer_id, "ROADS_V", view.eflags, base), 0)
      << conn.error.err_msg1;
  ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  ASSERT_EQ(SM_layer_touch(conn.sm_server, view.layer_id), 0);
  // A view layer is not emptied, and its lock is given back.
  EXPECT_EQ(layer_remove(&conn, "roads_v", "shape", 0), -251);
  Server_Connection other{};
  WorkerInstance other_worker;
  other_worker.open(other, "other");
  EXPECT_EQ(SM_lock_add(other.sm_server, view.layer_id, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(SM_lock_delete(other.sm_server, view.layer_id), 0);
  WorkerInstance::close(other);

  ASSERT_EQ(layer_remove(&conn, "roads", "shape", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(traces(), "0|0|0|0|1|1");
  EXPECT_EQ(query("SELECT count(*) FROM pg_views WHERE viewname ~ '^[fs][0-9]+$'"), "0");
  EXPECT_EQ(ddl("DROP VIEW roads_v"), 0);
}

// A view showing the layer's spatial column gets its view layer; one that
// cannot be made leaves neither view nor registration nor definition; the
// base table's removal takes the view layer with it.
TEST_F(LayerCreation, ViewsOfTheSpatialColumnGetTheirViewLayer)
{
  const int32_t base = layer_with_features();
  ddl("DROP VIEW roads_v");
  char id[] = "ID", shape[] = "SHAPE", roads[] = "ROADS";
  char *columns[] = {id, shape};
  char *tables[] = {roads};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  const std::string base_features = std::string(test_user()) + ".f" + std::to_string(base);
  const auto view_traces = [&] {
    return query(
        "SELECT (SELECT count(*) FROM vlm.layers WHERE table_name = 'ROADS_V') || '|' "
        "|| (SELECT count(*) FROM vlm.table_registry WHERE table_name = 'ROADS_V') || "
        "'|' || (SELECT count(*) FROM pg_views WHERE viewname ~ '^(roads_v|[fs][0-9]+)$')");
  };

  // The base layer's feature table is hidden: its view cannot be made.
  superuser("ALTER TABLE " + base_features + " RENAME TO hidden_features");
  EXPECT_NE(table_create_view(&conn, "ROADS_V", 2, 2, columns, columns, &construct), 0);
  EXPECT_EQ(view_traces(), "0|0|0");
  superuser("ALTER TABLE " + std::string(test_user()) + ".hidden_features RENAME TO f" +
            std::to_string(base));

  ASSERT_EQ(table_create_view(&conn, "ROADS_V", 2, 2, columns, columns, &construct), 0)
      << conn.error.err_msg1;
  EXPECT_EQ(view_traces(), "1|1|3");
  EXPECT_EQ(query("SELECT (eflags::bigint & 536870912) || '|' || (base_layer_id = " +
                  std::to_string(base) +
                  ") || '|' || spatial_column FROM vlm.layers WHERE "
                  "table_name = 'ROADS_V'"),
            "536870912|true|SHAPE");
  // The view's registration carries the layer and view flags.
  EXPECT_EQ(query("SELECT object_flags::bigint & 132 FROM vlm.table_registry WHERE table_name = "
                  "'ROADS_V'"),
            "132");

  // The view goes with its view layer.
  std::snprintf(conn.user_name, sizeof conn.user_name, "%s", test_user());
  ASSERT_EQ(table_delete(&conn, "ROADS_V", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(view_traces(), "0|0|0");
  // A view layer whose view is gone goes with its base table.
  ASSERT_EQ(table_create_view(&conn, "ROADS_V", 2, 2, columns, columns, &construct), 0)
      << conn.error.err_msg1;
  ASSERT_EQ(ddl("DROP VIEW roads_v"), 0);
  ASSERT_EQ(table_delete(&conn, "roads", 1), 0) << conn.error.err_msg1;
  EXPECT_EQ(query("SELECT count(*) FROM vlm.layers"), "0");
  EXPECT_EQ(query("SELECT count(*) FROM pg_views WHERE viewname ~ '^[fs][0-9]+$'"), "0");
}

TEST_F(LayerCreation, Request4RemovesTheLayer)
{
  layer_with_features();
  handler_test::Harness h;
  WorkerInstance request_worker;
  request_worker.open(h.conn, "request");
  ASSERT_EQ(CH_write_string(h.client, "roads"), 0);
  ASSERT_EQ(CH_write_string(h.client, "shape"), 0);
  ASSERT_EQ(CH_write_long(h.client, 1), 0);
  EXPECT_EQ(h.run(4), 0) << h.conn.error.err_msg1;
  EXPECT_EQ(h.read_long(), 0);
  WorkerInstance::close(h.conn);
  EXPECT_EQ(traces(), "0|0|0|0|1|1");
}

} // namespace
} // namespace vlmdb::test::layer_creation_test
