#include "korageo_database.h"

#include "le_text.h"

#include <set>

namespace query_engine_test
{

using korageo_database::column;

class QueryEngine : public korageo_database::LocatorDatabase
{
protected:
  void SetUp() override
  {
    LocatorDatabase::SetUp();
    env_ = environment();
    ASSERT_NE(env_, nullptr);
    env_->vtbl->table_delete(env_, "KG_PLACES");
    VL_COLUMN_DEF columns[] = {column("ID", VL_INT32_TYPE), column("NAME", VL_STRING_TYPE, 40)};
    ASSERT_EQ(env_->vtbl->table_create(env_, "KG_PLACES", 2, columns), 0);
    ASSERT_EQ(env_->vtbl->return_query_engine(env_, 0, nullptr, &engine_), 0);
    ASSERT_NE(engine_, nullptr);
  }
  void TearDown() override
  {
    if (engine_ != nullptr)
      engine_->vtbl->release(engine_);
    if (env_ != nullptr)
      env_->vtbl->table_delete(env_, "KG_PLACES");
    LocatorDatabase::TearDown();
  }

  int32_t init(std::vector<std::string> tables, std::vector<std::string> columns)
  {
    std::vector<char *> table_list;
    for (std::string &table : tables)
      table_list.push_back(table.data());
    std::vector<char *> column_list;
    for (std::string &name : columns)
      column_list.push_back(name.data());
    return engine_->vtbl->init(engine_, instance_, static_cast<int32_t>(table_list.size()),
                               table_list.data(), static_cast<int32_t>(column_list.size()),
                               column_list.data(), 0, nullptr);
  }
  void insert_places()
  {
    ASSERT_EQ(init({"KG_PLACES"}, {"KG_PLACES.ID", "KG_PLACES.NAME"}), 0);
    ASSERT_EQ(engine_->vtbl->insert(engine_), 0);
    const std::pair<int32_t, const char *> rows[] = {{1, "Oak"}, {2, "Elm"}, {3, "Ash"}};
    for (const auto &[id, name] : rows) {
      ASSERT_EQ(engine_->vtbl->set_value(engine_, 0, &id), 0);
      ASSERT_EQ(engine_->vtbl->set_value(engine_, 1, name), 0);
      ASSERT_EQ(engine_->vtbl->execute(engine_), 0);
    }
    // The rows were buffered; close sends them.
    ASSERT_EQ(engine_->vtbl->close(engine_), 0);
  }
  // The names of the rows left on the current stream.
  std::multiset<std::string> fetch_names()
  {
    std::multiset<std::string> names;
    int32_t status;
    while ((status = engine_->vtbl->fetch(engine_)) == 0) {
      char name[41] = "";
      EXPECT_EQ(engine_->vtbl->get_string_value(engine_, 1, name, sizeof name), 0);
      names.insert(Trim(name));
    }
    EXPECT_EQ(status, -4);
    return names;
  }

  IDBEnv *env_ = nullptr;
  IQueryEngine *engine_ = nullptr;
};

TEST_F(QueryEngine, InsertsAndSelectsThroughTheRow)
{
  insert_places();
  ASSERT_EQ(init({"KG_PLACES"}, {"KG_PLACES.ID", "KG_PLACES.NAME"}), 0);
  ASSERT_EQ(engine_->vtbl->select(engine_, "ID > 1"), 0);
  ASSERT_EQ(engine_->vtbl->execute(engine_), 0);
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(engine_->vtbl->describe(engine_, &count, &columns), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STRCASEEQ(columns[1].column_name, "NAME");
  EXPECT_EQ(engine_->vtbl->free_description(engine_, columns), 0);
  EXPECT_EQ(engine_->vtbl->free_description(engine_, nullptr), -65);
  EXPECT_EQ(fetch_names(), (std::multiset<std::string>{"Elm", "Ash"}));
  // A second query on the same engine, without a close in between.
  ASSERT_EQ(engine_->vtbl->select(engine_, "NAME = 'Oak'"), 0);
  ASSERT_EQ(engine_->vtbl->execute(engine_), 0);
  EXPECT_EQ(fetch_names(), (std::multiset<std::string>{"Oak"}));
  EXPECT_EQ(engine_->vtbl->close(engine_), 0);
}

TEST_F(QueryEngine, PreparedClausesAreSelectedByIdInAnyCase)
{
  insert_places();
  ASSERT_EQ(init({"KG_PLACES"}, {"KG_PLACES.ID", "KG_PLACES.NAME"}), 0);
  IDynamicQE *dynamic = nullptr;
  ASSERT_EQ(
      engine_->vtbl->query_interface(engine_, &IID_IDynamicQE, reinterpret_cast<void **>(&dynamic)),
      0);
  ASSERT_EQ(dynamic->vtbl->register_clause(dynamic, "Second", "ID = 2", 0, nullptr, nullptr), 0);
  ASSERT_EQ(dynamic->vtbl->register_clause(dynamic, "Third", "ID = 3", 0, nullptr, nullptr), 0);
  // Found whatever the case of the id; each clause runs on its own stream.
  for (const auto &[id, name] : {std::pair<const char *, const char *>{"SECOND", "Elm"},
                                 {"third", "Ash"},
                                 {"Second", "Elm"}}) {
    SCOPED_TRACE(id);
    ASSERT_EQ(dynamic->vtbl->select_by_clause_id(dynamic, id), 0);
    ASSERT_EQ(engine_->vtbl->execute(engine_), 0);
    EXPECT_EQ(fetch_names(), (std::multiset<std::string>{name}));
  }
  // An unknown id selects nothing: the plain stream is used again.
  ASSERT_EQ(engine_->vtbl->select(engine_, "ID = 1"), 0);
  ASSERT_EQ(dynamic->vtbl->select_by_clause_id(dynamic, "First"), 1);
  ASSERT_EQ(engine_->vtbl->execute(engine_), 0);
  EXPECT_EQ(fetch_names(), (std::multiset<std::string>{"Oak"}));
  EXPECT_EQ(engine_->vtbl->close(engine_), 0);
  dynamic->vtbl->release(dynamic);
}

TEST_F(QueryEngine, TablesAndColumnsAreCheckedAtInit)
{
  const struct {
    const char *why;
    std::vector<std::string> tables, columns;
    int32_t status;
    const char *info;
  } cases[] = {
      {"a column without a table part is not validated", {"KG_PLACES"}, {"NAME"}, 0, ""},
      {"unknown column",
       {"KG_PLACES"},
       {"KG_PLACES.ZONE"},
       LE_INVALID_REFERENCE_DATA_COLUMN,
       "KG_PLACES.ZONE"},
      {"unknown table", {"KG_NOWHERE"}, {"NAME"}, LE_INVALID_REFERENCE_DATA_TABLE, "KG_NOWHERE"},
      {"a table name carrying SQL",
       {"KG_PLACES WHERE 1=1 --"},
       {"NAME"},
       LE_INVALID_REFERENCE_DATA_TABLE,
       "KG_PLACES WHERE 1=1 --"},
      {"a column name carrying SQL",
       {"KG_PLACES"},
       {"NAME, (SELECT 1)"},
       LE_INVALID_REFERENCE_DATA_COLUMN,
       "NAME, (SELECT 1)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.why);
    LE_instance_clean_errors(instance_);
    EXPECT_EQ(init(c.tables, c.columns), c.status);
    if (c.status != 0)
      EXPECT_EQ(last_error(), std::make_pair(c.status, std::string(c.info)));
  }
}

TEST_F(QueryEngine, InsertNeedsOneTableAndShapesAreLines)
{
  VL_COLUMN_DEF columns[] = {column("ZONE", VL_STRING_TYPE, 10)};
  env_->vtbl->table_delete(env_, "KG_ZONES");
  ASSERT_EQ(env_->vtbl->table_create(env_, "KG_ZONES", 1, columns), 0);
  ASSERT_EQ(init({"KG_PLACES", "KG_ZONES"}, {"KG_PLACES.NAME", "KG_ZONES.ZONE"}), 0);
  LE_instance_clean_errors(instance_);
  EXPECT_EQ(engine_->vtbl->insert(engine_), -1);
  EXPECT_EQ(last_error().first, -1);
  EXPECT_EQ(engine_->vtbl->update(engine_, "ID = 1"), LE_NOT_IMPLEMENTED);
  int32_t shape_type = 0;
  int32_t has_z = -1;
  int32_t has_measure = -1;
  ASSERT_EQ(
      engine_->vtbl->get_shape_parameters(engine_, &shape_type, nullptr, &has_z, &has_measure), 0);
  EXPECT_EQ(shape_type, 2);
  EXPECT_EQ(has_z, 0);
  EXPECT_EQ(has_measure, 0);
  env_->vtbl->table_delete(env_, "KG_ZONES");
}

} // namespace query_engine_test
