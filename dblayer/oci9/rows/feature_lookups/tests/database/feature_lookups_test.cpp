// Feature and XML document look-ups of edited rows, on plain tables standing
// in for a versioned table, its adds table and a layer's feature tables.
#include "rows/feature_lookups/feature_lookups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/layer_storage.h"
#include "rows/inserts/tests/database/row_write_fixture.h"
#include "xml/xml_doc_handle.h"

namespace vlmdb::test
{
namespace
{

class FeatureLookupsTest : public RowWriteTest
{
protected:
  void SetUp() override
  {
    RowWriteTest::SetUp();
    open_stream();
    owner = test_user();
  }
  std::string qualified(const char *table)
  {
    return owner + "." + table;
  }
  void set_xml_columns(std::initializer_list<const char *> names)
  {
    stream->xml_handle = new XmlDocHandle;
    int32_t id = 1;
    for (const char *name : names) {
      XmlDocColumn c{};
      std::snprintf(c.name, sizeof c.name, "%s", name);
      c.xml_column_id = id++;
      c.stream_index = -1;
      stream->xml_handle->columns.push_back(c);
    }
  }
  std::string owner;
};

TEST_F(FeatureLookupsTest, AFeatureCopiedIntoTheAddsTableIsShared)
{
  make_table("LK_BASE", "OBJECTID INTEGER, SHAPE INTEGER");
  make_table("LK_ADDS", "OBJECTID INTEGER, SHAPE INTEGER, VLM_STATE_ID INTEGER");
  ASSERT_EQ(sql("INSERT INTO LK_BASE VALUES (1, 77)"), 0);
  const std::string base = qualified("LK_BASE"), adds = qualified("LK_ADDS");
  DB_SDA statement;
  int32_t used = -1;
  int32_t fid = 77;
  ASSERT_EQ(S_is_shape_multiply_used(stream, base.c_str(), adds.c_str(), "OBJECTID", "SHAPE", &fid,
                                     1, &statement, &used),
            0)
      << log.text();
  EXPECT_EQ(used, 0);

  ASSERT_EQ(sql("INSERT INTO LK_ADDS VALUES (1, 77, 5)"), 0);
  ASSERT_EQ(S_is_shape_multiply_used(stream, base.c_str(), adds.c_str(), "OBJECTID", "SHAPE", &fid,
                                     0, &statement, &used),
            0);
  EXPECT_EQ(used, 1);

  int32_t unknown = 99;
  EXPECT_EQ(S_is_shape_multiply_used(stream, base.c_str(), adds.c_str(), "OBJECTID", "SHAPE",
                                     &unknown, 0, &statement, &used),
            -22);
  EXPECT_EQ(used, 0);
  db_sda_free(&statement);
}

TEST_F(FeatureLookupsTest, AnSdoLayerCountsRowsByTheirRowId)
{
  make_table("LK_SBASE", "OBJECTID INTEGER, SHAPE INTEGER");
  make_table("LK_SADDS", "OBJECTID INTEGER, SHAPE INTEGER, VLM_STATE_ID INTEGER");
  ASSERT_EQ(sql("INSERT INTO LK_SBASE VALUES (4, NULL)"), 0);
  ASSERT_EQ(sql("INSERT INTO LK_SADDS VALUES (4, NULL, 2)"), 0);
  VL_LAYERINFO layer{};
  layer.eflags = DB_LAYER_STORAGE_SDO;
  stream->layer = &layer;
  DB_SDA statement;
  int32_t used = 0, row_id = 4;
  EXPECT_EQ(S_is_shape_multiply_used(stream, qualified("LK_SBASE").c_str(),
                                     qualified("LK_SADDS").c_str(), "OBJECTID", "SHAPE", &row_id, 1,
                                     &statement, &used),
            0)
      << log.text();
  EXPECT_EQ(used, 1);
  db_sda_free(&statement);
  stream->layer = nullptr;
}

TEST_F(FeatureLookupsTest, AFeatureGoesWithItsGridIndexRowsAndTheStatementsStayPrepared)
{
  // Layer 7 is not among the layers, so its tables are the login's F7 and S7.
  make_table("F7", "fid INTEGER");
  make_table("S7", "sp_fid INTEGER, gx INTEGER");
  ASSERT_EQ(sql("INSERT INTO F7 VALUES (3)"), 0);
  ASSERT_EQ(sql("INSERT INTO F7 VALUES (4)"), 0);
  ASSERT_EQ(sql("INSERT INTO S7 VALUES (3, 1)"), 0);
  ASSERT_EQ(sql("INSERT INTO S7 VALUES (3, 2)"), 0);
  ASSERT_EQ(sql("INSERT INTO S7 VALUES (4, 1)"), 0);
  DB_SDA features, index;
  int32_t fid = 3;
  ASSERT_EQ(S_delete_feature_by_fid(stream, 7, &fid, 1, &features, &index), 0) << log.text();
  EXPECT_EQ(rows("SELECT fid FROM F7"), std::vector<std::string>{"4"});
  EXPECT_EQ(rows("SELECT sp_fid FROM S7"), std::vector<std::string>{"4"});
  fid = 4;
  ASSERT_EQ(S_delete_feature_by_fid(stream, 7, &fid, 0, &features, &index), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM F7"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM S7"), "0");
  db_sda_free(&features);
  db_sda_free(&index);
}

TEST_F(FeatureLookupsTest, AMissingFeatureTableFailsAndFreesBothStatements)
{
  sql("DROP TABLE F8");
  sql("DROP TABLE S8");
  DB_SDA features, index;
  int32_t fid = 1;
  EXPECT_NE(S_delete_feature_by_fid(stream, 8, &fid, 1, &features, &index), 0);
  EXPECT_EQ(features.stmt, nullptr);
  EXPECT_EQ(index.stmt, nullptr);
}

TEST_F(FeatureLookupsTest, ARowGivesItsFeatureAndDocumentIdsAndNullsGiveZero)
{
  make_table("LK_ROWS", "OBJECTID INTEGER, SHAPE INTEGER, DOC1 INTEGER, DOC2 INTEGER");
  ASSERT_EQ(sql("INSERT INTO LK_ROWS VALUES (1, 55, 10, 20)"), 0);
  ASSERT_EQ(sql("INSERT INTO LK_ROWS VALUES (2, NULL, NULL, NULL)"), 0);
  std::snprintf(stream->layer_table, sizeof stream->layer_table, "LK_ROWS");
  std::snprintf(stream->spatial_column, sizeof stream->spatial_column, "SHAPE");
  set_xml_columns({"DOC1", "DOC2"});

  struct Case {
    int32_t row_id;
    int32_t status, fid, doc1, doc2;
  };
  const Case cases[] = {{1, 0, 55, 10, 20}, {2, 0, 0, 0, 0}, {3, -22, 0, 0, 0}, {1, 0, 55, 10, 20}};
  for (const Case &c : cases) {
    int32_t fid = -1, docs[2] = {-1, -1};
    EXPECT_EQ(S_get_fid_xml_by_rowid(stream, "OBJECTID", &c.row_id, &fid, docs), c.status)
        << c.row_id << log.text();
    EXPECT_EQ(fid, c.fid) << c.row_id;
    EXPECT_EQ(docs[0], c.doc1) << c.row_id;
    EXPECT_EQ(docs[1], c.doc2) << c.row_id;
  }
  EXPECT_EQ(stream->row_lookup_prepared, 1);
}

TEST_F(FeatureLookupsTest, WithoutASpatialColumnTheDocumentsComeFirst)
{
  make_table("LK_DOCS", "OBJECTID INTEGER, DOC1 INTEGER, DOC2 INTEGER");
  ASSERT_EQ(sql("INSERT INTO LK_DOCS VALUES (6, 31, 32)"), 0);
  std::snprintf(stream->layer_table, sizeof stream->layer_table, "LK_DOCS");
  set_xml_columns({"DOC1", "DOC2"});
  int32_t fid = -1, docs[2] = {}, row_id = 6;
  ASSERT_EQ(S_get_fid_xml_by_rowid(stream, "OBJECTID", &row_id, &fid, docs), 0) << log.text();
  EXPECT_EQ(fid, 0);
  EXPECT_EQ(docs[0], 31);
  EXPECT_EQ(docs[1], 32);
}

TEST_F(FeatureLookupsTest, AFailedLookupIsPreparedAgainByTheNextRow)
{
  make_table("LK_AGAIN", "OBJECTID INTEGER, SHAPE INTEGER");
  ASSERT_EQ(sql("INSERT INTO LK_AGAIN VALUES (1, 8)"), 0);
  std::snprintf(stream->layer_table, sizeof stream->layer_table, "LK_AGAIN");
  std::snprintf(stream->spatial_column, sizeof stream->spatial_column, "SHAPE");
  int32_t fid = 0, row_id = 1;
  ASSERT_EQ(S_get_fid_xml_by_rowid(stream, "OBJECTID", &row_id, &fid, nullptr), 0);

  make_table("LK_AGAIN", "OBJECTID INTEGER, OTHER INTEGER");
  EXPECT_EQ(S_get_fid_xml_by_rowid(stream, "OBJECTID", &row_id, &fid, nullptr), -51);
  EXPECT_NE(stream->error.ext_error, 0);
  EXPECT_EQ(stream->row_lookup_prepared, 0);
  EXPECT_NE(log.text().find("S_get_fid_xml_by_rowid Error"), std::string::npos);

  make_table("LK_AGAIN", "OBJECTID INTEGER, SHAPE INTEGER");
  ASSERT_EQ(sql("INSERT INTO LK_AGAIN VALUES (1, 9)"), 0);
  EXPECT_EQ(S_get_fid_xml_by_rowid(stream, "OBJECTID", &row_id, &fid, nullptr), 0) << log.text();
  EXPECT_EQ(fid, 9);
}

} // namespace
} // namespace vlmdb::test
