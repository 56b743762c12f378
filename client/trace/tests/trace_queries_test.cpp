#include "trace_capture.h"
#include "vlm_raster_records.h"
#include "vlm_shape.h"
#include "vlm_trace_queries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace trace_queries_test
{

namespace
{

const std::string in24(24, ' ');

// A field line at the given indent.
std::string at(int indent, const std::string &text)
{
  return std::string(indent, ' ') + text + "\n";
}

std::string input_address(const std::string &type, const std::string &name, const void *p)
{
  return "Input Address:          " + type + " " + name + " " + hex(p) + "\n";
}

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

TEST(TraceQueries, SelectColumnsOrNoList)
{
  char id[] = "ID";
  VL_QUERYCOLUMN columns[] = {{"QuC", id}, {"QuC", nullptr}};
  VL_QUERYSELECT select{"QuS", 2, columns};
  EXPECT_EQ(traced([&] { VLS_apitrace_query_select("select", &select, 32); }),
            "Input Value:            VL_QUERYSELECT select\n" + at(4, "num_columns:    2") +
                at(4, "column_name:") + at(5, "ID") + at(5, ""));
  select.columns = nullptr;
  EXPECT_EQ(traced([&] { VLS_apitrace_query_select("select", &select, 64); }),
            "Output Value:           VL_QUERYSELECT select\n" + at(4, "num_columns:    2") +
                at(4, "column_name:") + at(4, "NULL"));
  EXPECT_EQ(traced([&] { VLS_apitrace_query_column("column", &columns[0], 32); }),
            "Input Value:            VL_QUERYCOLUMN column\n" + at(22, "name:           ID"));
}

TEST(TraceQueries, FromJoinsWithTheirTables)
{
  VL_QUERYTABLE parcels{"QuT", "PARCELS", "P"}, owners{"QuT", "OWNERS", ""}, roads{"QuT", "R", ""};
  char condition[] = "P.OWNER = OWNERS.ID";
  VL_QUERYJOIN joins[] = {{&parcels, 1, 1, condition, &owners}, {&roads, 0, 0, nullptr, nullptr}};
  VL_QUERYFROM from{"QuF", 1, 2, joins};
  const std::string head = "Input Value:            VL_QUERYFROM from\n" +
                           at(9, "Join mode:       1") + at(0, "Number of elements:       2") +
                           at(13, "Joins:         ");
  EXPECT_EQ(
      traced([&] { VLS_apitrace_query_from("from", &from, 32); }),
      head + at(12, "Left table:      ") + input_address("VL_QUERYTABLE", "query_table", &parcels) +
          at(14, "Join type:    1") + at(8, "Constraint_type:    1") +
          at(0, "Constraint specification:    P.OWNER = OWNERS.ID") + at(13, "Right table:      ") +
          input_address("VL_QUERYTABLE", "query_table", &owners) + at(12, "Left table:      ") +
          input_address("VL_QUERYTABLE", "query_table", &roads) + at(14, "Join type:    0") +
          at(8, "Constraint_type:    0") + at(0, "Constraint specification:     ") +
          at(13, "Right table:      "));
  from.elements = nullptr;
  EXPECT_EQ(traced([&] { VLS_apitrace_query_from("from", &from, 32); }), head);
}

TEST(TraceQueries, QueryTableWritesNoHeaderAndStaysInItsFields)
{
  VL_QUERYTABLE table{"QuT", "PARCELS", "P"};
  EXPECT_EQ(traced([&] { VLS_apitrace_query_table("table", &table, 32); }),
            at(13, "Name:        PARCELS") + at(13, "Alias:        P"));
  std::memset(table.name, 'N', sizeof table.name);
  std::memset(table.alias, 'A', sizeof table.alias);
  EXPECT_EQ(traced([&] { VLS_apitrace_query_table("table", &table, 32); }),
            at(13, "Name:        " + std::string(226, 'N')) +
                at(13, "Alias:        " + std::string(32, 'A')));
}

TEST(TraceQueries, WhereEntriesShowTheirConstraintsByAddress)
{
  VL_RASCONSTRAINT raster{};
  VL_QUERYWHERE_ENTRY entries[5]{};
  const int32_t types[] = {0, 1, 2, 3, 9};
  for (int i = 0; i < 5; ++i)
    entries[i].constraint_type = types[i];
  entries[2].constraint.raster = &raster;
  VL_QUERYWHERE where{"QuW", 5, entries};
  EXPECT_EQ(
      traced([&] { VLS_apitrace_query_where("where", &where, 32); }),
      at(5, "num_constraints: 5") + at(6, "constraint_type:    0") +
          input_address("VL_ATTRIBUTECONSTRAINT", "attribute_constraint",
                        &entries[0].constraint.attribute) +
          at(6, "constraint_type:    1") +
          input_address("VL_SPATIALCONSTRAINT", "spatial_constraint",
                        &entries[1].constraint.spatial) +
          at(6, "constraint_type:    2") +
          input_address("VL_RASCONSTRAINT", "raster_constraint", &raster) +
          at(6, "constraint_type:    3") +
          input_address("VL_XMLCONSTRAINT_RECORD", "xml_constraint", &entries[3].constraint.xml) +
          at(6, "constraint_type:    9"));
  where.constraints = nullptr;
  EXPECT_EQ(traced([&] { VLS_apitrace_query_where("where", &where, 32); }),
            at(5, "num_constraints: 5"));
}

TEST(TraceQueries, AttributeParameterValuesByType)
{
  int16_t i16 = -7;
  int32_t i32 = 123456;
  int64_t i64 = 5000000000;
  float f32 = 1.5f;
  double f64 = -2.25;
  char padded[] = "abc  \t\n  ", longer[] = "abcdef";
  char uuid[] = "{0123ABCD-4567-89EF-0123-456789ABCDEF}tail";
  struct tm date {
  };
  date.tm_sec = 5;
  date.tm_hour = 14;
  date.tm_mday = 3;
  date.tm_mon = 6;
  date.tm_year = 124;
  int16_t indicator = 0;
  struct Case {
    int32_t type;
    int32_t size;
    void *value;
    int16_t *indicator;
    std::string shown; // type name and value lines
  };
  const std::vector<Case> cases = {
      {1, 2, &i16, &indicator,
       at(16, "vlm_type:       VL_INT16_TYPE") + at(20, "size:       2") +
           at(19, "value:       -7")},
      {2, 4, &i32, &indicator,
       at(16, "vlm_type:       VL_INT32_TYPE") + at(20, "size:       4") +
           at(19, "value:       123456")},
      {11, 8, &i64, &indicator,
       at(16, "vlm_type:       VL_INT64_TYPE") + at(20, "size:       8") +
           at(19, "value:       5000000000")},
      {3, 4, &f32, &indicator,
       at(16, "vlm_type:       VL_FLOAT32_TYPE") + at(20, "size:       4") +
           at(19, "value:       1.500000")},
      {4, 8, &f64, &indicator,
       at(16, "vlm_type:       VL_FLOAT64_TYPE") + at(20, "size:       8") +
           at(19, "value:       -2.250000")},
      {5, 10, padded, &indicator,
       at(16, "vlm_type:       VL_STRING_TYPE") + at(20, "size:       10") +
           at(19, "value:       abc")},
      {5, 3, longer, &indicator,
       at(16, "vlm_type:       VL_STRING_TYPE") + at(20, "size:       3") +
           at(19, "value:       abc")},
      {12, 40, uuid, &indicator,
       at(16, "vlm_type:       VL_UUID_TYPE") + at(20, "size:       40") +
           at(19, "value:       {0123ABCD-4567-89EF-0123-456789ABCDEF}")},
      {7, 0, &date, &indicator,
       at(16, "vlm_type:       VL_DATE_TYPE") + at(20, "size:       0") +
           input_address("STRUCT TM", "date_time", &date) +
           "Input Value:            STRUCT TM date_time\n" + at(24, "sec:      5") +
           at(24, "hour:     14") + at(24, "day:      3") + at(24, "month:    6") +
           at(24, "year:     124")},
      {14, 4, longer, &indicator,
       at(16, "vlm_type:       VL_NSTRING_TYPE") + at(20, "size:       4") +
           at(19, "value:       UNKNOWN")},
      {2, 4, &i32, nullptr,
       at(16, "vlm_type:       VL_INT32_TYPE") + at(20, "size:       4") + at(15, "value:       ")},
      {5, 4, nullptr, &indicator,
       at(16, "vlm_type:       VL_STRING_TYPE") + at(20, "size:       4") +
           at(15, "value:       ")},
  };
  std::vector<VL_INPUT_DESC> descs;
  std::vector<VL_INPUT_VALUE> values;
  std::string expected;
  for (const Case &c : cases) {
    descs.push_back({c.type, c.size});
    values.push_back({c.value, c.indicator});
    expected += c.shown;
  }
  char where_text[] = "A = :1";
  VL_ATTRIBUTECONSTRAINT constraint{"AtC", where_text, static_cast<int16_t>(cases.size()),
                                    descs.data(), values.data()};
  EXPECT_EQ(traced([&] { VLS_apitrace_attributeconstraint("attr", &constraint, 32); }),
            at(21, "where_clause: A = :1") + at(20, "num_parameters: 12") + expected);

  VL_ATTRIBUTECONSTRAINT bare{"AtC", nullptr, 2, nullptr, nullptr};
  EXPECT_EQ(traced([&] { VLS_apitrace_attributeconstraint("attr", &bare, 32); }),
            at(21, "where_clause: ") + at(20, "num_parameters: 2"));
}

TEST(TraceQueries, SpatialConstraintWithAndWithoutPredicateText)
{
  VL_SHAPESOURCE primary{}, secondary{};
  VL_SPATIALCONSTRAINT constraint{"SpC", 3, &primary, 16, nullptr, &secondary};
  const auto expected = [&](const std::string &optional) {
    return at(8, "Entity type: 3") + at(5, "Primary filter: ") +
           input_address("VL_SHAPESOURCE", "shape_source", &primary) + at(9, "Predicate: 16") +
           at(3, "Optional filter: " + optional) + at(2, "Secondary filter: ") +
           input_address("VL_SHAPESOURCE", "shape_source", &secondary);
  };
  EXPECT_EQ(traced([&] { VLS_apitrace_spatialconstraint("spatial", &constraint, 32); }),
            expected(""));
  char text[] = "T********";
  constraint.optional_filter = text;
  EXPECT_EQ(traced([&] { VLS_apitrace_spatialconstraint("spatial", &constraint, 32); }),
            expected("T********"));
}

TEST(TraceQueries, XmlConstraintFormsAndEmptyTexts)
{
  char expr[] = "/doc/title";
  VL_XMLCONSTRAINT x{"XmC", expr, "DOCS", "BODY"};
  EXPECT_EQ(traced([&] { VLS_apitrace_xmlconstraint("xml", &x, 32); }),
            at(1, "XPath expression: /doc/title") + at(11, "Table: DOCS") + at(10, "Column: BODY"));
  VL_XMLCONSTRAINT empty{"XmC", nullptr, "", ""};
  EXPECT_EQ(traced([&] { VLS_apitrace_xmlconstraint("xml", &empty, 32); }),
            at(1, "XPath expression: ") + at(12, "Table: ") + at(10, "Column: "));
  EXPECT_EQ(traced([&] { VLS_apitrace_xmlconstraint("xml", &x, 128); }),
            input_address("VL_XMLCONSTRAINT_RECORD", "xml", &x));
}

TEST(TraceQueries, ShapeSourceWithAndWithoutShape)
{
  VL_SHAPESOURCE source{"ShS", 1, "ROADS", "SHAPE", {1, 2, 3, 4}, 12, 0, nullptr};
  const auto expected = [&](const std::string &shape_line) {
    return "Input Value:            VL_SHAPESOURCE source\n" + at(4, "Source type: 1") +
           at(10, "Table: ROADS") + at(9, "Column: SHAPE") + at(7, "Envelope: ") +
           input_address("VL_ENVELOPE", "envelope", &source.envelope) + at(7, "Shape_ID: 12") +
           at(10, "Shape: ") + shape_line;
  };
  EXPECT_EQ(traced([&] { VLS_apitrace_shapesource("source", &source, 32); }),
            expected("Input Address:          VL_SHAPE shape NULL\n"));
  VL_SHAPE shape{};
  VL_SHAPE *kept[] = {&shape};
  source.num_shapes = 1;
  source.shapes = kept;
  EXPECT_EQ(traced([&] { VLS_apitrace_shapesource("source", &source, 32); }),
            expected(input_address("VL_SHAPE", "shape", &shape)));
}

TEST(TraceQueries, NullQueryPartsWriteOnlyTheirNullForm)
{
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[] { VLS_apitrace_query_select("s", nullptr, 32); }, "VL_QUERYSELECT s"},
      {[] { VLS_apitrace_query_column("c", nullptr, 32); }, "VL_QUERYCOLUMN c"},
      {[] { VLS_apitrace_query_from("f", nullptr, 32); }, "VL_QUERYFROM f"},
      {[] { VLS_apitrace_query_table("t", nullptr, 32); }, "VL_QUERYTABLE t"},
      {[] { VLS_apitrace_query_where("w", nullptr, 32); }, "VL_QUERYWHERE w"},
      {[] { VLS_apitrace_attributeconstraint("a", nullptr, 32); }, "VL_ATTRIBUTECONSTRAINT a"},
      {[] { VLS_apitrace_spatialconstraint("p", nullptr, 32); }, "VL_SPATIALCONSTRAINT p"},
      {[] { VLS_apitrace_xmlconstraint("x", nullptr, 32); }, "VL_XMLCONSTRAINT x"},
      {[] { VLS_apitrace_shapesource("h", nullptr, 32); }, "VL_SHAPESOURCE h"},
  };
  for (const auto &[call, type_and_name] : cases)
    EXPECT_EQ(traced(call), "Input Value:            " + type_and_name + " NULL\n");
}

} // namespace

} // namespace trace_queries_test
