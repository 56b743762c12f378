// The ids a log file received, read back once its writer is closed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/instance/logfile_descriptor.h"
#include "logfiles/tests/database/fixture.h"
#include "vlm_dblog.h"

namespace vlmdb::test
{

// Makes the log-file catalogue afresh and opens log file `name` of the
// test user's `table` as a cleared, persistent table log.
inline void open_table_log(LogConnection &c, const char *name, const char *table,
                           VL_LOGINFO *loginfo, VL_LOG *log)
{
  drop_catalogue(c);
  ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
  *loginfo = VL_LOGINFO{};
  std::snprintf(loginfo->logfile_name, sizeof loginfo->logfile_name, "%s", name);
  std::snprintf(loginfo->table_name, sizeof loginfo->table_name, "%s.%s", test_user(), table);
  loginfo->flags = DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET;
  ASSERT_EQ(DB_log_open(c.get(), loginfo, DB_LOG_OPEN_CLEAR, log), 0) << c->error.err_msg1;
}

// Closes the writer, reads every id of the log file and sorts them.
inline std::vector<int32_t> read_logged_ids(DB_INSTANCE *instance, VL_LOG writer,
                                            VL_LOGINFO *loginfo)
{
  EXPECT_EQ(DB_log_close(instance, writer), 0);
  VL_LOG reader = 0;
  std::vector<int32_t> ids;
  if (DB_log_open(instance, loginfo, DB_LOG_OPEN_READ, &reader) != 0)
    return ids;
  int32_t batch[100];
  int32_t count = 0;
  // The last batch may come with the end-of-list answer.
  while (DB_log_get_id_list(instance, reader, 100, batch, &count) == 0 || count > 0) {
    ids.insert(ids.end(), batch, batch + count);
    if (count == 0)
      break;
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

} // namespace vlmdb::test
