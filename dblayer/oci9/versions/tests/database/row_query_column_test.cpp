// The column by which the rows of a registered table are found.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "core/tests/database/raster_catalogue.h"
#include "core/tests/database/superuser_link.h"
#include "testing/layers_fixture.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

class RowQueryColumn : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_layer_tables();
  }
  void SetUp() override
  {
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE query_ids", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE query_ids (int_id INTEGER, num_id NUMBER(38), "
                                "small_id NUMBER(4), text_id VARCHAR2(20), real_id NUMBER(10,2))",
                                0, DB_EXEC_COMMIT),
              0);
  }
  int32_t query_column(int32_t flags, const char *row_id_column, std::string *column)
  {
    VL_REGINFO reg{};
    std::strcpy(reg.owner, test_user());
    std::strcpy(reg.table_name, "QUERY_IDS");
    std::strcpy(reg.rowid_column, row_id_column);
    reg.flags = flags;
    char out[32] = "unchanged";
    const int32_t status = DB_registered_table_get_row_query_column(db.get(), &reg, out);
    *column = out;
    return status;
  }

  Instance db;
};

TEST_F(RowQueryColumn, ByRowIdKindColumnTypeLayerAndRaster)
{
  ASSERT_EQ(superuser_in("", raster_catalogue_sql() + "; " +
                                 raster_column_row_sql(3, test_user(), "QUERY_IDS", "INT_ID")),
            "");
  const struct {
    int32_t flags;
    const char *row_id_column;
    int32_t status;
    const char *column;
  } cases[] = {
      // A system-maintained row id is taken as registered, undescribed.
      {0x3, "ANY_NAME", 0, "ANY_NAME"},
      {0x1, "INT_ID", 0, "INT_ID"},
      {0x1, "NUM_ID", 0, "NUM_ID"},
      {0x1, "TEXT_ID", -186, ""},
      {0x1, "REAL_ID", -186, ""},
      {0x0, "INT_ID", -186, ""},
      // Layers and raster columns are looked up when the row id does not
      // serve: the table has no layer, the raster column is read.
      {0x1 | 0x4, "TEXT_ID", -20, ""},
      {0x1 | 0x40, "TEXT_ID", 0, "INT_ID"},
      {0x1, "INT_ID; DROP", -66, ""},
  };
  for (const auto &c : cases) {
    std::string column;
    EXPECT_EQ(query_column(c.flags, c.row_id_column, &column), c.status) << c.row_id_column;
    EXPECT_EQ(column, c.column) << c.row_id_column;
  }
}

} // namespace
} // namespace vlmdb::test
