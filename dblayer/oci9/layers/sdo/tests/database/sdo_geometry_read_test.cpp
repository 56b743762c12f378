// Fetched SDO_GEOMETRY objects read into geometry records and imported as
// stored shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/oci_objects.h"
#include "core/tests/database/db_test_login.h"
#include "layers/sdo/sdo_geometry_read.h"

namespace vlmdb::test
{
namespace
{

class SdoGeometryRead : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE sdo_read_shapes", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE sdo_read_shapes (id INTEGER, shape "
                                "MDSYS.SDO_GEOMETRY)",
                                1, DB_EXEC_RESET),
              0)
        << db->error.err_msg1;
    ASSERT_EQ(db_oci_get_tdo(db.get(), "MDSYS.SDO_GEOMETRY", &geometry_type), 0);
  }
  void TearDown() override
  {
    db_execute_ddlsql(db.get(), "DROP TABLE sdo_read_shapes", 0, DB_EXEC_RESET);
  }

  // Stores the geometry and reads it back into record.
  int32_t read(const std::string &geometry, bool layer_z, bool layer_m, DbSdoRecord *record)
  {
    const std::string insert =
        "INSERT INTO sdo_read_shapes VALUES (" + std::to_string(++id) + ", " + geometry + ")";
    EXPECT_EQ(db_execute_ddlsql(db.get(), insert.c_str(), 1, DB_EXEC_DEFAULT), 0)
        << db->error.err_msg1;
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.defines_requested = 1;
    const std::string sql = "SELECT shape FROM sdo_read_shapes WHERE id = " + std::to_string(id);
    EXPECT_EQ(db_sda_prepare_stmt(&sda, sql.c_str()), 0);
    SDO_GEOMETRY *object = nullptr;
    SDO_GEOMETRY_ind *indicator = nullptr;
    EXPECT_EQ(db_sda_define_object_by_pos(&sda, 1, geometry_type,
                                          reinterpret_cast<void **>(&object), SQLT_NTY,
                                          reinterpret_cast<void **>(&indicator)),
              0);
    EXPECT_EQ(db_sda_execute_and_fetch(&sda, 1), 0) << db->error.err_msg1;
    const int32_t status =
        db_sqltype_read_geometry(db.get(), object, indicator, 12, layer_z, layer_m, record);
    db_sda_free(&sda);
    return status;
  }

  Instance db;
  OCIType *geometry_type = nullptr;
  int32_t id = 0;
};

TEST_F(SdoGeometryRead, NullAndEmptyGeometriesHaveNoShape)
{
  for (const char *geometry : {"NULL", "MDSYS.SDO_GEOMETRY(2001, NULL, NULL, NULL, NULL)"}) {
    DbSdoRecord record;
    ASSERT_EQ(read(geometry, false, false, &record), 0) << geometry;
    EXPECT_EQ(record, nullptr) << geometry;
  }
}

TEST_F(SdoGeometryRead, PointFromItsPointAttribute)
{
  DbSdoRecord record;
  ASSERT_EQ(read("MDSYS.SDO_GEOMETRY(3001, NULL, MDSYS.SDO_POINT_TYPE(1.5, 2.5, NULL), "
                 "MDSYS.SDO_ELEM_INFO_ARRAY(1, 1, 1), MDSYS.SDO_ORDINATE_ARRAY(7, 7, 7))",
                 true, false, &record),
            0)
      << db->error.err_msg1;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->ordinate_count, 0);
  EXPECT_EQ(record->point_x, 1.5);
  EXPECT_EQ(record->point_y, 2.5);
  EXPECT_EQ(record->point_z, 0.0);
  std::vector<uint8_t> shape;
  int32_t type = 0;
  ASSERT_EQ(db_sqltype_import_geometry(record.get(), &shape, &type), 0);
  EXPECT_NE(type, 0);
  EXPECT_FALSE(shape.empty());
}

TEST_F(SdoGeometryRead, MeasuredLineKeepsItsStoredGtypeAndImports)
{
  DbSdoRecord record;
  ASSERT_EQ(read("MDSYS.SDO_GEOMETRY(3302, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1), "
                 "MDSYS.SDO_ORDINATE_ARRAY(0, 0, 5, 10, 10, 6))",
                 false, true, &record),
            0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->gtype, 3302u);
  EXPECT_EQ(db_sqltype_normalize_gtype(static_cast<int32_t>(record->gtype), 12), 2);
  EXPECT_EQ(record->ordinate_count, 6);
  std::vector<uint8_t> shape;
  int32_t type = 0;
  ASSERT_EQ(db_sqltype_import_geometry(record.get(), &shape, &type), 0);
  EXPECT_NE(type, 0);
}

TEST_F(SdoGeometryRead, ElementOfTypeZeroIsDropped)
{
  DbSdoRecord record;
  ASSERT_EQ(read("MDSYS.SDO_GEOMETRY(2006, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1, 5, 0, "
                 "7, 9, 2, 1), MDSYS.SDO_ORDINATE_ARRAY(0, 0, 1, 1, 9, 9, 9, 9, 2, 2, 3, 3))",
                 false, false, &record),
            0);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->element_count, 2);
  EXPECT_EQ(record->elements[1].offset, 5);
  EXPECT_EQ(record->ordinate_count, 8);
  EXPECT_EQ(record->ordinates[4], 2);
}

TEST_F(SdoGeometryRead, NullZIsNaNAndNullXIsAnInvalidShape)
{
  DbSdoRecord record;
  ASSERT_EQ(read("MDSYS.SDO_GEOMETRY(3002, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1), "
                 "MDSYS.SDO_ORDINATE_ARRAY(0, 0, NULL, 1, 1, 4))",
                 true, false, &record),
            0);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(std::isnan(record->ordinates[2]));
  EXPECT_EQ(record->ordinates[5], 4);
  EXPECT_EQ(read("MDSYS.SDO_GEOMETRY(2002, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1), "
                 "MDSYS.SDO_ORDINATE_ARRAY(NULL, 0, 1, 1))",
                 false, false, &record),
            -27);
  EXPECT_EQ(record, nullptr);
}

} // namespace
} // namespace vlmdb::test
