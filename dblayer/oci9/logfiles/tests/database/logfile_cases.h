// Log files of the test login on its registered table PARCELS, in each kind
// of id table, and the ids their tables hold.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "logfiles/open_files.h"
#include "logfiles/tests/database/fixture.h"
#include "vlm_dblog.h"

namespace vlmdb::test
{

// Where a new log file keeps its ids.
enum class IdTable { Shared, Standalone, Session };

inline const char *name_of(IdTable kind)
{
  switch (kind) {
  case IdTable::Shared:
    return "shared";
  case IdTable::Standalone:
    return "standalone";
  default:
    return "session";
  }
}

// The connection settings that make the next session log file go to that
// kind of table; a persistent log file always goes to the shared table.
inline void choose_id_table(DB_INSTANCE *instance, IdTable kind)
{
  instance->logfiles.max_standalone_tables = kind == IdTable::Standalone ? 8 : 0;
  instance->logfiles.session_tables_allowed = kind == IdTable::Session ? 1 : 0;
}

inline VL_LOGINFO parcels_logfile(const char *name, IdTable kind)
{
  VL_LOGINFO loginfo{};
  std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "%s", name);
  std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.PARCELS", test_user());
  loginfo.flags = DB_LOG_TABLE_TARGET | (kind == IdTable::Shared ? DB_LOG_PERSISTENT : 0);
  return loginfo;
}

// The ids of a log file's id table (under its data id when keyed), read as
// the cluster's superuser, one entry per row.
inline std::multiset<int32_t> stored_ids(const VL_LOGINFO &loginfo)
{
  std::string table = loginfo.idtable_name[0] ? loginfo.idtable_name : "VLM_logfile_data";
  if (const auto dot = table.find('.'); dot != std::string::npos)
    table.erase(0, dot + 1);
  std::string schema = test_user();
  for (std::string *text : {&schema, &table}) {
    for (char &ch : *text)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  const bool keyed = !(loginfo.flags & DB_LOG_STANDALONE_TABLE) || loginfo.pool_id > 0;
  const std::string text = superuser(
      "SELECT coalesce(string_agg(vlm_row_id::text, ' '), '') FROM " + schema + "." + table +
      (keyed ? " WHERE logfile_data_id = " + std::to_string(loginfo.logfile_data_id) : ""));
  std::multiset<int32_t> ids;
  std::istringstream in(text);
  for (int32_t id = 0; in >> id;)
    ids.insert(id);
  return ids;
}

// Tests on log files of the test login, each connection with its own id
// tables (those of connection id `connection`), dropped around each test.
class LogFileTest : public ::testing::Test
{
protected:
  explicit LogFileTest(int32_t connection) : connection_(connection) {}
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
    set_keyword("LOGFILE_DEFAULTS", {});
    set_keyword(keyword_of_test_user(), {});
    recreate_table_registry();
    register_table(7, test_user(), "PARCELS", 2);
    register_table(8, test_user(), "ROADS", 2);
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
    drop_own_tables();
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    c->connection_id = connection_;
    c->logfiles.temporary_id_counter = 0x7fffffff;
  }
  void TearDown() override
  {
    while (DB_LOGFILE_DESC *d = c->logfiles.open_logfiles)
      db_log_free_descriptor(c.get(), d);
    drop_own_tables();
  }
  void drop_own_tables()
  {
    const std::string id = std::to_string(connection_);
    c.sql("DROP TABLE vlm_session_" + id);
    for (int32_t serial = 1; serial <= 12; ++serial)
      c.sql("DROP TABLE vlm_logdata" + id + "_" + std::to_string(serial));
  }
  // A log file of that kind holding the ids, closed again.
  VL_LOGINFO make(const std::string &name, IdTable kind, const std::vector<int32_t> &ids)
  {
    choose_id_table(c.get(), kind);
    VL_LOGINFO loginfo = parcels_logfile(name.c_str(), kind);
    VL_LOG id = 0;
    EXPECT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_NEW, &id), 0) << c->error.err_msg1;
    EXPECT_EQ(DB_log_add_id_list(c.get(), id, ids.data(), static_cast<int32_t>(ids.size())), 0);
    EXPECT_EQ(DB_log_close(c.get(), id), 0);
    return loginfo;
  }
  VL_LOGINFO find(const std::string &name)
  {
    VL_LOGINFO loginfo{};
    EXPECT_EQ(DB_log_get_by_name(c.get(), name.c_str(), &loginfo), 0) << name;
    return loginfo;
  }
  std::set<int32_t> distinct_ids(const std::string &name)
  {
    const std::multiset<int32_t> ids = stored_ids(find(name));
    return {ids.begin(), ids.end()};
  }
  LogConnection c;

private:
  int32_t connection_;
};

} // namespace vlmdb::test
