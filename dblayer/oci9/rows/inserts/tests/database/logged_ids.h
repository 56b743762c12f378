// The ids a log file received, read back once its writer is closed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rows/logfiles/descriptor.h"
#include "vlm_dblog.h"

namespace vlmdb::test
{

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
