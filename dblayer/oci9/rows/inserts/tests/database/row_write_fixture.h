// A connection of the test login, a stream on it whose write statement is a
// hand-prepared INSERT on a plain table, and reads of what was written.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "rows/values/row_values.h"

namespace vlmdb::test
{

inline VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size = 0)
{
  VL_COLUMN_DEF c{};
  std::snprintf(c.column_name, sizeof c.column_name, "%s", name);
  c.vlm_type = type;
  c.size = size;
  c.row_id_type = 3;
  return c;
}

class RowWriteTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
  }
  void TearDown() override
  {
    if (stream) {
      DB_stream_free(stream);
      std::free(stream);
    }
  }
  // Runs SQL of the test, committed; 0 or the ORA number.
  int32_t sql(const std::string &text)
  {
    return db_execute_ddlsql(db.get(), text.c_str(), 0, DB_EXEC_COMMIT);
  }
  void make_table(const std::string &name, const std::string &columns)
  {
    sql("DROP TABLE " + name);
    ASSERT_EQ(sql("CREATE TABLE " + name + " (" + columns + ")"), 0);
  }
  void open_stream(VL_STREAM_SPEC spec = VL_STREAM_SPEC{})
  {
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "rows", spec), 0);
    std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", test_user());
  }
  // Prepares the stream's own INSERT.
  void prepare(const std::string &text, int32_t binds)
  {
    stream->insert.binds_requested = binds;
    ASSERT_EQ(db_stream_prepare_stmt(stream, &stream->insert, text.c_str()), 0)
        << db->error.err_msg1;
  }
  // Every row of a one-column query as text, "null" for NULL.
  std::vector<std::string> rows(const std::string &query)
  {
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.defines_requested = 1;
    char value[512] = {};
    int16_t indicator = 0;
    std::vector<std::string> out;
    if (db_sda_prepare_stmt(&sda, query.c_str()) == 0 &&
        db_sda_define_by_pos(&sda, 1, value, sizeof value, SQLT_STR, &indicator, nullptr,
                             nullptr) == 0 &&
        db_sda_execute_and_fetch(&sda, 1) == 0) {
      do {
        out.emplace_back(indicator == -1 ? "null" : value);
      } while (db_sda_fetch(&sda, 1) == 0);
    }
    db_sda_free(&sda);
    return out;
  }
  std::string scalar(const std::string &query)
  {
    std::vector<std::string> all = rows(query);
    return all.empty() ? "none" : all.front();
  }
  // The rows of a table that another session sees; -1 when it cannot tell.
  int32_t committed_count(const std::string &table)
  {
    if (!other.get())
      other.open_test_user();
    DB_SDA sda;
    db_sda_init(other.get(), &sda);
    sda.defines_requested = 1;
    int32_t n = -1;
    const std::string query = "SELECT COUNT(*) FROM " + table;
    if (db_sda_prepare_stmt(&sda, query.c_str()) == 0 &&
        db_sda_define_by_pos(&sda, 1, &n, 4, SQLT_INT, nullptr, nullptr, nullptr) == 0)
      db_sda_execute_and_fetch(&sda, 1);
    db_sda_free(&sda);
    return n;
  }

  CapturedLog log;
  Instance db;
  Instance other; // a second session of the test login, opened on demand
  DB_STREAM *stream = nullptr;
};

} // namespace vlmdb::test
