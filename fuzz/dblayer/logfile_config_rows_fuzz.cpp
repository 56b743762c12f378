// Feeds arbitrary rows of the storage keyword table (config_rows.h) to
// the reader that takes them into the log-file storage record. The record
// is a heap block of exactly its size, so a write past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config_rows.h"
#include "dbtune/logfile_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  vlm_fuzz::ConfigRows input;
  if (!vlm_fuzz::read_config_rows(data, size, input))
    return 0;
  const char *keyword = input.keyword;
  DB_DBTUNE_ROW_LIST &rows = input.list;
  auto *config = static_cast<DB_LOGFILE_CONFIG *>(std::malloc(sizeof(DB_LOGFILE_CONFIG)));
  db_logfile_config_take_rows(config, &rows, keyword);
  for (const char *clause :
       {config->LF_STORAGE, config->LF_INDEXES, config->LD_STORAGE, config->LD_INDEX_DATA_ID,
        config->LD_INDEX_ROWID, config->SESSION_STORAGE, config->SESSION_INDEX}) {
    vlm_fuzz::check_terminated(clause, DB_LOGFILE_CLAUSE_SIZE);
  }
  if (rows.count == 0 && config->found_count != 0)
    abort();
  std::free(config);
  return 0;
}
