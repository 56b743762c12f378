// The shared tables made in the administrator's schema, and the call
// convention of the server packages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/package_call.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "runtime/shared/shared_tables.h"
#include "vlm_dbinstance.h"

namespace vlmdb::test
{
namespace
{

constexpr const char *kTables[] = {"layer_locks",      "state_locks",         "table_locks",
                                   "object_locks",     "process_information", "vlm_tables_modified",
                                   "lineages_modified"};

class SharedTables : public ::testing::Test
{
protected:
  void SetUp() override
  {
    DB_INSTANCE *admin = nullptr;
    ASSERT_EQ(DB_instance_open_as_dba(nullptr, admin_password().c_str(), &init, &admin, log.get()),
              0);
    instance = admin;
  }
  void TearDown() override
  {
    DB_instance_close(instance);
  }
  void drop_all()
  {
    for (const char *table : kTables)
      db_execute_ddlsql(instance, ("DROP TABLE " + std::string(table)).c_str(), 0, DB_EXEC_RESET);
  }
  std::string scalar(const std::string &sql)
  {
    return vlmdb::test::scalar(instance, sql);
  }

  DB_INSTANCE_INIT init{};
  CapturedLog log;
  DB_INSTANCE *instance = nullptr;
};

TEST_F(SharedTables, CreatorsMakeEachTableOnce)
{
  drop_all();
  DB_SYSTAB_CONFIG config{};
  // Clauses of a keyword that was not found are never used.
  config.hit_count = 99;
  std::strcpy(config.clauses[DB_SYSTAB_B_STORAGE], "NOT A CLAUSE");
  std::strcpy(config.clauses[DB_SYSTAB_B_INDEX_USER], "NOT A CLAUSE");
  using Creator = int32_t (*)(DB_INSTANCE *, const DB_SYSTAB_CONFIG *);
  const Creator creators[] = {DBS_layer_locks_create,         DBS_state_locks_create,
                              DBS_table_locks_create,         DBS_object_locks_create,
                              DBS_process_information_create, DBS_tables_modified_create,
                              DBS_lineages_modified_create};
  for (Creator create : creators)
    ASSERT_EQ(create(instance, &config), 0) << instance->error.err_msg1 << log.text();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM vlm.vlm_tables_modified"), "5");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM all_indexes WHERE owner = 'VLM' AND index_name IN "
                   "('TABLE_LOCKS_IDX1', 'PROCESS_IDX1', 'VLM_TABLES_MOD_IDX1', "
                   "'LINEAGES_MOD_IDX1')"),
            "4");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM all_constraints WHERE owner = 'VLM' AND "
                   "constraint_name IN ('PROCESS_PK', 'LINEAGES_MOD_PK')"),
            "2");
  for (Creator create : creators)
    EXPECT_EQ(create(instance, &config), -51);
  EXPECT_NE(log.text().find("SQL Stmt: <CREATE TABLE layer_locks"), std::string::npos);
}

TEST_F(SharedTables, ConfiguredClausesAreUsedOnlyWhenTheKeywordWasFound)
{
  drop_all();
  DB_SYSTAB_CONFIG config{};
  config.hit_count = 100;
  std::strcpy(config.clauses[DB_SYSTAB_B_INDEX_USER], "NOT A CLAUSE");
  // An empty table clause: the tables keep their own, and so does the
  // key of lineages_modified, but its separate index takes the record's.
  EXPECT_EQ(DBS_layer_locks_create(instance, &config), 0) << log.text();
  EXPECT_EQ(DBS_lineages_modified_create(instance, &config), -51);
  EXPECT_NE(log.text().find("Error creating index lineages_mod_idx1"), std::string::npos);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM all_constraints WHERE owner = 'VLM' AND "
                   "constraint_name = 'LINEAGES_MOD_PK'"),
            "1");
  // process_information takes the record's index clause for its key.
  EXPECT_EQ(DBS_process_information_create(instance, &config), -51);
  EXPECT_NE(log.text().find("USING INDEX NOT A CLAUSE"), std::string::npos);
  drop_all();
  const DB_SYSTAB_CONFIG defaults{};
  for (auto create : {DBS_layer_locks_create, DBS_state_locks_create, DBS_table_locks_create,
                      DBS_object_locks_create, DBS_process_information_create,
                      DBS_tables_modified_create, DBS_lineages_modified_create}) {
    ASSERT_EQ(create(instance, &defaults), 0) << log.text();
  }
}

struct Raised {
  int32_t code;
  VL_ERROR_CODE status;
  int32_t ext_error;
};

TEST_F(SharedTables, PackageCodesBecomeStatuses)
{
  const Raised cases[] = {
      {-20001, -1, 0},       {-20998, -998, 0},     {-20024, -24, 0},
      {-20000, -51, -20000}, {-20999, -51, -20999},
  };
  for (const Raised &c : cases) {
    int32_t code = c.code;
    const DB_PACKAGE_BIND inputs[] = {{":code", &code, sizeof code, SQLT_INT, nullptr, nullptr}};
    const int32_t status = db_package_call(
        instance,
        "BEGIN /* Velmor plsql */ raise_application_error(:code, 'refused by the package'); "
        ":sql_code := 0; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
        "SQLERRM; END;",
        inputs, 1, "Error executing stored procedure test");
    EXPECT_EQ(status, c.status) << c.code;
    EXPECT_EQ(instance->error.vlm_error, c.status);
    EXPECT_EQ(instance->error.ext_error, c.ext_error);
    EXPECT_STREQ(instance->error.err_msg1, "Error executing stored procedure test");
    EXPECT_NE(std::strstr(instance->error.err_msg2, "refused by the package"), nullptr);
  }
}

TEST_F(SharedTables, SuccessLeavesTheErrorRecordAlone)
{
  instance->error.vlm_error = -7;
  EXPECT_EQ(db_package_call(instance,
                            "BEGIN /* Velmor plsql */ :sql_code := vlm.vlm_util.VL_SUCCESS; "
                            "EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
                            "SQLERRM; END;",
                            nullptr, 0, "unused"),
            0);
  EXPECT_EQ(instance->error.vlm_error, -7);
}

TEST_F(SharedTables, ABlockThatFailsIsADatabaseError)
{
  EXPECT_EQ(db_package_call(instance,
                            "BEGIN /* Velmor plsql */ no_such_package.call; :sql_code := 0; "
                            ":error_string := NULL; END;",
                            nullptr, 0, "unused"),
            -51);
  EXPECT_EQ(instance->error.vlm_error, -51);
  EXPECT_EQ(instance->error.ext_error, 6550);
}

TEST_F(SharedTables, EmptyStatusTextKeepsTheSecondMessage)
{
  std::strcpy(instance->error.err_msg2, "earlier");
  EXPECT_EQ(db_package_status(instance, -20005, "", 0, "message"), -5);
  EXPECT_STREQ(instance->error.err_msg2, "earlier");
  EXPECT_EQ(db_package_status(instance, -1, "ORA-00001: unique constraint", 10, "message"), -51);
  EXPECT_STREQ(instance->error.err_msg2, "ORA-00001:");
  EXPECT_EQ(instance->error.ext_error, -1);
}

} // namespace
} // namespace vlmdb::test
