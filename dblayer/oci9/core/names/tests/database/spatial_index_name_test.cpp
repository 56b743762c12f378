// The name of Oracle Spatial's index table, read from the dictionary.
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/tests/database/db_test_login.h"

namespace vlmdb::test
{
namespace
{

TEST(SpatialIndexTableName, ComesFromTheIndexMetadataOfTheColumn)
{
  Instance db;
  db.open_test_user();
  db_execute_ddlsql(db.get(), "DROP TABLE sidx_parcels", 0, DB_EXEC_RESET);
  ASSERT_EQ(db_execute_ddlsql(db.get(),
                              "CREATE TABLE sidx_parcels (fid INTEGER, shape MDSYS.SDO_GEOMETRY, "
                              "other MDSYS.SDO_GEOMETRY)",
                              1, DB_EXEC_RESET),
            0)
      << db->error.err_msg1;
  ASSERT_EQ(
      db_execute_ddlsql(
          db.get(),
          "CREATE INDEX sidx_parcels_ix ON sidx_parcels (shape) INDEXTYPE IS MDSYS.SPATIAL_INDEX",
          1, DB_EXEC_RESET),
      0)
      << db->error.err_msg1;
  char name[DB_TABLE_NAME_SIZE] = "unchanged";
  EXPECT_EQ(db_make_sqltype_sidx_table_name(db.get(), "SIDX_PARCELS", "SHAPE", name), 0)
      << db->error.err_msg1;
  EXPECT_STRNE(name, "unchanged");
  EXPECT_NE(name[0], '\0');
  char missing[DB_TABLE_NAME_SIZE] = "unchanged";
  EXPECT_EQ(db_make_sqltype_sidx_table_name(db.get(), "SIDX_PARCELS", "OTHER", missing), 1403);
  EXPECT_STREQ(missing, "unchanged");
  db_execute_ddlsql(db.get(), "DROP TABLE sidx_parcels", 0, DB_EXEC_RESET);
}

} // namespace
} // namespace vlmdb::test
