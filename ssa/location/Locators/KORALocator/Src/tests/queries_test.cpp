#include "korageo_fixture.h"

#include "TableACG/builtins/builtin_functions.h"

#include "korageo.h"
#include "korageo_expr.h"
#include "korageo_mkey.h"
#include "le_property.h"
#include "le_shape.h"
#include "le_status.h"
#include "le_text.h"
#include "vlm_connection.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace queries_test
{

void *open_in_shipped_folder(KORA_LIB *, const char *name, const char *mode)
{
  return fopen_with_search_path(name, mode, shipped_geocode_folder().c_str());
}

// A query engine over fixed rows (STNAME text, SHAPE, ID) that keeps the
// clauses it was given, with prepared clauses when `prepared` is set.
struct FakeEngine;
struct DynamicFace {
  IDynamicQE iface;
  FakeEngine *owner;
};

struct ReverseFace {
  IReverseQE iface;
  FakeEngine *owner;
};

struct FakeEngine {
  IQueryEngine engine;
  DynamicFace dynamic;
  ReverseFace reverse;
  std::vector<std::vector<LE_SHAPE *>> shapes_by_select; // the row shapes of each select
  std::vector<std::string> tables, columns;
  std::vector<std::string> init_properties; // "name=value"
  std::vector<std::vector<std::optional<std::string>>> rows;
  std::vector<std::string> selects;
  std::map<std::string, std::string> clauses; // by id
  std::vector<DynParamDesc> registered;
  std::vector<std::vector<std::string>> bound; // the bound values at each select
  size_t next = 0;
  LE_SHAPE *shape = nullptr;
  int closes = 0;
};

FakeEngine *of(IQueryEngine *engine)
{
  return reinterpret_cast<FakeEngine *>(engine);
}

FakeEngine *of(IDynamicQE *dynamic)
{
  return reinterpret_cast<DynamicFace *>(dynamic)->owner;
}

std::string property_pair(LE_PROPERTY *property)
{
  char name[LE_PROPERTY_VALUE_BUFFER] = "";
  char value[LE_PROPERTY_VALUE_BUFFER] = "";
  LE_property_get_property(property, name);
  LE_property_get_value(property, value);
  return std::string(name) + "=" + value;
}

LE_SHAPE *row_shape(FakeEngine *fake)
{
  const size_t select = fake->selects.size();
  if (select == 0 || select > fake->shapes_by_select.size())
    return fake->shape;
  return fake->shapes_by_select[select - 1][fake->next - 1];
}

const IQueryEngineVtbl kEngineTable = {
    [](IQueryEngine *self, const GUID *iid, void **out) {
      if (std::memcmp(iid, &IID_IReverseQE, sizeof(GUID)) != 0)
        return int32_t{-1};
      *out = &of(self)->reverse.iface;
      return int32_t{0};
    },
    [](IQueryEngine *) { return int32_t{1}; },
    [](IQueryEngine *) { return int32_t{0}; },
    [](IQueryEngine *self, LE_INSTANCE *, int32_t num_tables, char **tables, int32_t num_columns,
       char **columns, int32_t num_properties, LE_PROPERTY **properties) {
      FakeEngine *fake = of(self);
      fake->tables.assign(tables, tables + num_tables);
      fake->columns.assign(columns, columns + num_columns);
      for (int32_t i = 0; i < num_properties; ++i)
        fake->init_properties.push_back(property_pair(properties[i]));
      return int32_t{0};
    },
    nullptr,
    [](IQueryEngine *self, const char *where) {
      of(self)->selects.push_back(where);
      of(self)->next = 0;
      return int32_t{0};
    },
    nullptr,
    nullptr,
    [](IQueryEngine *) { return int32_t{0}; },
    [](IQueryEngine *, int16_t *count, VL_COLUMN_DEF **columns) {
      static VL_COLUMN_DEF definitions[3] = {
          {"STNAME", 5, 20, 0, 1, 3}, {"SHAPE", 8, 0, 0, 1, 3}, {"ID", 2, 0, 0, 1, 3}};
      *count = 3;
      *columns = definitions;
      return int32_t{0};
    },
    [](IQueryEngine *, VL_COLUMN_DEF *) { return int32_t{0}; },
    nullptr,
    [](IQueryEngine *self) {
      FakeEngine *fake = of(self);
      const size_t select = fake->selects.size();
      const size_t count = select >= 1 && select <= fake->shapes_by_select.size()
                               ? fake->shapes_by_select[select - 1].size()
                               : fake->rows.size();
      return fake->next < count ? (++fake->next, int32_t{0}) : int32_t{-4};
    },
    [](IQueryEngine *self, int16_t, void **value) {
      *value = row_shape(of(self));
      return int32_t{0};
    },
    [](IQueryEngine *self, int16_t column, char *buffer, int32_t size) {
      FakeEngine *fake = of(self);
      if (fake->next > fake->rows.size()) {
        std::snprintf(buffer, static_cast<size_t>(size), "%zu",
                      fake->selects.size() * 10 + fake->next);
        return int32_t{0};
      }
      const auto &value = fake->rows[fake->next - 1][static_cast<size_t>(column)];
      if (!value.has_value())
        return int32_t{-1004};
      std::snprintf(buffer, static_cast<size_t>(size), "%s", value->c_str());
      return int32_t{0};
    },
    nullptr,
    [](IQueryEngine *self) {
      ++of(self)->closes;
      return int32_t{0};
    },
    nullptr,
    nullptr,
};

const IDynamicQEVtbl kDynamicTable = {
    [](IDynamicQE *, const GUID *, void **) { return int32_t{-1}; },
    [](IDynamicQE *) { return int32_t{1}; },
    [](IDynamicQE *) { return int32_t{0}; },
    [](IDynamicQE *self, const char *id, const char *where, int32_t count,
       const DynParamDesc *parameters, void **values) {
      FakeEngine *fake = of(self);
      fake->clauses[id] = where;
      fake->registered.assign(parameters, parameters + count);
      fake->bound.clear();
      static std::vector<void *> kept;
      kept.assign(values, values + count);
      return int32_t{0};
    },
    [](IDynamicQE *self, const char *id) {
      FakeEngine *fake = of(self);
      if (fake->clauses.count(id) == 0)
        return int32_t{1};
      fake->selects.push_back(std::string("id ") + id);
      fake->next = 0;
      return int32_t{0};
    },
};

const IReverseQEVtbl kReverseTable = {
    [](IReverseQE *, const GUID *, void **) { return int32_t{-1}; },
    [](IReverseQE *) { return int32_t{1}; },
    [](IReverseQE *) { return int32_t{0}; },
    [](IReverseQE *self, LE_SHAPE *, int32_t, const char *where) {
      FakeEngine *fake = reinterpret_cast<ReverseFace *>(self)->owner;
      fake->selects.push_back(std::string("reverse ") + where);
      fake->next = 0;
      return int32_t{0};
    },
};

// An environment that hands out the fake engine.
struct FakeEnvironment {
  IDBEnv iface;
  FakeEngine *engine;
  std::vector<std::string> asked; // the properties of each engine asked for
};

IDBEnvVtbl environment_table()
{
  IDBEnvVtbl table{};
  table.add_ref = [](IDBEnv *) { return int32_t{1}; };
  table.release = [](IDBEnv *) { return int32_t{0}; };
  table.return_query_engine = [](IDBEnv *self, int32_t count, LE_PROPERTY **properties,
                                 IQueryEngine **engine) {
    auto *environment = reinterpret_cast<FakeEnvironment *>(self);
    for (int32_t i = 0; i < count; ++i)
      environment->asked.push_back(property_pair(properties[i]));
    *engine = &environment->engine->engine;
    return int32_t{0};
  };
  return table;
}
const IDBEnvVtbl kEnvironmentTable = environment_table();

class Queries : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    ASSERT_EQ(TableACGCfg_init(&cfg_, instance_), 0);
    ASSERT_EQ(TableACGCfg_add_variable(cfg_, "S", "STREETS", "", "", CFG_VARTYPE_TABLE), 0);
    for (const char *column : {"S.STNAME", "S.SHAPE", "S.ID"})
      ASSERT_EQ(TableACGCfg_add_variable(cfg_, column, column + 2, "", "", CFG_VARTYPE_COLUMN), 0);
    request_ = &cfg_->NormalRequest;
    int32_t size = 0;
    for (const auto &[name, length] :
         {std::pair<const char *, int32_t>{"STNAME", 10}, {"Shape", 10}, {"ID", 12}}) {
      MField field{};
      std::strcpy(field.Name, name);
      field.Length = length;
      ASSERT_EQ(MFieldList_add_mfield(request_->MFields, &field, &size), 0);
    }
    request_->ShapeValueOffset = 10;
    request_->IDValueOffset = 20;
    request_->CandBufferSize = size + 1;
    request_->CandBuffer = static_cast<char *>(std::calloc(static_cast<size_t>(size) + 2, 1));
    std::memset(request_->CandBuffer, ' ', static_cast<size_t>(size) + 1);

    ASSERT_NE(KORA_LibInit(&library_), 0);
    KORA_cbSet(library_, KORA_CB_OPEN, reinterpret_cast<KORA_CALLBACK>(open_in_shipped_folder));
    LE_get_master_lock();
    const int32_t key_status = MKey_init(library_, &key_, "us_addr.stn");
    const int32_t stan_status = Stan_init(library_, &stan_, &key_, "us_addr.stn");
    LE_release_master_lock();
    ASSERT_EQ(key_status, 0);
    ASSERT_EQ(stan_status, 0);
    request_->MatchKey = &key_;
    fake_.engine.vtbl = &kEngineTable;
    fake_.dynamic.iface.vtbl = &kDynamicTable;
    fake_.dynamic.owner = &fake_;
    fake_.reverse.iface.vtbl = &kReverseTable;
    fake_.reverse.owner = &fake_;
    environment_.iface.vtbl = &kEnvironmentTable;
    environment_.engine = &fake_;
    // Client shapes need a connection record, not a database.
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    ASSERT_EQ(LE_coordref_create(instance_, &coordref_), 0);
    ASSERT_EQ(LE_coordref_set_xy(coordref_, -1000, -1000, 1000), 0);
    ASSERT_EQ(LE_shape_create(instance_, coordref_, &fake_.shape), 0);
  }
  void TearDown() override
  {
    TableACGCfg_delete(cfg_);
    Stan_close(&stan_);
    MKey_close(&key_, 1);
    KORA_LibFree(library_);
    LE_shape_free(fake_.shape);
    LE_coordref_free(coordref_);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
    EngineTest::TearDown();
  }
  // Reads query Q from `properties` (the "RD." ones, sorted as the
  // configuration sorts them).
  int32_t add_query(const std::vector<std::pair<std::string, std::string>> &properties,
                    const char *query_name = "Q")
  {
    std::vector<LE_PROPERTY *> list;
    for (const auto &[name, value] : properties) {
      LE_PROPERTY *property = nullptr;
      EXPECT_EQ(LE_property_create(instance_, &property), 0);
      LE_property_set_property(property, name.c_str());
      LE_property_set_value(property, value.c_str());
      list.push_back(property);
    }
    std::string name = query_name;
    char *fields[] = {name.data()};
    LE_instance_clean_errors(instance_);
    const int32_t status =
        Request_add_query(request_, static_cast<int32_t>(list.size()), list.data(), 1, fields);
    for (LE_PROPERTY *property : list)
      LE_property_free(property);
    if (status == 0) {
      query_ =
          static_cast<Query *>(ListGet(request_->Queries, ListGetCount(request_->Queries) - 1));
      query_->Engine = &fake_.engine;
    }
    return status;
  }
  void address(const char *text)
  {
    ASSERT_EQ(Stan_standardize(stan_, &key_, text), 0);
  }
  std::string where(int32_t mask)
  {
    int32_t status = 0;
    char *clause = Query_build_string(query_, mask, &status);
    const std::string out = clause != nullptr ? clause : "<failed>";
    std::free(clause);
    return out;
  }
  std::vector<std::string> candidates()
  {
    std::vector<std::string> out;
    for (int32_t i = 0; i < ListGetCount(request_->Candidates); ++i)
      out.emplace_back(static_cast<const char *>(ListGet(request_->Candidates, i)));
    return out;
  }

  TableACGCfg *cfg_ = nullptr;
  Request *request_ = nullptr;
  Query *query_ = nullptr;
  KORA_LIB *library_ = nullptr;
  MKey key_{};
  KORA_STAN *stan_ = nullptr;
  FakeEngine fake_;
  VL_CONNECTION *connection_ = nullptr;
  LE_COORDREF *coordref_ = nullptr;
  FakeEnvironment environment_{};
};

TEST_F(Queries, ConditionalClausesFollowTheirKeyField)
{
  ASSERT_EQ(add_query({{"RD.Q.ConditionalWhere", "PD, E, \" AND P = 1\""},
                       {"RD.Q.ConditionalWhere", "SD,\" AND D = 2\" ; suffix"},
                       {"RD.Q.Where", "N = 0"}}),
            0);
  const struct {
    const char *address, *clause;
  } cases[] = {
      {"123 MAIN ST", "N = 0"},
      {"123 N MAIN ST", "N = 0 AND P = 1"},
      {"123 e MAIN ST", "N = 0"},
      {"123 MAIN ST N", "N = 0 AND D = 2"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    address(c.address);
    EXPECT_EQ(where(WHERE_EXPR_TYPE_NORMAL | WHERE_EXPR_TYPE_INVARIANT | WHERE_EXPR_TYPE_COND),
              c.clause);
  }
}

TEST_F(Queries, FallbackRunsOnlyWhenAskedAndNothingWasFound)
{
  ASSERT_EQ(add_query({{"RD.Q.FallbackWhere", "SN, N LIKE '%SN%'"},
                       {"RD.Q.InvariantWhere", " AND K = 1"},
                       {"RD.Q.Where", "N = '%SN%'"}}),
            0);
  query_->DynQE = &fake_.dynamic.iface;
  address("123 MAIN ST");
  ASSERT_EQ(Request_run(request_, &key_, 0, 0), 0);
  EXPECT_EQ(fake_.selects, (std::vector<std::string>{"id 0;2;"}));
  fake_.selects.clear();
  ASSERT_EQ(Request_run(request_, &key_, 0, 1), 0);
  EXPECT_EQ(fake_.selects, (std::vector<std::string>{"id 0;2;", "id 1;2;"}));
  EXPECT_EQ(fake_.clauses["0;2;"], "N =  ?  AND K = 1");
  EXPECT_EQ(fake_.clauses["1;2;"], "N LIKE  ?  AND K = 1");
  EXPECT_EQ(fake_.closes, 3);
  // A leading AND is left out of the reverse search's clause.
  int32_t status = 0;
  char *reverse = Query_build_reverse_string(query_, &status);
  EXPECT_STREQ(reverse, "K = 1");
  std::free(reverse);
}

TEST_F(Queries, AddressValuesNeverEnterAClauseText)
{
  // Without prepared clauses, and in the reverse search, a key field or a
  // function call refuses the run instead of being spliced in.
  ASSERT_EQ(add_query({{"RD.Q.InvariantWhere", " AND T = '%ST%'"}, {"RD.Q.Where", "N = '%SN%'"}}),
            0);
  address("123 MAIN ST");
  EXPECT_EQ(Request_run(request_, &key_, 0, 0), -1);
  EXPECT_TRUE(fake_.selects.empty());
  int32_t status = 0;
  EXPECT_EQ(Query_build_reverse_string(query_, &status), nullptr);
  EXPECT_EQ(status, -1);
}

TEST_F(Queries, QuotedKeyFieldsArePreparedAsBoundParameters)
{
  ASSERT_EQ(add_query({{"RD.Q.Where", "$S.STNAME = '%SN%' AND T = '?'"}}), 0);
  query_->DynQE = &fake_.dynamic.iface;
  address("123 MAIN ST");
  ASSERT_EQ(Request_run(request_, &key_, 0, 0), 0);
  ASSERT_EQ(fake_.clauses.size(), 1u);
  EXPECT_EQ(fake_.clauses.begin()->first, "0;");
  // The author's own '?' stays a quoted text.
  EXPECT_EQ(fake_.clauses.begin()->second, "STNAME =  ?  AND T = '?'");
  ASSERT_EQ(fake_.registered.size(), 1u);
  EXPECT_EQ(fake_.registered[0].column_type, 5);
  EXPECT_EQ(fake_.registered[0].size, 40);
  const auto *parameter = static_cast<QueryDynParam *>(ListGet(query_->DynParams, 0));
  EXPECT_STREQ(static_cast<const char *>(parameter->Value), "MAIN");
  // The next address reuses the clause with its own value.
  address("9 OAK AVE");
  ASSERT_EQ(Request_run(request_, &key_, 0, 0), 0);
  EXPECT_EQ(fake_.selects, (std::vector<std::string>{"id 0;", "id 0;"}));
  EXPECT_STREQ(static_cast<const char *>(parameter->Value), "OAK");
}

TEST_F(Queries, RowsBecomeCandidatesBlankedBetweenRows)
{
  ASSERT_EQ(add_query({{"RD.Q.MF", "STNAME,S.STNAME"},
                       {"RD.Q.MF", "Shape,S.SHAPE"},
                       {"RD.Q.MF", "ID,S.ID"},
                       {"RD.Q.Where", "1 = 1"}}),
            0);
  fake_.rows = {{"  main", "", "17"}, {std::nullopt, "", "18"}};
  address("123 MAIN ST");
  ASSERT_EQ(Request_run(request_, &key_, 0, 0), 0);
  ASSERT_EQ(candidates(), (std::vector<std::string>{"MAIN      1         17           ",
                                                    "          2         18           "}));
  int32_t id = 0;
  int32_t at_end = -1;
  LE_SHAPE *shape = nullptr;
  ASSERT_EQ(LE_shape_create(instance_, coordref_, &shape), 0);
  EXPECT_EQ(
      Request_get_candidate_parameters(request_, candidates()[1].c_str(), shape, &id, &at_end), 0);
  EXPECT_EQ(id, 18);
  EXPECT_EQ(at_end, 0);
  // A number outside the request's shapes names none.
  std::string forged = candidates()[1];
  forged.replace(10, 10, "3         ");
  EXPECT_EQ(Request_get_candidate_parameters(request_, forged.c_str(), shape, &id, &at_end), -1);
  Request_free_candidates(request_);
  EXPECT_EQ(request_->NumShapes, 0);
  EXPECT_EQ(Request_get_candidate_parameters(request_, candidates().empty() ? forged.c_str() : "",
                                             shape, &id, &at_end),
            -1);
  LE_shape_free(shape);
}

TEST_F(Queries, ReadingRefusesBadFieldsAndConditions)
{
  const struct {
    std::vector<std::pair<std::string, std::string>> properties;
    int32_t status;
    const char *info;
  } cases[] = {
      {{{"RD.Q.MF", "NOPE,S.STNAME"}, {"RD.Q.Where", "1 = 1"}},
       LE_VLMACG_UNDEFINED_MFIELD_VARIABLE,
       "NOPE"},
      {{{"RD.Q.MF", "STNAME,S.NOPE"}, {"RD.Q.Where", "1 = 1"}},
       LE_VLMACG_UNDEFINED_VARIABLE,
       "S.NOPE"},
      {{{"RD.Q.MF", "STNAME,S"}, {"RD.Q.Where", "1 = 1"}},
       LE_VLMACG_NON_COLUMN_VARIABLE,
       "RD.Q.MF = STNAME,S"},
      {{{"RD.Q.ConditionalWhere", "PD"}, {"RD.Q.Where", "1 = 1"}},
       LE_INVALID_PROPERTY_VALUE,
       "RD.Q.ConditionalWhere"},
      {{{"RD.Q.FallbackWhere", "PD,a,b,c"}, {"RD.Q.Where", "1 = 1"}}, -1, nullptr},
      {{{"RD.Q.Where", "N = '%SN"}}, LE_VLMACG_INVALID_EXPR, "\"N = '%SN\", at pos. 8"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.properties.front().second);
    ListRemoveAll(request_->Queries);
    EXPECT_EQ(add_query(c.properties), c.status);
    if (c.info != nullptr)
      EXPECT_EQ(last_error(), std::make_pair(c.status, std::string(c.info)));
  }
}

TEST_F(Queries, AReverseSearchKeepsTheNearestRowsOverAllQueries)
{
  const std::vector<std::pair<std::string, std::string>> mapping = {
      {"RD.Q.MF", "STNAME,S.STNAME"},
      {"RD.Q.MF", "Shape,S.SHAPE"},
      {"RD.Q.MF", "ID,S.ID"},
      {"RD.Q.InvariantWhere", " and K = 1"},
      {"RD.Q.Where", "1 = 1"}};
  ASSERT_EQ(add_query(mapping, "Q"), 0);
  std::vector<std::pair<std::string, std::string>> second = mapping;
  for (auto &[name, value] : second)
    name.replace(3, 1, "R");
  ASSERT_EQ(add_query(second, "R"), 0);
  // Horizontal lines at heights 1, 1, 5 (first query) and 3 (second).
  std::vector<LE_SHAPE *> lines;
  for (const double y : {1.0, 1.0, 5.0, 3.0}) {
    LE_SHAPE *line = nullptr;
    ASSERT_EQ(LE_shape_create(instance_, coordref_, &line), 0);
    const VL_POINT points[] = {{-10, y}, {10, y}};
    const int32_t parts[] = {0};
    ASSERT_EQ(LE_shape_generate_line(2, 1, parts, points, nullptr, nullptr, line), 0);
    lines.push_back(line);
  }
  fake_.shapes_by_select = {{lines[2], lines[0], lines[1]}, {lines[3]}};
  LE_SHAPE *point = nullptr;
  ASSERT_EQ(LE_shape_create(instance_, coordref_, &point), 0);
  const VL_POINT origin{0, 0};
  ASSERT_EQ(LE_shape_generate_point(1, &origin, nullptr, nullptr, point), 0);
  MatchPref preferences{};
  ASSERT_EQ(Request_run_reverse(request_, instance_, point, 10, 0, &preferences), 0);
  EXPECT_EQ(fake_.selects, (std::vector<std::string>{"reverse K = 1", "reverse K = 1"}));
  // Both rows at distance 1 of the first select; the second query's row
  // at 3 does not replace them.
  ASSERT_EQ(ListGetCount(request_->Candidates), 2);
  int32_t id = 0;
  int32_t at_end = 0;
  const std::vector<std::string> found = candidates();
  EXPECT_EQ(Request_get_candidate_parameters(request_, found[0].c_str(), nullptr, &id, &at_end), 0);
  EXPECT_EQ(id, 12);
  EXPECT_EQ(Request_get_candidate_parameters(request_, found[1].c_str(), nullptr, &id, &at_end), 0);
  EXPECT_EQ(id, 13);
  LE_shape_free(point);
  for (LE_SHAPE *line : lines)
    LE_shape_free(line);
}

TEST_F(Queries, PreparingMakesTheEngineWithItsTablesColumnsAndIndexSetting)
{
  ASSERT_EQ(TableACGCfg_add_variable(cfg_, "A", "ALIASES", "", "", CFG_VARTYPE_TABLE), 0);
  ASSERT_EQ(TableACGCfg_add_variable(cfg_, "A.NAME", "ALIASES.NAME", "", "", CFG_VARTYPE_COLUMN),
            0);
  ASSERT_EQ(TableACGCfg_add_variable(cfg_, "F", "Minimum", "Builtin", "", CFG_VARTYPE_FUNCTION), 0);
  cfg_->DBEnv = &environment_.iface;
  ASSERT_EQ(add_query({{"RD.Q.MF", "STNAME,S.STNAME"},
                       {"RD.Q.MF", "ID,S.ID"},
                       {"RD.Q.Filter", "@F($S.ID, 5)"},
                       {"RD.Q.Where", "$s.STNAME = $A.NAME"}}),
            0);
  query_->Engine = nullptr;
  LE_PROPERTY *index_file = nullptr;
  ASSERT_EQ(LE_property_create(instance_, &index_file), 0);
  LE_property_set_property(index_file, "RD.IndexFile");
  LE_property_set_value(index_file, "x");
  ASSERT_EQ(Request_prepare(request_, instance_, 1, &index_file), 0);
  EXPECT_EQ(environment_.asked, (std::vector<std::string>{"KORAIndex=TRUE"}));
  EXPECT_EQ(fake_.tables, (std::vector<std::string>{"ALIASES", "STREETS"}));
  EXPECT_EQ(fake_.columns, (std::vector<std::string>{"STNAME", "ID"}));
  EXPECT_EQ(fake_.init_properties, (std::vector<std::string>{"RD.IndexFile=x"}));
  ASSERT_EQ(ListGetCount(query_->FilterSrcColumnRefs), 1);
  EXPECT_EQ(static_cast<SrcColumnRef *>(ListGet(query_->FilterSrcColumnRefs, 0))->ColumnInd, 1);
  // Its own KORAIndex decides; a value other than TRUE or FALSE fails.
  LE_property_set_property(index_file, "RD.Q.KORAIndex");
  LE_property_set_value(index_file, "maybe");
  query_->Engine = nullptr;
  EXPECT_EQ(Query_prepare(query_, instance_, 1, &index_file), LE_CANNOT_CONVERT_PROPERTY);
  LE_property_free(index_file);
  cfg_->DBEnv = nullptr;
}

TEST_F(Queries, TheRowFilterReadsColumnsAsText)
{
  ASSERT_EQ(TableACGCfg_add_variable(cfg_, "F", "Maximum", "Builtin", "", CFG_VARTYPE_FUNCTION), 0);
  CfgVar *function_var = TableACGCfg_find_variable(cfg_, "F", CFG_VARTYPE_FUNCTION);
  auto *function = static_cast<CfgFunction *>(std::calloc(1, sizeof(CfgFunction)));
  int32_t status = 0;
  function->Func = korageo::builtin_function("Maximum", &status);
  ASSERT_EQ(function->Func(0, nullptr, &function->ColumnDef, sizeof(VL_COLUMN_DEF), nullptr), 0);
  function->BufferSize = 16;
  function->Buffer = static_cast<unsigned char *>(std::calloc(16, 1));
  function_var->ClientPtr = function;
  ASSERT_EQ(add_query({{"RD.Q.MF", "STNAME,S.STNAME"},
                       {"RD.Q.MF", "Shape,S.SHAPE"},
                       {"RD.Q.MF", "ID,S.ID"},
                       {"RD.Q.Filter", "@F($S.ID)"},
                       {"RD.Q.Where", "1 = 1"}}),
            0);
  // The filter's column is the third of the select list.
  List *references = NewSrcColumnList();
  ASSERT_EQ(Expr_get_src_columns(query_->Filter, references, cfg_), 0);
  static_cast<SrcColumnRef *>(ListGet(references, 0))->ColumnInd = 2;
  fake_.rows = {{"A", "", "0"}, {"B", "", "5"}, {"C", "", "x"}};
  address("1 A ST");
  ASSERT_EQ(Request_run(request_, &key_, 0, 0), 0);
  // The row whose text is 0 is left out; a text that is no number leaves
  // Maximum at its smallest value, which keeps the row.
  const std::vector<std::string> kept = candidates();
  ListDelete(references);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].substr(0, 1), "B");
  EXPECT_EQ(kept[1].substr(0, 1), "C");
}

} // namespace queries_test
