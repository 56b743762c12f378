// Log files of the test login on its registered table PARCELS, in each kind
// of id table, and the ids their tables hold.
#pragma once

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "rows/logfiles/tests/database/fixture.h"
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

} // namespace vlmdb::test
