// BLOB, CLOB and NCLOB values written and read through locators.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "oci_session.h"

namespace vlmoci::test::lob_test {
namespace {

class Lobs : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE lob_rows");
    ASSERT_EQ(a.execute("CREATE TABLE lob_rows (id NUMBER(10), b BLOB, c CLOB, n NCLOB)"), OCI_SUCCESS)
        << a.error_text();
    ASSERT_EQ(a.execute("INSERT INTO lob_rows (id, b, c, n) VALUES (1, EMPTY_BLOB(), EMPTY_CLOB(), "
                        "EMPTY_CLOB())"),
              OCI_SUCCESS)
        << a.error_text();
    ASSERT_EQ(OCIDescriptorAlloc(a.env, reinterpret_cast<void**>(&locator), OCI_DTYPE_LOB, 0, nullptr),
              OCI_SUCCESS);
  }
  void TearDown() override { OCIDescriptorFree(locator, OCI_DTYPE_LOB); }

  // Selects one column of row 1 into the locator.
  void select(const std::string& column, bool for_update) {
    const std::string sql =
        "SELECT " + column + " FROM lob_rows WHERE id = 1" + (for_update ? " FOR UPDATE" : "");
    ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                             static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS);
    OCIDefine* define = nullptr;
    const ub2 type = column == "b" ? SQLT_BLOB : SQLT_CLOB;
    ASSERT_EQ(OCIDefineByPos(a.stmt, &define, a.err, 1, &locator, sizeof locator, type, &indicator,
                             nullptr, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
    ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << a.error_text();
  }

  sword write(const void* data, ub4 size, ub4 offset, ub2 csid = 0, ub1 form = SQLCS_IMPLICIT) {
    ub4 amount = size;
    return OCILobWrite(a.svc, a.err, locator, &amount, offset, const_cast<void*>(data), size,
                       OCI_ONE_PIECE, nullptr, nullptr, csid, form);
  }

  ub4 length() {
    ub4 n = 0;
    EXPECT_EQ(OCILobGetLength(a.svc, a.err, locator, &n), OCI_SUCCESS) << a.error_text();
    return n;
  }

  // Reads the whole value by polling, `room` bytes at a time.
  std::string read_all(ub4 room, ub2 csid = 0, ub1 form = SQLCS_IMPLICIT, int* pieces = nullptr) {
    std::string out;
    std::vector<char> buffer(room);
    ub4 amount = 0;
    sword status = OCI_NEED_DATA;
    int count = 0;
    while (status == OCI_NEED_DATA) {
      status = OCILobRead(a.svc, a.err, locator, &amount, 1, buffer.data(), room, nullptr, nullptr,
                          csid, form);
      EXPECT_TRUE(status == OCI_SUCCESS || status == OCI_NEED_DATA) << a.error_text();
      const size_t bytes = csid == OCI_UTF16ID ? size_t{amount} * 2 : amount;
      out.append(buffer.data(), bytes);
      ++count;
    }
    if (pieces) *pieces = count;
    return out;
  }

  OCILobLocator* locator = nullptr;
  sb2 indicator = 0;
};

TEST_F(Lobs, MegabyteBlobWrittenThroughLocatorReadsBackByteForByte) {
  std::string value(1 << 20, '\0');
  for (size_t k = 0; k < value.size(); ++k) value[k] = static_cast<char>((k * 7919) >> 5);
  select("b", true);
  ASSERT_EQ(write(value.data(), static_cast<ub4>(value.size()), 1), OCI_SUCCESS) << a.error_text();
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);

  select("b", false);
  EXPECT_EQ(indicator, 0);
  EXPECT_EQ(length(), value.size());
  int pieces = 0;
  EXPECT_EQ(read_all(300000, 0, SQLCS_IMPLICIT, &pieces), value);
  EXPECT_EQ(pieces, 4);
}

// A queried BLOB is read from its fetched bytes: a polled read from an
// offset with an amount stops at the amount, or at the value's end.
TEST_F(Lobs, QueriedBlobIsReadFromAnOffsetInPieces) {
  select("b", true);
  ASSERT_EQ(write("abcdefghijklmnop", 16, 1), OCI_SUCCESS) << a.error_text();
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  const struct {
    ub4 offset, amount;
    std::vector<std::string> pieces;
  } cases[] = {{5, 10, {"efgh", "ijkl", "mn"}}, {14, 0, {"nop"}}, {15, 9, {"op"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    select("b", false);
    std::vector<std::string> pieces;
    sword status = OCI_NEED_DATA;
    while (status == OCI_NEED_DATA && pieces.size() < 5) {
      char buffer[4];
      ub4 amount = c.amount;
      status = OCILobRead(a.svc, a.err, locator, &amount, c.offset, buffer, sizeof buffer, nullptr,
                          nullptr, 0, SQLCS_IMPLICIT);
      pieces.emplace_back(buffer, amount);
    }
    EXPECT_EQ(status, OCI_SUCCESS) << a.error_text();
    EXPECT_EQ(pieces, c.pieces);
  }
}

TEST_F(Lobs, MegabyteNclobInUtf16ReadsBackByteForByte) {
  std::u16string text;
  const std::u16string sample = u"Grüße, 世界! ";
  while (text.size() < (1 << 19)) text += sample;
  text.resize(1 << 19);
  select("n", true);
  ASSERT_EQ(write(text.data(), static_cast<ub4>(text.size() * 2), 1, OCI_UTF16ID, SQLCS_NCHAR),
            OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);

  select("n", true);
  EXPECT_EQ(length(), text.size());
  const std::string back = read_all(1 << 20, OCI_UTF16ID, SQLCS_NCHAR);
  ASSERT_EQ(back.size(), text.size() * 2);
  EXPECT_EQ(std::memcmp(back.data(), text.data(), back.size()), 0);
}

// Characters outside the basic plane count two UTF-16 units in lengths
// and amounts, and no half of one is handed out.
TEST_F(Lobs, SupplementaryCharactersCountTwoUnitsAndArriveWhole) {
  std::u16string text;
  for (int k = 0; k < 20; ++k) text += u"a\U0001F600b\U00010348";  // 6 units, 4 characters
  select("n", true);
  ub4 amount = static_cast<ub4>(text.size());
  ASSERT_EQ(OCILobWrite(a.svc, a.err, locator, &amount, 1, text.data(), static_cast<ub4>(text.size() * 2),
                        OCI_ONE_PIECE, nullptr, nullptr, OCI_UTF16ID, SQLCS_NCHAR),
            OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(amount, text.size());
  EXPECT_EQ(length(), text.size());
  // A room of 5 units ends each piece before a pair that does not fit.
  const std::string bytes = read_all(10, OCI_UTF16ID, SQLCS_NCHAR);
  ASSERT_EQ(bytes.size(), text.size() * 2);
  EXPECT_EQ(std::memcmp(bytes.data(), text.data(), bytes.size()), 0);
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  select("n", false);  // the value held by the locator
  EXPECT_EQ(length(), text.size());
}

// Pieces of a character LOB end between characters of several bytes and
// hold as many whole characters as fit; a room smaller than the next
// character is refused rather than taken for the end of the value.
TEST_F(Lobs, MultibyteCharactersArriveWholeInSmallRooms) {
  const std::string text = "\xC3\xA9" "a" "\xE2\x82\xAC" "b" "\xC3\xA9";  // é a € b é
  select("c", true);
  ASSERT_EQ(write(text.data(), static_cast<ub4>(text.size()), 1), OCI_SUCCESS) << a.error_text();
  const struct {
    ub4 room;
    int pieces;
  } cases[] = {{3, 3}, {5, 3}, {6, 2}, {64, 1}};
  for (const auto& c : cases) {
    int pieces = 0;
    EXPECT_EQ(read_all(c.room, 0, SQLCS_IMPLICIT, &pieces), text) << c.room;
    EXPECT_EQ(pieces, c.pieces) << c.room;
  }
  char buffer[2];
  ub4 amount = 0;
  ASSERT_EQ(OCILobRead(a.svc, a.err, locator, &amount, 1, buffer, sizeof buffer, nullptr, nullptr, 0,
                       SQLCS_IMPLICIT),
            OCI_NEED_DATA);
  EXPECT_EQ(std::string(buffer, amount), "\xC3\xA9");
  EXPECT_EQ(OCILobRead(a.svc, a.err, locator, &amount, 1, buffer, 1, nullptr, nullptr, 0, SQLCS_IMPLICIT),
            OCI_NEED_DATA);  // "a"
  EXPECT_EQ(OCILobRead(a.svc, a.err, locator, &amount, 1, buffer, sizeof buffer, nullptr, nullptr, 0,
                       SQLCS_IMPLICIT),
            OCI_ERROR);  // "€" takes three bytes
  EXPECT_EQ(a.error_code(), 24801);
}

TEST_F(Lobs, EditsOfACharacterLob) {
  struct Case {
    const char* step;
    std::string expected;
  };
  select("c", true);
  EXPECT_EQ(length(), 0u);
  ASSERT_EQ(write("héllo", 6, 1), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(read_all(64), "héllo");
  ASSERT_EQ(write("XY", 2, 8), OCI_SUCCESS) << a.error_text();  // past the end: spaces between
  EXPECT_EQ(read_all(64), "héllo  XY");
  ASSERT_EQ(write("E", 1, 2), OCI_SUCCESS) << a.error_text();  // overwrites one character
  EXPECT_EQ(read_all(64), "hEllo  XY");
  ub4 amount = 3;
  ASSERT_EQ(OCILobWriteAppend(a.svc, a.err, locator, &amount, const_cast<char*>("!?."), 3,
                              OCI_ONE_PIECE, nullptr, nullptr, 0, SQLCS_IMPLICIT),
            OCI_SUCCESS);
  EXPECT_EQ(read_all(64), "hEllo  XY!?.");
  ASSERT_EQ(OCILobTrim(a.svc, a.err, locator, 5), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(read_all(64), "hEllo");
  EXPECT_EQ(OCILobTrim(a.svc, a.err, locator, 6), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 22926);
  // A read from an offset returns the characters from there.
  char buffer[8] = {};
  amount = 2;
  ASSERT_EQ(OCILobRead(a.svc, a.err, locator, &amount, 4, buffer, sizeof buffer, nullptr, nullptr, 0,
                       SQLCS_IMPLICIT),
            OCI_SUCCESS);
  EXPECT_EQ(std::string(buffer, amount), "lo");
}

TEST_F(Lobs, BlobWrittenInPiecesAndAppendedFromAnotherLocator) {
  select("b", true);
  ub4 amount = 0;
  const ub1 pieces[] = {OCI_FIRST_PIECE, OCI_NEXT_PIECE, OCI_LAST_PIECE};
  const char* data[] = {"abc", "de", "f"};
  for (int k = 0; k < 3; ++k) {
    amount = static_cast<ub4>(std::strlen(data[k]));
    EXPECT_EQ(OCILobWrite(a.svc, a.err, locator, &amount, 1, const_cast<char*>(data[k]), amount,
                          pieces[k], nullptr, nullptr, 0, SQLCS_IMPLICIT),
              k < 2 ? OCI_NEED_DATA : OCI_SUCCESS)
        << a.error_text();
  }
  EXPECT_EQ(read_all(4), "abcdef");
  ASSERT_EQ(OCILobAppend(a.svc, a.err, locator, locator), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(read_all(64), "abcdefabcdef");
}

// Pieces of a character LOB may end inside a character: its bytes (or
// the halves of a UTF-16 pair) are joined with the next piece's.
TEST_F(Lobs, CharacterSplitBetweenWrittenPiecesArrivesWhole) {
  const std::u16string pair = u"a\U0001F600b";
  const std::string utf16(reinterpret_cast<const char*>(pair.data()), pair.size() * 2);
  const struct Case {
    const char* column;
    ub2 csid;
    std::vector<std::string> pieces;
    std::string expected;  // read back in the piece's character set
  } cases[] = {
      {"c", 0, {"h\xC3", "\xA9l\xE2\x82", "\xAC"}, "h\xC3\xA9l\xE2\x82\xAC"},
      {"c", 0, {"\xF0\x9F", "\x98", "\x80!"}, "\xF0\x9F\x98\x80!"},
      {"n", OCI_UTF16ID, {utf16.substr(0, 4), utf16.substr(4, 4)}, utf16},
      {"n", OCI_UTF16ID, {utf16.substr(0, 3), utf16.substr(3, 2), utf16.substr(5)}, utf16},
  };
  for (const Case& c : cases) {
    select(c.column, true);
    ASSERT_EQ(OCILobTrim(a.svc, a.err, locator, 0), OCI_SUCCESS) << a.error_text();
    for (size_t k = 0; k < c.pieces.size(); ++k) {
      const bool last = k + 1 == c.pieces.size();
      ub4 amount = 0;
      EXPECT_EQ(OCILobWrite(a.svc, a.err, locator, &amount, 1, const_cast<char*>(c.pieces[k].data()),
                            static_cast<ub4>(c.pieces[k].size()),
                            k == 0 ? OCI_FIRST_PIECE : last ? OCI_LAST_PIECE : OCI_NEXT_PIECE, nullptr, nullptr,
                            c.csid, c.csid == OCI_UTF16ID ? SQLCS_NCHAR : SQLCS_IMPLICIT),
                last ? OCI_SUCCESS : OCI_NEED_DATA)
          << c.column << k << ": " << a.error_text();
    }
    EXPECT_EQ(read_all(64, c.csid, c.csid == OCI_UTF16ID ? SQLCS_NCHAR : SQLCS_IMPLICIT), c.expected) << c.column;
  }
}

TEST_F(Lobs, WritesNeedARowLockedInTheOpenTransaction) {
  select("b", false);
  EXPECT_EQ(write("x", 1, 1), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 22920);

  select("b", true);
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(write("x", 1, 1), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 22990);
  EXPECT_EQ(length(), 0u);
}

TEST_F(Lobs, NullLobGivesNullIndicator) {
  ASSERT_EQ(a.execute("UPDATE lob_rows SET b = NULL"), OCI_SUCCESS);
  select("b", false);
  EXPECT_EQ(indicator, -1);
}

// Locators as insert values: an empty one (OCI_ATTR_LOBEMPTY) gives an
// empty LOB, not NULL; one holding a value read gives a copy; an
// unused one is refused.
TEST_F(Lobs, LocatorsBoundAsInsertValues) {
  select("b", true);
  ASSERT_EQ(write("\x01\x02\x03", 3, 1), OCI_SUCCESS) << a.error_text();
  select("b", false);  // holds the three bytes

  OCILobLocator* empty = nullptr;
  OCIDescriptorAlloc(a.env, reinterpret_cast<void**>(&empty), OCI_DTYPE_LOB, 0, nullptr);
  ub4 zero = 0;
  ASSERT_EQ(OCIAttrSet(empty, OCI_DTYPE_LOB, &zero, 0, OCI_ATTR_LOBEMPTY, a.err), OCI_SUCCESS);
  const std::string sql = "INSERT INTO lob_rows (id, b, c) VALUES (:id, :b, :c)";
  auto insert = [&](int32_t id, OCILobLocator** blob, OCILobLocator** clob) {
    OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()), static_cast<ub4>(sql.size()),
                   OCI_NTV_SYNTAX, OCI_DEFAULT);
    OCIBind* bind = nullptr;
    OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":id"), -1, &id, sizeof id, SQLT_INT,
                  nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
    OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":b"), -1, blob, sizeof *blob, SQLT_BLOB,
                  nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
    OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(":c"), -1, clob, sizeof *clob, SQLT_CLOB,
                  nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
    return OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
  };
  ASSERT_EQ(insert(2, &empty, &empty), OCI_SUCCESS) << a.error_text();
  ASSERT_EQ(insert(3, &locator, &empty), OCI_SUCCESS) << a.error_text();
  EXPECT_EQ(a.query("SELECT id, length(b), length(c), c FROM lob_rows WHERE id > 1 ORDER BY id"),
            (std::vector<std::vector<std::string>>{{"2", "0", "0", ""}, {"3", "3", "0", ""}}));
  EXPECT_EQ(a.query("SELECT count(*) FROM lob_rows WHERE b IS NULL OR c IS NULL"),
            (std::vector<std::vector<std::string>>{{"0"}}));

  OCILobLocator* unused = nullptr;
  OCIDescriptorAlloc(a.env, reinterpret_cast<void**>(&unused), OCI_DTYPE_LOB, 0, nullptr);
  EXPECT_EQ(insert(4, &unused, &empty), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 22275);
  OCIDescriptorFree(unused, OCI_DTYPE_LOB);
  OCIDescriptorFree(empty, OCI_DTYPE_LOB);
}

// Pieces given by a write callback and handed to a read callback.
struct Feed {
  std::string value;
  size_t sent = 0;
  std::string received;
  std::vector<int> pieces;
};

sb4 feed_next(void* context, void* buffer, ub4* length, ub1* piece) {
  auto* f = static_cast<Feed*>(context);
  const size_t n = std::min<size_t>(*length, f->value.size() - f->sent);
  std::memcpy(buffer, f->value.data() + f->sent, n);
  f->sent += n;
  *length = static_cast<ub4>(n);
  *piece = f->sent == f->value.size() ? OCI_LAST_PIECE : OCI_NEXT_PIECE;
  return OCI_CONTINUE;
}

sb4 take_piece(void* context, const void* buffer, ub4 length, ub1 piece) {
  auto* f = static_cast<Feed*>(context);
  f->received.append(static_cast<const char*>(buffer), length);
  f->pieces.push_back(piece);
  return OCI_CONTINUE;
}

sb4 stop_reading(void*, const void*, ub4, ub1) { return OCI_ERROR; }

TEST_F(Lobs, CallbacksWriteAndReadInPieces) {
  Feed feed;
  for (int k = 0; k < 100000; ++k) feed.value += static_cast<char>(k * 31 % 251);
  select("b", true);
  std::vector<char> buffer(40000);
  std::memcpy(buffer.data(), feed.value.data(), buffer.size());
  feed.sent = buffer.size();
  ub4 amount = 0;
  ASSERT_EQ(OCILobWrite(a.svc, a.err, locator, &amount, 1, buffer.data(), static_cast<ub4>(buffer.size()),
                        OCI_FIRST_PIECE, &feed, feed_next, 0, SQLCS_IMPLICIT),
            OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(amount, feed.value.size());
  EXPECT_EQ(length(), feed.value.size());

  std::vector<char> room(30000);
  amount = 0;
  ASSERT_EQ(OCILobRead(a.svc, a.err, locator, &amount, 1, room.data(), static_cast<ub4>(room.size()), &feed,
                       take_piece, 0, SQLCS_IMPLICIT),
            OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(amount, feed.value.size());
  EXPECT_EQ(feed.received, feed.value);
  EXPECT_EQ(feed.pieces, (std::vector<int>{OCI_FIRST_PIECE, OCI_NEXT_PIECE, OCI_NEXT_PIECE, OCI_LAST_PIECE}));

  amount = 0;
  EXPECT_EQ(OCILobRead(a.svc, a.err, locator, &amount, 1, room.data(), static_cast<ub4>(room.size()), nullptr,
                       stop_reading, 0, SQLCS_IMPLICIT),
            OCI_ERROR);
  EXPECT_EQ(a.error_code(), 24343);
}

// A write through a locator makes the transaction more than a read: its
// query's cursor reaching its end does not commit it.
TEST_F(Lobs, WriteThroughALocatorOfAnOpenQueryStaysUncommitted) {
  ASSERT_EQ(a.execute("INSERT INTO lob_rows (id, b) VALUES (2, EMPTY_BLOB())"), OCI_SUCCESS);
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  const std::string sql = "SELECT * FROM lob_rows ORDER BY id";
  ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                           static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  OCIDefine* define = nullptr;
  ASSERT_EQ(OCIDefineByPos(a.stmt, &define, a.err, 2, &locator, sizeof locator, SQLT_BLOB,
                           &indicator, nullptr, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(write("abc", 3, 1), OCI_SUCCESS) << a.error_text();
  while (OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT) == OCI_SUCCESS) {
  }
  ASSERT_EQ(OCITransRollback(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  select("b", false);
  EXPECT_EQ(length(), 0u);
}

// Locators filled from a query read their values after the next fetch
// and after the statement runs something else: each keeps what it read.
TEST_F(Lobs, QueriedLocatorsOutliveTheirFetchAndStatement) {
  ASSERT_EQ(a.execute("UPDATE lob_rows SET b = HEXTORAW('00FF01'), c = 'première'"), OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(a.execute("INSERT INTO lob_rows (id, b, c) VALUES (2, EMPTY_BLOB(), 'x')"), OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(a.execute("INSERT INTO lob_rows (id, b, c) VALUES (3, HEXTORAW('7F00'), 'troisième ligne')"),
            OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  const struct {
    const char* column;
    ub2 type;
    std::vector<std::string> values;  // of rows 1, 2 and 3
    std::vector<ub4> lengths;         // in bytes or characters
  } cases[] = {{"b", SQLT_BLOB, {std::string("\0\xff\x01", 3), "", std::string("\x7f\0", 2)}, {3, 0, 2}},
               {"c", SQLT_CLOB, {"première", "x", "troisième ligne"}, {8, 1, 15}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const std::string sql = std::string("SELECT ") + c.column + " FROM lob_rows ORDER BY id";
    ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                             static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS);
    OCILobLocator* kept[3] = {};
    for (size_t row = 0; row < 3; ++row) {
      OCIDescriptorAlloc(a.env, reinterpret_cast<void**>(&kept[row]), OCI_DTYPE_LOB, 0, nullptr);
      OCIDefine* define = nullptr;
      ASSERT_EQ(OCIDefineByPos(a.stmt, &define, a.err, 1, &kept[row], sizeof kept[row], c.type,
                               &indicator, nullptr, nullptr, OCI_DEFAULT),
                OCI_SUCCESS);
      const sword status = row == 0
                               ? OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT)
                               : OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT);
      ASSERT_EQ(status, OCI_SUCCESS) << a.error_text();
    }
    ASSERT_EQ(a.execute("SELECT 1 FROM dual"), OCI_SUCCESS) << a.error_text();
    for (size_t row = 0; row < 3; ++row) {
      std::swap(locator, kept[row]);
      EXPECT_EQ(length(), c.lengths[row]);
      EXPECT_EQ(read_all(4), c.values[row]);
      std::swap(locator, kept[row]);
      OCIDescriptorFree(kept[row], OCI_DTYPE_LOB);
    }
  }
}

}  // namespace
}  // namespace vlmoci::test::lob_test
