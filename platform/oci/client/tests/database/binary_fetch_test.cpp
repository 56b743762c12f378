// Cursor rows with bytes fetched in binary form (after the first fetch, and
// from the execute on when the statement runs again): numbers read as the
// server writes them, and every value as a query without bytes reads it.
#include <libpq-fe.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/binary_values.h"
#include "oci_session.h"

namespace vlmoci::test::binary_fetch_test {
namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// Each value in binary form turns into the text the server writes for it.
TEST(BinaryValues, ReadAsTheServerWritesThem) {
  Connection pg(PQconnectdb(""), PQfinish);
  ASSERT_EQ(PQstatus(pg.get()), CONNECTION_OK) << PQerrorMessage(pg.get());
  const char* values[] = {
      "0::numeric", "-0.000::numeric", "123.4500::numeric", "-1.5::numeric", "0.0001::numeric",
      "1e-30::numeric", "100000000::numeric", "12345678901234567890.123456789::numeric",
      "'NaN'::numeric", "'Infinity'::numeric", "'-Infinity'::numeric", "0::float8", "'-0'::float8",
      "0.1::float8", "1e15::float8", "1e14::float8", "123456789012345::float8", "0.0001::float8",
      "0.00001::float8", "1.5e300::float8", "-2.5e-300::float8", "5e-324::float8", "'NaN'::float8",
      "'-Infinity'::float8", "0.1::float4", "1e6::float4", "123456::float4", "1e-5::float4",
      "3.4e38::float4", "(-32768)::int2", "(-2147483648)::int4", "9223372036854775807::int8",
      "4294967295::oid", "'  padded'::char(10)", "'naïve'::varchar",
  };
  for (const char* value : values) {
    const std::string sql = std::string("SELECT ") + value;
    auto run = [&](int format) {
      return std::unique_ptr<PGresult, decltype(&PQclear)>(
          PQexecParams(pg.get(), sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, format), PQclear);
    };
    const auto binary = run(1), text = run(0);
    ASSERT_EQ(PQresultStatus(binary.get()), PGRES_TUPLES_OK) << PQerrorMessage(pg.get());
    ASSERT_EQ(PQresultStatus(text.get()), PGRES_TUPLES_OK) << PQerrorMessage(pg.get());
    std::string read;
    ASSERT_TRUE(binary_to_text(PQftype(binary.get(), 0),
                               std::string_view(PQgetvalue(binary.get(), 0, 0),
                                                static_cast<size_t>(PQgetlength(binary.get(), 0, 0))),
                               read))
        << value;
    EXPECT_EQ(read, PQgetvalue(text.get(), 0, 0)) << value;
  }
}

class BinaryFetch : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE t_bytes");
    ASSERT_EQ(a.execute("CREATE TABLE t_bytes (id NUMBER(10), amount NUMBER(14,4), ratio FLOAT, "
                        "name VARCHAR2(20), code CHAR(4), data BLOB)"),
              OCI_SUCCESS)
        << a.error_text();
    const std::string sql =
        "INSERT INTO t_bytes VALUES (:id, :id * 1.25 - 3, :id / 8, 'name ' || :id, 'c' || :id, :data)";
    ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                             static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS);
    for (int32_t id = 1; id <= static_cast<int32_t>(kBytes.size()); ++id) {
      int32_t value = id;
      const std::string& bytes = kBytes[id - 1];
      sb2 null = bytes.empty() ? -1 : 0;
      OCIBind* id_bind = nullptr;
      OCIBind* data_bind = nullptr;
      ASSERT_EQ(OCIBindByName(a.stmt, &id_bind, a.err, reinterpret_cast<const OraText*>(":id"), 3,
                              &value, sizeof value, SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr,
                              OCI_DEFAULT),
                OCI_SUCCESS);
      ASSERT_EQ(OCIBindByName(a.stmt, &data_bind, a.err, reinterpret_cast<const OraText*>(":data"),
                              5, const_cast<char*>(bytes.data()), static_cast<sb4>(bytes.size()),
                              SQLT_LBI, &null, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
                OCI_SUCCESS);
      ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_COMMIT_ON_SUCCESS),
                OCI_SUCCESS)
          << a.error_text();
    }
  }

  struct Row {
    int32_t id = 0;
    std::string amount, name, code, bytes;
    double ratio = 0;
    bool operator==(const Row&) const = default;
  };

  // The rows in id order, two a fetch after the three of the execute; with
  // the bytes through a BLOB locator when `with_bytes`; described before
  // the execute when `describe_first`.
  std::vector<Row> read_rows(bool with_bytes, bool describe_first = false) {
    const std::string sql = std::string("SELECT id, amount, ratio, name, code") +
                            (with_bytes ? ", data" : "") + " FROM t_bytes ORDER BY id";
    EXPECT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                             static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS);
    if (describe_first) {
      EXPECT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 0, 0, nullptr, nullptr, OCI_DESCRIBE_ONLY),
                OCI_SUCCESS)
          << a.error_text();
    }
    int32_t ids[3];
    double ratios[3];
    char amounts[3][24], names[3][24], codes[3][8];
    OCILobLocator* locators[3] = {};
    sb2 indicators[3] = {};
    for (auto*& locator : locators)
      OCIDescriptorAlloc(a.env, reinterpret_cast<void**>(&locator), OCI_DTYPE_LOB, 0, nullptr);
    OCIDefine* defines[6] = {};
    OCIDefineByPos(a.stmt, &defines[0], a.err, 1, ids, sizeof ids[0], SQLT_INT, nullptr, nullptr,
                   nullptr, OCI_DEFAULT);
    OCIDefineByPos(a.stmt, &defines[1], a.err, 2, amounts, sizeof amounts[0], SQLT_STR, nullptr,
                   nullptr, nullptr, OCI_DEFAULT);
    OCIDefineByPos(a.stmt, &defines[2], a.err, 3, ratios, sizeof ratios[0], SQLT_FLT, nullptr,
                   nullptr, nullptr, OCI_DEFAULT);
    OCIDefineByPos(a.stmt, &defines[3], a.err, 4, names, sizeof names[0], SQLT_STR, nullptr,
                   nullptr, nullptr, OCI_DEFAULT);
    OCIDefineByPos(a.stmt, &defines[4], a.err, 5, codes, sizeof codes[0], SQLT_STR, nullptr,
                   nullptr, nullptr, OCI_DEFAULT);
    if (with_bytes)
      OCIDefineByPos(a.stmt, &defines[5], a.err, 6, locators, sizeof locators[0], SQLT_BLOB,
                     indicators, nullptr, nullptr, OCI_DEFAULT);
    std::vector<Row> rows;
    ub4 seen = 0;
    sword status = OCIStmtExecute(a.svc, a.stmt, a.err, 3, 0, nullptr, nullptr, OCI_DEFAULT);
    for (;;) {
      EXPECT_TRUE(status == OCI_SUCCESS || status == OCI_NO_DATA) << a.error_text();
      ub4 count = 0;
      OCIAttrGet(a.stmt, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_ROW_COUNT, a.err);
      for (ub4 k = 0; k < count - seen; ++k) {
        Row row{ids[k], amounts[k], names[k], codes[k], "", ratios[k]};
        if (with_bytes && indicators[k] == 0) {
          char buffer[64] = {};
          ub4 amount = sizeof buffer;
          EXPECT_EQ(OCILobRead(a.svc, a.err, locators[k], &amount, 1, buffer, sizeof buffer, nullptr,
                               nullptr, 0, SQLCS_IMPLICIT),
                    OCI_SUCCESS)
              << a.error_text();
          row.bytes.assign(buffer, amount);
        }
        rows.push_back(row);
      }
      seen = count;
      if (status != OCI_SUCCESS) break;
      status = OCIStmtFetch(a.stmt, a.err, 2, OCI_FETCH_NEXT, OCI_DEFAULT);
    }
    for (auto* locator : locators) OCIDescriptorFree(locator, OCI_DTYPE_LOB);
    return rows;
  }

  // Rows 1 to 4 come with the execute, the others in later fetches: bytes
  // that read as hex text when taken for it, zero bytes, high bytes. An
  // empty value is a null.
  const std::vector<std::string> kBytes = {
      std::string("\\x41", 4), "", "\xff\xfe\x80", "\\", "plain", std::string("a\0b", 3), "\x80\xff",
  };
};

TEST_F(BinaryFetch, RowsWithBytesReadTheSameAsRowsWithout) {
  const std::vector<Row> plain = read_rows(false);
  const std::vector<Row> bytes = read_rows(true);
  // Executed again, its first rows too come in binary form.
  EXPECT_EQ(read_rows(true), bytes);
  // Described before its first execute, so do they.
  ASSERT_EQ(a.execute("SELECT 1 FROM dual"), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(read_rows(true, true), bytes);
  ASSERT_EQ(plain.size(), kBytes.size());
  ASSERT_EQ(bytes.size(), kBytes.size());
  EXPECT_EQ(plain[1].amount, "-.5");
  EXPECT_EQ(plain[3].code, "c4  ");
  EXPECT_EQ(plain[4].ratio, 0.625);
  for (size_t i = 0; i < plain.size(); ++i) {
    Row expected = plain[i];
    expected.bytes = kBytes[i];
    EXPECT_EQ(bytes[i], expected) << "row " << i + 1;
  }
}

// Numbers without bytes come in binary form too (from the second execute
// on) and reach every kind of define as their text would: characters,
// VARNUM bytes, doubles and integers (truncated toward zero), numbers of
// more digits than a NUMBER holds included.
TEST_F(BinaryFetch, NumbersReadAsTheirTextWouldBe) {
  a.execute("DROP TABLE t_numbers");
  ASSERT_EQ(a.execute("CREATE TABLE t_numbers (k INTEGER, n NUMBER, i NUMBER, d DATE)"),
            OCI_SUCCESS)
      << a.error_text();
  const std::pair<const char*, const char*> values[] = {
      {"0", "0"},           {"-0.5", "-0.5"},
      {"7", "-2147483648"}, {"0.000123", "2147483647"},
      {"-9.99e125", "9223372036854775807"},
      {"12345678901234567890123456789012345678", "-1234.99"},
      {"1234567890123456789012345678901234567890123", "123.456"},
      {"1e-130", "-9223372036854775808"},
  };
  for (size_t k = 0; k < std::size(values); ++k) {
    const std::string insert = "INSERT INTO t_numbers VALUES (" + std::to_string(k) + ", " +
                               values[k].first + ", " + values[k].second + ", SYSDATE)";
    ASSERT_EQ(a.execute(insert, 1, OCI_COMMIT_ON_SUCCESS), OCI_SUCCESS) << insert;
  }
  struct Read {
    std::string text, varnum;
    double value = 0;
    int64_t integer = 0;
    bool operator==(const Read&) const = default;
  };
  // Each row's n in a character, a VARNUM and a double define and its i in
  // an 8-byte integer define; of two runs the second is kept. A DATE in the
  // select list keeps the rows in text form.
  const auto read = [&](bool with_date) {
    const std::string sql =
        std::string("SELECT n, n, n, i") + (with_date ? ", d" : "") + " FROM t_numbers ORDER BY k";
    std::vector<Read> rows;
    char texts[10][64] = {};
    unsigned char varnums[10][22] = {};
    double doubles[10] = {};
    int64_t integers[10] = {};
    for (int run = 0; run < 2; ++run) {
      EXPECT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                               static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
                OCI_SUCCESS);
      OCIDefine* defines[4] = {};
      OCIDefineByPos(a.stmt, &defines[0], a.err, 1, texts, sizeof texts[0], SQLT_STR, nullptr,
                     nullptr, nullptr, OCI_DEFAULT);
      OCIDefineByPos(a.stmt, &defines[1], a.err, 2, varnums, sizeof varnums[0], SQLT_VNU,
                     nullptr, nullptr, nullptr, OCI_DEFAULT);
      OCIDefineByPos(a.stmt, &defines[2], a.err, 3, doubles, sizeof doubles[0], SQLT_FLT,
                     nullptr, nullptr, nullptr, OCI_DEFAULT);
      OCIDefineByPos(a.stmt, &defines[3], a.err, 4, integers, sizeof integers[0], SQLT_INT,
                     nullptr, nullptr, nullptr, OCI_DEFAULT);
      EXPECT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 10, 0, nullptr, nullptr, OCI_DEFAULT),
                OCI_NO_DATA)
          << a.error_text();
    }
    for (size_t k = 0; k < std::size(values); ++k) {
      rows.push_back({texts[k], std::string(reinterpret_cast<char*>(varnums[k]), varnums[k][0] + 1u),
                      doubles[k], integers[k]});
    }
    return rows;
  };
  const std::vector<Read> binary = read(false), text = read(true);
  EXPECT_EQ(binary, text);
  ASSERT_EQ(text.size(), std::size(values));
  EXPECT_EQ(text[1].text, "-.5");
  EXPECT_EQ(text[1].integer, 0);
  EXPECT_EQ(text[2].integer, -2147483648LL);
  EXPECT_EQ(text[5].integer, -1234);
  EXPECT_EQ(text[6].integer, 123);
  EXPECT_EQ(text[3].value, 0.000123);
  EXPECT_EQ(text[7].integer, INT64_MIN);
}

}  // namespace
}  // namespace vlmoci::test::binary_fetch_test
