// The reader of the state compression's rollback segment.
#include "dbtune/readers/compress_config.h"

#include <cstdio>
#include <strings.h>

#include "dbtune/readers/keyword_rows.h"

int32_t db_read_compress_config(DB_INSTANCE *instance, DB_COMPRESS_CONFIG *config)
{
  *config = DB_COMPRESS_CONFIG{};
  return db_read_keyword_rows(
      instance, "DEFAULTS", "DEFAULTS", [&](const DB_DBTUNE_ROW_LIST &rows) {
        for (int32_t i = 0; i < rows.count; ++i) {
          if (strcasecmp(rows.parameter_name[i], "COMPRESS_ROLLBACK_SEGMENT") != 0)
            continue;
          std::snprintf(config->COMPRESS_ROLLBACK_SEGMENT, sizeof config->COMPRESS_ROLLBACK_SEGMENT,
                        "%s", rows.config_string[i]);
          config->found = 1;
        }
      });
}
