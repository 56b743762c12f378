// The import of the storage keyword file.
#include "dbtune/import/file_to_table.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

#include "core/db_sda.h"
#include "core/instance.h"
#include "dbtune/defaults/defaults_insert.h"
#include "dbtune/defaults/param_flags.h"
#include "dbtune/file/block_parser.h"
#include "dbtune/file/block_scan.h"
#include "dbtune/file/keyword_file.h"
#include "dbtune/import/defaults_merge.h"
#include "dbtune/load/block_load.h"

namespace
{

constexpr int32_t kOutOfMemory = -12;

bool begins(const char *text, const char *prefix)
{
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// One set of the three storage records.
struct Records {
  DB_LAYER_CONFIG layer;
  DB_LOGFILE_CONFIG logfile;
  DB_RASTER_CONFIG raster;

  void reset()
  {
    S_init_layer_config(&layer);
    S_init_logfile_config(&logfile);
    S_init_raster_config(&raster);
  }
};

struct RowsHolder {
  DB_DBTUNE_ROW_LIST rows{};
  ~RowsHolder()
  {
    db_free_dbtune_rows(&rows);
  }
};

// The block's UI_TEXT row, added empty when it has none (not for the
// network and topology keywords); the UI_TEXT flag of DEFAULTS,
// LOGFILE_DEFAULTS and TALLY_MULTI_BINARY set when it has one. 0 or -12.
int32_t complete_ui_text(const char *keyword, DB_DBTUNE_ROW_LIST *rows,
                         DB_DBTUNE_PARAM_SEEN *seen)
{
  bool has_text = false;
  for (int32_t i = 0; i < rows->count && !has_text; ++i)
    has_text = begins(rows->parameter_name[i], "UI_TEXT");
  if (!has_text && !begins(keyword, "NETWORK_DEFAULTS") && !begins(keyword, "TOPOLOGY_DEFAULTS")) {
    if (S_add_dbtune_row(rows, keyword, "UI_TEXT", "") != 0)
      return kOutOfMemory;
    has_text = true;
  }
  if (!has_text)
    return 0;
  for (const char *owner : {"DEFAULTS", "LOGFILE_DEFAULTS", "TALLY_MULTI_BINARY"}) {
    if (begins(keyword, owner))
      seen->flags[db_dbtune_param_flag(owner, "UI_TEXT")] = 1;
  }
  return 0;
}

// The blocks' rows, sent a few hundred at a time: a failing row is the
// first in file order, and the rows after it are never kept.
class BlockRows
{
public:
  explicit BlockRows(DB_INSTANCE *instance) : batch_(instance) {}

  // Queues a parsed block, sending the rows once there are enough.
  int32_t add(const DB_DBTUNE_ROW_LIST *rows, const Records &records, DB_DBTUNE_ROW *failed_row,
              DB_DBTUNE_PARAM_SEEN *seen)
  {
    if (rows->count == 0)
      return 0;
    if (!prepared_) {
      if (int32_t status = batch_.prepare(DB_DBTUNE_BLOCK_PREPARE_MESSAGE); status != 0)
        return status;
      prepared_ = true;
    }
    db_dbtune_queue_block(batch_.instance(), &batch_, rows, &records.layer, &records.logfile,
                          &records.raster, seen);
    return batch_.size() >= kRowsPerExecution ? flush(failed_row) : 0;
  }
  int32_t flush(DB_DBTUNE_ROW *failed_row)
  {
    const int32_t status = batch_.flush(failed_row);
    if (status != 0)
      db_dbtune_log_block_failure(batch_.instance());
    return status;
  }

private:
  static constexpr int32_t kRowsPerExecution = 500;
  DbtuneInsertBatch batch_;
  bool prepared_ = false;
};

// Parses, completes and queues one block; the rows queued before are sent
// first when it cannot be parsed, so that their failure comes first.
int32_t load_block(DB_INSTANCE *instance, FILE *stream, char *line, const char *keyword,
                   Records *current, const Records &defaults, DB_DBTUNE_ROW_LIST *rows,
                   BlockRows *block_rows, DB_DBTUNE_ROW *failed_row, DB_DBTUNE_PARAM_SEEN *seen)
{
  db_free_dbtune_rows(rows);
  current->reset();
  int32_t status = S_parse_keyword_block(instance, stream, &current->layer, &current->logfile,
                                         &current->raster, 0, keyword, rows, line, failed_row);
  if (status == 0) {
    if (!begins(keyword, "DEFAULTS") && !begins(keyword, "LOGFILE_DEFAULTS"))
      db_dbtune_merge_defaults(keyword, &current->layer, &current->logfile, &defaults.layer,
                               &defaults.logfile);
    status = complete_ui_text(keyword, rows, seen);
  }
  if (status != 0) {
    const int32_t earlier = block_rows->flush(failed_row);
    return earlier != 0 ? earlier : status;
  }
  return block_rows->add(rows, *current, failed_row, seen);
}

int32_t fail(DB_INSTANCE *instance, int32_t status)
{
  VLS_print_vlmerr(instance->log, 0,
                   "WARNING: Rollback all DBTUNE table inserts.\n         Import data using admin "
                   "command vlmdbtune \n\n");
  db_transaction_rollback(instance);
  return status;
}

} // namespace

int32_t db_copy_dbtune_FileToTable(DB_INSTANCE *instance, const char *file_name,
                                   DB_DBTUNE_ROW *failed_row, int32_t file_required)
{
  const std::string home = db_dbtune_home(instance);
  if (home.empty()) {
    db_transaction_rollback(instance);
    VLS_print_vlmerr(instance->log, 0, "db_copy_dbtune_FileToTable() EV_vlm_dir Read Error.\n");
    return DB_DBTUNE_FILE_MISSING;
  }
  if (!db_dbtune_plain_name(file_name)) {
    db_transaction_rollback(instance);
    VLS_print_vlmerr(instance->log, 0,
                     "db_copy_dbtune_FileToTable() \nError: Opening DBTUNE file(%s).\n",
                     file_name ? file_name : "");
    return DB_DBTUNE_FILE_MISSING;
  }
  DB_DBTUNE_PARAM_SEEN seen{};
  DB_DBTUNE_KEYWORD_COMPLETE complete{};
  auto defaults = std::make_unique<Records>();
  auto current = std::make_unique<Records>();
  // A value too long for its field is met again, and its row named, by
  // the pass over every block.
  if (int32_t status = S_read_default_configKeywordParam(instance, file_name, &defaults->layer,
                                                         &defaults->logfile, &defaults->raster);
      status != 0 && status != DB_DBTUNE_FILE_MISSING && status != DB_DBTUNE_VALUE_TOO_LONG) {
    return status;
  }
  const std::string path = db_dbtune_file_path(home, file_name);
  DbtuneFile file = db_dbtune_open_read(path);
  if (!file && file_required != 0) {
    db_transaction_rollback(instance);
    VLS_print_vlmerr(instance->log, 0,
                     "db_copy_dbtune_FileToTable() \nError: Opening DBTUNE file(%s).\n",
                     path.c_str());
    return DB_DBTUNE_FILE_MISSING;
  }
  if (!file) {
    VLS_print_vlmerr(instance->log, 0,
                     "WARNING: File %s is not found in %s directory.\n\t Inserting the default "
                     "values.\n",
                     file_name, home.c_str());
    S_insert_dbtuneTab_defaults_data(instance, file_name, &complete, failed_row, &seen);
    db_transaction_commit(instance);
    return DB_DBTUNE_FILE_MISSING;
  }

  RowsHolder rows;
  BlockRows block_rows(instance);
  char line[DB_DBTUNE_LINE_SIZE];
  int32_t status = db_dbtune_scan_blocks(
      file.get(), line, [](const char *) { return true; },
      [&](const char *keyword, bool *) {
        return load_block(instance, file.get(), line, keyword, current.get(), *defaults,
                          &rows.rows, &block_rows, failed_row, &seen);
      });
  file.reset();
  // Rows still queued came before whatever ended the walk.
  if (int32_t sent = block_rows.flush(failed_row); sent != 0)
    status = sent;
  if (status != 0)
    return fail(instance, status);
  db_dbtune_mark_complete(&seen, &complete, DbtuneCompleteRule::Import);
  if (std::ranges::any_of(complete.flags, [](int32_t flag) { return flag == 0; })) {
    status = S_insert_dbtuneTab_defaults_data(instance, file_name, &complete, failed_row, &seen);
    if (status != 0)
      return fail(instance, status);
  }
  return db_transaction_commit(instance);
}
