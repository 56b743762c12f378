// LONG RAW values fetched in pieces through dynamic defines and written in
// pieces through data-at-execute binds.
#include <cstring>
#include <vector>

#include "oci_session.h"

namespace vlmoci::test::piecewise_test {
namespace {

class Piecewise : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE p_blobs");
    ASSERT_EQ(a.execute("CREATE TABLE p_blobs (id NUMBER(10), data LONG RAW)"), OCI_SUCCESS)
        << a.error_text();
    value.resize(200000);
    for (size_t k = 0; k < value.size(); ++k) value[k] = static_cast<unsigned char>((k * 7919) >> 3);
    const char* sql = "INSERT INTO p_blobs (id, data) VALUES (:id, :data)";
    ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql), std::strlen(sql),
                             OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS);
    int32_t id = 1;
    sb2 indicator = 0;
    OCIBind *b1 = nullptr, *b2 = nullptr;
    OCIBindByName(a.stmt, &b1, a.err, reinterpret_cast<const OraText*>(":id"), 3, &id, sizeof id,
                  SQLT_INT, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
    OCIBindByName(a.stmt, &b2, a.err, reinterpret_cast<const OraText*>(":data"), 5, value.data(),
                  static_cast<sb4>(value.size()), SQLT_LBI, &indicator, nullptr, nullptr, 0, nullptr,
                  OCI_DEFAULT);
    ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << a.error_text();
    id = 2;
    indicator = -1;
    ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << a.error_text();
  }

  // Executes the query of the rows with a dynamic define of the value and
  // a define of the id.
  void open(const char* sql = "SELECT data, id FROM p_blobs ORDER BY id") {
    ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql), std::strlen(sql),
                             OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS);
    OCIDefine *d1 = nullptr, *d2 = nullptr;
    ASSERT_EQ(OCIDefineByPos(a.stmt, &d1, a.err, 1, nullptr, 2147483647, SQLT_LBI, &define_indicator,
                             nullptr, nullptr, OCI_DYNAMIC_FETCH),
              OCI_SUCCESS);
    ASSERT_EQ(OCIDefineByPos(a.stmt, &d2, a.err, 2, &id, sizeof id, SQLT_INT, nullptr, nullptr,
                             nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS);
  }

  // Asks for the next piece and hands over `room` bytes at the end of `out`.
  void next_piece(std::vector<unsigned char>& out, ub4 room, ub1 expected_piece, ub1 piece_to_set) {
    void* handle = nullptr;
    ub4 type = 0, iteration = 9, index = 9;
    ub1 in_out = 0, piece = 9;
    ASSERT_EQ(OCIStmtGetPieceInfo(a.stmt, a.err, &handle, &type, &in_out, &iteration, &index, &piece),
              OCI_SUCCESS);
    EXPECT_EQ(type, static_cast<ub4>(OCI_HTYPE_DEFINE));
    EXPECT_EQ(in_out, OCI_PARAM_OUT);
    EXPECT_EQ(iteration, 0u);
    EXPECT_EQ(piece, expected_piece);
    offset = out.size();
    out.resize(offset + room);
    length = room;
    ASSERT_EQ(OCIStmtSetPieceInfo(handle, type, a.err, out.data() + offset, &length, piece_to_set,
                                  &piece_indicator, nullptr),
              OCI_SUCCESS);
  }

  std::vector<unsigned char> value;
  sb2 define_indicator = 0, piece_indicator = -5;
  int32_t id = 0;
  size_t offset = 0;
  ub4 length = 0;
};

TEST_F(Piecewise, LongRawComesInPiecesOf60000AndANullNeedsNone) {
  open();
  std::vector<unsigned char> read;
  sword status = OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT);
  std::vector<ub4> pieces;
  ub1 expected = OCI_FIRST_PIECE;
  while (status == OCI_NEED_DATA) {
    next_piece(read, 60000, expected, OCI_NEXT_PIECE);
    status = OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT);
    pieces.push_back(length);
    read.resize(offset + length);
    expected = OCI_NEXT_PIECE;
  }
  ASSERT_EQ(status, OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(pieces, (std::vector<ub4>{60000, 60000, 60000, 20000}));
  EXPECT_EQ(piece_indicator, 0);
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(read == value);

  EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(define_indicator, -1);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_NO_DATA);
}

TEST_F(Piecewise, DataAtExecuteBindTakesTheValueInPieces) {
  const char* sql = "INSERT INTO p_blobs (id, data) VALUES (3, :data)";
  ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql), std::strlen(sql),
                           OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  OCIBind* bind = nullptr;
  ASSERT_EQ(OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":data"), 5, nullptr,
                          2147483647, SQLT_LBI, nullptr, nullptr, nullptr, 0, nullptr, OCI_DATA_AT_EXEC),
            OCI_SUCCESS);
  size_t sent = 0;
  ub1 expected = OCI_FIRST_PIECE;
  sword status;
  while ((status = OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT)) ==
         OCI_NEED_DATA) {
    void* handle = nullptr;
    ub4 type = 0, iteration = 0, index = 0;
    ub1 in_out = 0, piece = 0;
    ASSERT_EQ(OCIStmtGetPieceInfo(a.stmt, a.err, &handle, &type, &in_out, &iteration, &index, &piece),
              OCI_SUCCESS);
    EXPECT_EQ(handle, bind);
    EXPECT_EQ(type, static_cast<ub4>(OCI_HTYPE_BIND));
    EXPECT_EQ(in_out, OCI_PARAM_IN);
    EXPECT_EQ(piece, expected);
    ub4 size = static_cast<ub4>(std::min<size_t>(60000, value.size() - sent));
    const bool last = sent + size == value.size();
    ASSERT_EQ(OCIStmtSetPieceInfo(handle, type, a.err, value.data() + sent, &size,
                                  last ? OCI_LAST_PIECE : (sent == 0 ? OCI_FIRST_PIECE : OCI_NEXT_PIECE),
                                  nullptr, nullptr),
              OCI_SUCCESS);
    sent += size;
    expected = OCI_NEXT_PIECE;
  }
  ASSERT_EQ(status, OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(sent, value.size());

  open("SELECT data, id FROM p_blobs WHERE id = 3");
  std::vector<unsigned char> read;
  status = OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT);
  for (ub1 piece = OCI_FIRST_PIECE; status == OCI_NEED_DATA; piece = OCI_NEXT_PIECE) {
    next_piece(read, 60000, piece, OCI_NEXT_PIECE);
    status = OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT);
    read.resize(offset + length);
  }
  ASSERT_EQ(status, OCI_SUCCESS) << a.error_text();
  EXPECT_TRUE(read == value);
}

TEST_F(Piecewise, ALastPieceEndsTheValueAndAFetchWithoutABufferIsOutOfSequence) {
  open();
  ASSERT_EQ(OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_NEED_DATA);
  EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 1002);
  std::vector<unsigned char> read;
  next_piece(read, 1000, OCI_FIRST_PIECE, OCI_LAST_PIECE);
  ASSERT_EQ(OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(length, 1000u);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), value.begin()));
  EXPECT_EQ(id, 1);
  EXPECT_EQ(OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(id, 2);
}

}  // namespace
}  // namespace vlmoci::test::piecewise_test
