// External types through the server and back.
#include <cstring>

#include "oci_session.h"

namespace vlmoci::test::types_test {
namespace {

class Types : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE t_values");
    ASSERT_EQ(a.execute("CREATE TABLE t_values (id NUMBER(10), big NUMBER(19), d DATE, "
                        "raw LONG RAW, nv NVARCHAR2(20))"),
              OCI_SUCCESS)
        << a.error_text();
  }
  void prepare(const char* sql) {
    ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql), std::strlen(sql),
                             OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS)
        << a.error_text();
  }
  OCIBind* bind(const char* name, void* value, sb4 size, ub2 type, sb2* indicator = nullptr,
                ub2* length = nullptr) {
    OCIBind* b = nullptr;
    EXPECT_EQ(OCIBindByName(a.stmt, &b, a.err, reinterpret_cast<const OraText*>(name),
                            static_cast<sb4>(std::strlen(name)), value, size, type, indicator,
                            length, nullptr, 0, nullptr, OCI_DEFAULT),
              OCI_SUCCESS)
        << name;
    return b;
  }
  OCIDefine* define(ub4 position, void* value, sb4 size, ub2 type, sb2* indicator = nullptr,
                    ub2* length = nullptr) {
    OCIDefine* d = nullptr;
    EXPECT_EQ(OCIDefineByPos(a.stmt, &d, a.err, position, value, size, type, indicator, length,
                             nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    return d;
  }
  sword execute(ub4 iterations, ub4 mode = OCI_DEFAULT) {
    return OCIStmtExecute(a.svc, a.stmt, a.err, iterations, 0, nullptr, nullptr, mode);
  }
};

TEST_F(Types, ValuesRoundTripInTheirExternalTypes) {
  prepare("INSERT INTO t_values (id, big, d, raw, nv) VALUES (:id, :big, :d, :raw, :nv)");
  uint32_t id = 4000000000u;
  unsigned char big[22] = {11, 0xCA, 10, 23, 34, 73, 4, 69, 55, 78, 59, 8};  // 2^63 - 1
  OCIDate date{2024, 2, 29, {13, 14, 15}};
  unsigned char raw[] = {0, 1, 0xFE, 0xFF};
  ub2 raw_length = sizeof raw;
  const char16_t national[] = u"Gr\u00FC\u00DFe";
  bind(":id", &id, sizeof id, SQLT_UIN);
  bind(":big", big, sizeof big, SQLT_VNU);
  bind(":d", &date, sizeof date, SQLT_ODT);
  bind(":raw", raw, sizeof raw, SQLT_LBI, nullptr, &raw_length);
  OCIBind* nv = bind(":nv", const_cast<char16_t*>(national), sizeof national, SQLT_STR);
  ub2 utf16 = OCI_UTF16ID;
  ub1 form = SQLCS_NCHAR;
  OCIAttrSet(nv, OCI_HTYPE_BIND, &form, 0, OCI_ATTR_CHARSET_FORM, a.err);
  OCIAttrSet(nv, OCI_HTYPE_BIND, &utf16, 0, OCI_ATTR_CHARSET_ID, a.err);
  ASSERT_EQ(execute(1), OCI_SUCCESS) << a.error_text();

  prepare("SELECT id, big, d, d, raw, nv FROM t_values");
  ASSERT_EQ(execute(0), OCI_SUCCESS) << a.error_text();
  int64_t id_back = 0;
  unsigned char big_back[22] = {};
  unsigned char date_bytes[7] = {};
  OCIDate date_back{};
  unsigned char raw_back[8] = {};
  ub2 raw_back_length = 0;
  char16_t national_back[16] = {};
  define(1, &id_back, sizeof id_back, SQLT_INT);
  define(2, big_back, sizeof big_back, SQLT_VNU);
  define(3, date_bytes, sizeof date_bytes, SQLT_DAT);
  define(4, &date_back, sizeof date_back, SQLT_ODT);
  define(5, raw_back, sizeof raw_back, SQLT_LBI, nullptr, &raw_back_length);
  OCIDefine* nd = define(6, national_back, sizeof national_back, SQLT_STR);
  OCIAttrSet(nd, OCI_HTYPE_DEFINE, &utf16, 0, OCI_ATTR_CHARSET_ID, a.err);
  ASSERT_EQ(OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS) << a.error_text();

  EXPECT_EQ(id_back, 4000000000LL);
  EXPECT_EQ(std::memcmp(big_back, big, 12), 0);
  EXPECT_EQ(std::vector<int>(date_bytes, date_bytes + 7),
            (std::vector<int>{120, 124, 2, 29, 14, 15, 16}));
  EXPECT_EQ(date_back.OCIDateYYYY, 2024);
  EXPECT_EQ(date_back.OCIDateTime.OCITimeSS, 15);
  EXPECT_EQ(raw_back_length, sizeof raw);
  EXPECT_EQ(std::memcmp(raw_back, raw, sizeof raw), 0);
  EXPECT_EQ(std::u16string(national_back), std::u16string(national));
}

TEST_F(Types, ReturningIntoFillsTheOutputBinds) {
  ASSERT_EQ(a.execute("INSERT INTO t_values (id, big) VALUES (5, 50)"), OCI_SUCCESS);
  prepare("UPDATE t_values SET big = big + 1 WHERE id = :id RETURNING big INTO :out");
  int32_t id = 5, out = 0;
  sb2 indicator = -5;
  bind(":id", &id, sizeof id, SQLT_INT);
  bind(":out", &out, sizeof out, SQLT_INT, &indicator);
  ASSERT_EQ(execute(1), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(out, 51);
  EXPECT_EQ(indicator, 0);
}

TEST_F(Types, ExactFetchRefusesMoreRowsThanAsked) {
  ASSERT_EQ(a.execute("INSERT INTO t_values (id) VALUES (1)"), OCI_SUCCESS);
  ASSERT_EQ(a.execute("INSERT INTO t_values (id) VALUES (2)"), OCI_SUCCESS);
  prepare("SELECT id FROM t_values");
  int32_t id = 0;
  define(1, &id, sizeof id, SQLT_INT);
  EXPECT_EQ(execute(1, OCI_EXACT_FETCH), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1422);
  prepare("SELECT id FROM t_values WHERE id = 2");
  define(1, &id, sizeof id, SQLT_INT);
  EXPECT_EQ(execute(1, OCI_EXACT_FETCH), OCI_SUCCESS);
  EXPECT_EQ(id, 2);
}

}  // namespace
}  // namespace vlmoci::test::types_test
