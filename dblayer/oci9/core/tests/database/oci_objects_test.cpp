// Oracle objects, numbers and collections on the live cluster.
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/oci_objects.h"
#include "db_test_login.h"

namespace vlmdb::test
{
namespace
{

class OracleObjects : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE obj_shapes", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE obj_shapes (id NUMBER(10), shape MDSYS.SDO_GEOMETRY)",
                                1, DB_EXEC_RESET),
              0)
        << db->error.err_msg1;
    ASSERT_EQ(db_oci_get_tdo(db.get(), "MDSYS.SDO_GEOMETRY", &geometry_type), 0);
    ASSERT_NE(geometry_type, nullptr);
  }
  void TearDown() override
  {
    db_execute_ddlsql(db.get(), "DROP TABLE obj_shapes", 0, DB_EXEC_RESET);
  }

  void insert(const char *values)
  {
    const std::string sql =
        std::string("INSERT INTO obj_shapes (id, shape) VALUES (") + values + ")";
    ASSERT_EQ(db_execute_ddlsql(db.get(), sql.c_str(), 1, DB_EXEC_DEFAULT), 0)
        << db->error.err_msg1;
  }

  // Selects the shape of a row and reads its header.
  int32_t read_header(int32_t id, DB_GEOMETRY_READ &state)
  {
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.defines_requested = 1;
    const std::string sql = "SELECT shape FROM obj_shapes WHERE id = " + std::to_string(id);
    EXPECT_EQ(db_sda_prepare_stmt(&sda, sql.c_str()), 0);
    SDO_GEOMETRY *object = nullptr;
    SDO_GEOMETRY_ind *indicator = nullptr;
    EXPECT_EQ(db_sda_define_object_by_pos(&sda, 1, geometry_type,
                                          reinterpret_cast<void **>(&object), SQLT_NTY,
                                          reinterpret_cast<void **>(&indicator)),
              0);
    EXPECT_EQ(db_sda_execute_and_fetch(&sda, 1), 0) << db->error.err_msg1;
    const int32_t result = db_oci_get_geom_info(db.get(), &state, object, indicator);
    db_sda_free(&sda);
    return result;
  }

  Instance db;
  OCIType *geometry_type = nullptr;
};

TEST_F(OracleObjects, GeometryHeaders)
{
  insert("1, NULL");
  insert("2, MDSYS.SDO_GEOMETRY(2001, NULL, MDSYS.SDO_POINT_TYPE(1, 2, NULL), NULL, NULL)");
  insert("3, MDSYS.SDO_GEOMETRY(2003, 8307, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 1003, 3), "
         "MDSYS.SDO_ORDINATE_ARRAY(0, 0, 1, 1))");
  insert("4, MDSYS.SDO_GEOMETRY(2001, NULL, NULL, NULL, NULL)");
  struct Case {
    int32_t id;
    int32_t result;
    int32_t point_only;
    int32_t elem_info, ordinates;
    uint32_t srid;
  };
  const Case cases[] = {
      {1, DB_NULL_GEOMETRY, 0, 0, 0, 0},
      {2, 0, 1, 0, 0, 0},
      {3, 0, 0, 3, 4, 8307},
      {4, DB_NULL_GEOMETRY, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    DB_GEOMETRY_READ state{};
    state.srid = 99;
    EXPECT_EQ(read_header(c.id, state), c.result) << c.id;
    EXPECT_EQ(state.point_only, c.point_only) << c.id;
    EXPECT_EQ(state.elem_info_count, c.elem_info) << c.id;
    EXPECT_EQ(state.ordinate_count, c.ordinates) << c.id;
    EXPECT_EQ(state.srid, c.srid) << c.id;
  }
}

TEST_F(OracleObjects, AnObjectBuiltFromNumbersAndCollectionsIsWrittenAndReadBack)
{
  SDO_GEOMETRY *shape = nullptr;
  ASSERT_EQ(db_oci_new_object(db.get(), geometry_type, OCI_TYPECODE_OBJECT,
                              reinterpret_cast<void **>(&shape)),
            0);
  SDO_GEOMETRY_ind *indicator = nullptr;
  ASSERT_EQ(OCIObjectGetInd(db->env, db->err, shape, reinterpret_cast<void **>(&indicator)), 0);
  ASSERT_EQ(db_oci_NUMBER_from_int(db.get(), 2002, 1, &shape->sdo_gtype), 0);
  ASSERT_EQ(db_oci_NUMBER_from_int(db.get(), -1, 0, &shape->sdo_srid), 0); // bits as unsigned
  indicator->_atomic = indicator->sdo_gtype = indicator->sdo_srid = OCI_IND_NOTNULL;
  indicator->sdo_point._atomic = OCI_IND_NULL;
  indicator->sdo_elem_info = indicator->sdo_ordinates = OCI_IND_NOTNULL;
  EXPECT_EQ(db_oci_trim_elements(db.get(), shape->sdo_ordinates), 0) << "an empty collection trims";
  for (int32_t v : {1, 2, 1}) {
    OCINumber n;
    ASSERT_EQ(db_oci_NUMBER_from_int(db.get(), v, 1, &n), 0);
    ASSERT_EQ(db_oci_append_column_to_type(db.get(), n, shape->sdo_elem_info), 0);
  }
  for (double v : {0.5, 1.25, 2.0, -3.75}) {
    OCINumber n;
    ASSERT_EQ(db_oci_NUMBER_from_double(db.get(), v, &n), 0);
    ASSERT_EQ(db_oci_append_column_to_type(db.get(), n, shape->sdo_ordinates), 0);
  }

  DB_SDA sda;
  db_sda_init(db.get(), &sda);
  sda.binds_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO obj_shapes (id, shape) VALUES (5, :shape)"), 0);
  ASSERT_EQ(db_sda_bind_object_by_name(&sda, ":shape", geometry_type,
                                       reinterpret_cast<void **>(&shape), SQLT_NTY,
                                       reinterpret_cast<void **>(&indicator)),
            0);
  ASSERT_EQ(db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
  db_sda_free(&sda);

  DB_GEOMETRY_READ state{};
  ASSERT_EQ(read_header(5, state), 0);
  EXPECT_EQ(state.elem_info_count, 3);
  EXPECT_EQ(state.ordinate_count, 4);
  EXPECT_EQ(state.srid, 0xffffffffu);
  int32_t gtype = 0;
  EXPECT_EQ(db_oci_NUMBER_to_int(db.get(), &state.object->sdo_gtype, 1, &gtype), 0);
  EXPECT_EQ(gtype, 2002);
  int32_t exists = 0, is_null = 1;
  void *element = nullptr;
  ASSERT_EQ(
      db_oci_get_element(db.get(), state.object->sdo_ordinates, 3, &exists, &element, &is_null), 0);
  EXPECT_EQ(exists, 1);
  EXPECT_EQ(is_null, 0);
  double value = 0;
  ASSERT_EQ(db_oci_NUMBER_to_double(db.get(), static_cast<OCINumber *>(element), &value), 0);
  EXPECT_EQ(value, -3.75);

  EXPECT_EQ(db_oci_trim_elements(db.get(), shape->sdo_ordinates), 0);
  int32_t size = -1;
  EXPECT_EQ(db_oci_get_collection_size(db.get(), shape->sdo_ordinates, &size), 0);
  EXPECT_EQ(size, 0);
  OCINumber zero;
  ASSERT_EQ(db_oci_NUMBER_from_float(db.get(), 0.0f, &zero), 0);
  ASSERT_EQ(db_oci_append_null_to_type(db.get(), zero, shape->sdo_ordinates), 0);
  ASSERT_EQ(
      db_oci_get_element_array(db.get(), shape->sdo_ordinates, 0, &exists, &element, &is_null), 0);
  EXPECT_EQ(is_null, 1);
  EXPECT_EQ(db_oci_free_object(db.get(), shape), 0);
}

TEST_F(OracleObjects, NumbersAndStrings)
{
  OCINumber number;
  float f = 0;
  ASSERT_EQ(db_oci_NUMBER_from_float(db.get(), 2.5f, &number), 0);
  ASSERT_EQ(db_oci_NUMBER_to_float(db.get(), &number, &f), 0);
  EXPECT_EQ(f, 2.5f);
  int32_t unsigned_bits = 0;
  ASSERT_EQ(db_oci_NUMBER_from_int(db.get(), static_cast<int32_t>(3000000000u), 0, &number), 0);
  ASSERT_EQ(db_oci_NUMBER_to_int(db.get(), &number, 0, &unsigned_bits), 0);
  EXPECT_EQ(static_cast<uint32_t>(unsigned_bits), 3000000000u);

  OCIString *string = nullptr;
  ASSERT_EQ(db_oci_STRING_from_text(db.get(), "dimension X", &string), 0);
  char text[8];
  ASSERT_EQ(db_oci_STRING_to_text(db.get(), text, sizeof text, string), 0);
  EXPECT_STREQ(text, "dimensi");
  EXPECT_EQ(db_oci_STRING_to_text(db.get(), text, sizeof text, nullptr), -66);
}

} // namespace
} // namespace vlmdb::test
