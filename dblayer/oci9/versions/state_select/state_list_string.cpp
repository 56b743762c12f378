#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/choice.h"
#include "logfiles/id_tables.h"
#include "versions/state_select/lineage_text.h"
#include "versions/state_select/state_list_logfiles.h"
#include "vlm_dblog.h"
#include "vlm_dbversions.h"
#include "vlm_env.h"

namespace
{

constexpr int32_t kListLimit = 150;
constexpr int32_t kThresholdCap = 999;

// VLMTHRESHOLD as a decimal count: 0 when absent, not a number or negative;
// at most 999.
int32_t read_threshold()
{
  const char *setting = VLS_getenv("VLMTHRESHOLD");
  if (!setting)
    return 0;
  char *end = nullptr;
  errno = 0;
  const long value = std::strtol(setting, &end, 10);
  if (end == setting || value < 0)
    return 0;
  return value > kThresholdCap || errno == ERANGE ? kThresholdCap : static_cast<int32_t>(value);
}

StateListLogfiles *lists_of(DB_INSTANCE *instance)
{
  if (!instance->state_lists) {
    instance->state_lists = new (std::nothrow) StateListLogfiles;
    db_instance_keep_release(instance, DB_PART_STATE_LISTS, db_state_list_logfiles_free);
  }
  return instance->state_lists;
}

// A new temporary log file of the ids, keyed by VLM_STATE_ID.
int32_t park_ids(DB_INSTANCE *instance, const int32_t *ids, int32_t count, VL_LOGINFO *logfile)
{
  *logfile = VL_LOGINFO{};
  std::memcpy(logfile->tag, "LoG", 4);
  if (int32_t status = DB_log_make_name(instance, logfile->logfile_name); status != 0)
    return status;
  logfile->flags = DB_LOG_TABLE_TARGET | DB_LOG_DELETE_IMMEDIATE;
  logfile->registration_id = -1;
  logfile->registration.reg_id = -1;
  std::strcpy(logfile->registration.rowid_column, "VLM_STATE_ID");
  VL_LOG descriptor = 0;
  if (int32_t status = DB_log_open(instance, logfile, DB_LOG_OPEN_CLEAR, &descriptor);
      status != 0) {
    return status;
  }
  int32_t status = DB_log_add_id_list(instance, descriptor, ids, count);
  const int32_t closed = DB_log_close(instance, descriptor);
  if (status == 0)
    status = closed;
  if (status != 0)
    DB_log_delete(instance, logfile->logfile_name);
  return status;
}

int32_t logfile_text(DB_INSTANCE *instance, const VL_LOGINFO &logfile, char **out)
{
  char id_table[DB_QUALIFIED_NAME_SIZE];
  char hint[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_data_table_name(instance, &logfile, instance->user_name, id_table);
  db_make_logdata_table_for_index_hint(instance, &logfile, hint);
  const DbDecimal data_id(logfile.logfile_data_id);
  if (!db_log_has_data_id_column(logfile)) {
    return db_lineage_text(
        {{"SELECT /*+ USE_HASH (", hint, ") */ DISTINCT vlm_row_id "}, {"FROM ", id_table}}, out);
  }
  return db_lineage_text({{"SELECT /*+ USE_HASH (", hint, ") */ DISTINCT vlm_row_id "},
                          {"FROM ", id_table},
                          {" WHERE ", id_table, ".logfile_data_id = ", data_id.c_str()}},
                         out);
}

} // namespace

extern "C" VL_ERROR_CODE DB_state_list_string(DB_INSTANCE *instance, const int32_t *ids,
                                              int32_t count, DB_STATE_LIST_MAKER list_maker,
                                              char **out)
{
  *out = nullptr;
  StateListLogfiles *lists = lists_of(instance);
  if (!lists)
    return -12;
  if (lists->threshold < 0)
    lists->threshold = read_threshold();
  if (count < lists->threshold || count < kListLimit)
    return list_maker(ids, count, out);
  if (int32_t status = db_state_list_logfiles_sweep(instance); status != 0)
    return status;
  StateListLogfile parked{};
  if (int32_t status = park_ids(instance, ids, count, &parked.logfile); status != 0)
    return status;
  char *text = nullptr;
  int32_t status = logfile_text(instance, parked.logfile, &text);
  if (status == 0) {
    parked.text = text;
    try {
      lists->live.push_back(parked);
    } catch (const std::bad_alloc &) {
      status = -12;
    }
  }
  if (status != 0) {
    std::free(text);
    DB_log_delete(instance, parked.logfile.logfile_name);
    return status;
  }
  *out = text;
  return 0;
}

extern "C" VL_ERROR_CODE DB_state_list_string_free(DB_INSTANCE *instance, char *text)
{
  if (instance->state_lists && text) {
    for (StateListLogfile &parked : instance->state_lists->live) {
      if (parked.text == text)
        parked.text = nullptr;
    }
  }
  std::free(text);
  return instance->state_lists ? db_state_list_logfiles_sweep(instance) : 0;
}

int32_t db_state_list_logfiles_sweep(DB_INSTANCE *instance)
{
  auto &live = instance->state_lists->live;
  int32_t first_failure = 0;
  for (auto parked = live.begin(); parked != live.end();) {
    if (parked->text) {
      ++parked;
      continue;
    }
    if (int32_t status = DB_log_delete(instance, parked->logfile.logfile_name); status != 0) {
      if (first_failure == 0)
        first_failure = status;
      ++parked;
      continue;
    }
    parked = live.erase(parked);
  }
  return first_failure;
}

void db_state_list_logfiles_free(DB_INSTANCE *instance)
{
  if (!instance->state_lists)
    return;
  for (StateListLogfile &parked : instance->state_lists->live)
    parked.text = nullptr;
  db_state_list_logfiles_sweep(instance);
  delete instance->state_lists;
  instance->state_lists = nullptr;
}
