// Array DML whose bound value in row k cannot be converted on the client:
// rows 1..k-1 run and stay, row k's error is the execution's, the row count
// counts the rows before it, and commit-on-success commits nothing.
#include <cstring>
#include <string>
#include <vector>

#include "oci_session.h"

namespace vlmoci::test::array_conversion_test
{
namespace
{

using Rows = std::vector<std::vector<std::string>>;

// How one statement works through the rows of (id, d) binds: the text, and
// the query counting the rows it has dealt with.
struct Kind {
  const char *name;
  const char *sql;
  bool preloaded;   // the table holds ids 0..n-1 with a NULL date first
  const char *done; // counts the rows dealt with
  bool many_rows;   // an INSERT that goes in as INSERTs of many rows
  bool block_commits;
};

const Kind kInsert{"insert", "INSERT INTO t_conv (id, d) VALUES (:id, :d)",
                   false,    "SELECT count(*) FROM t_conv WHERE id >= 0",
                   true,     false};
const Kind kUpdate{"update", "UPDATE t_conv SET d = :d WHERE id = :id",
                   true,     "SELECT count(d) FROM t_conv WHERE id >= 0",
                   false,    false};
const Kind kDelete{"delete", "DELETE FROM t_conv WHERE id = :id AND (d IS NULL OR d <> :d)",
                   true,     "SELECT count(*) FROM t_conv WHERE id >= 0",
                   false,    false};
const Kind kBlockInsert{"block insert", "BEGIN INSERT INTO t_conv (id, d) VALUES (:id, :d); END;",
                        false,          "SELECT count(*) FROM t_conv WHERE id >= 0",
                        true,           false};
const Kind kBlockUpdate{"block update", "BEGIN UPDATE t_conv SET d = :d WHERE id = :id; END;",
                        true,           "SELECT count(d) FROM t_conv WHERE id >= 0",
                        false,          false};
const Kind kCommittingBlock{"committing block",
                            "BEGIN INSERT INTO t_conv (id, d) VALUES (:id, :d); COMMIT; END;",
                            false,
                            "SELECT count(*) FROM t_conv WHERE id >= 0",
                            true,
                            true};

struct ConversionCase {
  const Kind &kind;
  ub4 rows;
  ub4 invalid;   // the row (from 1) holding an invalid date
  ub4 duplicate; // a row (from 1) taking the key of an earlier row, or 0
  int code;      // the execution's ORA number
  ub4 kept;      // rows dealt with and kept, and the row count
};

class ArrayConversions : public DatabaseTest
{
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    b.logon_test_user();
    OCIHandleAlloc(a.env, reinterpret_cast<void **>(&dml), OCI_HTYPE_STMT, 0, nullptr);
    a.execute("DROP TABLE t_conv");
    ASSERT_EQ(a.execute("CREATE TABLE t_conv (id NUMBER(10) PRIMARY KEY, d DATE)"), OCI_SUCCESS)
        << a.error_text();
  }
  void TearDown() override
  {
    OCIHandleFree(dml, OCI_HTYPE_STMT);
  }
  // Binds :id to ids and :d to dates, one row each, dates NULL where
  // `indicators` says so.
  void prepare_and_bind(const char *sql, std::vector<int32_t> &ids, std::vector<OCIDate> &dates,
                        std::vector<sb2> &indicators)
  {
    ASSERT_EQ(OCIStmtPrepare(dml, a.err, reinterpret_cast<const OraText *>(sql),
                             static_cast<ub4>(std::strlen(sql)), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS)
        << a.error_text();
    OCIBind *id = nullptr;
    OCIBind *d = nullptr;
    ASSERT_EQ(OCIBindByName(dml, &id, a.err, reinterpret_cast<const OraText *>(":id"), 3,
                            ids.data(), sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr, 0,
                            nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    ASSERT_EQ(OCIBindByName(dml, &d, a.err, reinterpret_cast<const OraText *>(":d"), 2,
                            dates.data(), sizeof(OCIDate), SQLT_ODT, indicators.data(), nullptr,
                            nullptr, 0, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
  }
  sword execute(ub4 iterations, ub4 mode)
  {
    return OCIStmtExecute(a.svc, dml, a.err, iterations, 0, nullptr, nullptr, mode);
  }
  ub4 row_count()
  {
    ub4 rows = 0;
    OCIAttrGet(dml, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, a.err);
    return rows;
  }

  OciSession b; // sees what was committed
  OCIStmt *dml = nullptr;
};

TEST_F(ArrayConversions, AnUnconvertibleRowEndsTheExecutionAfterTheRowsBeforeIt)
{
  const ConversionCase cases[] = {
      {kInsert, 300, 1, 0, 1847, 0},
      {kInsert, 300, 150, 0, 1847, 149},
      {kInsert, 300, 300, 0, 1847, 299},
      {kInsert, 600, 300, 0, 1847, 299}, // 256 rows and 43
      {kInsert, 300, 200, 100, 1, 99},   // a failure before it is the one reported
      {kUpdate, 40, 1, 0, 1847, 0},
      {kUpdate, 40, 20, 0, 1847, 19},
      {kUpdate, 40, 40, 0, 1847, 39},
      {kDelete, 40, 20, 0, 1847, 19},
      {kBlockInsert, 300, 1, 0, 1847, 0},
      {kBlockInsert, 300, 150, 0, 1847, 149},
      {kBlockInsert, 600, 300, 0, 1847, 299},
      {kBlockInsert, 300, 200, 100, 1, 0}, // the block's own failure undoes it whole
      {kBlockUpdate, 40, 40, 0, 1847, 39},
      {kCommittingBlock, 300, 1, 0, 1847, 0},
      {kCommittingBlock, 300, 150, 0, 1847, 149},
  };
  for (const ConversionCase &c : cases) {
    SCOPED_TRACE(std::string(c.kind.name) + ": row " + std::to_string(c.invalid) + " of " +
                 std::to_string(c.rows));
    ASSERT_EQ(a.execute("DELETE FROM t_conv"), OCI_SUCCESS) << a.error_text();
    std::vector<int32_t> ids(c.rows);
    std::vector<OCIDate> dates(c.rows, OCIDate{2024, 2, 29, {13, 14, 15}});
    std::vector<sb2> indicators(c.rows, -1);
    for (ub4 i = 0; i < c.rows; ++i)
      ids[i] = static_cast<int32_t>(i);
    if (c.kind.preloaded) {
      prepare_and_bind(kInsert.sql, ids, dates, indicators);
      ASSERT_EQ(execute(c.rows, OCI_DEFAULT), OCI_SUCCESS) << a.error_text();
    }
    ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
    // Earlier work of the transaction, which the failure leaves alone.
    ASSERT_EQ(a.execute("INSERT INTO t_conv (id) VALUES (-1)"), OCI_SUCCESS) << a.error_text();

    std::fill(indicators.begin(), indicators.end(), 0);
    dates[c.invalid - 1].OCIDateMM = 13;
    if (c.duplicate > 0)
      ids[c.duplicate - 1] = -1;
    prepare_and_bind(c.kind.sql, ids, dates, indicators);
    EXPECT_EQ(execute(c.rows, OCI_COMMIT_ON_SUCCESS), OCI_ERROR);
    EXPECT_EQ(a.error_code(), c.code) << a.error_text();
    EXPECT_EQ(row_count(), c.kept);

    const ub4 before = c.kind.preloaded ? c.rows : 0;
    const bool deletes = &c.kind == &kDelete;
    const auto dealt_with = [&](ub4 rows) {
      return Rows{{std::to_string(deletes ? before - rows : rows)}};
    };
    EXPECT_EQ(a.query(c.kind.done), dealt_with(c.kept));
    EXPECT_EQ(a.query("SELECT count(*) FROM t_conv WHERE id = -1"), (Rows{{"1"}}));
    if (c.kind.many_rows && c.kept > 0) {
      // The kept rows went in as INSERTs of at most 256 rows.
      EXPECT_EQ(a.query("SELECT count(DISTINCT CAST(cmin AS VARCHAR2(20))) FROM t_conv "
                        "WHERE id >= 0"),
                (Rows{{std::to_string((c.kept + 255) / 256)}}));
    }
    // Commit-on-success commits nothing; a block's own COMMIT has committed
    // the executions before the failing row, with the transaction's work.
    const bool committed = c.kind.block_commits && c.kept > 0;
    EXPECT_EQ(b.query(c.kind.done), dealt_with(committed ? c.kept : 0));
    EXPECT_EQ(b.query("SELECT count(*) FROM t_conv WHERE id = -1"),
              (Rows{{committed ? "1" : "0"}}));
    ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
    EXPECT_EQ(a.query(c.kind.done), dealt_with(committed ? c.kept : 0));
  }
}

} // namespace
} // namespace vlmoci::test::array_conversion_test
