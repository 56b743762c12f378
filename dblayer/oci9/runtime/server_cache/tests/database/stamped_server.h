// A server cache over a test's instance that reads the times of last
// change at every call, without the process and lock tables a worker's
// opens with, and the statements that set the times as the cluster's
// superuser (each answers the table's name when its row was set).
#pragma once

#include <string>

#include "runtime/server_cache/server_record.h"

namespace vlmdb::test
{

struct StampedServer {
  explicit StampedServer(DB_INSTANCE *instance)
  {
    server.instance = instance;
    server.refresh_interval = 0;
  }
  SM_SERVER server;
};

// Sets a table's time of last change to the SQL value.
inline std::string change_time_sql(const std::string &table, const std::string &value)
{
  return "UPDATE vlm.vlm_tables_modified SET time_last_modified = " + value +
         " WHERE table_name = '" + table + "' RETURNING table_name";
}

// A minute ahead of the clock: every read of the test falls within the
// second of the last change, as when another connection changes the table
// twice in one second and the time stays as the first change set it.
inline std::string stamp_ahead_sql(const std::string &table)
{
  return change_time_sql(table, "date_trunc('second', now()) + interval '1 minute'");
}

// An hour before the clock: long past.
inline std::string stamp_past_sql(const std::string &table)
{
  return change_time_sql(table, "date_trunc('second', now()) - interval '1 hour'");
}

} // namespace vlmdb::test
