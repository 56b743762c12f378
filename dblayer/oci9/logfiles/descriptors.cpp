// The connection's list of open log files, temporary log-file names and the
// look-ups by descriptor id and by name.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "logfiles/catalog.h"
#include "logfiles/open_files.h"
#include "vlm_dblog.h"

namespace
{

constexpr int32_t kTargetBits = DB_LOG_TABLE_TARGET | DB_LOG_LAYER_TARGET;

} // namespace

int32_t db_log_add_descriptor(DB_INSTANCE *instance, const VL_LOGINFO *loginfo, int32_t mode,
                              int32_t open, int32_t *id)
{
  auto *d = static_cast<DB_LOGFILE_DESC *>(std::calloc(1, sizeof(DB_LOGFILE_DESC)));
  if (!d)
    return -12;
  DB_LOGFILE_STATE &state = instance->logfiles;
  d->id = ++state.descriptor_counter;
  d->loginfo = *loginfo;
  d->mode = mode;
  d->open = open;
  db_sda_init(instance, &d->statement);
  db_sda_init(instance, &d->delete_statement);
  d->next = state.open_logfiles;
  state.open_logfiles = d;
  db_instance_keep_release(instance, DB_PART_OPEN_LOGFILES, db_log_free_descriptors);
  if (id)
    *id = d->id;
  return 0;
}

DB_LOGFILE_DESC *db_log_find_descriptor(DB_INSTANCE *instance, int32_t id)
{
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (d->id == id && !d->closed && d->open)
      return d;
  }
  return nullptr;
}

bool db_log_descriptor_is(DB_INSTANCE *instance, const DB_LOGFILE_DESC *d, const char *owner,
                          const char *name)
{
  char database[DB_OWNER_NAME_SIZE], d_owner[DB_OWNER_NAME_SIZE], d_name[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, d->loginfo.logfile_name, nullptr, database, d_owner, d_name) !=
      0) {
    return false;
  }
  return std::strcmp(d_owner, owner) == 0 && std::strcmp(d_name, name) == 0;
}

void db_log_free_descriptor(DB_INSTANCE *instance, DB_LOGFILE_DESC *d)
{
  for (int32_t kind : {DB_LOG_INSERT_SHARED, DB_LOG_INSERT_SESSION}) {
    HeldCursor *slot = db_log_insert_slot(instance, kind);
    if (slot->buffer && static_cast<DB_LOG_ID_BATCH *>(slot->buffer)->writer == d)
      static_cast<DB_LOG_ID_BATCH *>(slot->buffer)->writer = nullptr;
  }
  db_sda_free(&d->statement);
  db_sda_free(&d->delete_statement);
  db_log_free_delete_binds(d);
  for (DB_LOGFILE_DESC **link = &instance->logfiles.open_logfiles; *link; link = &(*link)->next) {
    if (*link == d) {
      *link = d->next;
      break;
    }
  }
  std::free(d);
}

void db_log_free_descriptors(DB_INSTANCE *instance)
{
  while (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles)
    db_log_free_descriptor(instance, d);
}

void db_log_merge_flags(int32_t *descriptor_flags, int32_t *record_flags)
{
  *descriptor_flags = (*descriptor_flags & ~kTargetBits) | (*record_flags & kTargetBits);
  *record_flags = *descriptor_flags;
}

int32_t db_log_is_open(DB_INSTANCE *instance, const char *logfile)
{
  if (!instance->logfiles.enabled || !logfile)
    return 0;
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, logfile, nullptr, database, owner, name) != 0)
    return 0;
  for (DB_LOGFILE_DESC *d = instance->logfiles.open_logfiles; d; d = d->next) {
    if (d->open && !d->closed && db_log_descriptor_is(instance, d, owner, name))
      return 1;
  }
  return 0;
}

extern "C" VL_ERROR_CODE DB_log_make_name(DB_INSTANCE *instance, char *name)
{
  DB_LOGFILE_STATE &state = instance->logfiles;
  if (!state.enabled)
    return -44;
  if (!name)
    return -65;
  // A tag can come back (a workerless client's tag repeats after a restart
  // in the same second slot, a dead session's rows wait for their purge):
  // names whose catalogue row still lives are passed over.
  for (;;) {
    char plain[32]; // "XX", the tag and the counter
    std::snprintf(plain, sizeof plain, "XX%.8d_%d", state.session_tag,
                  state.temporary_name_counter);
    ++state.temporary_name_counter;
    DbLogRecords rows;
    const int32_t status =
        db_log_select_by_name(instance, instance->user_name, plain, &rows.loginfos, &rows.count);
    if (status != 0 && status != -37)
      return status;
    if (rows.count == 0) {
      std::snprintf(name, VL_LOG_NAME_SIZE, "%s.%s", instance->user_name, plain);
      return 0;
    }
  }
}

extern "C" VL_ERROR_CODE DB_log_get_by_fdes(DB_INSTANCE *instance, VL_LOG descriptor,
                                            VL_LOGINFO *loginfo)
{
  DB_instance_clear_xerr(instance);
  if (!instance->logfiles.enabled)
    return -44;
  if (descriptor == 0)
    return -45;
  if (!loginfo)
    return -66;
  const DB_LOGFILE_DESC *d = db_log_find_descriptor(instance, descriptor);
  if (!d)
    return -45;
  *loginfo = d->loginfo;
  return 0;
}
