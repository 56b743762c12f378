// Array executions of an INSERT of one VALUES row, which go in as INSERTs of
// many rows: the same rows, row count and errors as one execution per row.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "oci_session.h"

namespace vlmoci::test::array_insert_test
{
namespace
{

using Rows = std::vector<std::vector<std::string>>;

class ArrayInserts : public DatabaseTest
{
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    OCIHandleAlloc(a.env, reinterpret_cast<void **>(&ins), OCI_HTYPE_STMT, 0, nullptr);
    a.execute("DROP TABLE t_many");
    ASSERT_EQ(a.execute("CREATE TABLE t_many (id NUMBER(10) PRIMARY KEY, note VARCHAR2(20))"),
              OCI_SUCCESS)
        << a.error_text();
  }
  void TearDown() override
  {
    OCIHandleFree(ins, OCI_HTYPE_STMT);
  }
  void prepare(OCIStmt *stmt, const std::string &sql)
  {
    ASSERT_EQ(OCIStmtPrepare(stmt, a.err, reinterpret_cast<const OraText *>(sql.c_str()),
                             static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS)
        << a.error_text();
  }
  OCIBind *bind(OCIStmt *stmt, const char *name, void *value, sb4 size, ub2 type,
                sb2 *indicator = nullptr, ub2 *length = nullptr)
  {
    OCIBind *b = nullptr;
    EXPECT_EQ(OCIBindByName(stmt, &b, a.err, reinterpret_cast<const OraText *>(name),
                            static_cast<sb4>(std::strlen(name)), value, size, type, indicator,
                            length, nullptr, 0, nullptr, OCI_DEFAULT),
              OCI_SUCCESS)
        << name;
    return b;
  }
  sword execute(ub4 iterations)
  {
    return OCIStmtExecute(a.svc, ins, a.err, iterations, 0, nullptr, nullptr, OCI_DEFAULT);
  }
  ub4 row_count()
  {
    ub4 rows = 0;
    OCIAttrGet(ins, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, a.err);
    return rows;
  }
  // The names of the session's prepared INSERTs of more than one VALUES row.
  Rows many_rows_statements()
  {
    return a.query("SELECT name FROM pg_prepared_statements WHERE statement LIKE "
                   "'INSERT%VALUES%), (%' ORDER BY name");
  }
  // Binds :id to ids[0..] and :note to notes of 8 bytes each.
  void bind_rows(std::vector<int32_t> &ids, std::vector<char> &notes, std::vector<sb2> &indicators)
  {
    bind(ins, ":id", ids.data(), sizeof(int32_t), SQLT_INT);
    bind(ins, ":note", notes.data(), 8, SQLT_STR, indicators.data());
  }

  OCIStmt *ins = nullptr; // the INSERT; a.stmt runs the queries
};

// One column of a table filled both ways: its Oracle declaration and the
// bound rows in one external type (`size` bytes a row), with indicators
// and lengths.
struct TypeCase {
  const char *name;
  const char *column;
  ub2 type;
  sb4 size;
  std::vector<std::vector<unsigned char>> rows;
  std::vector<sb2> indicators = {}; // empty: none
  std::vector<ub2> lengths = {};    // empty: none
  bool utf16 = false;
};

std::vector<unsigned char> bytes_of(const void *p, std::size_t n)
{
  const auto *b = static_cast<const unsigned char *>(p);
  return std::vector<unsigned char>(b, b + n);
}

template <typename T> std::vector<unsigned char> value_bytes(T v)
{
  return bytes_of(&v, sizeof v);
}

std::vector<unsigned char> text_bytes(const char *text, std::size_t size)
{
  std::vector<unsigned char> out(size, 0);
  std::memcpy(out.data(), text, std::min(size, std::strlen(text)));
  return out;
}

std::vector<unsigned char> utf16_bytes(const char16_t *text, std::size_t size)
{
  std::vector<unsigned char> out(size, 0);
  std::memcpy(out.data(), text, std::min(size, std::char_traits<char16_t>::length(text) * 2));
  return out;
}

std::vector<TypeCase> type_cases()
{
  const OCIDate date{2024, 2, 29, {13, 14, 15}};
  const unsigned char dat[7] = {120, 124, 12, 31, 24, 60, 60};
  const unsigned char number[22] = {3, 0xC2, 2, 24}; // VARNUM 123 (length byte first)
  const unsigned char num_bytes[22] = {0xC2, 2, 24}; // NUMBER 123
  const unsigned char empty_varnum[22] = {0};
  unsigned char vcs[10] = {3, 0, 'a', 'b', 'c'};
  return {
      {"int4",
       "NUMBER(12)",
       SQLT_INT,
       4,
       {value_bytes<int32_t>(-7), value_bytes<int32_t>(0), value_bytes<int32_t>(2147483647)},
       {0, -1, 0}},
      {"int8",
       "NUMBER(19)",
       SQLT_INT,
       8,
       {value_bytes<int64_t>(-9223372036854775807LL), value_bytes<int64_t>(42),
        value_bytes<int64_t>(9223372036854775807LL)}},
      {"unsigned",
       "NUMBER(10)",
       SQLT_UIN,
       4,
       {value_bytes<uint32_t>(4000000000u), value_bytes<uint32_t>(1), value_bytes<uint32_t>(0)}},
      {"double",
       "NUMBER",
       SQLT_FLT,
       8,
       {value_bytes<double>(0.1), value_bytes<double>(-1.5e300), value_bytes<double>(3)}},
      {"float",
       "FLOAT",
       SQLT_FLT,
       4,
       {value_bytes<float>(0.1f), value_bytes<float>(2.5f), value_bytes<float>(-0.0f)}},
      {"number",
       "NUMBER",
       SQLT_NUM,
       22,
       {bytes_of(num_bytes, 22), bytes_of(num_bytes, 22), bytes_of(num_bytes, 22)},
       {0, -1, 0}},
      {"varnum",
       "NUMBER",
       SQLT_VNU,
       22,
       {bytes_of(number, 22), bytes_of(empty_varnum, 22), bytes_of(number, 22)}},
      {"string",
       "VARCHAR2(10)",
       SQLT_STR,
       11,
       {text_bytes("plain", 11), text_bytes("", 11), text_bytes("it's \"q\"", 11)}},
      {"number text",
       "NUMBER",
       SQLT_STR,
       8,
       {text_bytes("12.50", 8), text_bytes("-3", 8), text_bytes("1e3", 8)}},
      {"chr",
       "VARCHAR2(10)",
       SQLT_CHR,
       6,
       {text_bytes("abcdef", 6), text_bytes("ab", 6), text_bytes("xyz", 6)},
       {0, 0, -1},
       {6, 2, 3}},
      {"afc",
       "CHAR(4)",
       SQLT_AFC,
       4,
       {text_bytes("ab  ", 4), text_bytes("abcd", 4), text_bytes("a", 4)},
       {},
       {4, 4, 1}},
      {"vcs",
       "VARCHAR2(10)",
       SQLT_VCS,
       10,
       {bytes_of(vcs, 10), bytes_of(vcs, 10), bytes_of(vcs, 10)}},
      {"raw",
       "RAW(8)",
       SQLT_BIN,
       4,
       {value_bytes<uint32_t>(0xFF00FE01u), value_bytes<uint32_t>(0), value_bytes<uint32_t>(7)},
       {0, 0, -1},
       {4, 2, 4}},
      {"long raw",
       "LONG RAW",
       SQLT_LBI,
       4,
       {value_bytes<uint32_t>(0x5C00275Cu), value_bytes<uint32_t>(1), value_bytes<uint32_t>(2)},
       {},
       {4, 0, 1}},
      {"date",
       "DATE",
       SQLT_DAT,
       7,
       {bytes_of(dat, 7), bytes_of(dat, 7), bytes_of(dat, 7)},
       {-1, 0, 0}},
      {"oci date",
       "DATE",
       SQLT_ODT,
       sizeof(OCIDate),
       {bytes_of(&date, sizeof date), bytes_of(&date, sizeof date), bytes_of(&date, sizeof date)}},
      {"utf16",
       "NVARCHAR2(10)",
       SQLT_STR,
       20,
       {utf16_bytes(u"Gr\u00FC\u00DFe", 20), utf16_bytes(u"", 20), utf16_bytes(u"\u20AC", 20)},
       {},
       {},
       true},
      // A value the server refuses in the second row: the same error and
      // the same rows kept both ways.
      {"too long",
       "VARCHAR2(3)",
       SQLT_STR,
       8,
       {text_bytes("abc", 8), text_bytes("abcd", 8), text_bytes("x", 8)}},
  };
}

// Every row of a case bound at once or one at a time: the same table
// contents, error and row count.
TEST_F(ArrayInserts, EachBoundTypeGoesInAsOneRowAtATimeDoes)
{
  for (const TypeCase &c : type_cases()) {
    SCOPED_TRACE(c.name);
    a.execute("DROP TABLE t_set");
    a.execute("DROP TABLE t_one");
    for (const char *table : {"t_set", "t_one"}) {
      ASSERT_EQ(
          a.execute(std::string("CREATE TABLE ") + table + " (id NUMBER(4), v " + c.column + ")"),
          OCI_SUCCESS)
          << a.error_text();
    }
    const auto rows = static_cast<ub4>(c.rows.size());
    std::vector<unsigned char> values;
    for (const auto &row : c.rows)
      values.insert(values.end(), row.begin(), row.end());
    std::vector<int32_t> ids;
    for (ub4 i = 0; i < rows; ++i)
      ids.push_back(static_cast<int32_t>(i + 1));
    std::vector<sb2> indicators = c.indicators;
    std::vector<ub2> lengths = c.lengths;

    struct Outcome {
      sword status;
      int code;
      ub4 rows;
    } outcomes[2];
    for (int way = 0; way < 2; ++way) {
      prepare(ins, std::string("INSERT INTO ") + (way == 0 ? "t_set" : "t_one") +
                       " (id, v) VALUES (:id, :v)");
      Outcome &out = outcomes[way];
      out = {OCI_SUCCESS, 0, 0};
      for (ub4 first = 0; first < rows; first += way == 0 ? rows : 1) {
        bind(ins, ":id", &ids[first], sizeof(int32_t), SQLT_INT);
        OCIBind *v = bind(ins, ":v", &values[first * static_cast<ub4>(c.size)], c.size, c.type,
                          indicators.empty() ? nullptr : &indicators[first],
                          lengths.empty() ? nullptr : &lengths[first]);
        if (c.utf16) {
          ub2 charset = OCI_UTF16ID;
          OCIAttrSet(v, OCI_HTYPE_BIND, &charset, 0, OCI_ATTR_CHARSET_ID, a.err);
        }
        out.status = execute(way == 0 ? rows : 1);
        out.rows += row_count();
        if (out.status != OCI_SUCCESS) {
          out.code = a.error_code();
          break;
        }
      }
    }
    EXPECT_EQ(outcomes[0].status, outcomes[1].status);
    EXPECT_EQ(outcomes[0].code, outcomes[1].code);
    EXPECT_EQ(outcomes[0].rows, outcomes[1].rows);
    const Rows one = a.query("SELECT id, v FROM t_one ORDER BY id");
    EXPECT_EQ(a.query("SELECT id, v FROM t_set ORDER BY id"), one);
    if (outcomes[1].status == OCI_SUCCESS) {
      EXPECT_EQ(one.size(), rows);
      // Rows of one command share its command id: one INSERT made them all.
      EXPECT_EQ(a.query("SELECT count(DISTINCT CAST(cmin AS VARCHAR2(20))) FROM t_set"),
                (Rows{{"1"}}));
    }
  }
}

// A duplicate key in row k of n: the rows before it stay, ORA-00001, and the
// row count counts them; earlier work of the transaction stays too.
TEST_F(ArrayInserts, AFailingRowKeepsTheRowsBeforeIt)
{
  struct FailCase {
    ub4 rows;
    ub4 failing; // from 1
    bool in_transaction;
  };
  const FailCase cases[] = {{300, 1, false},  {300, 100, true}, {300, 270, false},
                            {600, 513, true}, {2, 2, true},     {1000, 500, false}};
  for (const FailCase &c : cases) {
    SCOPED_TRACE(std::to_string(c.failing) + " of " + std::to_string(c.rows));
    ASSERT_EQ(a.execute("DELETE FROM t_many"), OCI_SUCCESS);
    ASSERT_EQ(a.execute("INSERT INTO t_many (id, note) VALUES (-1, 'taken')"), OCI_SUCCESS);
    if (!c.in_transaction) {
      ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
    }
    prepare(ins, "INSERT INTO t_many (id, note) VALUES (:id, :note)");
    std::vector<int32_t> ids(c.rows);
    std::vector<char> notes(c.rows * 8, 'n');
    std::vector<sb2> indicators(c.rows, 0);
    for (ub4 i = 0; i < c.rows; ++i) {
      ids[i] = static_cast<int32_t>(i);
      notes[i * 8 + 1] = '\0';
    }
    ids[c.failing - 1] = -1;
    bind_rows(ids, notes, indicators);
    EXPECT_EQ(execute(c.rows), OCI_ERROR);
    EXPECT_EQ(a.error_code(), 1) << a.error_text();
    EXPECT_EQ(row_count(), c.failing - 1);
    EXPECT_EQ(a.query("SELECT count(*), count(*) FILTER (WHERE id >= 0) FROM t_many"),
              (Rows{{std::to_string(c.failing), std::to_string(c.failing - 1)}}));
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  }
}

// One statement executed with different row counts: every row goes in, in
// order, and only a few INSERTs of many rows stay prepared.
TEST_F(ArrayInserts, ExecutionsOfDifferentRowCountsReuseTheirStatements)
{
  prepare(ins, "INSERT INTO t_many (id, note) VALUES (:id, :note)");
  std::vector<int32_t> ids(1000);
  std::vector<char> notes(1000 * 8, '\0');
  std::vector<sb2> indicators(1000, 0);
  bind_rows(ids, notes, indicators);
  int32_t next = 0;
  ub4 total = 0;
  for (ub4 rows : {300u, 5u, 256u, 2u, 300u, 1000u, 7u, 300u}) {
    for (ub4 i = 0; i < rows; ++i) {
      ids[i] = next++;
      std::snprintf(&notes[i * 8], 8, "r%d", ids[i] % 100000);
      indicators[i] = ids[i] % 7 == 0 ? -1 : 0;
    }
    ASSERT_EQ(execute(rows), OCI_SUCCESS) << a.error_text();
    EXPECT_EQ(row_count(), rows);
    total += rows;
  }
  EXPECT_EQ(a.query("SELECT count(*), min(id), max(id), count(note) FROM t_many"),
            (Rows{{std::to_string(total), "0", std::to_string(total - 1),
                   std::to_string(total - (total + 6) / 7)}}));
  EXPECT_EQ(a.query("SELECT note FROM t_many WHERE id IN (0, 1, 2169) ORDER BY id"),
            (Rows{{""}, {"r1"}, {"r2169"}}));
  const Rows kept = many_rows_statements();
  EXPECT_GE(kept.size(), 1u);
  EXPECT_LE(kept.size(), 3u);

  // After DDL on the table the statements are prepared again: the next
  // execution, of a row count kept before, gives every kept one back.
  ASSERT_EQ(a.execute("ALTER TABLE t_many ADD (extra NUMBER)"), OCI_SUCCESS);
  prepare(ins, "INSERT INTO t_many (id, note) VALUES (:id, :note)");
  bind_rows(ids, notes, indicators);
  for (ub4 i = 0; i < 300; ++i)
    ids[i] = next++;
  ASSERT_EQ(execute(300), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT count(*) FROM t_many"), (Rows{{std::to_string(total + 300)}}));
  const Rows after = many_rows_statements();
  EXPECT_FALSE(after.empty());
  for (const auto &name : kept)
    EXPECT_EQ(std::find(after.begin(), after.end(), name), after.end()) << name[0] << " kept";
  for (ub4 i = 0; i < 3; ++i)
    ids[i] = next++;
  ASSERT_EQ(execute(3), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT count(*) FROM t_many"), (Rows{{std::to_string(total + 303)}}));
}

// Rows of many parameters go in as INSERTs of fewer rows each (at most
// 4,096 parameters a statement): 500 rows of 20 values in three.
TEST_F(ArrayInserts, WideRowsGoInAsInsertsOfFewerRows)
{
  constexpr int kColumns = 20;
  constexpr ub4 kRows = 500;
  std::string columns, values, declarations;
  for (int k = 1; k <= kColumns; ++k) {
    const std::string column = "c" + std::to_string(k);
    const char *comma = k > 1 ? ", " : "";
    columns += comma + column;
    values += comma + (":" + column);
    declarations += comma + column + " NUMBER";
  }
  a.execute("DROP TABLE t_wide");
  ASSERT_EQ(a.execute("CREATE TABLE t_wide (" + declarations + ")"), OCI_SUCCESS) << a.error_text();
  prepare(ins, "INSERT INTO t_wide (" + columns + ") VALUES (" + values + ")");
  std::vector<std::vector<int32_t>> data(kColumns, std::vector<int32_t>(kRows));
  for (int k = 0; k < kColumns; ++k) {
    for (ub4 r = 0; r < kRows; ++r)
      data[k][r] = static_cast<int32_t>(r * 100 + k);
    const std::string name = ":c" + std::to_string(k + 1);
    bind(ins, name.c_str(), data[k].data(), sizeof(int32_t), SQLT_INT);
  }
  ASSERT_EQ(execute(kRows), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(row_count(), kRows);
  EXPECT_EQ(a.query("SELECT count(*), sum(c1), sum(c20 - c1), "
                    "count(DISTINCT CAST(cmin AS VARCHAR2(20))) FROM t_wide"),
            (Rows{{"500", "12475000", "9500", "3"}}));
}

// A sequence in the row takes its values in the order of the bound rows.
TEST_F(ArrayInserts, SequenceValuesFollowTheRowOrder)
{
  a.execute("DROP SEQUENCE s_many");
  ASSERT_EQ(a.execute("CREATE SEQUENCE s_many START WITH 1"), OCI_SUCCESS);
  prepare(ins, "INSERT INTO t_many (id, note) VALUES (s_many.NEXTVAL, :note)");
  std::vector<char> notes(300 * 8, '\0');
  for (ub4 i = 0; i < 300; ++i)
    std::snprintf(&notes[i * 8], 8, "%u", i + 1);
  bind(ins, ":note", notes.data(), 8, SQLT_STR);
  ASSERT_EQ(execute(300), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT count(*) FROM t_many WHERE note = TO_CHAR(id)"), (Rows{{"300"}}));
}

// A block that only inserts, executed with an iteration count, runs as the
// INSERT's array execution: every row, the row count, its COMMIT.
TEST_F(ArrayInserts, ALoneInsertBlockGoesInAsManyRows)
{
  OciSession b;
  b.logon_test_user();
  prepare(ins, "BEGIN INSERT INTO t_many (id, note) VALUES (:id, :note); COMMIT; END;");
  std::vector<int32_t> ids(300);
  std::vector<char> notes(300 * 8, '\0');
  std::vector<sb2> indicators(300, 0);
  for (ub4 i = 0; i < 300; ++i) {
    ids[i] = static_cast<int32_t>(i);
    std::snprintf(&notes[i * 8], 8, "b%u", i);
  }
  bind_rows(ids, notes, indicators);
  ASSERT_EQ(execute(300), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(row_count(), 300u);
  EXPECT_EQ(b.query("SELECT count(*), count(DISTINCT note) FROM t_many"), (Rows{{"300", "300"}}));
  EXPECT_FALSE(many_rows_statements().empty());

  // A failing row: the block's own error, nothing of the execution kept.
  for (ub4 i = 0; i < 300; ++i)
    ids[i] = static_cast<int32_t>(i + 1000);
  ids[150] = 5;
  EXPECT_EQ(execute(300), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1) << a.error_text();
  EXPECT_EQ(b.query("SELECT count(*) FROM t_many"), (Rows{{"300"}}));
}

} // namespace
} // namespace vlmoci::test::array_insert_test
