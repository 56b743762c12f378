// LOB values of inserted rows: empty locators bound, the row's locators
// selected by the returned ROWID and the values written into them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rows/inserts/tests/database/row_write_fixture.h"
#include "rows/lobs/lob_values.h"
#include "rows/values/row_values.h"
#include "tables/table_describe.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

using Bytes = std::vector<unsigned char>;

Bytes utf16_bytes(const std::u16string &text)
{
  Bytes out(text.size() * 2);
  std::memcpy(out.data(), text.data(), out.size());
  return out;
}

class LobValues : public RowWriteTest
{
protected:
  void SetUp() override
  {
    RowWriteTest::SetUp();
    make_table("t_lobs", "id INTEGER, b BLOB, c CLOB, n NCLOB");
    open_stream();
    std::snprintf(stream->layer_table, sizeof stream->layer_table, "T_LOBS");
    ASSERT_EQ(db_row_values_allocate(stream, columns, 4, 1), 0);
    const char *names[] = {"ID", "B", "C", "N"};
    ASSERT_EQ(
        db_table_describe_by_column_names(stream, &stream->blobs, test_user(), "T_LOBS", 4, names),
        0);
    prepare("INSERT INTO t_lobs (id, b, c, n) VALUES (:a1, :a2, :a3, :a4) RETURNING ROWID INTO "
            ":row_id",
            5);
    ASSERT_EQ(db_bind_returned_rowid(stream, &stream->insert), 0);
  }
  // Writes one row: its id and, per LOB column, the value or NULL.
  void insert(int32_t id, const Bytes *b, const Bytes *c, const Bytes *n)
  {
    VL_BLOB_INFO lobs[3] = {};
    const Bytes *given[3] = {b, c, n};
    int16_t indicators[4] = {VL_IND_VALUE, VL_IND_NULL, VL_IND_NULL, VL_IND_NULL};
    void *values[4] = {&id, &lobs[0], &lobs[1], &lobs[2]};
    for (int k = 0; k < 3; ++k) {
      if (!given[k])
        continue;
      lobs[k].blob_length = static_cast<int32_t>(given[k]->size());
      lobs[k].blob_buffer = const_cast<unsigned char *>(given[k]->data());
      indicators[k + 1] = VL_IND_VALUE;
    }
    ASSERT_EQ(S_copy_row_data(stream, indicators, values, 0), 0);
    DB_ROW_VALUES &rv = stream->row_values;
    for (int k = 0; k < 4; ++k) {
      const std::string name = ":a" + std::to_string(k + 1);
      ASSERT_EQ(S_bind_column(stream, &stream->insert, name.c_str(), &columns[k], rv.slots[k],
                              &rv.indicators[k], &rv.lengths[k], stream->blobs.oracle_types[k],
                              k > 0 ? stream->blobs.lobs[k].locators : nullptr),
                0);
    }
    stream->insert.returned.rows_expected = 1;
    ASSERT_EQ(db_sda_execute_stmt(&stream->insert, 1, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
    ASSERT_EQ(S_insert_attr_LOBS(stream, values), 0) << log.text() << db->error.err_msg1;
  }
  // The value of a LOB column of a row, "null" for NULL.
  std::string read(const char *name, int32_t id, int32_t type)
  {
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.defines_requested = 1;
    OCILobLocator **locator = nullptr;
    db_oci_LOB_alloc_descriptors(db.get(), &locator, 1);
    int16_t indicator = 0;
    std::string out = "error";
    const std::string query =
        std::string("SELECT ") + name + " FROM t_lobs WHERE id = " + std::to_string(id);
    if (db_sda_prepare_stmt(&sda, query.c_str()) == 0 &&
        db_sda_define_by_pos(&sda, 1, locator, sizeof(OCILobLocator *),
                             type == VL_BLOB_TYPE ? SQLT_BLOB : SQLT_CLOB, &indicator, nullptr,
                             nullptr) == 0 &&
        db_sda_execute_and_fetch(&sda, 1) == 0) {
      out = "null";
      if (indicator != -1) {
        std::vector<char> buffer(4096);
        out.clear();
        int32_t status = 99; // a read hands more pieces while it answers 99
        while (status == 99) {
          uint32_t amount = 0;
          status = db_sda_LOB_read(&sda, locator[0], buffer.data(),
                                   static_cast<uint32_t>(buffer.size()), 1, &amount, type);
          if (status == 0 || status == 99)
            out.append(buffer.data(), type == VL_BLOB_TYPE ? amount : amount * 2);
        }
        if (status != 0)
          out = "error";
      }
    }
    db_sda_free(&sda);
    db_oci_LOB_free_descriptors(locator, 1);
    return out;
  }
  static std::string text(const Bytes &bytes)
  {
    return std::string(bytes.begin(), bytes.end());
  }
  const VL_COLUMN_DEF columns[4] = {column("ID", VL_INT32_TYPE), column("B", VL_BLOB_TYPE),
                                    column("C", VL_CLOB_TYPE), column("N", VL_NCLOB_TYPE)};
};

TEST_F(LobValues, ValuesRoundTripByteForByte)
{
  const Bytes blob = {0x00, 0xFF, 0x10, 0x00, 0x7F};
  // One character outside the basic plane, as a surrogate pair.
  const Bytes clob = utf16_bytes(u"caf\u00e9 \U0001F600!");
  const Bytes nclob = utf16_bytes(u"\u65e5\u672c\U00020BB7");
  insert(1, &blob, &clob, &nclob);
  EXPECT_EQ(read("b", 1, VL_BLOB_TYPE), text(blob));
  EXPECT_EQ(read("c", 1, VL_CLOB_TYPE), text(clob));
  EXPECT_EQ(read("n", 1, VL_NCLOB_TYPE), text(nclob));
}

TEST_F(LobValues, EachRowsValuesLandInItsOwnColumns)
{
  const Bytes blob = {1, 2, 3};
  const Bytes clob = utf16_bytes(u"second");
  const Bytes nclob1 = utf16_bytes(u"first");
  const Bytes nclob2 = utf16_bytes(u"third");
  // The same last LOB column, another set of columns before it.
  insert(1, &blob, nullptr, &nclob1);
  insert(2, nullptr, &clob, &nclob2);
  EXPECT_EQ(read("b", 1, VL_BLOB_TYPE), text(blob));
  EXPECT_EQ(read("c", 1, VL_CLOB_TYPE), "null");
  EXPECT_EQ(read("n", 1, VL_NCLOB_TYPE), text(nclob1));
  EXPECT_EQ(read("b", 2, VL_BLOB_TYPE), "null");
  EXPECT_EQ(read("c", 2, VL_CLOB_TYPE), text(clob));
  EXPECT_EQ(read("n", 2, VL_NCLOB_TYPE), text(nclob2));
}

TEST_F(LobValues, ARowWithoutLobValuesSelectsNothing)
{
  insert(3, nullptr, nullptr, nullptr);
  int32_t found = 1;
  EXPECT_EQ(db_LOB_get_attr_descriptors(stream, 1, &found), 0);
  EXPECT_EQ(found, 0);
  for (int k = 1; k < 4; ++k)
    EXPECT_EQ(stream->blobs.lobs[k].selection_prepared, 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM t_lobs WHERE b IS NULL AND c IS NULL AND n IS NULL"), "1");
}

TEST_F(LobValues, ARowNotFoundByItsRowIdIsAnError)
{
  const Bytes blob = {9};
  insert(4, &blob, nullptr, nullptr);
  // The returned ROWID names a row that is gone.
  ASSERT_EQ(sql("DELETE FROM t_lobs"), 0);
  int32_t found = 0;
  EXPECT_EQ(db_LOB_get_attr_descriptors(stream, 1, &found), -22);
  EXPECT_NE(log.text().find("db_LOB_get_attr_descriptors::No locators retuned on fetch.\n"),
            std::string::npos);
}

} // namespace
} // namespace vlmdb::test
