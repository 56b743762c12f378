// The INSERT texts in their forms.
#include <gtest/gtest.h>

#include <vector>

#include "rows/inserts/insert_sql.h"

namespace
{

struct Columns {
  std::vector<const char *> names;
  std::vector<int32_t> types;
};

struct Options {
  const char *table = "T";
  const char *alias = nullptr;
  bool state = false;
  int32_t companions = 0;
  int32_t sdo = -1;
  bool points = false;
};

DB_INSERT_TEXT build(const Columns &c, const Options &o = {})
{
  DB_INSERT_TEXT_PARTS parts{};
  parts.table = o.table;
  parts.alias = o.alias;
  parts.column_count = static_cast<int16_t>(c.names.size());
  parts.columns = c.names.data();
  parts.oracle_types = c.types.data();
  parts.companion_count = o.companions;
  parts.under_state = o.state;
  parts.sdo_column = o.sdo;
  parts.points_only = o.points;
  return db_build_insert_sql(parts);
}

TEST(InsertSql, PlainAndUnderState)
{
  const Columns ab{{"A", "B"}, {3, 1}};
  const DB_INSERT_TEXT plain = build(ab);
  EXPECT_EQ(plain.sql, "INSERT INTO T  ( A , B) VALUES ( :a1, :a2)");
  EXPECT_EQ(plain.long_raw_bind, -1);
  EXPECT_FALSE(plain.returns_rowid);
  EXPECT_EQ(build(ab, {.table = "U.A12", .alias = "T", .state = true}).sql,
            "INSERT INTO U.A12  T ( A , B, VLM_STATE_ID) VALUES ( :a1, :a2, :s1)");
  EXPECT_EQ(build(ab, {.table = "U.A12", .state = true}).sql,
            "INSERT INTO U.A12  ( A , B, VLM_STATE_ID) VALUES ( :a1, :a2, :s1)");
}

TEST(InsertSql, TheLongRawColumnGoesLastWhereverItStands)
{
  struct Case {
    Columns columns;
    bool state;
    const char *sql;
    int32_t bind;
  } cases[] = {
      {{{"A", "PIC", "B"}, {3, 24, 1}},
       true,
       "INSERT INTO T  ( A , B, VLM_STATE_ID,PIC) VALUES ( :a1, :a2, :s1 ,:a3)",
       3},
      {{{"PIC", "A"}, {24, 3}}, false, "INSERT INTO T  ( A,PIC) VALUES ( :a1 ,:a2)", 2},
      // Alone, it still makes a valid list.
      {{{"PIC"}, {24}}, false, "INSERT INTO T  (PIC) VALUES ( :a1)", 1},
      {{{"PIC"}, {24}}, true, "INSERT INTO T  (VLM_STATE_ID,PIC) VALUES ( :s1 ,:a1)", 1},
  };
  for (const Case &c : cases) {
    const DB_INSERT_TEXT text = build(c.columns, {.state = c.state});
    EXPECT_EQ(text.sql, c.sql);
    EXPECT_EQ(text.long_raw_bind, c.bind);
    EXPECT_FALSE(text.returns_rowid);
  }
}

TEST(InsertSql, LobsAndCompanionsReturnTheRowid)
{
  const DB_INSERT_TEXT blob = build({{"A", "DOC"}, {3, 113}});
  EXPECT_EQ(blob.sql, "INSERT INTO T  ( A , DOC) VALUES ( :a1, :a2) RETURNING ROWID INTO :row_id");
  EXPECT_TRUE(blob.returns_rowid);
  EXPECT_TRUE(build({{"A"}, {112}}).returns_rowid);

  const DB_INSERT_TEXT anno = build({{"A", "SHAPE"}, {3, 108}}, {.companions = 2, .sdo = 1});
  EXPECT_EQ(anno.sql, "INSERT INTO T  ( A , SHAPE,VL_ANNO_CAD_DATA,VL_ANNO_TEXT) VALUES ( "
                      ":a1,MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,:ordinates1), "
                      ":a3, :a4) RETURNING ROWID INTO :row_id");
  EXPECT_FALSE(anno.point_form);
}

TEST(InsertSql, APointsOnlyLayerTakesThePointConstructor)
{
  const DB_INSERT_TEXT text = build({{"SHAPE", "A"}, {108, 3}}, {.sdo = 0, .points = true});
  EXPECT_EQ(text.sql, "INSERT INTO T  ( SHAPE , A) VALUES "
                      "(MDSYS.SDO_GEOMETRY(:gtype1,:srid1,:point,NULL,NULL), :a2)");
  EXPECT_TRUE(text.point_form);
}

} // namespace
