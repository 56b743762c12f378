// Query information records and SQL constructs: their lists, clauses,
// XML entries, dynamic binds, copies and release.
#include "test_connection.h"
#include "vlm_compressed_feature.h"
#include "vlm_query_builder.h"
#include "vlm_queryinfo_api.h"
#include "vlm_row.h"
#include "vlm_shape.h"

#include "gk_coordref.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace queryinfo_test
{

namespace
{

// A C array of the texts (null entries where asked).
struct Texts {
  std::vector<std::string> texts;
  std::vector<char *> pointers;
  explicit Texts(std::vector<std::string> values, int null_at = -1) : texts(std::move(values))
  {
    for (size_t i = 0; i < texts.size(); ++i)
      pointers.push_back(static_cast<int>(i) == null_at ? nullptr : texts[i].data());
  }
  char **get()
  {
    return pointers.data();
  }
};

// A record of a process that holds a connection.
struct Record {
  TestConnection connection{CH_KIND_SOCKET, {}};
  VL_QUERYINFO *info = nullptr;
  Record()
  {
    if (VL_queryinfo_create(&info) != 0)
      std::abort();
  }
  ~Record()
  {
    VL_queryinfo_free(info);
  }
  VL_QUERYINFO *operator->() const
  {
    return info;
  }
};

// The names a getter hands out, in a block freed with `release`.
std::vector<std::string> names_of(VL_QUERYINFO *info,
                                  VL_ERROR_CODE (*get)(VL_QUERYINFO *, int32_t *, char ***),
                                  void (*release)(char **))
{
  int32_t count = -1;
  char **names = nullptr;
  EXPECT_EQ(get(info, &count, &names), 0);
  std::vector<std::string> found;
  for (int32_t i = 0; i < count; ++i)
    found.emplace_back(names != nullptr ? names[i] : "<no block>");
  release(names);
  return found;
}

std::vector<std::string> tables_of(VL_QUERYINFO *info)
{
  return names_of(info, VL_queryinfo_get_tables, VL_queryinfo_free_tables);
}

std::vector<std::string> columns_of(VL_QUERYINFO *info)
{
  return names_of(info, VL_queryinfo_get_columns, VL_queryinfo_free_columns);
}

std::string where_of(VL_QUERYINFO *info)
{
  char text[256];
  EXPECT_EQ(VL_queryinfo_get_where_clause(info, text), 0);
  return text;
}

std::string by_clause_of(VL_QUERYINFO *info)
{
  char text[256];
  EXPECT_EQ(VL_queryinfo_get_by_clause(info, text), 0);
  return text;
}

TEST(QueryInfo, ANewRecordIsEmptyAndNotPrepared)
{
  Record r;
  int32_t type = 0;
  EXPECT_EQ(VL_queryinfo_get_query_type(r.info, &type), 0);
  EXPECT_EQ(type, VL_QUERYTYPE_JSFA);
  int32_t count = -1;
  char **list = reinterpret_cast<char **>(0x1);
  EXPECT_EQ(VL_queryinfo_get_columns(r.info, &count, &list), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  list = reinterpret_cast<char **>(0x1);
  EXPECT_EQ(VL_queryinfo_get_tables(r.info, &count, &list), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(where_of(r.info), "");
  EXPECT_EQ(by_clause_of(r.info), "");
  EXPECT_EQ(VLS_query_info_is_prepared(r.info), 0);
  EXPECT_EQ(VL_queryinfo_get_columns(r.info, nullptr, &list), -65);
  EXPECT_EQ(VL_queryinfo_get_where_clause(r.info, nullptr), -65);
}

TEST(QueryInfo, HandlesAndTheProcessAreCheckedFirst)
{
  VL_QUERYINFO *info = nullptr;
  VL_SQL_CONSTRUCT *construct = nullptr;
  EXPECT_EQ(VL_queryinfo_create(&info), -5);
  EXPECT_EQ(VL_sql_construct_alloc(1, &construct), -5);
  Record r;
  EXPECT_EQ(VL_queryinfo_create(nullptr), -65);
  VL_QUERYINFO freed{};
  std::memcpy(freed.tag, "eUq", 4);
  int32_t type = 0;
  EXPECT_EQ(VL_queryinfo_get_query_type(&freed, &type), -259);
  EXPECT_EQ(VL_queryinfo_set_query_type(nullptr, 1), -259);
  EXPECT_EQ(VLS_query_info_ok(&freed), -259);
  EXPECT_EQ(VLS_query_info_is_prepared(nullptr), 0);
  VL_queryinfo_free(&freed); // left alone
  EXPECT_EQ(VL_queryinfo_get_query_type(r.info, nullptr), -65);
}

TEST(QueryInfo, TablesTakeTheirAliasesAndKeepTheWhereClause)
{
  Record r;
  EXPECT_EQ(VL_queryinfo_set_where_clause(r.info, "area > 10"), 0);
  EXPECT_EQ(tables_of(r.info), std::vector<std::string>{""}); // one empty slot
  EXPECT_EQ(VLS_query_info_is_prepared(r.info), 0);

  Texts tables({"parcels", "owners"});
  Texts aliases({"p", ""});
  EXPECT_EQ(VL_queryinfo_set_tables(r.info, 2, tables.get(), aliases.get()), 0);
  EXPECT_EQ(tables_of(r.info), (std::vector<std::string>{"parcels p", "owners"}));
  EXPECT_EQ(where_of(r.info), "area > 10");
  Texts column({"owner_name"});
  EXPECT_EQ(VL_queryinfo_set_columns(r.info, 1, column.get()), 0);
  EXPECT_EQ(VLS_query_info_is_prepared(r.info), 1);

  Texts longest({std::string(258, 't')});
  EXPECT_EQ(VL_queryinfo_set_tables(r.info, 1, longest.get(), nullptr), 0);
  const std::vector<std::string> named = tables_of(r.info);
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].size(), 258u);
  EXPECT_EQ(where_of(r.info), "area > 10");
}

TEST(QueryInfo, RefusedTablesLeaveNoTablesAndNoWhereClause)
{
  struct Case {
    const char *what;
    std::vector<std::string> tables;
    std::vector<std::string> aliases;
    int null_at;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {"null name", {"a", "b"}, {}, 1, -65},
      {"empty name", {"a", ""}, {}, -1, -66},
      {"name over the slot", {std::string(259, 't')}, {}, -1, -66},
      {"name and alias over the slot", {std::string(250, 't')}, {"eightchr"}, -1, -66},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.what);
    Record r;
    Texts old({"old"});
    ASSERT_EQ(VL_queryinfo_set_tables(r.info, 1, old.get(), nullptr), 0);
    ASSERT_EQ(VL_queryinfo_set_where_clause(r.info, "x = 1"), 0);
    Texts tables(test.tables, test.null_at);
    Texts aliases(test.aliases);
    EXPECT_EQ(VL_queryinfo_set_tables(r.info, static_cast<int32_t>(test.tables.size()),
                                      tables.get(), test.aliases.empty() ? nullptr : aliases.get()),
              test.status);
    EXPECT_TRUE(tables_of(r.info).empty());
    EXPECT_EQ(where_of(r.info), "");
  }
  Record r;
  Texts one({"t"});
  EXPECT_EQ(VL_queryinfo_set_tables(r.info, 0, one.get(), nullptr), -66);
  EXPECT_EQ(VL_queryinfo_set_tables(r.info, 1, nullptr, nullptr), -65);
}

TEST(QueryInfo, ColumnsAreCheckedOneByOneAndAFailureEmptiesTheList)
{
  struct Case {
    std::vector<std::string> names;
    int null_at;
    VL_ERROR_CODE status;
    size_t kept;
  };
  const Case cases[] = {
      {{"a", "b"}, -1, 0, 2},
      {{}, -1, 0, 0},
      {{"a", "b"}, 1, -65, 0},
      {{"a", ""}, -1, -66, 0},
      {{std::string(259, 'c')}, -1, 0, 1},
      {{std::string(260, 'c')}, -1, -66, 0},
  };
  Record r;
  for (const Case &test : cases) {
    SCOPED_TRACE(testing::PrintToString(test.names).substr(0, 40));
    Texts seed({"x", "y", "z"});
    ASSERT_EQ(VL_queryinfo_set_columns(r.info, 3, seed.get()), 0);
    Texts names(test.names, test.null_at);
    EXPECT_EQ(
        VL_queryinfo_set_columns(r.info, static_cast<int32_t>(test.names.size()), names.get()),
        test.status);
    EXPECT_EQ(columns_of(r.info).size(), test.kept);
    EXPECT_EQ(r->num_columns, static_cast<int32_t>(test.kept));
  }
  EXPECT_EQ(VL_queryinfo_set_columns(r.info, 1, nullptr), -65);
  // The record's own names are a valid source.
  Texts own({"p", "q"});
  ASSERT_EQ(VL_queryinfo_set_columns(r.info, 2, own.get()), 0);
  EXPECT_EQ(VL_queryinfo_set_columns(r.info, 2, r->columns), 0);
  EXPECT_EQ(columns_of(r.info), (std::vector<std::string>{"p", "q"}));
}

TEST(QueryInfo, ClausesTypesAndFilters)
{
  Record r;
  EXPECT_EQ(VL_queryinfo_set_by_clause(r.info, "ORDER BY name"), 0);
  EXPECT_EQ(by_clause_of(r.info), " ORDER BY name");
  EXPECT_EQ(VL_queryinfo_set_by_clause(r.info, nullptr), 0);
  EXPECT_EQ(by_clause_of(r.info), "");
  char logfile[64];
  EXPECT_EQ(VL_queryinfo_set_logfile(r.info, "log_7"), 0);
  EXPECT_EQ(VL_queryinfo_get_logfile(r.info, logfile), 0);
  EXPECT_STREQ(logfile, "log_7");
  EXPECT_EQ(VL_queryinfo_set_groupby(r.info, "zone"), 0);
  EXPECT_EQ(VL_queryinfo_set_having(r.info, "count(*) > 1"), 0);
  EXPECT_EQ(VL_queryinfo_set_orderby(r.info, "zone"), 0);
  EXPECT_EQ(VL_queryinfo_set_orderby(r.info, r->orderby), 0); // its own text
  EXPECT_STREQ(r->orderby, "zone");
  EXPECT_EQ(VL_queryinfo_set_having(r.info, nullptr), 0);
  EXPECT_EQ(r->having, nullptr);

  for (int32_t type : {0, 6, -1})
    EXPECT_EQ(VL_queryinfo_set_query_type(r.info, type), -213) << type;
  EXPECT_EQ(VL_queryinfo_set_query_type(r.info, VL_QUERYTYPE_V3), 0);
  int32_t value = 0;
  EXPECT_EQ(VL_queryinfo_get_query_type(r.info, &value), 0);
  EXPECT_EQ(value, VL_QUERYTYPE_V3);

  struct Case {
    int32_t mask;
    VL_ERROR_CODE status;
  };
  for (const Case &test :
       {Case{0x20, -29}, Case{0x40000, -29}, Case{0x10, 0}, Case{0x40002, 0}, Case{0, 0}})
    EXPECT_EQ(VL_queryinfo_set_entity_type(r.info, test.mask), test.status) << test.mask;
  EXPECT_EQ(VL_queryinfo_set_entity_type(r.info, 0x40002), 0);
  EXPECT_EQ(VL_queryinfo_get_entity_type(r.info, &value), 0);
  EXPECT_EQ(value, 0x40002);
}

TEST(QueryInfo, OneXPathConstraintAndOneDocumentPropertyPerColumn)
{
  Record r;
  EXPECT_EQ(VL_queryinfo_set_xpath_constraint(r.info, "docs", "body", "/a"), 0);
  EXPECT_EQ(VL_queryinfo_set_xpath_constraint(r.info, "docs", "head", "/h"), 0);
  EXPECT_EQ(VL_queryinfo_set_xpath_constraint(r.info, "docs", "body", "/b"), 0);
  ASSERT_EQ(r->num_xpath_exprs, 2);
  EXPECT_STREQ(r->xpath_exprs[0], "/b");
  EXPECT_EQ(VL_queryinfo_set_xpath_constraint(r.info, "docs", "body", ""), 0);
  ASSERT_EQ(r->num_xpath_exprs, 1);
  EXPECT_STREQ(r->xpath_columns[0], "head");
  EXPECT_EQ(VL_queryinfo_set_xpath_constraint(r.info, "docs", "BODY", nullptr), 0); // unknown
  EXPECT_EQ(r->num_xpath_exprs, 1);

  EXPECT_EQ(VL_queryinfo_set_xml_doc_property(r.info, "docs", "body", 1), 0);
  EXPECT_EQ(VL_queryinfo_set_xml_doc_property(r.info, "docs", "body", 1), 0);
  EXPECT_EQ(r->num_doc_props, 1);
  EXPECT_EQ(VL_queryinfo_set_xml_doc_property(r.info, "docs", "head", 0), 0); // unknown
  EXPECT_EQ(r->num_doc_props, 1);
  EXPECT_EQ(VL_queryinfo_set_xml_doc_property(r.info, "docs", "body", 0), 0);
  EXPECT_EQ(r->num_doc_props, 0);

  const std::string table_227(227, 't'), column_260(260, 'c');
  struct Case {
    const char *table, *column;
    int32_t property;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {nullptr, "c", 1, -65},
      {"t", nullptr, 1, -65},
      {"", "c", 1, -66},
      {"t", "", 1, -66},
      {table_227.c_str(), "c", 1, -66},
      {"t", column_260.c_str(), 1, -66},
      {"t", "c", 2, -66},
      {"t", "c", -1, -66},
  };
  for (const Case &test : cases) {
    EXPECT_EQ(VL_queryinfo_set_xml_doc_property(r.info, test.table, test.column, test.property),
              test.status);
    if (test.property == 1) {
      EXPECT_EQ(VL_queryinfo_set_xpath_constraint(r.info, test.table, test.column, "/x"),
                test.status);
    }
  }
  EXPECT_EQ(r->num_xpath_exprs, 1);
  EXPECT_EQ(r->num_doc_props, 0);
}

TEST(QueryInfo, DynamicBindsGrowWithZeroedGaps)
{
  Record r;
  int32_t value = 5;
  int16_t indicator = 2;
  EXPECT_EQ(VL_queryinfo_set_dynamic_bind(r.info, 3, VL_INT32_TYPE, 4, &value, &indicator), 0);
  ASSERT_EQ(r->num_params, 3);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r->param_descs[i].vlm_type, 0);
    EXPECT_EQ(r->param_values[i].value, nullptr);
    EXPECT_EQ(r->param_values[i].indicator, nullptr);
  }
  EXPECT_EQ(r->param_descs[2].size, 4);
  EXPECT_EQ(r->param_values[2].indicator, &indicator);
  EXPECT_EQ(VL_queryinfo_set_dynamic_bind(r.info, 1, 0, 0, nullptr, &indicator), 0);
  EXPECT_EQ(r->num_params, 3);
  for (int32_t type : {6, 8, 9, 10, 13, 15})
    EXPECT_EQ(VL_queryinfo_set_dynamic_bind(r.info, 1, type, 0, &value, &indicator), -53) << type;
  EXPECT_EQ(VL_queryinfo_set_dynamic_bind(r.info, 0, 2, 4, &value, &indicator), -66);
  EXPECT_EQ(VL_queryinfo_set_dynamic_bind(r.info, 1, 2, 4, &value, nullptr), -65);
  EXPECT_EQ(r->num_params, 3);
}

TEST(QueryInfo, DuplicateCopiesThroughTheSetters)
{
  Record source;
  Texts columns({"id", "geom"});
  Texts tables({"parcels"});
  Texts aliases({"p"});
  ASSERT_EQ(VL_queryinfo_set_columns(source.info, 2, columns.get()), 0);
  ASSERT_EQ(VL_queryinfo_set_tables(source.info, 1, tables.get(), aliases.get()), 0);
  ASSERT_EQ(VL_queryinfo_set_where_clause(source.info, "p.id < 9"), 0);
  ASSERT_EQ(VL_queryinfo_set_query_type(source.info, 2), 0);
  ASSERT_EQ(VL_queryinfo_set_entity_type(source.info, 0x10), 0);
  ASSERT_EQ(VL_queryinfo_set_by_clause(source.info, "ORDER BY name"), 0);
  ASSERT_EQ(VL_queryinfo_set_logfile(source.info, "log_1"), 0);
  ASSERT_EQ(VL_queryinfo_set_xpath_constraint(source.info, "docs", "body", "/a"), 0);
  ASSERT_EQ(VL_queryinfo_set_xml_doc_property(source.info, "docs", "body", 1), 0);
  ASSERT_EQ(VL_queryinfo_set_orderby(source.info, "name"), 0);
  int16_t indicator = 1;
  ASSERT_EQ(VL_queryinfo_set_dynamic_bind(source.info, 1, 2, 4, nullptr, &indicator), 0);

  VL_QUERYINFO *target = nullptr;
  ASSERT_EQ(VL_queryinfo_create(&target), 0);
  ASSERT_EQ(VL_queryinfo_set_xpath_constraint(target, "old", "col", "/gone"), 0);
  ASSERT_EQ(VL_queryinfo_duplicate(source.info, target), 0);
  EXPECT_EQ(columns_of(target), (std::vector<std::string>{"id", "geom"}));
  EXPECT_EQ(tables_of(target), std::vector<std::string>{"parcels p"});
  EXPECT_EQ(where_of(target), "p.id < 9");
  EXPECT_EQ(target->query_type, 2);
  EXPECT_EQ(target->entity_type, 0x10);
  EXPECT_EQ(by_clause_of(target), "  ORDER BY name");
  EXPECT_STREQ(target->logfile, "log_1");
  ASSERT_EQ(target->num_xpath_exprs, 1);
  EXPECT_STREQ(target->xpath_tables[0], "docs");
  EXPECT_EQ(target->num_doc_props, 1);
  EXPECT_EQ(target->orderby, nullptr);
  EXPECT_EQ(target->num_params, 0);
  EXPECT_EQ(VLS_query_info_is_prepared(target), 1);

  // A source without tables: the columns are copied, then -65.
  Record bare;
  Texts one({"only"});
  ASSERT_EQ(VL_queryinfo_set_columns(bare.info, 1, one.get()), 0);
  EXPECT_EQ(VL_queryinfo_duplicate(bare.info, target), -65);
  EXPECT_EQ(columns_of(target), std::vector<std::string>{"only"});
  EXPECT_EQ(VL_queryinfo_duplicate(target, target), 0);
  EXPECT_EQ(VL_queryinfo_duplicate(target, nullptr), -259);
  VL_queryinfo_free(target);
}

TEST(QueryInfo, SetConstructTakesTablesAndWhereClause)
{
  Record r;
  VL_SQL_CONSTRUCT *construct = nullptr;
  ASSERT_EQ(VL_sql_construct_alloc(2, &construct), 0);
  ASSERT_EQ(construct->num_tables, 2);
  EXPECT_EQ(construct->tables[1] - construct->tables[0], VL_SQL_CONSTRUCT_TABLE_SIZE);
  std::strcpy(construct->tables[0], "roads r");
  std::strcpy(construct->tables[1], "towns");
  char where[] = "r.id = 4";
  construct->where = where; // the construct does not own it
  EXPECT_EQ(VLS_queryinfo_set_construct(r.info, construct), 0);
  EXPECT_EQ(tables_of(r.info), (std::vector<std::string>{"roads r", "towns"}));
  EXPECT_EQ(where_of(r.info), "r.id = 4");
  EXPECT_EQ(VLS_queryinfo_set_construct(r.info, r->construct), 0); // its own
  EXPECT_EQ(VLS_queryinfo_set_construct(r.info, nullptr), -65);
  VL_sql_construct_free(construct);

  ASSERT_EQ(VL_sql_construct_alloc(0, &construct), 0);
  EXPECT_EQ(construct->tables, nullptr);
  VL_sql_construct_free(construct);
  VL_sql_construct_free(nullptr);
  EXPECT_EQ(VL_sql_construct_alloc(1, nullptr), -65);
}

VL_SHAPESOURCE *shape_source()
{
  auto *source = static_cast<VL_SHAPESOURCE *>(std::calloc(1, sizeof(VL_SHAPESOURCE)));
  std::memcpy(source->tag, VL_SHAPESOURCE_TAG, 4);
  source->num_shapes = 1;
  source->shapes = static_cast<VL_SHAPE **>(std::calloc(1, sizeof(VL_SHAPE *)));
  auto *shape = static_cast<VL_SHAPE *>(std::calloc(1, sizeof(VL_SHAPE)));
  EXPECT_EQ(GkCoordRefCreate(&shape->geometry.coordRef), GK_SUCCESS);
  shape->compressed = static_cast<unsigned char *>(std::malloc(16));
  shape->compressed_capacity = 16;
  source->shapes[0] = shape;
  return source;
}

TEST(QueryInfo, FreeReleasesTheBuilderPartsItHolds)
{
  Record r;
  VL_QUERYINFO &info = *r.info;
  info.select_info.num_columns = 1;
  info.select_info.columns = static_cast<VL_QUERYCOLUMN *>(std::calloc(1, sizeof(VL_QUERYCOLUMN)));
  info.select_info.columns[0].name = strdup("name");
  info.from_info.num_elements = 1;
  info.from_info.elements = static_cast<VL_QUERYJOIN *>(std::calloc(1, sizeof(VL_QUERYJOIN)));
  info.from_info.elements[0].left_table =
      static_cast<VL_QUERYTABLE *>(std::calloc(1, sizeof(VL_QUERYTABLE)));
  info.from_info.elements[0].right_table =
      static_cast<VL_QUERYTABLE *>(std::calloc(1, sizeof(VL_QUERYTABLE)));
  info.from_info.elements[0].constraint_spec = strdup("a.id = b.id");
  info.where_info.num_constraints = 3;
  info.where_info.constraints =
      static_cast<VL_QUERYWHERE_ENTRY *>(std::calloc(3, sizeof(VL_QUERYWHERE_ENTRY)));
  VL_QUERYWHERE_ENTRY *entries = info.where_info.constraints;
  entries[0].constraint_type = VL_CONSTRAINT_ATTRIBUTE;
  entries[0].constraint.attribute.where_clause = strdup("x = ?");
  entries[0].constraint.attribute.num_parameters = 1;
  entries[0].constraint.attribute.param_descs =
      static_cast<VL_INPUT_DESC *>(std::calloc(1, sizeof(VL_INPUT_DESC)));
  entries[0].constraint.attribute.param_values =
      static_cast<VL_INPUT_VALUE *>(std::calloc(1, sizeof(VL_INPUT_VALUE)));
  entries[1].constraint_type = VL_CONSTRAINT_SPATIAL;
  entries[1].constraint.spatial.optional_filter = strdup("mask=anyinteract");
  entries[1].constraint.spatial.primary_filter = shape_source();
  entries[1].constraint.spatial.secondary_filter = shape_source();
  entries[2].constraint_type = VL_CONSTRAINT_XML;
  entries[2].constraint.xml.xpath_expr = strdup("/a");
  Texts tables({"t"});
  ASSERT_EQ(VL_queryinfo_set_tables(r.info, 1, tables.get(), nullptr), 0);
  ASSERT_EQ(VL_queryinfo_set_where_clause(r.info, "x = ?"), 0);
  ASSERT_EQ(VL_queryinfo_set_xml_doc_property(r.info, "t", "c", 1), 0);
  // The record's destructor frees it; the leak check sees what is left.
}

} // namespace

} // namespace queryinfo_test
