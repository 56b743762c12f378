#include "trace_capture.h"
#include "vlm_trace_queries.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

const std::string in24(24, ' ');

TEST(TraceQueries, FilterLinesByType)
{
  VL_FILTER filter{};
  std::strcpy(filter.table, "ROADS");
  std::strcpy(filter.column, "SHAPE");
  std::strcpy(filter.id_table, "PARCELS");
  filter.method = 15;
  filter.truth = 1;
  filter.filter_type = VL_ID_FILTER;
  filter.filter.id = 42;
  EXPECT_EQ(traced([&] { VLS_apitrace_filter("filter", &filter, 32); }),
            "Input Value:            VL_FILTER filter\n" + in24 + "table:     ROADS\n" + in24 +
                "column:    SHAPE\n" + in24 + "type:      VL_ID_FILTER\n" + in24 +
                "id:        42\n" + in24 + "table:     PARCELS\n" + in24 +
                "method:    SM_IDENTICAL\n" + in24 + "truth:     TRUE\n");
  filter.filter_type = 3;
  filter.method = 14;
  filter.truth = 0;
  EXPECT_EQ(traced([&] { VLS_apitrace_filter("filter", &filter, 32); }),
            "Input Value:            VL_FILTER filter\n" + in24 + "table:     ROADS\n" + in24 +
                "column:    SHAPE\n" + in24 + "type:      UNKNOWN\n" + in24 +
                "method:    UNKNOWN\n" + in24 + "truth:     FALSE\n");
}

TEST(TraceQueries, ConstructTablesAndMissingWhere)
{
  char a[] = "A", b[] = "B";
  char *tables[] = {a, b};
  VL_SQL_CONSTRUCT construct{2, tables, nullptr};
  const std::string in28(28, ' '), in31(31, ' ');
  EXPECT_EQ(traced([&] { VLS_apitrace_sql_construct("construct", &construct, 32); }),
            "Input Value:            VL_SQL_CONSTRUCT construct\n" + in28 + "num_tables:    2\n" +
                in28 + "tables:\n" + in31 + "A\n" + in31 + "B\n" + in28 + "where:         \n");
}

TEST(TraceQueries, IndexDefinitionColumnsAndNone)
{
  char a[] = "ID", b[] = "NAME";
  char *names[] = {a, b};
  int32_t ascending[] = {1, 0};
  VL_INDEX_DEF index{2, names, "ROADS_IX", 1, ascending};
  EXPECT_EQ(traced([&] { VLS_apitrace_index_def("index", &index, 32); }),
            "Input Value:            VL_INDEX_DEF index\n" + in24 + "index_name:       ROADS_IX\n" +
                in24 + "column_name:  ID  NAME \n" + in24 + "unique:     TRUE\n" + in24 +
                "ascending:    TRUE  FALSE \n");
  VL_INDEX_DEF none{0, nullptr, "E", 0, nullptr};
  EXPECT_EQ(traced([&] { VLS_apitrace_index_def("index", &none, 32); }),
            "Input Value:            VL_INDEX_DEF index\n" + in24 + "index_name:       E\n" + in24 +
                "column_name: \n" + in24 + "unique:     FALSE\n" + in24 + "ascending:   \n");
}

TEST(TraceQueries, QueryInformationInOrder)
{
  char log[] = "LOG1", order[] = "ID", c0[] = "ID", t0[] = "DOCS", x0[] = "/a/b", hint[] = "FIRST";
  char *columns[] = {c0};
  char *tables[] = {t0};
  char *exprs[] = {x0};
  char *hints[] = {hint};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  VL_QUERYINFO q{};
  q.logfile = log;
  q.orderby = order;
  q.num_columns = 1;
  q.columns = columns;
  q.construct = &construct;
  q.query_type = 4;
  q.num_hints = 1;
  q.hints = hints;
  q.num_xpath_exprs = 1;
  q.xpath_exprs = exprs;
  q.xpath_tables = tables;
  const std::string in25(25, ' '), in28(28, ' '), in31(31, ' ');
  const std::string address = "Input Address:         ";
  EXPECT_EQ(traced([&] { VLS_apitrace_query_info("info", &q, 32); }),
            "Input Value:            VL_QUERYINFO info\n" + in28 + "logfile:           LOG1\n" +
                in28 + "groupby:       \n" + in28 + "having:       \n" + in28 +
                "orderby:           ID\n" + address + " VL_QUERYSELECT select_info " +
                hex(&q.select_info) + "\n" + address + " VL_QUERYFROM from_info " +
                hex(&q.from_info) + "\n" + address + " VL_QUERYWHERE where_info " +
                hex(&q.where_info) + "\n" + in28 + "num_columns:       1\n" + in28 +
                "columns:          \n" + in31 + "ID\n" + in28 + "construct:         \n" + in28 +
                "num_tables:    1\n" + in28 + "tables:\n" + in31 + "DOCS\n" + in28 +
                "where:         \n" + in28 + "query_type:        VL_QUERYTYPE_JSFA\n" + in28 +
                "by_clause:   \n" + in28 + "num_hints:         1\n" + in28 + "hints:      \n" +
                in31 + "FIRST\n" + in28 + "logfile:           LOG1\n" + in28 +
                "num_xpath_exprs:   1\n" + in25 + "xpath_exprs:         /a/b\n" + in25 +
                "xpath_tables:        DOCS\n" + in25 + "xpath_columns:    \n");
}

} // namespace
