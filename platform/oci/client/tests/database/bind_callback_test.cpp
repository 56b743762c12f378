// Data-at-execute binds served by callbacks: values given in pieces and
// the row ids a RETURNING clause gives back, for every row of an array.
#include <cstring>
#include <string>
#include <vector>

#include "oci_session.h"

namespace vlmoci::test::bind_callback_test {
namespace {

// Where the output callback puts each iteration's returned row id.
struct Returned {
  char ids[3][19] = {};
  ub4 lengths[3] = {};
  sb2 indicators[3] = {-2, -2, -2};
  ub2 codes[3] = {};
  int calls = 0;
};

sb4 no_input(void*, OCIBind*, ub4, ub4, void** buffer, ub4* length, ub1* piece, void** indicator) {
  *buffer = nullptr;
  *length = 0;
  *piece = OCI_ONE_PIECE;
  *indicator = nullptr;
  return OCI_CONTINUE;
}

sb4 take_row_id(void* context, OCIBind*, ub4 iteration, ub4 index, void** buffer, ub4** length, ub1* piece,
                void** indicator, ub2** code) {
  auto* r = static_cast<Returned*>(context);
  if (iteration >= 3 || index != 0) return OCI_ERROR;
  ++r->calls;
  r->lengths[iteration] = 18;
  *length = &r->lengths[iteration];
  *buffer = r->ids[iteration];
  *piece = OCI_ONE_PIECE;
  *indicator = &r->indicators[iteration];
  *code = &r->codes[iteration];
  return OCI_CONTINUE;
}

// Gives "piece-" and then, as the last piece, the iteration's number.
struct Pieces {
  int calls = 0;
  std::string number;
};

sb4 two_pieces(void* context, OCIBind*, ub4 iteration, ub4, void** buffer, ub4* length, ub1* piece,
               void** indicator) {
  auto* p = static_cast<Pieces*>(context);
  static const char first[] = "piece-";
  static sb2 present = 0;
  if (p->calls++ % 2 == 0) {
    *buffer = const_cast<char*>(first);
    *length = 6;
    *piece = OCI_FIRST_PIECE;
  } else {
    p->number = std::to_string(iteration);
    *buffer = p->number.data();
    *length = static_cast<ub4>(p->number.size());
    *piece = OCI_LAST_PIECE;
  }
  *indicator = &present;
  return OCI_CONTINUE;
}

sb4 refuse(void*, OCIBind*, ub4, ub4, void**, ub4*, ub1*, void**) { return OCI_ERROR; }

class BindCallbacks : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE cb_items");
    ASSERT_EQ(a.execute("CREATE TABLE cb_items (id NUMBER(10), name VARCHAR2(20))"), OCI_SUCCESS) << a.error_text();
  }

  void prepare(const std::string& sql) {
    ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                             static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS);
  }

  OCIBind* bind_at_execute(const char* name, sb4 size) {
    OCIBind* bind = nullptr;
    EXPECT_EQ(OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(name), -1, nullptr, size,
                            SQLT_CHR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DATA_AT_EXEC),
              OCI_SUCCESS);
    return bind;
  }
};

TEST_F(BindCallbacks, ArrayInsertHandsEachRowsIdToTheOutputCallback) {
  prepare("INSERT INTO cb_items (id, name) VALUES (:id, 'x') RETURNING ROWID INTO :row_id");
  int32_t ids[3] = {10, 20, 30};
  OCIBind* id = nullptr;
  OCIBindByName(a.stmt, &id, a.err, reinterpret_cast<const OraText*>(":id"), -1, ids, sizeof ids[0], SQLT_INT,
                nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  Returned returned;
  OCIBind* row_id = bind_at_execute(":row_id", 18);
  ASSERT_EQ(OCIBindDynamic(row_id, a.err, &returned, no_input, &returned, take_row_id), OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 3, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(returned.calls, 3);
  const auto rows = a.query("SELECT ROWID FROM cb_items ORDER BY id");
  ASSERT_EQ(rows.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(std::string(returned.ids[k], returned.lengths[k]), rows[static_cast<size_t>(k)][0]);
    EXPECT_EQ(returned.indicators[k], 0);
    EXPECT_EQ(returned.codes[k], 0);
  }
}

TEST_F(BindCallbacks, InputCallbackGivesTheValueInPieces) {
  prepare("INSERT INTO cb_items (id, name) VALUES (:id, :name)");
  int32_t ids[2] = {1, 2};
  OCIBind* id = nullptr;
  OCIBindByName(a.stmt, &id, a.err, reinterpret_cast<const OraText*>(":id"), -1, ids, sizeof ids[0], SQLT_INT,
                nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  Pieces pieces;
  OCIBind* name = bind_at_execute(":name", 20);
  ASSERT_EQ(OCIBindDynamic(name, a.err, &pieces, two_pieces, nullptr, nullptr), OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 2, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(a.query("SELECT id, name FROM cb_items ORDER BY id"),
            (std::vector<std::vector<std::string>>{{"1", "piece-0"}, {"2", "piece-1"}}));

  // A callback that fails stops the execute; nothing is inserted.
  prepare("INSERT INTO cb_items (id, name) VALUES (3, :name)");
  name = bind_at_execute(":name", 20);
  ASSERT_EQ(OCIBindDynamic(name, a.err, nullptr, refuse, nullptr, nullptr), OCI_SUCCESS);
  EXPECT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 24343);
  EXPECT_EQ(a.query("SELECT count(*) FROM cb_items WHERE id = 3"), (std::vector<std::vector<std::string>>{{"0"}}));
}

// A returned value longer than 65535 bytes: its whole length comes back
// in the callback's four-byte length.
struct LongReturn {
  std::vector<char> buffer = std::vector<char>(100000);
  ub4 length = 0;
  sb2 indicator = -2;
};

sb4 take_long(void* context, OCIBind*, ub4, ub4, void** buffer, ub4** length, ub1* piece, void** indicator,
              ub2** code) {
  auto* r = static_cast<LongReturn*>(context);
  r->length = static_cast<ub4>(r->buffer.size());
  *buffer = r->buffer.data();
  *length = &r->length;
  *piece = OCI_ONE_PIECE;
  *indicator = &r->indicator;
  *code = nullptr;
  return OCI_CONTINUE;
}

TEST_F(BindCallbacks, LongReturnedValueGivesItsWholeLength) {
  a.execute("DROP TABLE cb_texts");
  ASSERT_EQ(a.execute("CREATE TABLE cb_texts (id NUMBER(10), body CLOB)"), OCI_SUCCESS) << a.error_text();
  std::string body(70000, 'x');
  for (size_t k = 0; k < body.size(); k += 7) body[k] = static_cast<char>('a' + k % 26);
  prepare("INSERT INTO cb_texts (id, body) VALUES (1, :body) RETURNING body INTO :back");
  OCIBind* bind = nullptr;
  OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":body"), -1, body.data(),
                static_cast<sb4>(body.size()), SQLT_LNG, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  LongReturn returned;
  ASSERT_EQ(OCIBindDynamic(bind_at_execute(":back", 100000), a.err, nullptr, no_input, &returned, take_long),
            OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(returned.indicator, 0);
  ASSERT_EQ(returned.length, body.size());
  EXPECT_EQ(std::string(returned.buffer.data(), returned.length), body);
}

// The BLOB write of an insert: empty locators bound, the new rows' ids
// returned, their locators selected for update by those ids and written.
TEST_F(BindCallbacks, InsertedRowsGetTheirBlobsThroughReturnedRowIds) {
  a.execute("DROP TABLE cb_shapes");
  ASSERT_EQ(a.execute("CREATE TABLE cb_shapes (fid NUMBER(10), points BLOB)"), OCI_SUCCESS) << a.error_text();
  OCILobLocator* empty = nullptr;
  OCIDescriptorAlloc(a.env, reinterpret_cast<void**>(&empty), OCI_DTYPE_LOB, 0, nullptr);
  ub4 zero = 0;
  OCIAttrSet(empty, OCI_DTYPE_LOB, &zero, 0, OCI_ATTR_LOBEMPTY, a.err);
  OCILobLocator* empties[3] = {empty, empty, empty};
  int32_t fids[3] = {7, 8, 9};
  prepare("INSERT INTO cb_shapes (fid, points) VALUES (:fid, :points) RETURNING ROWID INTO :row_id");
  OCIBind* bind = nullptr;
  OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":fid"), -1, fids, sizeof fids[0], SQLT_INT,
                nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":points"), -1, empties, sizeof empties[0],
                SQLT_BLOB, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  Returned returned;
  ASSERT_EQ(OCIBindDynamic(bind_at_execute(":row_id", 18), a.err, &returned, no_input, &returned, take_row_id),
            OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 3, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();

  prepare("SELECT fid,points FROM cb_shapes WHERE ROWID IN ( :r0, :r1, :r2) FOR UPDATE ORDER BY (FID)");
  for (int k = 0; k < 3; ++k) {
    const std::string name = ":r" + std::to_string(k);
    OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(name.c_str()), -1, returned.ids[k], 18,
                  SQLT_CHR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
  }
  int32_t fid[3] = {};
  OCILobLocator* locators[3] = {};
  for (auto& l : locators) OCIDescriptorAlloc(a.env, reinterpret_cast<void**>(&l), OCI_DTYPE_LOB, 0, nullptr);
  OCIDefine* define = nullptr;
  OCIDefineByPos(a.stmt, &define, a.err, 1, fid, sizeof fid[0], SQLT_INT, nullptr, nullptr, nullptr, OCI_DEFAULT);
  OCIDefineByPos(a.stmt, &define, a.err, 2, locators, sizeof locators[0], SQLT_BLOB, nullptr, nullptr, nullptr,
                 OCI_DEFAULT);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 3, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(fid[0], 7);
  EXPECT_EQ(fid[2], 9);
  for (int k = 0; k < 3; ++k) {
    std::string data(static_cast<size_t>(k + 2), static_cast<char>('a' + k));
    ub4 amount = static_cast<ub4>(data.size());
    ASSERT_EQ(OCILobWrite(a.svc, a.err, locators[k], &amount, 1, data.data(), amount, OCI_ONE_PIECE, nullptr,
                          nullptr, 0, SQLCS_IMPLICIT),
              OCI_SUCCESS)
        << a.error_text();
  }
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(a.query("SELECT fid, length(points) FROM cb_shapes ORDER BY fid"),
            (std::vector<std::vector<std::string>>{{"7", "2"}, {"8", "3"}, {"9", "4"}}));
  for (auto* l : locators) OCIDescriptorFree(l, OCI_DTYPE_LOB);
  OCIDescriptorFree(empty, OCI_DTYPE_LOB);
}

}  // namespace
}  // namespace vlmoci::test::bind_callback_test
