// Texts of grid search statements: plans, grid levels, view layers, the
// cell order with the user's by-clause, and the versioned plan promotion.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream/stream_layer.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/search_text/sdo_search_text.h"
#include "query/layer_query/layer_query.h"
#include "query/search/grid_search.h"
#include "query/search/search_sql.h"

namespace vlmdb::test
{
namespace
{

const std::string kLevel1 = "SP_.gx >= :1 AND SP_.gx <= :2 AND SP_.gy >= :3 AND SP_.gy <= :4";
const std::string kLevel2 = "SP_.gx >= :5 AND SP_.gx <= :6 AND SP_.gy >= :7 AND SP_.gy <= :8";
const std::string kLevel3 = "SP_.gx >= :9 AND SP_.gx <= :10 AND SP_.gy >= :11 AND SP_.gy <= :12";

std::string envelope(int32_t first)
{
  const auto b = [first](int32_t k) { return ":" + std::to_string(first + k); };
  return " AND SP_.eminx <= " + b(0) + " AND SP_.eminy <= " + b(1) + " AND SP_.emaxx >= " + b(2) +
         " AND SP_.emaxy >= " + b(3);
}

class SearchSql : public ::testing::Test
{
protected:
  void SetUp() override
  {
    unsetenv("VLMPRETTYSQL");
    stream->instance = instance.get();
    stream->default_owner = "GIS";
    std::snprintf(layer.owner, sizeof layer.owner, "GIS");
    std::snprintf(layer.table, sizeof layer.table, "PARCELS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    layer.layer_id = 12;
    layer.eflags = DB_LAYER_STORAGE_BINARY;
    layer.grid_sizes[0] = 100;
    db_stream_take_layer(stream.get(), &layer);
    stream->spatial_constraints = 1;
    db_layer_query_of(stream.get())->constraints.envelope_set = 1;
    stream->filters.set.filters = filters;
    tables[0] = table_name;
    construct = {1, tables, nullptr};
    info.construct = &construct;
    stream->query_info = &info;
  }
  void TearDown() override
  {
    db_stream_search_free(stream.get());
    if (stream->sql)
      db_release_SQLstring(instance.get(), stream->sql);
    db_layer_query_free(stream.get());
    db_free_SQLstring_pool(instance.get());
  }
  // Plan 3 or 4 join the feature table; 6 and 7 read the index alone.
  void choose_plan(int32_t plan)
  {
    stream->extra_join = plan == DB_PLAN_JSF || plan == DB_PLAN_JSFA;
    stream->attribute_query = plan == DB_PLAN_JSFA || plan == DB_PLAN_INDEX_ATTRIBUTES;
  }
  std::string generate()
  {
    EXPECT_EQ(db_gen_search_sqlstmt(stream.get()), 0);
    return stream->sql && stream->sql->text ? stream->sql->text : "";
  }

  std::unique_ptr<DB_INSTANCE> instance = std::make_unique<DB_INSTANCE>();
  std::unique_ptr<DB_STREAM, decltype(&std::free)> stream{
      static_cast<DB_STREAM *>(std::calloc(1, sizeof(DB_STREAM))), &std::free};
  VL_LAYERINFO layer{};
  VL_FILTER filters[1]{};
  char table_name[8] = "PARCELS";
  char *tables[1]{};
  VL_SQL_CONSTRUCT construct{};
  VL_QUERYINFO info{};
};

TEST_F(SearchSql, OneLevelIndexOnlyStatementIsExact)
{
  choose_plan(DB_PLAN_INDEX_ONLY);
  EXPECT_EQ(generate(), "SELECT  /*+ INDEX(SP_ S12_IX1) */  DISTINCT sp_fid, emaxx, emaxy FROM "
                        "GIS.S12 SP_  WHERE " +
                            kLevel1 + envelope(5));
  EXPECT_EQ(stream->query_plan, DB_PLAN_INDEX_ONLY);
  EXPECT_EQ(stream->search.grid_range_binds, 4);
}

TEST_F(SearchSql, FeatureJoinStatementIsExact)
{
  choose_plan(DB_PLAN_JSF);
  EXPECT_EQ(generate(), "SELECT /*+ INDEX(SHAPE F12_UK1) */ S_.eminx,S_.eminy,S_.emaxx,S_.emaxy "
                        ",SHAPE.fid,SHAPE.numofpts,SHAPE.entity,SHAPE.points,SHAPE.rowid  FROM "
                        "(SELECT  /*+ INDEX(SP_ S12_IX1) */ DISTINCT sp_fid, eminx, eminy, emaxx, "
                        "emaxy FROM GIS.S12 SP_  WHERE " +
                            kLevel1 + envelope(5) +
                            ") S_, GIS.F12 SHAPE  WHERE S_.sp_fid = SHAPE.fid");
}

TEST_F(SearchSql, EveryGridLevelAddsItsCellRanges)
{
  struct Case {
    double second, third;
    std::string filter;
    int32_t ranges;
  } cases[] = {
      {0, 0, kLevel1 + envelope(5), 4},
      // The levels' ranges form one term, so the envelope test bounds them all.
      {400, 0, " ((" + kLevel1 + "  ) OR (" + kLevel2 + "))" + envelope(9), 8},
      {400, 1600,
       " ((" + kLevel1 + "  ) OR (" + kLevel2 + " ) OR ( " + kLevel3 + "))" + envelope(13), 12},
  };
  choose_plan(DB_PLAN_INDEX_ONLY);
  for (const Case &c : cases) {
    layer.grid_sizes[1] = c.second;
    layer.grid_sizes[2] = c.third;
    const std::string text = generate();
    EXPECT_EQ(text.substr(text.find(" WHERE ") + 7), c.filter);
    EXPECT_EQ(stream->search.grid_range_binds, c.ranges);
    const char *hint = c.second == 0 ? " /*+ INDEX(SP_" : " /*+ USE_CONCAT INDEX(SP_";
    choose_plan(DB_PLAN_JSF);
    EXPECT_NE(generate().find(hint), std::string::npos) << c.ranges;
    choose_plan(DB_PLAN_INDEX_ONLY);
  }
}

TEST_F(SearchSql, AViewLayerNamesIndexesAfterItsBaseLayer)
{
  layer.eflags |= DB_LAYER_VIEW;
  layer.base_layer_id = 5;
  choose_plan(DB_PLAN_INDEX_ONLY);
  std::string text = generate();
  EXPECT_NE(text.find("INDEX(SP_ S5_IX1)"), std::string::npos) << text;
  EXPECT_NE(text.find("FROM GIS.S12 SP_"), std::string::npos) << text;
  choose_plan(DB_PLAN_JSFA);
  text = generate();
  EXPECT_NE(text.find("/*+ LEADING INDEX(S_ S5_IX1) INDEX(SHAPE F5_UK1) INDEX(PARCELS A5_IX1) */"),
            std::string::npos)
      << text;
}

TEST_F(SearchSql, CellOrderFollowsTheUsersByClause)
{
  struct Case {
    const char *by;
    const char *tail;
  } cases[] = {
      {nullptr, " AND s_.rn =1   order by s_.gx, s_.gy "},
      {"ORDER BY NAME", " AND s_.rn =1  ORDER BY NAME, s_.gx, s_.gy "},
      {"group by name order  by name desc", " AND s_.rn =1  group by name order  by name desc, "
                                            "s_.gx, s_.gy "},
      {"GROUP BY NAME", " AND s_.rn =1  GROUP BY NAME  order by s_.gx, s_.gy "},
      {"GROUP BY NAME HAVING MAX(K) <> 'ORDER BY'",
       " AND s_.rn =1  GROUP BY NAME HAVING MAX(K) <> 'ORDER BY'  order by s_.gx, s_.gy "},
  };
  filters[0].method = 1;
  stream->filters.set.count = 1;
  choose_plan(DB_PLAN_JSF);
  for (const Case &c : cases) {
    std::string by = c.by ? c.by : "";
    info.by_clause = c.by ? by.data() : nullptr;
    const std::string text = generate();
    EXPECT_NE(text.find(" sp_fid, eminx, eminy, emaxx, emaxy, gx, gy, row_number()  over "
                        "(partition by sp_fid order by gx,gy) rn "),
              std::string::npos);
    const std::string tail = c.tail;
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  }
  // The index plans select no row number: their tail is the by-clause alone.
  info.by_clause = nullptr;
  choose_plan(DB_PLAN_INDEX_ONLY);
  EXPECT_EQ(generate().find("rn =1"), std::string::npos);
}

// A by-clause orders the candidates: the plans that read no attribute join
// the layer's table (under its alias) to the index rows, the index-only
// plan through the grid subquery so that each feature still comes once.
TEST_F(SearchSql, AByClauseJoinsTheLayersTableToTheCandidates)
{
  const std::string grid = kLevel1 + envelope(5);
  struct Case {
    int32_t plan;
    const char *alias;
    std::string statement;
  } cases[] = {
      {DB_PLAN_JSF, "",
       "SELECT /*+ INDEX(SHAPE F12_UK1) */ S_.eminx,S_.eminy,S_.emaxx,S_.emaxy ,SHAPE.fid,"
       "SHAPE.numofpts,SHAPE.entity,SHAPE.points,SHAPE.rowid  FROM (SELECT  /*+ INDEX(SP_ "
       "S12_IX1) */ DISTINCT sp_fid, eminx, eminy, emaxx, emaxy FROM GIS.S12 SP_  WHERE " +
           grid +
           ") S_, GIS.F12 SHAPE , GIS.PARCELS  WHERE S_.sp_fid = SHAPE.fid AND S_.sp_fid = "
           "GIS.PARCELS.SHAPE ORDER BY NAME DESC, ID"},
      {DB_PLAN_INDEX_ONLY, "P",
       "SELECT  /*+ INDEX(SP_ S12_IX1) */ S_.sp_fid,S_.emaxx,S_.emaxy  FROM (SELECT  /*+ "
       "INDEX(SP_ S12_IX1) */ DISTINCT sp_fid, emaxx, emaxy FROM GIS.S12 SP_  WHERE " +
           grid + ") S_, GIS.PARCELS P  WHERE S_.sp_fid = P.SHAPE ORDER BY NAME DESC, ID"},
  };
  std::string by = "ORDER BY NAME DESC, ID";
  info.by_clause = by.data();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.plan);
    stream->layer_query->table_aliases = {c.alias};
    choose_plan(c.plan);
    EXPECT_EQ(generate(), c.statement);
  }
  stream->layer_query->table_aliases.clear();
  info.by_clause = nullptr;
}

// Without the business table the spatial column orders by the feature id
// of the feature table its name aliases.
TEST_F(SearchSql, TheSpatialColumnOfAByClauseBecomesTheFeatureIdWithoutTheTable)
{
  struct Case {
    int32_t plan;
    const char *by;
    const char *tail;
  } cases[] = {
      {DB_PLAN_JSF, "ORDER BY SHAPE", " ORDER BY SHAPE.fid"},
      {DB_PLAN_JSF, "order by gis.parcels.shape desc, Parcels.Shape",
       " order by SHAPE.fid desc, SHAPE.fid"},
      {DB_PLAN_JSF, "ORDER BY SHAPES, OLD_SHAPE, X.SHAPE, SHAPE.FID, 'SHAPE', \"SHAPE\"",
       " ORDER BY SHAPES, OLD_SHAPE, X.SHAPE, SHAPE.FID, 'SHAPE', \"SHAPE\""},
      {DB_PLAN_JSFA, "ORDER BY SHAPE", " ORDER BY SHAPE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.by);
    choose_plan(c.plan);
    std::string by = c.by;
    info.by_clause = by.data();
    const std::string text = generate();
    const std::string tail = c.tail;
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  }
  info.by_clause = nullptr;
}

TEST_F(SearchSql, TheUsersWhereClauseJoinsWithAnd)
{
  choose_plan(DB_PLAN_INDEX_ATTRIBUTES);
  ASSERT_NE(db_layer_query_of(stream.get()), nullptr);
  stream->layer_query->select = "SELECT  NAME ";
  stream->layer_query->where = " WHERE (NAME = 'A')";
  EXPECT_EQ(generate(),
            "SELECT  /*+ INDEX(SP_ S12_IX1) */  NAME ,sp_fid, emaxx, emaxy FROM (SELECT "
            " /*+ INDEX(SP_ S12_IX1) */ DISTINCT sp_fid, emaxx, emaxy FROM GIS.S12 SP_ "
            " WHERE " +
                kLevel1 + envelope(5) +
                ") S_ , GIS.PARCELS WHERE S_.sp_fid = GIS.PARCELS.SHAPE AND  (NAME = "
                "'A')");
}

TEST_F(SearchSql, AVersionedBaseLayerIsPromotedToTheAttributePlan)
{
  StateFilterTable entry{};
  std::snprintf(entry.table_name, sizeof entry.table_name, "GIS.PARCELS");
  std::snprintf(entry.alias, sizeof entry.alias, "V__3");
  entry.registration_id = 3;
  StateFilter filter{};
  filter.kind = STATE_FILTER_NORMAL_SL_JOIN;
  filter.tables = &entry;
  filter.table_count = 1;
  filter.spatial_table_pos = -1;
  stream->state_filter = &filter;
  layer.base_layer_id = 4;
  choose_plan(DB_PLAN_JSF);

  db_find_versioned_layer_table(stream.get());
  EXPECT_EQ(filter.spatial_table_versioned, 1);
  EXPECT_EQ(filter.spatial_table_pos, 0);
  db_set_query_plan(stream.get());
  ASSERT_EQ(db_get_SQLstring(instance.get(), &stream->sql), 0);
  ASSERT_EQ(db_gen_search_select_list(stream.get(), 0), 0);
  EXPECT_EQ(stream->query_plan, DB_PLAN_JSFA);
  EXPECT_STREQ(stream->sql->text, "SELECT  /*+  USE_NL(V__3)  INDEX(SHAPE F12_UK1) */ "
                                  "V__3.eminx,V__3.eminy,V__3.emaxx,V__3.emaxy ,SHAPE.fid,"
                                  "SHAPE.numofpts,SHAPE.entity,SHAPE.points,SHAPE.rowid ");
  stream->state_filter = nullptr;
}

TEST_F(SearchSql, KindsAndPlansWithoutAGridSearchAreRefused)
{
  struct Case {
    int32_t eflags;
    int32_t status;
  } cases[] = {
      {0x00000001, DB_INVALID_STORAGE_KIND},
      // A normalized layer is searched under plan 5, which no search
      // statement serves.
      {static_cast<int32_t>(0x80000000u | DB_LAYER_STORAGE_SDO), DB_INVALID_QUERY_TYPE},
  };
  choose_plan(DB_PLAN_INDEX_ONLY);
  for (const Case &c : cases) {
    layer.eflags = c.eflags;
    EXPECT_EQ(db_gen_search_sqlstmt(stream.get()), c.status) << c.eflags;
  }
  layer.eflags = DB_LAYER_STORAGE_BINARY;
  stream->layer_storage_kind = DB_LAYER_STORAGE_BINARY;
  stream->query_plan = DB_PLAN_JFA;
  ASSERT_EQ(db_get_SQLstring(instance.get(), &stream->sql), 0);
  EXPECT_EQ(db_gen_search_hints(stream.get()), DB_INVALID_QUERY_TYPE);
  EXPECT_EQ(db_gen_search_from(stream.get(), 0), DB_INVALID_QUERY_TYPE);
  EXPECT_EQ(db_gen_search_where(stream.get(), 0), DB_INVALID_QUERY_TYPE);
}

int32_t registration_with_row_ids(void *, const char *, VL_REGINFO *registration)
{
  std::snprintf(registration->rowid_column, sizeof registration->rowid_column, "OBJECTID");
  return 0;
}

TEST_F(SearchSql, OracleSpatialLayersAreSearchedThroughTheirColumnsOwnIndex)
{
  const std::string window = "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,:ordinates1)";
  struct Case {
    int32_t eflags, mask, release;
    std::string text;
  } cases[] = {
      {DB_LAYER_STORAGE_SDO, 0, 11,
       "SELECT GIS.PARCELS.SHAPE,GIS.PARCELS.OBJECTID  FROM GIS.PARCELS WHERE "
       "mdsys.sdo_filter(PARCELS.SHAPE, " +
           window + ", 'querytype=window') = 'TRUE'"},
      {DB_LAYER_STORAGE_SDO, DB_LAYER_MASK_GEODETIC, 11,
       "SELECT GIS.PARCELS.SHAPE,GIS.PARCELS.OBJECTID  FROM GIS.PARCELS WHERE "
       "mdsys.sdo_filter(PARCELS.SHAPE, MDSYS.SDO_CS.VIEWPORT_TRANSFORM(" +
           window + ",:srid3), 'querytype=window') = 'TRUE'"},
      // A release before 10 has no geodetic window transform.
      {DB_LAYER_STORAGE_SDO, DB_LAYER_MASK_GEODETIC, 9,
       "SELECT GIS.PARCELS.SHAPE,GIS.PARCELS.OBJECTID  FROM GIS.PARCELS WHERE "
       "mdsys.sdo_filter(PARCELS.SHAPE, " +
           window + ", 'querytype=window') = 'TRUE'"},
      {DB_LAYER_STORAGE_TOPOLOGY, 0, 11,
       "SELECT tg.SHAPE.get_geometry(),tg.OBJECTID  FROM GIS.PARCELS tg WHERE "
       "SDO_ANYINTERACT(tg.SHAPE, " +
           window + ") = 'TRUE'"},
  };
  instance->init.registration_find_by_name = registration_with_row_ids;
  choose_plan(DB_PLAN_JSF);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    layer.eflags = c.eflags;
    layer.layer_mask = c.mask;
    instance->dbms_release = c.release;
    EXPECT_EQ(generate(), c.text);
    EXPECT_EQ(stream->row_id_position, 1);
  }
  EXPECT_EQ(db_sdo_window_text(2, true), "MDSYS.SDO_CS.VIEWPORT_TRANSFORM(MDSYS.SDO_GEOMETRY("
                                         ":gtype2,:srid2,NULL,:elem_info2,:ordinates2),:srid4)");

  // The spatial subquery of an Oracle Spatial kind is its table list and
  // window condition.
  layer.eflags = DB_LAYER_STORAGE_SDO;
  layer.layer_mask = 0;
  stream->layer_storage_kind = DB_LAYER_STORAGE_SDO;
  SQLstring *subquery = nullptr;
  ASSERT_EQ(db_get_SQLstring(instance.get(), &subquery), 0);
  EXPECT_EQ(db_gen_spatial_sqlstmt(stream.get(), subquery, 0), 0);
  EXPECT_EQ(std::string(subquery->text),
            " GIS.PARCELS WHERE mdsys.sdo_filter(PARCELS.SHAPE, " + window +
                ", 'querytype=window') = 'TRUE'");
  db_release_SQLstring(instance.get(), subquery);

  // The query's other tables follow the layer's; a table whose name only
  // begins with the layer's is another table.
  layer.eflags = DB_LAYER_STORAGE_SDO;
  char owners[] = "OWNERS", longer[] = "GIS.PARCELS2", same[] = "gis.parcels";
  char *three[] = {same, owners, longer};
  construct = {3, three, nullptr};
  std::string list;
  ASSERT_EQ(db_make_sdo_search_table_list(stream.get(), list), 0);
  EXPECT_EQ(list, "GIS.PARCELS,GIS.OWNERS ,GIS.PARCELS2 ");

  // The by-clause orders by the spatial column's feature id.
  std::string by = "ORDER BY shape, name";
  info.by_clause = by.data();
  const std::string text = generate();
  EXPECT_EQ(text.substr(text.find("'TRUE'")), "'TRUE' ORDER BY shape.fid, name");
  info.by_clause = nullptr;
}

TEST_F(SearchSql, OnlyTheWholeSpatialColumnNameGetsTheFeatureId)
{
  struct Case {
    const char *by, *rewritten;
  } cases[] = {
      {"ORDER BY shape, name", "ORDER BY shape.fid, name"},
      {"ORDER BY SHAPE_LEN, Shape DESC", "ORDER BY SHAPE_LEN, Shape.fid DESC"},
      {"ORDER BY T.SHAPE, SHAPE.fid, MYSHAPE", "ORDER BY T.SHAPE.fid, SHAPE.fid, MYSHAPE"},
      {"ORDER BY 'shape', \"SHAPE\", shape", "ORDER BY 'shape', \"SHAPE\", shape.fid"},
      {"shape", "shape.fid"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(db_qualify_spatial_column_fids(c.by, "SHAPE"), c.rewritten) << c.by;
}

} // namespace
} // namespace vlmdb::test
