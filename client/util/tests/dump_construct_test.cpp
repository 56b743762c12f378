#include "vlm_construct_values.h"
#include "vlm_list.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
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

} // namespace
