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

} // namespace
