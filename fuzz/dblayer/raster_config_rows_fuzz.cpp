// Feeds arbitrary rows of the storage keyword table to the reader that
// takes them into the raster storage record. The input: the keyword asked
// for, NUL, then rows of keyword, NUL, parameter, NUL, configuration
// string, NUL (a row cut short ends the input). The record is a heap block
// of exactly its size, so a write past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dbtune/readers/raster_config.h"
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
  auto *config = static_cast<DB_RASTER_CONFIG *>(std::malloc(sizeof(DB_RASTER_CONFIG)));
  const int32_t status = db_raster_config_take_rows(config, &rows, keyword);
  if (status != 0 && status != DB_RASTER_KEYWORD_INVALID)
    abort();
  const char *clauses = reinterpret_cast<const char *>(config);
  for (std::size_t at = 0; at < sizeof(DB_RASTER_CONFIG); at += DB_RASTER_CLAUSE_SIZE) {
    vlm_fuzz::check_terminated(clauses + at, DB_RASTER_CLAUSE_SIZE);
    if (status != 0 && clauses[at] != '\0')
      abort(); // a refused keyword leaves the record empty
  }
  std::free(config);
  return 0;
}
