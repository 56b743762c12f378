// LOB reads, writes, copies and the LOB transfer records on the live cluster.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/oci_lobs.h"
#include "db_test_login.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class Lobs : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE lob_docs", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(),
                                "CREATE TABLE lob_docs (id NUMBER(10), b BLOB, c CLOB, n NCLOB)", 1,
                                DB_EXEC_RESET),
              0)
        << db->error.err_msg1;
    for (const char *id : {"1", "2"}) {
      const std::string sql = std::string("INSERT INTO lob_docs (id, b, c, n) VALUES (") + id +
                              ", EMPTY_BLOB(), EMPTY_CLOB(), EMPTY_CLOB())";
      ASSERT_EQ(db_execute_ddlsql(db.get(), sql.c_str(), 1, DB_EXEC_DEFAULT), 0)
          << db->error.err_msg1;
    }
    ASSERT_EQ(db_oci_LOB_alloc_descriptors(db.get(), &locators, 2), 0);
    db_sda_init(db.get(), &sda);
  }
  void TearDown() override
  {
    db_sda_free(&sda);
    EXPECT_EQ(db_oci_LOB_free_descriptors(locators, 2), 0);
    db_execute_ddlsql(db.get(), "DROP TABLE lob_docs", 0, DB_EXEC_RESET);
  }

  // Selects one column of a row into locator `slot`.
  void select(const char *column, int32_t id, bool for_update, int slot)
  {
    db_sda_free(&sda);
    sda.defines_requested = 1;
    const std::string sql = std::string("SELECT ") + column +
                            " FROM lob_docs WHERE id = " + std::to_string(id) +
                            (for_update ? " FOR UPDATE" : "");
    ASSERT_EQ(db_sda_prepare_stmt(&sda, sql.c_str()), 0);
    ASSERT_EQ(db_sda_define_by_pos(&sda, 1, &locators[slot], sizeof locators[slot],
                                   std::strcmp(column, "b") == 0 ? SQLT_BLOB : SQLT_CLOB, nullptr,
                                   nullptr, nullptr),
              0);
    ASSERT_EQ(db_sda_execute_and_fetch(&sda, 1), 0) << db->error.err_msg1;
  }

  Instance db;
  DB_SDA sda;
  OCILobLocator **locators = nullptr;
};

TEST_F(Lobs, AMegabyteNclobWrittenAndReadAsNclobComesBackEqual)
{
  std::u16string text;
  const std::u16string sample = u"Straße, κόσμος, 世界; ";
  while (text.size() < (1u << 19))
    text += sample;
  text.resize(1u << 19);
  select("n", 1, true, 0);
  uint32_t amount = static_cast<uint32_t>(text.size() * 2);
  ASSERT_EQ(db_sda_LOB_write(&sda, locators[0], text.data(), amount, 1, &amount, VL_NCLOB_TYPE),
            0)
      << db->error.err_msg1;
  ASSERT_EQ(db_transaction_commit(db.get()), 0);

  select("n", 1, false, 0);
  uint32_t length = 0;
  ASSERT_EQ(db_oci_LOB_get_length(db.get(), locators[0], &length), 0);
  EXPECT_EQ(length, text.size());
  std::u16string back(text.size(), u'\0');
  uint32_t read = static_cast<uint32_t>(back.size());
  ASSERT_EQ(db_sda_LOB_read(&sda, locators[0], back.data(), static_cast<uint32_t>(back.size() * 2),
                            1, &read, VL_NCLOB_TYPE),
            0);
  EXPECT_EQ(read, text.size());
  EXPECT_TRUE(back == text);
}

TEST_F(Lobs, AClobReadInPiecesAnswersMoreDataUntilTheLast)
{
  const std::u16string text = u"one two three four five six seven";
  select("c", 1, true, 0);
  uint32_t amount = static_cast<uint32_t>(text.size() * 2);
  ASSERT_EQ(db_sda_LOB_write(&sda, locators[0], const_cast<char16_t *>(text.data()), amount, 1,
                             &amount, VL_CLOB_TYPE),
            0);
  std::u16string back;
  char16_t piece[8];
  int32_t status = 99;
  int pieces = 0;
  while (status == 99) {
    uint32_t read = 0;
    status = db_sda_LOB_read(&sda, locators[0], piece, sizeof piece, 1, &read, VL_CLOB_TYPE);
    ASSERT_TRUE(status == 0 || status == 99) << status;
    back.append(piece, read);
    ++pieces;
  }
  EXPECT_TRUE(back == text);
  EXPECT_EQ(pieces, 5);
}

TEST_F(Lobs, ABlobIsCopiedFromOneLocatorToAnother)
{
  std::string bytes(3000, '\0');
  for (std::size_t k = 0; k < bytes.size(); ++k)
    bytes[k] = static_cast<char>(k * 31);
  select("b", 1, true, 0);
  uint32_t amount = static_cast<uint32_t>(bytes.size());
  ASSERT_EQ(db_sda_LOB_write(&sda, locators[0], bytes.data(), amount, 1, &amount, VL_BLOB_TYPE),
            0);
  DB_SDA first = sda;
  db_sda_init(db.get(), &sda);
  select("b", 2, true, 1);
  ASSERT_EQ(db_oci_LOB_copy(db.get(), locators[0], locators[1], 1000, 1001, 1), 0);
  uint32_t length = 0;
  ASSERT_EQ(db_oci_LOB_get_length(db.get(), locators[1], &length), 0);
  EXPECT_EQ(length, 1000u);
  std::string back(1000, '\0');
  uint32_t read = 1000;
  ASSERT_EQ(db_sda_LOB_read(&sda, locators[1], back.data(), 1000, 1, &read, VL_BLOB_TYPE), 0);
  EXPECT_EQ(back, bytes.substr(1000, 1000));
  db_sda_free(&first);
}

TEST_F(Lobs, TransferRecordsMakeAndReleaseTheirArrays)
{
  DB_LOB_TRANSFER lob;
  db_LOB_initialize(db.get(), &lob);
  EXPECT_EQ(lob.marker, DB_LOB_IDLE);
  EXPECT_EQ(lob.statement.instance, db.get());
  ASSERT_EQ(db_LOB_alloc_bind_arrays(db.get(), &lob, 3), 0);
  EXPECT_EQ(lob.rows, 3);
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_NE(lob.row_ids[i], nullptr);
    EXPECT_EQ(std::string(lob.row_ids[i], DB_ROW_ID_SIZE), std::string(DB_ROW_ID_SIZE, '\0'));
    EXPECT_NE(lob.locators[i], nullptr);
  }
  EXPECT_EQ(db_oci_LOB_initialize_descriptors(db.get(), lob.locators, 3), 0);
  lob.buffers[2] = std::malloc(64);
  EXPECT_EQ(db_LOB_free_bind_arrays(&lob, 3), 0);
  EXPECT_EQ(lob.locators, nullptr);
  EXPECT_EQ(lob.row_ids, nullptr);
  EXPECT_EQ(lob.buffers[2], nullptr);

  DB_BLOB_TRANSFER blobs;
  db_BLOBTYPE_initialize(&blobs);
  blobs.column_count = 3;
  blobs.oracle_types = static_cast<int32_t *>(std::calloc(3, sizeof(int32_t)));
  blobs.lobs = static_cast<DB_LOB_TRANSFER *>(std::calloc(3, sizeof(DB_LOB_TRANSFER)));
  blobs.buffer = std::malloc(32);
  const int32_t types[] = {DB_ORACLE_LONG_RAW, DB_ORACLE_BLOB, DB_ORACLE_CLOB};
  for (int32_t i = 0; i < 3; ++i) {
    blobs.oracle_types[i] = types[i];
    db_LOB_initialize(db.get(), &blobs.lobs[i]);
  }
  ASSERT_EQ(db_LOB_alloc_bind_arrays(db.get(), &blobs.lobs[1], 2), 0);
  ASSERT_EQ(db_LOB_alloc_bind_arrays(db.get(), &blobs.lobs[2], 4), 0);
  blobs.lob_count = 2;
  db_BLOBTYPE_free(&blobs);
  EXPECT_EQ(blobs.lobs, nullptr);
  EXPECT_EQ(blobs.column_count, 0);
  EXPECT_EQ(db_oci_LOB_free_descriptors(nullptr, 4), 0);
}

} // namespace
} // namespace vlmdb::test
