// The migration of an older keyword table: older index names replaced,
// then the built-in rows the built-in keywords lack.
#include <gtest/gtest.h>

#include <string>

#include "dbtune/import/file_to_table.h"
#include "dbtune/migrate/table_migrate.h"
#include "dbtune/tests/database/keyword_home.h"
#include "vlm_dbsetup.h"

namespace vlmdb::test
{
namespace
{

class TableMigrate : public KeywordFileTest
{
protected:
  // The keyword's committed rows "PARAMETER=config", ordered by name.
  static std::string rows_of(const std::string &keyword)
  {
    return superuser("SELECT coalesce(string_agg(parameter_name || '=' || config_string, '|' "
                     "ORDER BY parameter_name), '') FROM vlm.dbtune WHERE keyword = '" +
                     keyword + "'");
  }
  DB_DBTUNE_ROW failed{};
};

struct RenameCase {
  const char *rows; // VALUES of the keyword K'Q
  const char *after;
};

class IndexRenames : public TableMigrate, public ::testing::WithParamInterface<RenameCase>
{
};

TEST_P(IndexRenames, ReplaceOlderNamesByTheMissingCurrentOnes)
{
  superuser(std::string("INSERT INTO vlm.dbtune VALUES ") + GetParam().rows);
  ASSERT_EQ(db_migrate_dbtune_tab_indexes(admin.get(), &failed), 0) << admin->error.err_msg1;
  EXPECT_EQ(rows_of("K''Q"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    OlderTables, IndexRenames,
    ::testing::Values(
        RenameCase{"('K''Q', 'F_INDEX_1', 'one'), ('K''Q', 'F_INDEX_AREA', 'area')",
                   "F_INDEX_AREA=area|F_INDEX_FID=one|F_INDEX_LEN=one"},
        RenameCase{"('K''Q', 'A_INDEX_2', 'two')", ""},
        RenameCase{"('K''Q', 'D_INDEX_1', 'one')", "D_INDEX_DELETED_AT=one|D_INDEX_STATE_ROWID=one"},
        RenameCase{"('K''Q', 'D_INDEX_1', 'one'), ('K''Q', 'd_index_2', 'two')",
                   "D_INDEX_DELETED_AT=two|D_INDEX_STATE_ROWID=one"},
        RenameCase{"('K''Q', 'LD_INDEX_1', 'l'), ('K''Q', 'COMMENT', 'kept')",
                   "COMMENT=kept|LD_INDEX_DATA_ID=l|LF_INDEXES=l"}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST_F(TableMigrate, ACurrentTableStaysAsItIs)
{
  ASSERT_EQ(db_copy_dbtune_FileToTable(admin.get(), "absent.vlm", &failed, 0), -287);
  const std::string before = committed_rows();
  testing::internal::CaptureStderr();
  EXPECT_EQ(DB_dbtune_table_migrate(admin.get(), &failed), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("WARNING"), std::string::npos);
  EXPECT_EQ(committed_rows(), before);
}

TEST_F(TableMigrate, AMissingBuiltInRowIsAddedNamingTheTable)
{
  ASSERT_EQ(db_copy_dbtune_FileToTable(admin.get(), "absent.vlm", &failed, 0), -287);
  superuser("DELETE FROM vlm.dbtune WHERE keyword = 'DEFAULTS' AND parameter_name = "
            "'GEOMETRY_STORAGE'");
  testing::internal::CaptureStderr();
  EXPECT_EQ(DB_dbtune_table_migrate(admin.get(), &failed), 0);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("DBTUNE does not contain DEFAULTS config parameter 'GEOMETRY_STORAGE'"),
            std::string::npos)
      << warnings;
  EXPECT_EQ(superuser("SELECT config_string FROM vlm.dbtune WHERE keyword = 'DEFAULTS' AND "
                      "parameter_name = 'GEOMETRY_STORAGE'"),
            "VLMBINARY");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.dbtune"), "185");
}

} // namespace
} // namespace vlmdb::test
