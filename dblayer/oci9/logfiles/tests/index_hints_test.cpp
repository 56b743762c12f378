// The optimizer hints naming the indexes of each kind of id table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/choice.h"
#include "vlm_dblog.h"

namespace
{

TEST(LogfileIndexHints, EachIdTableNamesItsIndexes)
{
  auto instance = std::make_unique<DB_INSTANCE>();
  std::strcpy(instance->user_name, "SCOTT");
  instance->connection_id = 12;
  instance->logfiles.standalone_serial = 3;
  struct Case {
    int32_t flags, pool_id, standalone_allowed;
    const char *idtable, *hint, *table, *index1, *index2;
  };
  const Case cases[] = {
      {DB_LOG_SESSION_TABLE, 0, 1, "SCOTT.VLM_session_12",
       "INDEX(SCOTT.VLM_session_12 SCOTT.VLM_LOGSESSION_12_IDX1) INDEX(SCOTT.VLM_session_12 "
       "SCOTT.VLM_LOGSESSION_12_IDX2)",
       "VLM_SESSION_12", "VLM_LOGSESSION_12_IDX1", "VLM_LOGSESSION_12_IDX2"},
      {DB_LOG_STANDALONE_TABLE, 0, 1, "VLM_logdata12_1",
       "INDEX(SCOTT.VLM_logdata12_1 SCOTT.VLM_LOGDATA_12_3_IDX1)", "VLM_LOGDATA12_3",
       "VLM_LOGDATA_12_3_IDX1", "VLM_LOGDATA_12_3_IDX1"},
      {DB_LOG_STANDALONE_TABLE, 4, 1, "VLM_logpool_4",
       "INDEX(VLM.VLM_logpool_4 VLM.VLM_LOGPOOL_4_IDX1) INDEX(VLM.VLM_logpool_4 "
       "VLM.VLM_LOGPOOL_4_IDX2)",
       "VLM_LOGPOOL_4", "VLM_LOGPOOL_4_IDX1", "VLM_LOGPOOL_4_IDX2"},
      {DB_LOG_PERSISTENT, 0, 1, "VLM_logfile_data", "", "", "", ""},
      {DB_LOG_PERSISTENT, 0, 0, "VLM_logfile_data",
       "INDEX(SCOTT.VLM_logfile_data SCOTT.VLM_LOGFILE_DATA_IDX1) INDEX(SCOTT.VLM_logfile_data "
       "SCOTT.VLM_LOGFILE_DATA_IDX2)",
       "VLM_LOGFILE_DATA", "VLM_LOGFILE_DATA_IDX1", "VLM_LOGFILE_DATA_IDX2"},
  };
  for (const Case &c : cases) {
    VL_LOGINFO l{};
    std::strcpy(l.logfile_name, "SCOTT.L1");
    l.flags = c.flags;
    l.pool_id = c.pool_id;
    std::strcpy(l.idtable_owner, c.pool_id ? "VLM" : "SCOTT");
    std::strcpy(l.idtable_name, c.idtable);
    instance->logfiles.max_standalone_tables = c.standalone_allowed;
    char hint[DB_QUALIFIED_NAME_SIZE * 4], table[DB_QUALIFIED_NAME_SIZE],
        index1[DB_QUALIFIED_NAME_SIZE], index2[DB_QUALIFIED_NAME_SIZE];
    db_make_logfile_data_index_hint(instance.get(), &l, hint);
    db_make_logdata_table_for_index_hint(instance.get(), &l, table);
    db_make_logdata_index_for_index_hint(instance.get(), &l, 1, index1);
    db_make_logdata_index_for_index_hint(instance.get(), &l, 0, index2);
    EXPECT_STREQ(hint, c.hint) << c.idtable;
    EXPECT_STREQ(table, c.table) << c.idtable;
    EXPECT_STREQ(index1, c.index1) << c.idtable;
    EXPECT_STREQ(index2, c.index2) << c.idtable;
  }
}

} // namespace
