// Feeds arbitrary rows of the storage keyword table (config_rows.h) to
// the reader that takes them into the raster storage record. The record is
// a heap block of exactly its size, so a write past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "config_rows.h"
#include "dbtune/readers/raster_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  vlm_fuzz::ConfigRows input;
  if (!vlm_fuzz::read_config_rows(data, size, input))
    return 0;
  const char *keyword = input.keyword;
  DB_DBTUNE_ROW_LIST &rows = input.list;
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
