#include "vlm_list.h"
#include "vlm_query_records.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

TEST(SqlConstructDump, TablesAndWhereClause)
{
  char parcels[] = "parcels";
  char owners[] = "owners";
  char where[] = "parcels.id = owners.id";
  char *tables[] = {parcels, owners};
  VL_SQL_CONSTRUCT construct{2, tables, where};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_sql_construct(s, &construct, "\t"); }),
            "\tSQL_Construct: [2]\n"
            "\tTables:        parcels, owners\n"
            "\tWhereClause:   \"parcels.id = owners.id\"\n");
  construct = {1, tables, nullptr};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_sql_construct(s, &construct, ""); }),
            "SQL_Construct: [1]\nTables:        parcels\nWhereClause:   <null>\n");
  // A count without names prints the count alone.
  construct = {3, nullptr, where};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_sql_construct(s, &construct, ""); }),
            "SQL_Construct: [3]\nTables:        \nWhereClause:   \"parcels.id = owners.id\"\n");
  EXPECT_EQ(printed([](FILE *s) { VL_list_sql_construct(s, nullptr, ""); }), "");
}

TEST(InputDescDump, TypeTableWithUnknownTypes)
{
  const VL_INPUT_DESC descs[] = {{2, 4}, {5, 64}, {16, 0}, {-1, 8}};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_input_descs(s, 4, descs, "\t"); }),
            "\t   Type    Width \n"
            "\t----------- ----- \n"
            "\t VL_INT32        4  \n"
            "\t VL_STRING      64  \n"
            "\t UNKNOWN         0  \n"
            "\t UNKNOWN         8  \n"
            "\t----------- ----- \n");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_input_descs(s, 0, descs, ""); }), "");
  EXPECT_EQ(printed([](FILE *s) { VL_list_input_descs(s, 2, nullptr, ""); }), "");
}

TEST(IndexDefDump, NamesColumnsAndOrder)
{
  char id[] = "id";
  char name[] = "name";
  char *columns[] = {id, name};
  int32_t ascending[] = {1, 0};
  VL_INDEX_DEF defs[2]{};
  defs[0].num_columns = 2;
  defs[0].column_names = columns;
  defs[0].ascending = ascending;
  strcpy(defs[0].index_name, "parcels_ix");
  defs[0].unique = 1;
  // A name that fills its field ends there.
  memset(defs[1].index_name, 'n', sizeof defs[1].index_name);
  EXPECT_EQ(printed([&](FILE *s) { VL_list_index_defs(s, 2, defs, "\t"); }),
            "\tINDEX :parcels_ix\n"
            "\t\tColumns : id,name\n"
            "\t\tUnique: TRUE\n"
            "\t\tAscending: TRUE,FALSE\n"
            "\tINDEX :" +
                std::string(32, 'n') +
                "\n"
                "\t\tColumns : \n"
                "\t\tUnique: FALSE\n"
                "\t\tAscending: \n");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_index_defs(s, 0, defs, ""); }), "");
  EXPECT_EQ(printed([](FILE *s) { VL_list_index_defs(s, 1, nullptr, ""); }), "");
}

TEST(QueryInfoDump, EveryPartInOrder)
{
  char shape[] = "shape";
  char owner[] = "owner";
  char *columns[] = {shape, owner};
  char hint[] = "/*+ index(p) */";
  char *hints[] = {hint};
  char parcels[] = "parcels";
  char *tables[] = {parcels};
  char where[] = "owner = ?";
  VL_SQL_CONSTRUCT construct{1, tables, where};
  VL_INPUT_DESC params[] = {{5, 32}};
  char by_clause[] = "ORDER BY owner";
  VL_QUERYINFO info{};
  info.num_columns = 2;
  info.columns = columns;
  info.construct = &construct;
  info.query_type = VL_QUERYTYPE_JSFA;
  info.by_clause = by_clause;
  info.num_hints = 1;
  info.hints = hints;
  info.num_params = 1;
  info.param_descs = params;
  EXPECT_EQ(printed([&](FILE *s) { VL_list_query_info(s, &info, ">"); }),
            ">Num Columns:   2\n"
            ">Columns:       shape, owner\n"
            ">SQL_Construct: [1]\n"
            ">Tables:        parcels\n"
            ">WhereClause:   \"owner = ?\"\n"
            ">Query Type:    4\n"
            ">ByClause: \"ORDER BY owner\"\n"
            ">Num Hints:     1\n"
            ">Hints:         /*+ index(p) */\n"
            ">Num Parameter markers: 1\n"
            ">   Type    Width \n"
            ">----------- ----- \n"
            "> VL_STRING      32  \n"
            ">----------- ----- \n"
            "\n"
            ">Logfile:       <null>\n");

  // An empty record: no construct, no hints, no parameters.
  VL_QUERYINFO empty{};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_query_info(s, &empty, ""); }),
            "Num Columns:   0\n"
            "Columns:       \n"
            "Query Type:    0\n"
            "ByClause: <null>\n"
            "Num Hints:     0\n"
            "Hints:         \n"
            "Num Parameter markers: 0\n"
            "\n"
            "Logfile:       <null>\n");
  EXPECT_EQ(printed([](FILE *s) { VL_list_query_info(s, nullptr, ""); }), "");
}

} // namespace
