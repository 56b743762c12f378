// Oracle's description of select lists and tables.
#include <cstring>

#include "oci_session.h"

namespace vlmoci::test::describe_test
{
namespace
{

struct Expected {
  const char *name;
  ub2 type;
  ub2 size;
  sb2 precision;
  sb1 scale;
  ub1 form;
};

// Oracle 9.2's answers for each declared type.
const Expected kColumns[] = {
    {"N10", 2, 22, 10, 0, 0},    {"I", 2, 22, 38, 0, 0},  {"F126", 2, 22, 126, -127, 0},
    {"F10", 2, 22, 10, -127, 0}, {"NUM", 2, 22, 0, 0, 0}, {"V32", 1, 32, 0, 0, 1},
    {"NV100", 1, 200, 0, 0, 2},  {"D", 12, 7, 0, 0, 0},   {"LR", 24, 0, 0, 0, 0},
    {"B", 113, 4000, 0, 0, 0},
    {"DS", 190, 11, 3, 2, 0},    {"YM", 189, 5, 2, 0, 0},
};

class Describe : public DatabaseTest
{
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE t_types");
    ASSERT_EQ(
        a.execute("CREATE TABLE t_types (n10 NUMBER(10) NOT NULL, i INTEGER, f126 FLOAT(126), "
                  "f10 FLOAT(10), num NUMBER, v32 VARCHAR2(32), nv100 NVARCHAR2(100), d DATE, "
                  "lr LONG RAW, b BLOB, ds INTERVAL DAY(3) TO SECOND(2), ym INTERVAL YEAR TO MONTH)"),
        OCI_SUCCESS)
        << a.error_text();
  }

  void check(OCIParam *column, const Expected &e, bool nullable)
  {
    ub2 type = 0, size = 0;
    sb2 precision = -1;
    sb1 scale = -1;
    ub1 form = 9, is_null = 9;
    OraText *name = nullptr;
    ub4 name_length = 0;
    OCIAttrGet(column, OCI_DTYPE_PARAM, &type, nullptr, OCI_ATTR_DATA_TYPE, a.err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &size, nullptr, OCI_ATTR_DATA_SIZE, a.err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &precision, nullptr, OCI_ATTR_PRECISION, a.err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &scale, nullptr, OCI_ATTR_SCALE, a.err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &form, nullptr, OCI_ATTR_CHARSET_FORM, a.err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &is_null, nullptr, OCI_ATTR_IS_NULL, a.err);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &name, &name_length, OCI_ATTR_NAME, a.err);
    std::string shown(reinterpret_cast<char *>(name), name_length);
    EXPECT_EQ(shown, e.name);
    EXPECT_EQ(type, e.type) << e.name;
    EXPECT_EQ(size, e.size) << e.name;
    EXPECT_EQ(precision, e.precision) << e.name;
    EXPECT_EQ(scale, e.scale) << e.name;
    EXPECT_EQ(form, e.form) << e.name;
    EXPECT_EQ(is_null, nullable ? 1 : 0) << e.name;
  }
};

TEST_F(Describe, SelectListAfterDescribeOnlyExecute)
{
  ASSERT_EQ(a.execute("SELECT * FROM t_types", 0, OCI_DESCRIBE_ONLY), OCI_SUCCESS)
      << a.error_text();
  ub4 count = 0;
  OCIAttrGet(a.stmt, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, a.err);
  ASSERT_EQ(count, std::size(kColumns));
  for (ub4 i = 0; i < count; ++i) {
    void *column = nullptr;
    ASSERT_EQ(OCIParamGet(a.stmt, OCI_HTYPE_STMT, a.err, &column, i + 1), OCI_SUCCESS);
    check(static_cast<OCIParam *>(column), kColumns[i], i != 0);
  }
  void *beyond = nullptr;
  EXPECT_EQ(OCIParamGet(a.stmt, OCI_HTYPE_STMT, a.err, &beyond, count + 1), OCI_ERROR);
}

TEST_F(Describe, TableByName)
{
  OCIDescribe *describe = nullptr;
  OCIHandleAlloc(a.env, reinterpret_cast<void **>(&describe), OCI_HTYPE_DESCRIBE, 0, nullptr);
  std::string name = test_user() + ".T_TYPES";
  ASSERT_EQ(OCIDescribeAny(a.svc, a.err, name.data(), static_cast<ub4>(name.size()), OCI_OTYPE_NAME,
                           0, OCI_PTYPE_TABLE, describe),
            OCI_SUCCESS)
      << a.error_text();
  OCIParam *table = nullptr;
  OCIParam *list = nullptr;
  ub2 count = 0;
  OCIAttrGet(describe, OCI_HTYPE_DESCRIBE, &table, nullptr, OCI_ATTR_PARAM, a.err);
  OCIAttrGet(table, OCI_DTYPE_PARAM, &count, nullptr, OCI_ATTR_NUM_COLS, a.err);
  OCIAttrGet(table, OCI_DTYPE_PARAM, &list, nullptr, OCI_ATTR_LIST_COLUMNS, a.err);
  ASSERT_EQ(count, std::size(kColumns));
  for (ub4 i = 0; i < count; ++i) {
    void *column = nullptr;
    ASSERT_EQ(OCIParamGet(list, OCI_DTYPE_PARAM, a.err, &column, i + 1), OCI_SUCCESS);
    check(static_cast<OCIParam *>(column), kColumns[i], i != 0);
  }

  std::string missing = "NO_SUCH_TABLE";
  EXPECT_EQ(OCIDescribeAny(a.svc, a.err, missing.data(), static_cast<ub4>(missing.size()),
                           OCI_OTYPE_NAME, 0, OCI_PTYPE_TABLE, describe),
            OCI_ERROR);
  EXPECT_EQ(a.error_code(), 4043);
  OCIHandleFree(describe, OCI_HTYPE_DESCRIBE);
}

// Names as written: a quoted name keeps its case and is not the unquoted
// name of the same letters; a select-list ROWID is named ROWID.
TEST_F(Describe, QuotedNamesKeepTheirCase)
{
  a.execute("DROP TABLE \"Quoted_t\"");
  ASSERT_EQ(
      a.execute("CREATE TABLE \"Quoted_t\" (\"lower\" NUMBER, LOWER NUMBER, \"MiXed\" NUMBER, "
                "\"UPPER\" NUMBER)"),
      OCI_SUCCESS)
      << a.error_text();
  const char *names[] = {"lower", "LOWER", "MiXed", "UPPER", "ROWID"};
  auto shown = [&](OCIParam *column) {
    OraText *name = nullptr;
    ub4 length = 0;
    OCIAttrGet(column, OCI_DTYPE_PARAM, &name, &length, OCI_ATTR_NAME, a.err);
    return std::string(reinterpret_cast<char *>(name), length);
  };
  ASSERT_EQ(a.execute("SELECT \"lower\", lower, \"MiXed\", upper, ROWID FROM \"Quoted_t\"", 0,
                      OCI_DESCRIBE_ONLY),
            OCI_SUCCESS)
      << a.error_text();
  for (ub4 i = 0; i < std::size(names); ++i) {
    void *column = nullptr;
    ASSERT_EQ(OCIParamGet(a.stmt, OCI_HTYPE_STMT, a.err, &column, i + 1), OCI_SUCCESS);
    EXPECT_EQ(shown(static_cast<OCIParam *>(column)), names[i]);
  }

  OCIDescribe *describe = nullptr;
  OCIHandleAlloc(a.env, reinterpret_cast<void **>(&describe), OCI_HTYPE_DESCRIBE, 0, nullptr);
  std::string name = "\"Quoted_t\"";
  ASSERT_EQ(OCIDescribeAny(a.svc, a.err, name.data(), static_cast<ub4>(name.size()), OCI_OTYPE_NAME,
                           0, OCI_PTYPE_TABLE, describe),
            OCI_SUCCESS)
      << a.error_text();
  OCIParam *table = nullptr;
  OCIParam *list = nullptr;
  OCIAttrGet(describe, OCI_HTYPE_DESCRIBE, &table, nullptr, OCI_ATTR_PARAM, a.err);
  OCIAttrGet(table, OCI_DTYPE_PARAM, &list, nullptr, OCI_ATTR_LIST_COLUMNS, a.err);
  for (ub4 i = 0; i + 1 < std::size(names); ++i) {
    void *column = nullptr;
    ASSERT_EQ(OCIParamGet(list, OCI_DTYPE_PARAM, a.err, &column, i + 1), OCI_SUCCESS);
    EXPECT_EQ(shown(static_cast<OCIParam *>(column)), names[i]);
  }
  std::string unquoted = "QUOTED_T";
  EXPECT_EQ(OCIDescribeAny(a.svc, a.err, unquoted.data(), static_cast<ub4>(unquoted.size()),
                           OCI_OTYPE_NAME, 0, OCI_PTYPE_TABLE, describe),
            OCI_ERROR);
  EXPECT_EQ(a.error_code(), 4043);
  OCIHandleFree(describe, OCI_HTYPE_DESCRIBE);
  EXPECT_EQ(a.execute("SELECT \"Lower\" FROM \"Quoted_t\""), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 904);
}

} // namespace
} // namespace vlmoci::test::describe_test
