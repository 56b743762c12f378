// The block of one keyword read from the storage keyword file.
#include "dbtune/file/keyword_block_read.h"

#include <strings.h>

#include "core/db_sda.h"
#include "core/instance.h"
#include "dbtune/file/block_parser.h"
#include "dbtune/file/block_scan.h"
#include "dbtune/file/keyword_file.h"

int32_t db_read_dbtuneFile_paramsForAKeyword(DB_INSTANCE *instance, const char *keyword,
                                             const char *file_name,
                                             DB_LAYER_CONFIG *layer_config,
                                             DB_LOGFILE_CONFIG *logfile_config,
                                             DB_RASTER_CONFIG *raster_config)
{
  const std::string home = db_dbtune_home(instance);
  if (home.empty()) {
    db_transaction_rollback(instance);
    VLS_print_vlmerr(instance->log, 0, "ERROR: Get VLMHOME environment variable Read Error.\n");
    return DB_DBTUNE_FILE_MISSING;
  }
  if (!db_dbtune_plain_name(file_name))
    return DB_DBTUNE_FILE_MISSING;
  DbtuneFile file = db_dbtune_open_read(db_dbtune_file_path(home, file_name));
  if (!file)
    return DB_DBTUNE_FILE_MISSING;
  char line[DB_DBTUNE_LINE_SIZE];
  const int32_t status = db_dbtune_scan_blocks(
      file.get(), line,
      [&](const char *found) {
        S_init_layer_config(layer_config);
        S_init_logfile_config(logfile_config);
        S_init_raster_config(raster_config);
        return strcasecmp(found, keyword) == 0;
      },
      [&](const char *found, bool *stop) {
        *stop = true;
        return S_parse_keyword_block(instance, file.get(), layer_config, logfile_config,
                                     raster_config, 1, found, nullptr, line);
      });
  if (status != 0)
    VLS_print_vlmerr(instance->log, 0, "ERROR: db_read_dbtuneFile_paramsForAKeyword() (ret = %d)\n",
                     status);
  return status;
}
