// Texts of layer queries: select lists, FROM lists, WHERE clauses and the
// feature-table join, for the layer kinds, version states, log files and
// row-locking modes that shape them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream/stream_layer.h"
#include "layers/clause_checks.h"
#include "layers/table_aliases.h"
#include "query/filters/feature_columns.h"
#include "query/layer_query/from_where.h"
#include "query/layer_query/layer_query.h"
#include "query/layer_query/select_list.h"
#include "tables/describe/tests/fake_registry.h"

namespace vlmdb::test
{
namespace
{

class LayerQuery : public ::testing::Test
{
protected:
  void SetUp() override
  {
    stream->instance = instance.get();
    stream->default_owner = "GIS";
    stream->query_plan = DB_PLAN_SEPARATE;
    stream->row_id_position = -1;
    db_feature_columns_reset(&stream->feature_columns);
    std::snprintf(layer.owner, sizeof layer.owner, "GIS");
    std::snprintf(layer.table, sizeof layer.table, "PARCELS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    layer.layer_id = 7;
    layer.eflags = DB_LAYER_STORAGE_BINARY;
    layer.privileges = 0x2;
    db_stream_take_layer(stream.get(), &layer);
    VL_REGINFO &registration = registry.registrations["GIS.PARCELS"];
    registration.reg_id = 12;
    std::snprintf(registration.owner, sizeof registration.owner, "GIS");
    std::snprintf(registration.table_name, sizeof registration.table_name, "PARCELS");
    std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "OBJECTID");
    registry.install(instance.get());
  }
  void TearDown() override
  {
    db_layer_query_free(stream.get());
    stream->query_info = nullptr;
  }
  // The stream's query: columns over tables, with a where and a by clause.
  void query(std::vector<std::string> columns, std::vector<std::string> tables,
             const char *where = nullptr, const char *by = nullptr)
  {
    column_texts = std::move(columns);
    table_texts = std::move(tables);
    column_ptrs.clear();
    table_ptrs.clear();
    for (std::string &c : column_texts)
      column_ptrs.push_back(c.data());
    for (std::string &t : table_texts)
      table_ptrs.push_back(t.data());
    where_text = where ? where : "";
    by_text = by ? by : "";
    construct = {static_cast<int32_t>(table_ptrs.size()), table_ptrs.data(),
                 where ? where_text.data() : nullptr};
    info = VL_QUERYINFO{};
    info.num_columns = static_cast<int32_t>(column_ptrs.size());
    info.columns = column_ptrs.data();
    info.construct = &construct;
    info.by_clause = by ? by_text.data() : nullptr;
    stream->query_info = &info;
  }
  int32_t build(StateFilter *filter = nullptr, const VL_LOGINFO *log = nullptr)
  {
    int32_t shapes = 0, state_binds = 0;
    return db_build_layer_query(stream.get(), filter, log, statement, &shapes, nullptr,
                                &state_binds);
  }
  DB_LAYER_QUERY &texts()
  {
    return *stream->layer_query;
  }

  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  std::unique_ptr<DB_STREAM, decltype(&std::free)> stream{
      static_cast<DB_STREAM *>(std::calloc(1, sizeof(DB_STREAM))), &std::free};
  VL_LAYERINFO layer{};
  FakeRegistry registry;
  std::vector<std::string> column_texts, table_texts;
  std::vector<char *> column_ptrs, table_ptrs;
  std::string where_text, by_text, statement;
  VL_SQL_CONSTRUCT construct{};
  VL_QUERYINFO info{};
};

TEST_F(LayerQuery, FeatureColumnsAreQualifiedAndOthersStayBare)
{
  query({"FID", "NAME"}, {"PARCELS"}, nullptr, "ORDER BY NAME");
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(statement, "SELECT  GIS.PARCELS.FID,  NAME  FROM  GIS.PARCELS  ORDER BY NAME");
  EXPECT_EQ(stream->shape_selected, 0);
}

TEST_F(LayerQuery, ShapeSelectionSetsTheShapeFlags)
{
  query({"*"}, {"PARCELS"});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(stream->shape_selected, 1);
  EXPECT_EQ(texts().star, 1);
  EXPECT_EQ(texts().shapes_only, 0);

  query({"SHAPE"}, {"PARCELS"});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(texts().shapes_only, 1);
  query({"SHAPE"}, {"PARCELS"}, "NAME = 'A'");
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(texts().shapes_only, 0);
}

TEST_F(LayerQuery, UserClauseLosesItsLeadingWhereAndMustBeOneClause)
{
  query({"NAME"}, {"PARCELS"}, " \t where NAME = 'A;B'");
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(texts().where, " WHERE (NAME = 'A;B')");

  for (const char *clause : {"1=1; DROP TABLE X", "A = 'open", "(A = 1", "A = 1) OR (1 = 1",
                             "A = 1 -- rest", "A = 1 /* x */"}) {
    query({"NAME"}, {"PARCELS"}, clause);
    EXPECT_EQ(build(), -42) << clause;
  }
}

TEST_F(LayerQuery, NamesThatAreNotIdentifiersAreRefused)
{
  query({"NAME, (SELECT 1 FROM DUAL) X"}, {"PARCELS"});
  EXPECT_EQ(build(), -42);
  query({"NAME"}, {"PARCELS P, OTHER"});
  EXPECT_EQ(build(), -42);
  query({"MAX(GIS.PARCELS.AREA)", "\"Odd Name\"", "P.*"}, {"GIS.\"Parcels\""});
  EXPECT_EQ(build(), 0);
}

TEST_F(LayerQuery, RowLockModesGiveTheirTermsWithTheUserBound)
{
  struct Case {
    int32_t mode;
    const char *where;
  } cases[] = {
      {0x20, " WHERE ( (EXISTS (SELECT row_id FROM GIS.L12 WHERE row_id = "
             "GIS.PARCELS.OBJECTID AND user_name = :lock_user)) )"},
      {0x40 | 0x80, " WHERE ( (EXISTS (SELECT row_id FROM GIS.L12 WHERE row_id = "
                    "GIS.PARCELS.OBJECTID AND user_name != :lock_user)) OR (NOT EXISTS (SELECT "
                    "row_id FROM GIS.L12 WHERE row_id = GIS.PARCELS.OBJECTID)) )"},
      {0x20 | 0x40, " WHERE ( (EXISTS (SELECT row_id FROM GIS.L12 WHERE row_id = "
                    "GIS.PARCELS.OBJECTID)) )"},
  };
  stream->row_locks.on = stream->row_locks.initialised = 1;
  for (const Case &c : cases) {
    stream->row_locks.mode = c.mode;
    query({"OBJECTID"}, {"PARCELS"});
    ASSERT_EQ(build(), 0);
    EXPECT_EQ(texts().where, c.where) << c.mode;
  }
  // Every mode at once restricts nothing.
  stream->row_locks.mode = 0xe0;
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(texts().where, "");
}

TEST_F(LayerQuery, RowIdsForLockingJoinTheSelectList)
{
  stream->row_locks.on = 1;
  stream->row_locks.mode = 0x01;
  query({"NAME"}, {"PARCELS"});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(texts().select, "SELECT  NAME,  PARCELS.OBJECTID  ");
  query({"NAME", "OBJECTID"}, {"PARCELS"});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(texts().select, "SELECT  NAME,  OBJECTID  ");
}

TEST_F(LayerQuery, FeatureJoinNamesTheFeatureTableByItsSpatialColumn)
{
  query({"NAME"}, {"PARCELS"});
  ASSERT_EQ(build(), 0);
  ASSERT_EQ(db_add_feature_table_join(stream.get(), nullptr, statement), 0);
  EXPECT_EQ(statement, "SELECT  NAME  FROM  GIS.PARCELS , GIS.F7 SHAPE where SHAPE.FID(+) = "
                       "GIS.PARCELS.SHAPE");
  EXPECT_EQ(texts().saved_from, "FROM  GIS.PARCELS ");

  query({"NAME"}, {"PARCELS"}, "NAME = 'A'");
  ASSERT_EQ(build(), 0);
  ASSERT_EQ(db_add_feature_table_join(stream.get(), nullptr, statement), 0);
  EXPECT_EQ(texts().where, " WHERE (NAME = 'A') and SHAPE.FID(+) = GIS.PARCELS.SHAPE");

  layer.eflags = DB_LAYER_STORAGE_TOPOLOGY;
  EXPECT_EQ(db_add_feature_table_join(stream.get(), nullptr, statement), -196);
}

TEST_F(LayerQuery, TopologyLayerReadsItsShapesThroughTheAliasTg)
{
  layer.eflags = DB_LAYER_STORAGE_TOPOLOGY;
  query({"SHAPE", "NAME"}, {"PARCELS"});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(texts().select, "SELECT  tg.SHAPE.get_geometry(),  tg.NAME,  tg.OBJECTID  ");
  EXPECT_EQ(texts().from, "FROM  GIS.PARCELS tg ");
  EXPECT_EQ(texts().object_shape, 1);
}

TEST_F(LayerQuery, ExternalLayerAreaBecomesZeroAndTheRowIdIsHidden)
{
  layer.eflags = DB_LAYER_STORAGE_SDO;
  query({"SHAPE.AREA", "AREA", "T.AREA", "SHAPE"}, {"PARCELS"});
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(texts().select, "SELECT  0,  0,  T.AREA,  SHAPE,  GIS.PARCELS.OBJECTID  ");
  EXPECT_EQ(stream->row_id_position, 4);
  EXPECT_EQ(texts().external_shape, 1);
}

TEST_F(LayerQuery, RowIdOfNoLayerIsRefused)
{
  stream->layer = nullptr;
  query({"GIS.PARCELS.VL_ROW_ID"}, {"PARCELS"});
  EXPECT_EQ(build(), -144);
}

TEST_F(LayerQuery, VersionedReadsNameTheirAliases)
{
  StateFilterTable tables[2]{};
  std::snprintf(tables[0].table_name, sizeof tables[0].table_name, "OWNER.PARCELS");
  tables[0].registration_id = 12;
  std::snprintf(tables[0].alias, sizeof tables[0].alias, "V1");
  std::snprintf(tables[1].table_name, sizeof tables[1].table_name, "X.ROADS");
  StateFilter filter{};
  filter.kind = STATE_FILTER_NORMAL;
  filter.tables = tables;
  filter.table_count = 2;
  struct Case {
    const char *owner, *table, *column, *expected;
  } cases[] = {
      {"OWNER", "PARCELS", "ID", "V1.ID"},
      {"X", "PARCELS", "ID", "PARCELS.ID"},
      {"", "", "NAME", "NAME"},
      {"", "", "VL_ROW_ID", "V1.SHAPE"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(db_qualify_versioned_column(instance.get(), c.owner, c.table, c.column, "GIS",
                                          &filter, 2, &layer, nullptr),
              c.expected)
        << c.column;
  // One table: its name qualifies it whatever the owner.
  EXPECT_EQ(db_qualify_versioned_column(instance.get(), "X", "PARCELS", "ID", "GIS", &filter, 1,
                                        &layer, nullptr),
            "V1.ID");
}

// A table the query aliases: the FROM list writes the alias behind the
// table, its columns and its star go by the alias, and "alias.*" over the
// layer's table selects the shapes as "*" over the table does.
TEST_F(LayerQuery, AnAliasedTableIsNamedByItsAlias)
{
  query({"P.*"}, {"PARCELS P"});
  ASSERT_EQ(db_take_query_table_aliases(stream.get()), 0);
  EXPECT_STREQ(construct.tables[0], "PARCELS");
  ASSERT_EQ(build(), 0);
  const std::string join = ", SHAPE.fid,SHAPE.numofpts,SHAPE.entity,SHAPE.points,SHAPE.rowid FROM ";
  EXPECT_EQ(statement,
            "SELECT  P.*  " + join + " GIS.PARCELS P , GIS.F7 SHAPE where SHAPE.FID(+) = P.SHAPE");
  EXPECT_EQ(stream->shape_selected, 1);
  EXPECT_EQ(texts().star, 1);
  EXPECT_EQ(db_layer_table_qualifier(stream.get()), "P");
  EXPECT_EQ(db_layer_table_from_item(stream.get()), "GIS.PARCELS P");

  query({"FID", "Q.SHAPE"}, {"PARCELS Q"});
  ASSERT_EQ(db_take_query_table_aliases(stream.get()), 0);
  ASSERT_EQ(build(), 0);
  EXPECT_EQ(statement, "SELECT  Q.FID,  Q.SHAPE  " + join +
                           " GIS.PARCELS Q , GIS.F7 SHAPE where SHAPE.FID(+) = Q.SHAPE");
  EXPECT_EQ(stream->shape_selected, 1);
  EXPECT_EQ(texts().star, 0);

  // Without an alias the table qualifies itself.
  query({"*"}, {"PARCELS"});
  ASSERT_EQ(db_take_query_table_aliases(stream.get()), 0);
  EXPECT_EQ(db_layer_table_qualifier(stream.get()), "GIS.PARCELS");
  EXPECT_EQ(db_layer_table_from_item(stream.get()), "GIS.PARCELS");

  query({"*"}, {"PARCELS P; DROP TABLE X"});
  EXPECT_EQ(db_take_query_table_aliases(stream.get()), -42);
}

TEST(ClauseChecks, AQueryTableSplitsIntoItsNameAndAnIdentifierAlias)
{
  const std::string longest(31, 'A');
  const std::string table30(30, 'T'), table31(31, 'T'), owned31 = "GIS." + table31;
  const struct {
    std::string entry;
    bool valid;
    const char *name;
    std::string alias;
  } cases[] = {
      {"PARCELS", true, "PARCELS", ""},
      {"GIS.PARCELS p", true, "GIS.PARCELS", "p"},
      {"\"Mixed Case\" \t m", true, "\"Mixed Case\"", "m"},
      {"PARCELS " + longest, true, "PARCELS", longest},
      {"PARCELS " + longest + "A", false, "PARCELS", longest + "A"},
      {"PARCELS P Q", false, "PARCELS", "P Q"},
      {"PARCELS P,OWNERS", false, "PARCELS", "P,OWNERS"},
      {"PARCELS 1P", false, "PARCELS", "1P"},
      {"PARCELS \"P\"", false, "PARCELS", "\"P\""},
      {"A.B.C.D P", false, "A.B.C.D", "P"},
      {"PAR-CELS P", false, "PAR-CELS", "P"},
      // A name part longer than the database's identifiers names nothing.
      {table30 + " P", true, table30.c_str(), "P"},
      {table31 + " P", false, table31.c_str(), "P"},
      {owned31, false, owned31.c_str(), ""},
  };
  for (const auto &c : cases) {
    std::string name, alias;
    EXPECT_EQ(db_split_query_table(c.entry.c_str(), name, alias), c.valid) << c.entry;
    EXPECT_EQ(name, c.name) << c.entry;
    EXPECT_EQ(alias, c.alias) << c.entry;
  }
  std::string name, alias;
  EXPECT_FALSE(db_split_query_table(nullptr, name, alias));
}

TEST(ClauseChecks, NamesAndClauses)
{
  EXPECT_TRUE(db_is_query_table_name("DB.GIS.PARCELS"));
  EXPECT_TRUE(db_is_query_table_name("\"Mixed Case\""));
  EXPECT_FALSE(db_is_query_table_name("A.B.C.D"));
  EXPECT_FALSE(db_is_query_table_name("\"open"));
  EXPECT_FALSE(db_is_query_table_name("A B"));
  EXPECT_TRUE(db_is_query_column_name("COUNT(*)"));
  EXPECT_TRUE(db_is_query_column_name("GIS.PARCELS.*"));
  EXPECT_FALSE(db_is_query_column_name("*.A"));
  EXPECT_FALSE(db_is_query_column_name("A+B"));
  // Whole-number constants, nothing else that starts with a digit.
  EXPECT_TRUE(db_is_query_column_name("1"));
  EXPECT_FALSE(db_is_query_column_name("1.5"));
  EXPECT_FALSE(db_is_query_column_name("1 OR 1"));
  EXPECT_FALSE(db_is_query_column_name(""));
  EXPECT_EQ(db_check_user_clause("A = 'it''s (' AND \"b;\" = 1"), 0);
  EXPECT_EQ(db_check_user_clause(")("), -42);
  EXPECT_STREQ(db_user_clause_body("  WHERE  "), "");
  EXPECT_STREQ(db_user_clause_body("\twhere\tA = 1"), "A = 1");
  EXPECT_STREQ(db_user_clause_body("whereas = 1"), "whereas = 1");
}

} // namespace
} // namespace vlmdb::test
