// LONG RAW columns and feature tables converted to BLOB and back: values
// byte-equal, indexes made again, nothing left behind, -308 for nothing
// to convert, and a column's values kept when a step after its drop fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/describe/describe.h"
#include "core/layer_storage.h"
#include "layers/migration/binary_conversion.h"
#include "layers/storage/layer_tables.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kBinaryLines = DB_LAYER_STORAGE_BINARY | 0x4;
constexpr int32_t kBlobLines = DB_LAYER_STORAGE_BLOB | 0x4;

TEST(BinaryConversionTable, LongTableNamesShareOneName)
{
  EXPECT_EQ(db_binary_conversion_table("ROADS"), "ROADS__BC");
  EXPECT_EQ(db_binary_conversion_table("ABCDEFGHIJKLMNOPQRSTUVWXY"), // 25
            "ABCDEFGHIJKLMNOPQRSTUVWXY__BC");
  EXPECT_EQ(db_binary_conversion_table("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "\"_ATTR_BIN_CONV_TBL_\"");
}

class BinaryConversion : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1);
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    for (const char *table :
         {"F7", "S7", "F7__BC", "ROADS", "ROADS__BC", kLongName, "\"_ATTR_BIN_CONV_TBL_\""}) {
      c.sql(std::string("DROP TABLE ") + table);
    }
    ASSERT_EQ(c.sql("CREATE TABLE roads (id INTEGER, shape INTEGER, photo LONG RAW)"), 0);
  }
  // Layer 7 on ROADS with its tables.
  void make_layer(int32_t eflags)
  {
    LayerRow row;
    row.layer_id = 7;
    row.owner = test_user();
    row.eflags = eflags;
    add_layer(row);
    ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", eflags, 0, 0, ""), 0)
        << c->error.err_msg1;
    VL_LAYERINFO *cached = nullptr;
    ASSERT_EQ(DB_layer_get_info(c.get(), nullptr, 7, &cached), 0);
    layer = *cached;
  }
  // `rows` features (fids from `first`) and business rows, with distinct bytes.
  void fill(int32_t rows, int32_t first = 1)
  {
    const std::string range = "generate_series(" + std::to_string(first) + ", " +
                              std::to_string(first + rows - 1) + ") g";
    query("INSERT INTO f7 (fid, numofpts, entity, eminx, eminy, emaxx, emaxy, area, len, points) "
          "SELECT g, 2, 4, 0, 0, g, g, 0, g, decode(md5(g::text) || md5((g + 1)::text), 'hex') "
          "FROM " +
          range);
    query("INSERT INTO roads (id, shape, photo) SELECT g, g, decode(repeat(md5(g::text), g % 7 "
          "+ 1), 'hex') FROM " +
          range);
  }
  std::string query(const std::string &sql)
  {
    db_transaction_commit(c.get());
    return superuser("SET search_path = " + std::string(test_user()) + "; " + sql);
  }
  // A digest of the rows' bytes and their count.
  std::string digest(const char *table, const char *column, const char *key)
  {
    return query(std::string("SELECT count(*) || ':' || md5(coalesce(string_agg(encode(") + column +
                 ", 'hex'), ',' ORDER BY " + key + "), '')) FROM " + table);
  }
  // The Oracle type code of the column as the database describes it.
  int32_t type_of(const char *table, const char *column)
  {
    DB_PARAM_DESC *columns = nullptr;
    int32_t count = 0, type = -1;
    EXPECT_EQ(db_oci_describe_all_columns(c.get(), test_user(), table, &columns, &count), 0);
    for (int32_t i = 0; i < count; ++i)
      if (strncasecmp(columns[i].name, column, columns[i].name_length) == 0)
        type = columns[i].data_type;
    std::free(columns);
    return type;
  }
  std::string leftovers()
  {
    return query("SELECT coalesce(string_agg(tablename, ',' ORDER BY tablename), '-') FROM "
                 "pg_tables WHERE tablename LIKE '%\\_\\_bc' OR tablename LIKE "
                 "'\\_attr\\_bin\\_conv%'");
  }
  std::string indexes()
  {
    return query("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes WHERE "
                 "tablename = 'f7' AND indexname LIKE 'f7\\_%' AND indexname NOT LIKE '%rowid$'");
  }

  static constexpr const char *kLongName = "ROADS_OF_THE_WHOLE_COUNTY_A"; // 27
  LayersConnection c;
  VL_LAYERINFO layer{};
  int32_t storage = 0, columns = 0, features = 0;
};

TEST_F(BinaryConversion, ALayerGoesToBlobAndBackByteEqual)
{
  make_layer(kBinaryLines);
  fill(250);
  const std::string points = digest("f7", "points", "fid");
  const std::string photos = digest("roads", "photo", "id");
  ASSERT_EQ(c.sql("GRANT SELECT ON F7 TO VLM"), 0);
  c->autocommit_interval = 60; // commits inside the copies
  ASSERT_EQ(DB_convert_binary_layer(c.get(), &layer, 1, &storage, nullptr, &columns, &features), 0)
      << c->error.err_msg1;
  EXPECT_EQ(storage, DB_LAYER_STORAGE_BLOB);
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(features, 1);
  EXPECT_EQ(type_of("F7", "POINTS"), 113);
  EXPECT_EQ(type_of("ROADS", "PHOTO"), 113);
  EXPECT_EQ(digest("f7", "points", "fid"), points);
  EXPECT_EQ(digest("roads", "photo", "id"), photos);
  EXPECT_EQ(indexes(), "f7_area_ix2,f7_len_ix3,f7_uk1");
  EXPECT_EQ(query("SELECT has_table_privilege('vlm', 'f7', 'SELECT')"), "t");
  EXPECT_EQ(leftovers(), "-");

  layer.eflags = kBlobLines;
  ASSERT_EQ(DB_convert_binary_layer(c.get(), &layer, 0, &storage, nullptr, &columns, &features), 0)
      << c->error.err_msg1;
  EXPECT_EQ(storage, DB_LAYER_STORAGE_BINARY);
  EXPECT_EQ(type_of("F7", "POINTS"), 24);
  EXPECT_EQ(type_of("ROADS", "PHOTO"), 24);
  EXPECT_EQ(digest("f7", "points", "fid"), points);
  EXPECT_EQ(digest("roads", "photo", "id"), photos);
  EXPECT_EQ(leftovers(), "-");
}

TEST_F(BinaryConversion, FeatureTablesOfAnyFidsAndNothingToConvert)
{
  make_layer(kBinaryLines);
  ASSERT_EQ(c.sql("ALTER TABLE roads DROP COLUMN photo"), 0);
  // An empty feature table converts; its business table has no column to.
  ASSERT_EQ(DB_convert_binary_layer(c.get(), &layer, 1, &storage, nullptr, &columns, &features), 0)
      << c->error.err_msg1;
  EXPECT_EQ(columns, 0);
  EXPECT_EQ(features, 1);
  EXPECT_EQ(type_of("F7", "POINTS"), 113);
  // Converting it again finds nothing.
  layer.eflags = kBlobLines;
  EXPECT_EQ(DB_convert_binary_layer(c.get(), &layer, 1, &storage, nullptr, &columns, &features),
            DB_NO_BINARY_COLUMNS);
  // Fids from 250 on, and exactly 100 of them, come back whole.
  query("INSERT INTO f7 (fid, numofpts, entity, eminx, eminy, emaxx, emaxy, area, len, points) "
        "SELECT g, 1, 1, 0, 0, 1, 1, 0, 0, decode(md5(g::text), 'hex') FROM generate_series(250, "
        "349) g");
  const std::string points = digest("f7", "points", "fid");
  ASSERT_EQ(DB_convert_binary_layer(c.get(), &layer, 0, &storage, nullptr, &columns, &features), 0)
      << c->error.err_msg1;
  EXPECT_EQ(digest("f7", "points", "fid"), points);
  EXPECT_EQ(points.substr(0, 4), "100:");
}

TEST_F(BinaryConversion, AnnotationTextGoesWithTheFeatures)
{
  make_layer(kBinaryLines | DB_LAYER_ANNOTATION);
  fill(3);
  query("UPDATE f7 SET anno_text = 'label ' || fid");
  ASSERT_EQ(DB_convert_binary_layer(c.get(), &layer, 1, &storage, nullptr, &columns, &features), 0)
      << c->error.err_msg1;
  EXPECT_EQ(query("SELECT string_agg(anno_text, ',' ORDER BY fid) FROM f7"),
            "label 1,label 2,label 3");
}

TEST_F(BinaryConversion, TablesOfLongNamesConvertThroughTheSharedTable)
{
  ASSERT_EQ(c.sql(std::string("CREATE TABLE ") + kLongName + " (id INTEGER, a LONG RAW)"), 0);
  query(std::string("INSERT INTO ") + kLongName +
        " SELECT g, decode(md5(g::text), 'hex') FROM generate_series(1, 3) g");
  const std::string before = digest(kLongName, "a", "id");
  VL_REGINFO registration{};
  std::snprintf(registration.owner, sizeof registration.owner, "%s", test_user());
  std::snprintf(registration.table_name, sizeof registration.table_name, "%s", kLongName);
  ASSERT_EQ(DB_convert_binary_table(c.get(), &registration, 1), 0) << c->error.err_msg1;
  EXPECT_EQ(type_of(kLongName, "A"), 113);
  EXPECT_EQ(digest(kLongName, "a", "id"), before);
  // Nothing left to convert is no failure for a table.
  EXPECT_EQ(DB_convert_binary_table(c.get(), &registration, 1), 0);
  EXPECT_EQ(leftovers(), "-");
}

TEST_F(BinaryConversion, ValuesStayInTheCopyWhenAStepAfterTheDropFails)
{
  query("INSERT INTO roads (id, shape, photo) SELECT g, g, decode(md5(g::text), 'hex') FROM "
        "generate_series(1, 3) g");
  const std::string before = digest("roads", "photo", "id");
  // Every update of the table fails.
  query("CREATE FUNCTION refuse_updates() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE "
        "EXCEPTION 'no updates'; END $$; CREATE TRIGGER refuse BEFORE UPDATE ON roads FOR EACH "
        "ROW EXECUTE FUNCTION refuse_updates()");
  int32_t converted = 0;
  EXPECT_EQ(db_convert_binary_table(c.get(), test_user(), "ROADS", 24, 0, &converted), -51);
  EXPECT_EQ(converted, 0);
  EXPECT_EQ(leftovers(), "roads__bc");
  EXPECT_EQ(digest("roads__bc", "photo", "row_id"), before);
  query("DROP FUNCTION refuse_updates() CASCADE");
}

} // namespace
} // namespace vlmdb::test
