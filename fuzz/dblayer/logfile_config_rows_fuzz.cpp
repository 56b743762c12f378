// Feeds arbitrary rows of the storage keyword table to the reader that
// takes them into the log-file storage record. The input: the keyword
// asked for, NUL, then rows of keyword, NUL, parameter, NUL, configuration
// string, NUL (a row cut short ends the input). The record is a heap
// block of exactly its size, so a write past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dbtune/logfile_config.h"
#include "nul_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const char *keyword = vlm_fuzz::next_text(data, size);
  if (keyword == nullptr)
    return 0;
  std::vector<char *> keywords, parameters, configs;
  while (true) {
    const char *row_keyword = vlm_fuzz::next_text(data, size);
    const char *parameter = row_keyword ? vlm_fuzz::next_text(data, size) : nullptr;
    const char *config = parameter ? vlm_fuzz::next_text(data, size) : nullptr;
    if (config == nullptr)
      break;
    keywords.push_back(const_cast<char *>(row_keyword));
    parameters.push_back(const_cast<char *>(parameter));
    configs.push_back(const_cast<char *>(config));
  }
  DB_DBTUNE_ROW_LIST rows{keywords.data(), parameters.data(), configs.data(),
                          static_cast<int32_t>(keywords.size())};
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
