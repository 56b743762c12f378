#include "korageo_database.h"

#include "vlm_registration_api.h"
#include "vlm_table_index_api.h"

namespace environment_test
{

using korageo_database::column;

class Environment : public korageo_database::LocatorDatabase
{
protected:
  // The index's uniqueness and its column's direction as the database
  // holds them; {-1, -1} when absent.
  std::pair<int32_t, int32_t> index_kind(const char *index)
  {
    std::string name(index);
    for (char &c : name)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string definition = worker_test::worker_database->superuser(
        "SELECT indexdef FROM pg_indexes WHERE indexname = '" + name + "'");
    if (definition.empty() || definition.rfind("error", 0) == 0)
      return {-1, -1};
    return {definition.find("UNIQUE") != std::string::npos ? 1 : 0,
            definition.find(" DESC") != std::string::npos ? 0 : 1};
  }
  std::string creation_keyword(const char *table)
  {
    VL_REGINFO *registration = nullptr;
    char keyword[64] = "<unregistered>";
    VL_reginfo_create(&registration);
    if (VL_registration_get_info(connection_, table, registration) == 0)
      VL_reginfo_get_creation_keyword(registration, keyword);
    VL_reginfo_free(registration);
    return keyword;
  }
  void make_table(IDBEnv *env, const char *table)
  {
    env->vtbl->table_delete(env, table);
    VL_COLUMN_DEF columns[] = {column("OBJECTID", VL_INT32_TYPE), column("ID", VL_INT32_TYPE),
                               column("NAME", VL_STRING_TYPE, 40)};
    columns[0].nulls_allowed = 0;
    ASSERT_EQ(env->vtbl->table_create(env, table, 3, columns), 0) << last_error().first;
  }
};

TEST_F(Environment, TablesAreMadeWithTheKeywordAndRegistered)
{
  IDBEnv *env = environment();
  ASSERT_NE(env, nullptr);
  make_table(env, "KG_DEFAULTS");
  EXPECT_EQ(creation_keyword("KG_DEFAULTS"), "DEFAULTS");
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(env->vtbl->table_describe(env, "KG_DEFAULTS", &count, &columns), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(env->vtbl->table_free_descriptions(env, columns), 0);
  EXPECT_EQ(env->vtbl->table_delete(env, "KG_DEFAULTS"), 0);
  EXPECT_NE(env->vtbl->table_describe(env, "KG_DEFAULTS", &count, &columns), 0);
}

TEST_F(Environment, IndexFlagsGiveUniqueness)
{
  IDBEnv *env = environment({{"ConfigKeyword", "DEFAULTS"}});
  ASSERT_NE(env, nullptr);
  make_table(env, "KG_INDEXED");
  const struct {
    const char *index, *column, *flags;
    int32_t unique, ascending;
  } cases[] = {
      {"KG_INDEXED_ID", "ID", "YU", 1, 1},
      // Descending is asked for; the DBMS layer keeps every index ascending.
      {"KG_INDEXED_NAME", "NAME", "yd", 0, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.flags);
    ASSERT_EQ(env->vtbl->table_create_index(env, "KG_INDEXED", c.column, c.index, c.flags), 0);
    EXPECT_EQ(index_kind(c.index), std::make_pair(c.unique, c.ascending));
  }
  EXPECT_EQ(env->vtbl->table_create_index(env, "KG_INDEXED", "ID", "KG_INDEXED_ID", "YU"), -63);
  EXPECT_EQ(env->vtbl->table_delete_index(env, "KG_INDEXED", "KG_INDEXED_ID"), 0);
  EXPECT_EQ(env->vtbl->table_delete_index(env, "KG_INDEXED", "KG_INDEXED_ID"), -64);
  env->vtbl->table_delete(env, "KG_INDEXED");
}

TEST_F(Environment, AUniqueIndexOnAMultiversionedTableIsNotUnique)
{
  IDBEnv *env = environment();
  ASSERT_NE(env, nullptr);
  make_table(env, "KG_INDEXED");
  VL_REGINFO *registration = nullptr;
  ASSERT_EQ(VL_reginfo_create(&registration), 0);
  ASSERT_EQ(VL_registration_get_info(connection_, "KG_INDEXED", registration), 0);
  ASSERT_EQ(VL_reginfo_set_rowid_column(registration, "OBJECTID", 1), 0);
  ASSERT_EQ(VL_reginfo_set_multiversion(registration, 1), 0);
  const int32_t altered = VL_registration_alter(connection_, registration);
  VL_reginfo_free(registration);
  if (altered == -83) {
    env->vtbl->table_delete(env, "KG_INDEXED");
    GTEST_SKIP() << "multiversioned registration waits for the registration requests";
  }
  ASSERT_EQ(altered, 0);
  ASSERT_EQ(env->vtbl->table_create_index(env, "KG_INDEXED", "ID", "KG_INDEXED_MV", "YU"), 0);
  EXPECT_EQ(index_kind("KG_INDEXED_MV"), std::make_pair(0, 1));
  env->vtbl->table_delete(env, "KG_INDEXED");
}

TEST_F(Environment, QualifiedNamesAndTransactions)
{
  IDBEnv *env = environment();
  ASSERT_NE(env, nullptr);
  char database[32] = "x";
  char owner[32] = "x";
  char table[160] = "x";
  char column_name[32] = "x";
  EXPECT_EQ(env->vtbl->table_parse_qualified_name(env, "OWNER1.PLACES", database, owner, nullptr,
                                                  column_name, 0),
            -65);
  EXPECT_STREQ(owner, "x"); // nothing was called
  ASSERT_EQ(env->vtbl->table_parse_qualified_name(env, "OWNER1.PLACES", database, owner, table,
                                                  column_name, 0),
            0);
  EXPECT_STREQ(database, "");
  EXPECT_STRCASEEQ(owner, "OWNER1");
  EXPECT_STRCASEEQ(table, "PLACES");
  char qualified[VL_QUALIFIED_NAME_SIZE];
  ASSERT_EQ(env->vtbl->table_make_qualified_name(env, "", "OWNER1", "PLACES", "", qualified), 0);
  EXPECT_STRCASEEQ(qualified, "OWNER1.PLACES");

  EXPECT_EQ(env->vtbl->start_transaction(env), 0);
  EXPECT_EQ(env->vtbl->rollback_transaction(env), 0);
  EXPECT_EQ(env->vtbl->start_transaction(env), 0);
  EXPECT_EQ(env->vtbl->commit_transaction(env), 0);
}

} // namespace environment_test
