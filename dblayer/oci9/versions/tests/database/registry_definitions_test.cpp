// Registration rows written through the registry package.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "vlm_build_paths.h"
#include "vlm_dbms.h"
#include "vlm_dbregistry.h"
#include "vlm_dbsetup.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kDefined = 501;

class RegistryDefinitions : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_table_registry();
    // The registry package keeps a registration's columns beside it.
    superuser(
        "CREATE TABLE IF NOT EXISTS vlm.column_registry "
        "(table_name VARCHAR(160), owner VARCHAR(32), column_name VARCHAR(32), vlm_type "
        "INTEGER, column_size INTEGER, decimal_digits INTEGER, description VARCHAR(65), "
        "object_flags INTEGER, object_id INTEGER); ALTER TABLE vlm.column_registry OWNER TO vlm");
    const AdminInstance admin = open_admin();
    ASSERT_NE(admin, nullptr);
    ScopedEnv home("VLMHOME", vlm_build::home_dir);
    ASSERT_EQ(DB_instance_stored_procedures_create(admin.get()), 0) << admin->error.err_msg1;
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry");
    db.open_test_user();
  }
  static VL_REGINFO record(int32_t flags)
  {
    VL_REGINFO reg{};
    reg.reg_id = kDefined;
    std::strcpy(reg.owner, test_user());
    std::strcpy(reg.table_name, "DEFINED");
    std::strcpy(reg.rowid_column, "OBJECTID");
    reg.flags = flags;
    reg.minimum_id = 9;
    reg.registration_date = 5;
    return reg;
  }
  // "rowid_column|description|config_keyword|minimum_id|imv_view_name" of
  // the row, NULL as "-".
  static std::string stored()
  {
    return superuser("SELECT coalesce(rowid_column, '-') || '|' || coalesce(description, '-') || "
                     "'|' || coalesce(config_keyword, '-') || '|' || coalesce(minimum_id::text, "
                     "'-') || '|' || coalesce(imv_view_name, '-') FROM vlm.table_registry WHERE "
                     "registration_id = " +
                     std::to_string(kDefined));
  }
  Instance db;
};

TEST_F(RegistryDefinitions, NullsFollowTheFlagsAndTheDateIsTheDatabaseClock)
{
  const struct {
    int32_t flags;
    const char *description;
    const char *inserted;
    const char *updated;
  } cases[] = {
      // Without a row-id column neither the column nor the minimum id.
      {0x0, "", "-|-|-|-|-", "-|-|-|-|-"},
      // A row id the user keeps: the update sends no minimum id.
      {0x1, "parcels", "OBJECTID|parcels|-|9|-", "OBJECTID|parcels|-|-|-"},
      {0x3, "", "OBJECTID|-|-|9|-", "OBJECTID|-|-|9|-"},
  };
  for (const auto &c : cases) {
    VL_REGINFO reg = record(c.flags);
    std::strcpy(reg.description, c.description);
    int32_t before = 0;
    ASSERT_EQ(DB_dbms_current_time(db.get(), &before), 0);
    ASSERT_EQ(DB_sp_registry_def_insert(db.get(), &reg), 0) << db->error.err_msg2;
    ASSERT_EQ(db_transaction_commit(db.get()), 0);
    EXPECT_EQ(stored(), c.inserted) << c.flags;
    const int32_t date = std::atoi(
        superuser("SELECT registration_date FROM vlm.table_registry WHERE registration_id = " +
                  std::to_string(kDefined))
            .c_str());
    EXPECT_GE(date, before);
    EXPECT_LE(date, before + 5);
    reg.minimum_id = 9;
    ASSERT_EQ(DB_sp_registry_def_update(db.get(), &reg), 0) << db->error.err_msg2;
    ASSERT_EQ(db_transaction_commit(db.get()), 0);
    EXPECT_EQ(stored(), c.updated) << c.flags;
    ASSERT_EQ(DB_sp_registry_def_delete(db.get(), kDefined), 0) << db->error.err_msg2;
    ASSERT_EQ(db_transaction_commit(db.get()), 0);
  }
}

TEST_F(RegistryDefinitions, ChangesStayInTheCallersTransactionAndRefusalsAreStatuses)
{
  VL_REGINFO reg = record(0x3);
  ASSERT_EQ(DB_sp_registry_def_insert(db.get(), &reg), 0);
  ASSERT_EQ(DB_sp_registry_def_change_table_name(db.get(), kDefined, "RENAMED"), 0);
  EXPECT_EQ(DB_sp_registry_def_insert(db.get(), &reg), -218);
  EXPECT_EQ(db->error.ext_error, 0);
  EXPECT_EQ(std::string(db->error.err_msg1),
            "Error executing stored procedure vlm.registry_util.insert_registration");
  ASSERT_EQ(db_transaction_rollback(db.get()), 0);
  EXPECT_EQ(stored(), "");
  // Another user's table is refused.
  std::strcpy(reg.owner, "SOMEONE_ELSE");
  EXPECT_EQ(DB_sp_registry_def_insert(db.get(), &reg), -25);
  EXPECT_EQ(DB_sp_registry_def_delete(db.get(), kDefined), -220);

  using Retired = VL_ERROR_CODE (*)(DB_INSTANCE *);
  for (Retired retired : {DB_registry_def_insert, DB_registry_def_update, DB_registry_def_delete,
                          DB_registry_def_change_table_name}) {
    EXPECT_EQ(retired(db.get()), -1);
  }
}

} // namespace
} // namespace vlmdb::test
