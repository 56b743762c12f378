// A connection with log files, a registered table PARCELS of the test
// login filled with rows, and a stream that updates it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "logfiles/open_files.h"
#include "logfiles/tests/database/fixture.h"
#include "rows/inserts/tests/database/row_write_fixture.h"
#include "vlm_dblog.h"
#include "vlm_dbupdates.h"
#include "vlm_row.h"

namespace vlmdb::test
{

// A CLOB or BLOB value: UTF-16 units of ASCII text for a CLOB.
struct LobValue {
  std::vector<unsigned char> bytes;
  VL_BLOB_INFO info{};
  LobValue(const std::string &text, bool utf16)
  {
    for (char ch : text) {
      bytes.push_back(static_cast<unsigned char>(ch));
      if (utf16)
        bytes.push_back(0);
    }
    info.blob_length = static_cast<int32_t>(bytes.size());
    info.blob_buffer = bytes.data();
  }
};

class UpdateTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    prepare_log_file_tests();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    c->connection_id = 7405;
    c.sql("DROP TABLE parcels");
    ASSERT_EQ(c.sql("CREATE TABLE parcels (objectid INTEGER NOT NULL, name VARCHAR2(10), "
                    "area NUMBER(10,2), notes CLOB, picture BLOB)"),
              0);
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "u", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
    db_transaction_rollback(c.get());
    while (DB_LOGFILE_DESC *d = c->logfiles.open_logfiles)
      db_log_free_descriptor(c.get(), d);
  }
  // Rows 1..count named "n<id>", area id * 10.
  void fill(int32_t count)
  {
    ASSERT_EQ(c.sql("BEGIN FOR i IN 1.." + std::to_string(count) +
                    " LOOP INSERT INTO parcels (objectid, name, area) VALUES (i, 'n' || i, "
                    "i * 10); END LOOP; END;"),
              0);
  }
  // Prepares the update of the columns by the where clause (null: none).
  int32_t prepare(const std::vector<VL_COLUMN_DEF> &defs, const char *where)
  {
    columns = defs;
    names.clear();
    for (const VL_COLUMN_DEF &d : columns)
      names.push_back(d.column_name);
    VL_REGINFO registration{};
    const int32_t status = DB_stream_init_update_table(
        stream, &registration, "PARCELS", static_cast<int16_t>(columns.size()), names.data(),
        where ? strdup(where) : nullptr);
    if (status != 0)
      return status;
    return DB_stream_init_update_buffer(stream, static_cast<int16_t>(columns.size()),
                                        columns.data());
  }
  int32_t execute(std::vector<void *> values, std::vector<int16_t> indicators = {}, VL_LOG log = 0)
  {
    if (indicators.empty())
      indicators.assign(values.size(), VL_IND_VALUE);
    return DB_stream_execute_update_table(stream, indicators.data(), values.data(), log);
  }
  std::string scalar(const std::string &query)
  {
    DB_SDA sda;
    db_sda_init(c.get(), &sda);
    sda.defines_requested = 1;
    char value[256] = {};
    int16_t indicator = 0;
    std::string out = "none";
    if (db_sda_prepare_stmt(&sda, query.c_str()) == 0 &&
        db_sda_define_by_pos(&sda, 1, value, sizeof value, SQLT_STR, &indicator, nullptr,
                             nullptr) == 0 &&
        db_sda_execute_and_fetch(&sda, 1) == 0) {
      out = indicator == -1 ? "null" : value;
    }
    db_sda_free(&sda);
    return out;
  }

  LogConnection c;
  DB_STREAM *stream = nullptr;
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<const char *> names;
};

} // namespace vlmdb::test
