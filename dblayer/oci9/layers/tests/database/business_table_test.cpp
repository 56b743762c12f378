// The business table's spatial column, its delete-cascade trigger and the
// grants of a layer's tables.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "layers/ddl/business_table.h"
#include "layers/tests/database/parcels_layer_fixture.h"
#include "vlm_dbtables.h"

namespace vlmdb::test
{
namespace
{

class BusinessTableTest : public ParcelsLayer
{
protected:
  void SetUp() override
  {
    ParcelsLayer::SetUp();
    c.sql("DROP TRIGGER SPCOL_DEL_CASCADE_12");
    c.sql("DROP INDEX A12_IX1");
  }
  // The table's privileges granted to PUBLIC, in order.
  std::string public_grants(const char *table)
  {
    db_transaction_commit(c.get());
    return superuser("SELECT coalesce(string_agg(lower(privilege), ',' ORDER BY privilege), '-') "
                     "FROM oracompat.all_tab_privs WHERE lower(table_name) = '" +
                     std::string(table) + "' AND grantee = 'PUBLIC'");
  }
  std::string count_rows(const char *table)
  {
    db_transaction_commit(c.get());
    return superuser(std::string("SELECT count(*) FROM ") + test_user() + "." + table);
  }
  int32_t ora(const std::string &sql)
  {
    return c.sql(sql);
  }
};

TEST_F(BusinessTableTest, TheSpatialColumnGetsItsTriggerAndIndex)
{
  VL_LAYERINFO *parcels = layer();
  ASSERT_EQ(c.sql("INSERT INTO parcels (parcel_id) VALUES (1)"), 0);
  ASSERT_EQ(DB_layer_alter_user_table(c.get(), parcels, nullptr), 0) << c->error.err_msg1;
  db_transaction_commit(c.get());
  EXPECT_EQ(superuser("SELECT count(*) FROM oracompat.all_indexes WHERE lower(index_name) = "
                      "'a12_ix1'"),
            "1");

  // The trigger keeps the feature table in step with the column.
  add_parcel(2, 5, 0, 0, 1, 1);
  ASSERT_EQ(ora("INSERT INTO s12 VALUES (5, 1, 1)"), 0);
  EXPECT_EQ(ora("INSERT INTO parcels (parcel_id, shape) VALUES (3, 77)"), 20014);
  EXPECT_EQ(ora("UPDATE parcels SET shape = 6 WHERE parcel_id = 2"), 20013);
  ASSERT_EQ(ora("DELETE FROM parcels WHERE parcel_id = 2"), 0);
  db_transaction_commit(c.get());
  EXPECT_EQ(count_rows("f12") + count_rows("s12"), "00");

  // A column that holds values is refused.
  EXPECT_EQ(DB_layer_drop_user_trigger(c.get(), 12), 0);
  EXPECT_EQ(DB_layer_drop_user_trigger(c.get(), 12), 0);
  ASSERT_EQ(c.sql("UPDATE parcels SET shape = 9 WHERE parcel_id = 1"), 0);
  EXPECT_EQ(DB_layer_alter_user_table(c.get(), parcels, nullptr), DB_SPATIAL_COLUMN_NOT_NULL);
}

TEST_F(BusinessTableTest, GrantsAndRevokesOfTheLayerTables)
{
  VL_LAYERINFO *parcels = layer();
  ASSERT_EQ(DB_layer_grant_access(c.get(), parcels, DB_PRIVILEGE_UPDATE, 0, "PUBLIC"), 0)
      << c->error.err_msg1;
  EXPECT_EQ(public_grants("parcels"), "select,update");
  EXPECT_EQ(public_grants("f12"), "delete,insert,select,update");
  EXPECT_EQ(public_grants("s12"), "delete,insert,select,update");

  // SELECT stays while UPDATE does.
  ASSERT_EQ(DB_layer_revoke_access(c.get(), parcels, DB_PRIVILEGE_SELECT, "PUBLIC"), 0)
      << c->error.err_msg1;
  EXPECT_EQ(public_grants("parcels"), "select,update");
  EXPECT_EQ(public_grants("f12"), "delete,insert,select,update");

  ASSERT_EQ(DB_layer_revoke_access(c.get(), parcels, DB_PRIVILEGE_UPDATE, "PUBLIC"), 0)
      << c->error.err_msg1;
  EXPECT_EQ(public_grants("parcels"), "select");
  EXPECT_EQ(public_grants("f12"), "select");

  EXPECT_EQ(DB_layer_grant_access(c.get(), parcels, DB_PRIVILEGE_SELECT, 0, "x; DROP TABLE y"),
            -66);
}

} // namespace
} // namespace vlmdb::test
