// The statement layer on the live cluster.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/ora_errors.h"
#include "db_test_login.h"

namespace vlmdb::test {
namespace {

class Statements : public ::testing::Test {
 protected:
  void SetUp() override {
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE sda_items", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE sda_items (id NUMBER(10), name VARCHAR2(40))", 1,
                                DB_EXEC_RESET),
              0)
        << db->error.err_msg1;
  }
  void TearDown() override { db_execute_ddlsql(db.get(), "DROP TABLE sda_items", 0, DB_EXEC_RESET); }

  // Inserts rows 1..count named "item <id>" in one array execute.
  void insert_rows(int32_t count) {
    std::vector<int32_t> ids(static_cast<std::size_t>(count));
    std::vector<char> names(static_cast<std::size_t>(count) * 16);
    for (int32_t i = 0; i < count; ++i) {
      ids[static_cast<std::size_t>(i)] = i + 1;
      std::snprintf(&names[static_cast<std::size_t>(i) * 16], 16, "item %d", i + 1);
    }
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.binds_requested = 2;
    ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO sda_items (id, name) VALUES (:id, :name)"), 0);
    ASSERT_EQ(db_sda_bind_by_name(&sda, ":id", ids.data(), 4, SQLT_INT, nullptr, nullptr), 0);
    ASSERT_EQ(db_sda_bind_by_name(&sda, ":name", names.data(), 16, SQLT_STR, nullptr, nullptr), 0);
    ASSERT_EQ(db_sda_execute_stmt(&sda, count, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
    EXPECT_EQ(sda.rows_processed, count);
    db_sda_free(&sda);
  }

  Instance db;
};

TEST_F(Statements, ArrayFetchWithIndicatorAndLengthArraysEndsInNoData) {
  insert_rows(250);
  constexpr int kRows = 300;
  int32_t ids[kRows];
  char names[kRows][40];
  int16_t indicators[kRows];
  uint16_t lengths[kRows];
  DB_SDA sda;
  db_sda_init(db.get(), &sda);
  sda.defines_requested = 2;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "SELECT id, name FROM sda_items ORDER BY id"), 0);
  ASSERT_EQ(db_sda_define_array_by_pos(&sda, 1, ids, 4, SQLT_INT, nullptr, nullptr, 4, nullptr), 0);
  ASSERT_EQ(db_sda_define_array_by_pos(&sda, 2, names, 40, SQLT_CHR, indicators, lengths, 40, nullptr), 0);
  ASSERT_EQ(db_sda_execute_stmt(&sda, 0, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
  EXPECT_EQ(db_sda_fetch(&sda, kRows), 1403);
  EXPECT_EQ(sda.rows_processed, 250);
  EXPECT_EQ(ids[249], 250);
  EXPECT_EQ(indicators[249], 0);
  EXPECT_EQ(std::string(names[249], lengths[249]), "item 250");
  EXPECT_EQ(std::string(names[0], lengths[0]), "item 1");
  db_sda_free(&sda);
}

TEST_F(Statements, MissingObjectsMapToStatusesAndRecordTheOracleError) {
  struct Case {
    const char *sql;
    int32_t status;
    int32_t ora;
  };
  const Case cases[] = {
      {"SELECT id FROM sda_no_such_table", -37, 942},
      {"SELECT no_such_column FROM sda_items", -38, 904},
  };
  for (const Case &c : cases) {
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    ASSERT_EQ(db_sda_prepare_stmt(&sda, c.sql), 0);
    EXPECT_EQ(db_sda_execute_stmt(&sda, 0, DB_EXEC_DEFAULT), c.status) << c.sql;
    VL_ERROR error = DB_instance_get_xerr(db.get());
    EXPECT_EQ(error.vlm_error, -51) << c.sql;
    EXPECT_EQ(error.ext_error, c.ora) << c.sql;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d", c.ora);
    EXPECT_EQ(std::string(error.err_msg1).rfind(prefix, 0), 0u) << error.err_msg1;
    db_sda_free(&sda);
  }
  EXPECT_EQ(db_oracle_to_vlm_error(db.get(), 942), -20);
}

TEST_F(Statements, CreateOfAnExistingTableGivesTheOracleNumberOrDbmsError) {
  const char *create = "CREATE TABLE sda_items (id NUMBER(10))";
  EXPECT_EQ(db_execute_ddlsql(db.get(), create, 0, DB_EXEC_RESET), 955);
  EXPECT_EQ(db_execute_ddlsql(db.get(), create, 1, DB_EXEC_RESET), -51);
  EXPECT_EQ(DB_instance_get_xerr(db.get()).ext_error, 955);
}

TEST_F(Statements, NamesBoundInEitherCaseShareASlotAndRebindAfterExecute) {
  DB_SDA sda;
  db_sda_init(db.get(), &sda);
  sda.binds_requested = 2;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO sda_items (id, name) VALUES (:ID, :NAME)"), 0);
  int32_t id = 1;
  char name[] = "first";
  ASSERT_EQ(db_sda_bind_by_name(&sda, ":ID", &id, 4, SQLT_INT, nullptr, nullptr), 0);
  OCIBind *first = sda.binds[0];
  ASSERT_EQ(db_sda_bind_by_name(&sda, ":id", &id, 4, SQLT_INT, nullptr, nullptr), 0);
  ASSERT_EQ(db_sda_bind_by_name(&sda, ":name", name, sizeof name, SQLT_STR, nullptr, nullptr), 0);
  EXPECT_EQ(sda.binds_used, 2);
  EXPECT_EQ(sda.binds[0], first);
  ASSERT_EQ(db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT), 0);
  EXPECT_EQ(sda.binds_used, 0);
  EXPECT_EQ(sda.executed, 1);

  int32_t second = 2;
  ASSERT_EQ(db_sda_bind_by_name(&sda, ":Id", &second, 4, SQLT_INT, nullptr, nullptr), 0);
  EXPECT_EQ(sda.binds[0], first);
  EXPECT_EQ(sda.binds_allocated, 2);
  ASSERT_EQ(db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT), 0);
  db_sda_free(&sda);

  int32_t count = 0;
  db_sda_init(db.get(), &sda);
  sda.defines_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "SELECT COUNT(*) FROM sda_items WHERE name = 'first'"), 0);
  ASSERT_EQ(db_sda_define_by_pos(&sda, 1, &count, 4, SQLT_INT, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(db_sda_define_by_pos(&sda, 2, &count, 4, SQLT_INT, nullptr, nullptr, nullptr), -51);
  ASSERT_EQ(db_sda_execute_and_fetch(&sda, 1), 0);
  EXPECT_EQ(count, 2);
  db_sda_free(&sda);
}

TEST_F(Statements, TruncatedFetchSucceedsAndShortFetchEndsInNoData) {
  insert_rows(3);
  char name[4];
  int16_t indicator = 0;
  uint16_t length = 0;
  DB_SDA sda;
  db_sda_init(db.get(), &sda);
  sda.defines_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "SELECT name FROM sda_items ORDER BY id"), 0);
  ASSERT_EQ(db_sda_define_by_pos(&sda, 1, name, sizeof name, SQLT_CHR, &indicator, &length, nullptr), 0);
  ASSERT_EQ(db_sda_execute_stmt(&sda, 0, DB_EXEC_DEFAULT), 0);
  EXPECT_EQ(db_sda_fetch(&sda, 1), 0);
  EXPECT_EQ(indicator, 6);  // the length the value has
  EXPECT_EQ(std::string(name, 4), "item");
  EXPECT_EQ(db_sda_fetch(&sda, 1), 0);
  EXPECT_EQ(db_sda_fetch(&sda, 5), 1403);
  EXPECT_EQ(sda.rows_processed, 3);
  db_sda_free(&sda);
}

TEST_F(Statements, Utf16BindsAndDefinesRoundTrip) {
  const char16_t text[] = u"Gr\u00fc\u00dfe \u65e5\u672c";
  const int32_t bytes = static_cast<int32_t>(sizeof text - sizeof(char16_t));
  int32_t id = 9;
  DB_SDA sda;
  db_sda_init(db.get(), &sda);
  sda.binds_requested = 2;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO sda_items (id, name) VALUES (:id, :name)"), 0);
  ASSERT_EQ(db_sda_bind_by_name(&sda, ":id", &id, 4, SQLT_INT, nullptr, nullptr), 0);
  ASSERT_EQ(db_sda_bind_by_name(&sda, ":name", const_cast<char16_t *>(text), bytes, SQLT_CHR, nullptr, nullptr), 0);
  ASSERT_EQ(db_sda_set_bind_unicode_attrs(db.get(), &sda, 80, 0, ":name", 0, SQLCS_NCHAR), 0);
  ASSERT_EQ(db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
  db_sda_free(&sda);

  char16_t back[40] = {};
  uint16_t length = 0;
  db_sda_init(db.get(), &sda);
  sda.defines_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "SELECT name FROM sda_items WHERE id = 9"), 0);
  ASSERT_EQ(db_sda_define_by_pos(&sda, 1, back, sizeof back, SQLT_CHR, nullptr, &length, nullptr), 0);
  ASSERT_EQ(db_sda_set_define_unicode_attrs(db.get(), &sda, 1), 0);
  ASSERT_EQ(db_sda_execute_and_fetch(&sda, 1), 0) << db->error.err_msg1;
  EXPECT_EQ(length, bytes);
  EXPECT_EQ(std::u16string(back, static_cast<std::size_t>(length) / 2), std::u16string(text));
  db_sda_free(&sda);
}

TEST_F(Statements, CommitModeAndRollbackAsSeenFromAnotherSession) {
  Instance other;
  other.open_test_user();
  auto count_rows = [&]() {
    int32_t count = -1;
    DB_SDA sda;
    db_sda_init(other.get(), &sda);
    sda.defines_requested = 1;
    EXPECT_EQ(db_sda_prepare_stmt(&sda, "SELECT COUNT(*) FROM sda_items"), 0);
    EXPECT_EQ(db_sda_define_by_pos(&sda, 1, &count, 4, SQLT_INT, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(db_sda_execute_and_fetch(&sda, 1), 0);
    db_sda_free(&sda);
    db_transaction_commit(other.get());  // lets the table be dropped
    return count;
  };
  ASSERT_EQ(db_execute_ddlsql(db.get(), "INSERT INTO sda_items (id) VALUES (1)", 0, DB_EXEC_DEFAULT), 0);
  EXPECT_EQ(db->rows_processed, 1);
  EXPECT_EQ(count_rows(), 0);
  EXPECT_EQ(db_transaction_rollback(db.get()), 0);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "INSERT INTO sda_items (id) VALUES (2)", 0, DB_EXEC_COMMIT), 0);
  EXPECT_EQ(count_rows(), 1);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "UPDATE sda_items SET name = 'x'", 0, DB_EXEC_DEFAULT), 0);
  EXPECT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(db->rows_processed, 1);
}

TEST_F(Statements, PreparedDescriptorIsReusedAndFreedForAnotherPrepare) {
  DB_SDA sda;
  db_sda_init(db.get(), &sda);
  sda.defines_requested = 1;
  int32_t value = 0;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "SELECT 7 FROM DUAL"), 0);
  OCIStmt *handle = sda.stmt;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "SELECT 8 FROM DUAL"), 0);
  EXPECT_EQ(sda.stmt, handle);
  ASSERT_EQ(db_sda_define_by_pos(&sda, 1, &value, 4, SQLT_INT, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(db_sda_execute_stmt(&sda, 1, DB_EXEC_EXACT_FETCH), 0);
  EXPECT_EQ(value, 8);
  db_sda_free(&sda);
  EXPECT_EQ(sda.stmt, nullptr);
  EXPECT_EQ(sda.instance, db.get());
  EXPECT_EQ(sda.defines_allocated, 0);
  EXPECT_EQ(sda.executed, 0);

  // A describe-only execute leaves the executed flag clear.
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "SELECT id FROM sda_items"), 0);
  EXPECT_EQ(db_sda_execute_stmt(&sda, 5, DB_EXEC_DESCRIBE_ONLY), 0);
  EXPECT_EQ(sda.executed, 0);
  db_sda_free(&sda);
}

}  // namespace
}  // namespace vlmdb::test

namespace vlmdb::test {
namespace {

TEST_F(Statements, LongRawGoesInAndComesOutInPieces) {
  ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE sda_longs (id NUMBER(10), data LONG RAW)", 1, DB_EXEC_RESET), 0);
  std::vector<unsigned char> value(25000);
  for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<unsigned char>(i * 7);

  // In: a data-at-execute bind fed in three pieces.
  DB_SDA sda;
  db_sda_init(db.get(), &sda);
  sda.binds_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "INSERT INTO sda_longs (id, data) VALUES (1, :data)"), 0);
  ASSERT_EQ(db_sda_bind_at_execute(&sda, ":data", 2147483647, SQLT_LBI, 0, 0, nullptr, nullptr), 0);
  int32_t status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  const uint32_t piece = 10000;
  for (uint32_t offset = 0; status == 99; offset += piece) {
    uint32_t length = std::min<uint32_t>(piece, static_cast<uint32_t>(value.size()) - offset);
    const bool last = offset + length >= value.size();
    ASSERT_EQ(db_sda_set_piecewise_info_for_insert(&sda, 1, value.data() + offset, &length, nullptr, nullptr,
                                                   last ? OCI_LAST_PIECE : (offset == 0 ? OCI_FIRST_PIECE : OCI_NEXT_PIECE)),
              0);
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  }
  ASSERT_EQ(status, 0) << db->error.err_msg1;
  db_sda_free(&sda);

  // Out: a LONG RAW define of size 0 is fetched dynamically.
  db_sda_init(db.get(), &sda);
  sda.defines_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&sda, "SELECT data FROM sda_longs WHERE id = 1"), 0);
  int16_t indicator = 0;
  ASSERT_EQ(db_sda_define_by_pos(&sda, 1, nullptr, 0, SQLT_LBI, &indicator, nullptr, nullptr), 0);
  ASSERT_EQ(db_sda_execute_stmt(&sda, 0, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
  std::vector<unsigned char> back;
  unsigned char buffer[6000];
  status = db_sda_fetch(&sda, 1);
  uint32_t got = 0;
  while (status == 99) {
    if (got > 0) back.insert(back.end(), buffer, buffer + got);
    ASSERT_EQ(db_sda_set_piecewise_info(&sda, buffer, sizeof buffer, &indicator, &got, nullptr), 0);
    status = db_sda_fetch(&sda, 1);
  }
  back.insert(back.end(), buffer, buffer + got);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(back, value);
  db_sda_free(&sda);
  db_execute_ddlsql(db.get(), "DROP TABLE sda_longs", 0, DB_EXEC_RESET);
}

}  // namespace
}  // namespace vlmdb::test
