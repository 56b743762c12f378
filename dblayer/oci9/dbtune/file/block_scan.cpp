// The walk over keyword blocks.
#include "dbtune/file/block_scan.h"

#include "dbtune/file/block_parser.h"

int32_t db_dbtune_scan_blocks(FILE *stream, char *line,
                              const std::function<bool(const char *keyword)> &wanted,
                              const std::function<int32_t(const char *keyword, bool *stop)> &block)
{
  char keyword[DB_DBTUNE_NAME_SIZE];
  bool stop = false;
  while (!stop && std::fgets(line, DB_DBTUNE_LINE_SIZE, stream)) {
    if (!db_dbtune_block_keyword(line, keyword) || !wanted(keyword))
      continue;
    if (!std::fgets(line, DB_DBTUNE_LINE_SIZE, stream))
      break;
    if (int32_t status = block(keyword, &stop); status != 0)
      return status;
  }
  return 0;
}
