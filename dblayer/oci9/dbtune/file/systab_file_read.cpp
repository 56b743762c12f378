// The storage clauses of the system tables read from the keyword's block of
// the keyword file, while the keyword table does not exist; kept for
// core/systables/ as the library loads.
#include <cstdio>
#include <memory>

#include "core/systables/systab_file_read.h"
#include "dbtune/file/keyword_block_read.h"

namespace
{

// The keyword's block of the keyword file into the record.
int32_t read_file(DB_INSTANCE *instance, const char *keyword, const char *file_name,
                  DB_SYSTAB_CONFIG *record)
{
  struct Records {
    DB_LAYER_CONFIG layer;
    DB_LOGFILE_CONFIG logfile;
    DB_RASTER_CONFIG raster;
  };
  auto records = std::make_unique<Records>();
  S_init_layer_config(&records->layer);
  S_init_logfile_config(&records->logfile);
  S_init_raster_config(&records->raster);
  const int32_t status = db_read_dbtuneFile_paramsForAKeyword(
      instance, keyword, file_name, &records->layer, &records->logfile, &records->raster);
  if (status != 0)
    return status;
  const DB_LAYER_CONFIG &layer = records->layer;
  // The clauses in the record's order.
  const char *clauses[] = {layer.B_STORAGE,
                           layer.B_INDEX_USER,
                           layer.B_INDEX_ROWID,
                           layer.STATES_TABLE,
                           layer.STATES_INDEX,
                           layer.STATE_LINEAGES_TABLE,
                           layer.STATE_LINEAGES_INDEX,
                           layer.VERSIONS_TABLE,
                           layer.VERSIONS_INDEX,
                           layer.MVTABLES_MODIFIED_TABLE,
                           layer.MVTABLES_MODIFIED_INDEX,
                           layer.XML_INDEX_TAGS_TABLE,
                           layer.XML_INDEX_TAGS_INDEX};
  int32_t slot = 0;
  for (const char *clause : clauses)
    std::snprintf(record->clauses[slot++], DB_SYSTAB_CLAUSE_SIZE, "%s", clause);
  record->hit_count = db_systab_hit_count(layer.found_count);
  return 0;
}

[[maybe_unused]] const bool kept = db_systab_keep_file_read(read_file);

} // namespace
