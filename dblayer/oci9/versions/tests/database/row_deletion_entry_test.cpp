// The deletes-table row of a version deleted under a state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

class RowDeletionEntry : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE d7", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE d7 (vlm_state_id INTEGER, vlm_deletes_row_id "
                                "INTEGER, deleted_at INTEGER)",
                                1, DB_EXEC_COMMIT),
              0);
    std::strcpy(registration.owner, test_user());
    std::strcpy(registration.table_name, "PARCELS");
    registration.reg_id = 7;
  }

  Instance db;
  VL_REGINFO registration{};
};

TEST_F(RowDeletionEntry, TheDeletedVersionAndTheDeletingStateAreRecorded)
{
  ASSERT_EQ(DB_registered_table_insert_delete_row(db.get(), &registration, 42, 3, 9), 0)
      << db->error.err_msg1;
  ASSERT_EQ(DB_registered_table_insert_delete_row(db.get(), &registration, 43, 0, 9), 0);
  EXPECT_EQ(scalar(db.get(), "SELECT string_agg(vlm_deletes_row_id || ':' || vlm_state_id || "
                             "'@' || deleted_at, ' ' ORDER BY vlm_deletes_row_id) FROM d7"),
            "42:3@9 43:0@9");
}

TEST_F(RowDeletionEntry, FailuresAreRecordedAndUnsafeOwnersRefused)
{
  registration.reg_id = 908; // no test of this program makes D908
  EXPECT_EQ(DB_registered_table_insert_delete_row(db.get(), &registration, 42, 3, 9), -51);
  EXPECT_EQ(db->error.ext_error, 942);
  EXPECT_NE(std::string(db->error.err_msg1), "");
  std::strcpy(registration.owner, "X\" (a) SELECT 1 --");
  EXPECT_EQ(DB_registered_table_insert_delete_row(db.get(), &registration, 42, 3, 9), -66);
}

} // namespace
} // namespace vlmdb::test
