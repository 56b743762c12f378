// The defaults pre-pass of the keyword file import.
#include <strings.h>

#include "core/db_sda.h"
#include "core/instance.h"
#include "dbtune/file/block_parser.h"
#include "dbtune/file/block_scan.h"
#include "dbtune/file/keyword_file.h"
#include "dbtune/import/file_to_table.h"

int32_t S_read_default_configKeywordParam(DB_INSTANCE *instance, const char *file_name,
                                          DB_LAYER_CONFIG *layer_config,
                                          DB_LOGFILE_CONFIG *logfile_config,
                                          DB_RASTER_CONFIG *raster_config)
{
  const std::string home = db_dbtune_home(instance);
  if (home.empty()) {
    db_transaction_rollback(instance);
    VLS_print_vlmerr(instance->log, 0,
                     "S_read_default_configKeywordParam() EV_vlm_dir Read Error.\n");
    return DB_DBTUNE_FILE_MISSING;
  }
  const std::string path = db_dbtune_plain_name(file_name) ? db_dbtune_file_path(home, file_name)
                                                           : std::string();
  DbtuneFile file = path.empty() ? nullptr : db_dbtune_open_read(path);
  if (!file) {
    db_transaction_rollback(instance);
    VLS_print_vlmerr(instance->log, 0,
                     "S_read_default_configKeywordParam() \nError: Opening DBTUNE file(%s).\n",
                     path.c_str());
    return DB_DBTUNE_FILE_MISSING;
  }
  S_init_layer_config(layer_config);
  S_init_logfile_config(logfile_config);
  S_init_raster_config(raster_config);
  char line[DB_DBTUNE_LINE_SIZE];
  return db_dbtune_scan_blocks(
      file.get(), line,
      [](const char *keyword) {
        return strncasecmp(keyword, "DEFAULTS", 8) == 0 ||
               strncasecmp(keyword, "LOGFILE_DEFAULTS", 16) == 0;
      },
      [&](const char *keyword, bool *) {
        return S_parse_keyword_block(instance, file.get(), layer_config, logfile_config,
                                     raster_config, 1, keyword, nullptr, line);
      });
}
