// Object binds and defines and data-at-execute binds with callbacks,
// through the statement layer on the live cluster.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/ora_errors.h"
#include "db_test_login.h"
#include "mdsys_types.h"

namespace vlmdb::test {
namespace {

class ObjectsAndCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE sda_shapes", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE sda_shapes (id NUMBER(10), shape MDSYS.SDO_GEOMETRY)", 1,
                                DB_EXEC_RESET),
              0)
        << db->error.err_msg1;
    db_sda_init(db.get(), &sda);
  }
  void TearDown() override {
    db_sda_free(&sda);
    db_execute_ddlsql(db.get(), "DROP TABLE sda_shapes", 0, DB_EXEC_RESET);
  }

  // The pinned descriptor of a named type.
  OCIType *type(const char *name) {
    OCIDescribe *describe = nullptr;
    OCIHandleAlloc(db->env, reinterpret_cast<void **>(&describe), OCI_HTYPE_DESCRIBE, 0, nullptr);
    OCIType *tdo = nullptr;
    OCIParam *param = nullptr;
    OCIRef *ref = nullptr;
    EXPECT_EQ(OCIDescribeAny(db->svc, db->err, const_cast<char *>(name), static_cast<ub4>(std::strlen(name)),
                             OCI_OTYPE_NAME, OCI_DEFAULT, OCI_PTYPE_TYPE, describe),
              OCI_SUCCESS);
    OCIAttrGet(describe, OCI_HTYPE_DESCRIBE, &param, nullptr, OCI_ATTR_PARAM, db->err);
    OCIAttrGet(param, OCI_DTYPE_PARAM, &ref, nullptr, OCI_ATTR_REF_TDO, db->err);
    EXPECT_EQ(OCIObjectPin(db->env, db->err, ref, nullptr, OCI_PIN_ANY, OCI_DURATION_SESSION, OCI_LOCK_NONE,
                           reinterpret_cast<void **>(&tdo)),
              OCI_SUCCESS);
    OCIHandleFree(describe, OCI_HTYPE_DESCRIBE);
    return tdo;
  }

  OCINumber number(double v) {
    OCINumber n;
    EXPECT_EQ(OCINumberFromReal(db->err, &v, sizeof v, &n), OCI_SUCCESS);
    return n;
  }

  double real(const OCINumber &n) {
    double v = 0;
    EXPECT_EQ(OCINumberToReal(db->err, &n, sizeof v, &v), OCI_SUCCESS);
    return v;
  }

  Instance db;
  DB_SDA sda;
};

TEST_F(ObjectsAndCallbacks, GeometryBoundAsAnObjectComesBackThroughAnObjectDefine) {
  OCIType *geometry = type("MDSYS.SDO_GEOMETRY");
  ASSERT_NE(geometry, nullptr);
  SDO_GEOMETRY *shape = nullptr;
  SDO_GEOMETRY_ind *indicator = nullptr;
  ASSERT_EQ(OCIObjectNew(db->env, db->err, db->svc, OCI_TYPECODE_OBJECT, geometry, nullptr, OCI_DURATION_SESSION,
                         1, reinterpret_cast<void **>(&shape)),
            OCI_SUCCESS);
  OCIObjectGetInd(db->env, db->err, shape, reinterpret_cast<void **>(&indicator));
  shape->sdo_gtype = number(2001);
  shape->sdo_point.x = number(2.5);
  shape->sdo_point.y = number(-7);
  indicator->_atomic = indicator->sdo_gtype = OCI_IND_NOTNULL;
  indicator->sdo_point._atomic = indicator->sdo_point.x = indicator->sdo_point.y = OCI_IND_NOTNULL;

  sda.binds_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO sda_shapes (id, shape) VALUES (1, :shape)"), 0);
  ASSERT_EQ(db_sda_bind_object_by_name(&sda, ":shape", geometry, reinterpret_cast<void **>(&shape), SQLT_NTY,
                                       reinterpret_cast<void **>(&indicator)),
            0);
  ASSERT_EQ(db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
  EXPECT_EQ(sda.rows_processed, 1);

  SDO_GEOMETRY *fetched = nullptr;
  SDO_GEOMETRY_ind *fetched_indicator = nullptr;
  sda.defines_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "SELECT shape FROM sda_shapes WHERE id = 1"), 0);
  ASSERT_EQ(db_sda_define_object_by_pos(&sda, 1, geometry, reinterpret_cast<void **>(&fetched), SQLT_NTY,
                                        reinterpret_cast<void **>(&fetched_indicator)),
            0);
  ASSERT_EQ(db_sda_execute_and_fetch(&sda, 1), 0) << db->error.err_msg1;
  ASSERT_NE(fetched, nullptr);
  ASSERT_NE(fetched_indicator, nullptr);
  EXPECT_EQ(fetched_indicator->_atomic, OCI_IND_NOTNULL);
  EXPECT_EQ(real(fetched->sdo_gtype), 2001);
  EXPECT_EQ(fetched_indicator->sdo_srid, OCI_IND_NULL);
  EXPECT_EQ(real(fetched->sdo_point.x), 2.5);
  EXPECT_EQ(real(fetched->sdo_point.y), -7);
  EXPECT_EQ(fetched_indicator->sdo_point.z, OCI_IND_NULL);
  EXPECT_EQ(fetched_indicator->sdo_elem_info, OCI_IND_NULL);
  EXPECT_EQ(db_sda_fetch(&sda, 1), 1403);
  OCIObjectFree(db->env, db->err, fetched, OCI_OBJECTFREE_FORCE);
  OCIObjectFree(db->env, db->err, shape, OCI_OBJECTFREE_FORCE);
}

// The object call records its error on the connection's error handle; the
// status must be that error, not one read from the descriptor's handle.
TEST_F(ObjectsAndCallbacks, RefusedObjectBindReturnsTheOracleNumber) {
  OCIType *geometry = type("MDSYS.SDO_GEOMETRY");
  SDO_GEOMETRY *shape = nullptr;
  void *indicator = nullptr;
  sda.binds_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO sda_shapes (id, shape) VALUES (1, :shape)"), 0);
  EXPECT_EQ(db_sda_bind_object_by_name(&sda, ":shape", geometry, reinterpret_cast<void **>(&shape), SQLT_INT,
                                       &indicator),
            932);
  EXPECT_EQ(sda.last_status, 932);
}

// Output callback: keeps each iteration's returned value in buffers of the
// returned-values block, which the descriptor frees.
sb4 no_input(void *, OCIBind *, ub4, ub4, void **buffer, ub4 *length, ub1 *piece, void **indicator) {
  *buffer = nullptr;
  *length = 0;
  *piece = OCI_ONE_PIECE;
  *indicator = nullptr;
  return OCI_CONTINUE;
}

sb4 keep_returned(void *context, OCIBind *, ub4 iteration, ub4 index, void **buffer, ub4 **length, ub1 *piece,
                  void **indicator, ub2 **code) {
  auto *r = static_cast<DB_RETURNED_VALUES *>(context);
  if (index != 0 || static_cast<int32_t>(iteration) >= r->rows_expected) return OCI_ERROR;
  if (!r->values) {
    const auto rows = static_cast<std::size_t>(r->rows_expected);
    r->indicators = static_cast<int16_t **>(std::calloc(rows, sizeof *r->indicators));
    r->return_codes = static_cast<uint16_t **>(std::calloc(rows, sizeof *r->return_codes));
    r->lengths = static_cast<uint32_t **>(std::calloc(rows, sizeof *r->lengths));
    r->values = static_cast<void **>(std::calloc(rows, sizeof *r->values));
  }
  r->indicators[iteration] = static_cast<int16_t *>(std::calloc(1, sizeof(int16_t)));
  r->return_codes[iteration] = static_cast<uint16_t *>(std::calloc(1, sizeof(uint16_t)));
  r->lengths[iteration] = static_cast<uint32_t *>(std::calloc(1, sizeof(uint32_t)));
  r->values[iteration] = std::calloc(1, 19);
  r->rows_held = static_cast<int32_t>(iteration) + 1;
  *r->lengths[iteration] = 18;
  *buffer = r->values[iteration];
  *length = r->lengths[iteration];
  *indicator = r->indicators[iteration];
  *code = r->return_codes[iteration];
  *piece = OCI_ONE_PIECE;
  return OCI_CONTINUE;
}

TEST_F(ObjectsAndCallbacks, ArrayInsertReturnsEachRowIdThroughTheCallbacks) {
  int32_t ids[3] = {10, 20, 30};
  sda.binds_requested = 2;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO sda_shapes (id) VALUES (:id) RETURNING ROWID INTO :row_id"), 0);
  ASSERT_EQ(db_sda_bind_by_name(&sda, ":id", ids, sizeof ids[0], SQLT_INT, nullptr, nullptr), 0);
  ASSERT_EQ(db_sda_bind_at_execute(&sda, ":row_id", 18, SQLT_CHR, 0, 1, no_input, keep_returned), 0);
  sda.returned.rows_expected = 3;
  ASSERT_EQ(db_sda_execute_stmt(&sda, 3, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
  EXPECT_EQ(sda.rows_processed, 3);
  ASSERT_EQ(sda.returned.rows_held, 3);

  DB_SDA query;
  db_sda_init(db.get(), &query);
  query.defines_requested = 1;
  char row_id[19] = {};
  ASSERT_EQ(db_sda_prepare_stmt(&query, "SELECT ROWID FROM sda_shapes ORDER BY id"), 0);
  ASSERT_EQ(db_sda_define_by_pos(&query, 1, row_id, sizeof row_id, SQLT_STR, nullptr, nullptr, nullptr), 0);
  for (int32_t row = 0; row < 3; ++row) {
    ASSERT_EQ(row == 0 ? db_sda_execute_and_fetch(&query, 1) : db_sda_fetch(&query, 1), 0);
    EXPECT_EQ(*sda.returned.indicators[row], 0);
    EXPECT_EQ(*sda.returned.lengths[row], 18u);
    EXPECT_EQ(std::string(static_cast<char *>(sda.returned.values[row]), *sda.returned.lengths[row]),
              std::string(row_id));
  }
  db_sda_free(&query);
  db_sda_free(&sda);  // the sanitizer reports the row buffers if they stay
  EXPECT_EQ(sda.returned.rows_held, 0);
  EXPECT_EQ(sda.returned.values, nullptr);
}

}  // namespace
}  // namespace vlmdb::test
