// Catalogue rows of log files: the next id, insert, rename and delete, each
// in a held cursor of the connection. Every write is an autonomous block
// and commits apart from the caller's transaction.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"
#include "logfiles/held.h"
#include "vlm_dblog.h"

namespace
{

constexpr const char *kNextId = "SELECT %s.vlm_logfile_lid_gen.NEXTVAL FROM DUAL";
constexpr const char *kDeleteByName =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ DELETE FROM "
    "%s.vlm_logfiles WHERE logfile_name = :log_name; COMMIT; EXCEPTION WHEN OTHERS THEN "
    "ROLLBACK; RAISE; END; ";
constexpr const char *kDeleteSharedIds =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ DELETE FROM "
    "%s.vlm_logfile_data WHERE logfile_data_id = :data_id; COMMIT; EXCEPTION WHEN OTHERS THEN "
    "ROLLBACK; RAISE; END; ";
constexpr const char *kInsertRow =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ INSERT INTO %s "
    "(logfile_name,logfile_id,logfile_data_id,registration_id,flags,session_tag, "
    "logfile_data_db,logfile_data_owner,logfile_data_table) VALUES "
    "(:name,:id,:data_id,:reg_id,:flags,:ses_tag, :data_db, :data_owner, :data_table); COMMIT; "
    "EXCEPTION WHEN OTHERS THEN ROLLBACK; RAISE; END; ";
constexpr const char *kRenameRow =
    "DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN /* Velmor plsql */ UPDATE %s SET "
    "logfile_name = :logfile_name WHERE logfile_id = :log_id; COMMIT; EXCEPTION WHEN OTHERS "
    "THEN ROLLBACK; RAISE; END; ";

enum Kind : int32_t { kSelect = 1, kUpdate = 2, kDelete = 3, kInsert = 4 };

struct IdBuffer {
  LogHeldHead head;
  int32_t id;
};

struct NameBuffer {
  LogHeldHead head;
  char name[DB_TABLE_NAME_SIZE];
};

struct DataIdBuffer {
  LogHeldHead head;
  int32_t data_id;
};

struct RenameBuffer {
  LogHeldHead head;
  char name[DB_TABLE_NAME_SIZE];
  int32_t id;
};

struct InsertBuffer {
  LogHeldHead head;
  char name[DB_TABLE_NAME_SIZE];
  int32_t id, data_id, reg_id, flags, ses_tag;
  char data_db[DB_OWNER_NAME_SIZE];
  int16_t data_db_null;
  char data_owner[DB_OWNER_NAME_SIZE];
  char data_table[DB_QUALIFIED_NAME_SIZE];
};

int32_t bind_text(DB_SDA *sda, const char *name, char *text, int32_t size,
                  int16_t *indicator = nullptr)
{
  return db_sda_bind_by_name(sda, name, text, size, SQLT_STR, indicator, nullptr);
}

int32_t bind_int(DB_SDA *sda, const char *name, int32_t *value)
{
  return db_sda_bind_by_name(sda, name, value, sizeof *value, SQLT_INT, nullptr, nullptr);
}

// Runs a prepared write once; a failure is recorded and gives -51.
int32_t run_write(DB_INSTANCE *instance, HeldCursor *slot, int32_t kind)
{
  db_log_trace_kind(instance, kind);
  int32_t status = db_sda_execute_stmt(&slot->statement, 1, DB_EXEC_DEFAULT);
  if (status < 0) {
    dberr(instance, db_sda_oci_error(&slot->statement));
    status = -51;
  } else {
    status = 0;
  }
  db_held_cursor_done(instance, slot, true);
  return status;
}

// Readies a slot and binds it when it was prepared now.
// The statement is format with `object` (the owner, or a table of the owner).
template <typename Buffer, typename Bind>
int32_t open_slot(DB_INSTANCE *instance, int32_t index, const char *owner, const char *format,
                  const char *object, int32_t binds, int32_t defines, Bind bind, HeldCursor **slot)
{
  *slot = &instance->cursor_cache.held[index];
  int32_t prepared = 0;
  if (int32_t status = db_log_held_open(instance, *slot, owner, db_log_statement(format, object),
                                        binds, defines, sizeof(Buffer), &prepared);
      status != 0) {
    return status;
  }
  if (prepared && bind(&(*slot)->statement, static_cast<Buffer *>((*slot)->buffer)) != 0)
    return db_held_cursor_fail(instance, *slot);
  return 0;
}

} // namespace

int32_t db_log_next_logfile_id(DB_INSTANCE *instance, const char *owner, int32_t *id)
{
  if (!id)
    return -66;
  DB_instance_clear_xerr(instance);
  *id = 0;
  HeldCursor *slot = nullptr;
  int32_t status = open_slot<IdBuffer>(
      instance, DB_HELD_LOG_NEXT_ID, owner, kNextId, owner, 0, 1,
      [](DB_SDA *sda, IdBuffer *b) {
        return db_sda_define_by_pos(sda, 1, &b->id, sizeof b->id, SQLT_INT, nullptr, nullptr,
                                    nullptr);
      },
      &slot);
  if (status != 0)
    return status == -66 ? -66 : -51;
  db_log_trace_kind(instance, kSelect);
  status = db_sda_execute_and_fetch(&slot->statement, 1);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&slot->statement));
    db_held_cursor_done(instance, slot, true);
    return -51;
  }
  *id = static_cast<IdBuffer *>(slot->buffer)->id;
  db_held_cursor_done(instance, slot, true);
  return 0;
}

int32_t db_log_insert_logfile_row(DB_INSTANCE *instance, const char *owner, const char *name,
                                  VL_LOGINFO *loginfo)
{
  int32_t id = 0;
  if (int32_t status = db_log_next_logfile_id(instance, owner, &id); status != 0)
    return status == -51 && instance->error.ext_error == 2289 ? -37 : status;

  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_vlm_logfiles_table_name(owner, table);
  HeldCursor *slot = nullptr;
  int32_t status = open_slot<InsertBuffer>(
      instance, DB_HELD_LOG_INSERT_ROW, owner, kInsertRow, table, 9, 0,
      [](DB_SDA *sda, InsertBuffer *b) {
        b->data_db_null = -1;
        int32_t s = bind_text(sda, ":name", b->name, sizeof b->name);
        if (s == 0)
          s = bind_int(sda, ":id", &b->id);
        if (s == 0)
          s = bind_int(sda, ":data_id", &b->data_id);
        if (s == 0)
          s = bind_int(sda, ":reg_id", &b->reg_id);
        if (s == 0)
          s = bind_int(sda, ":flags", &b->flags);
        if (s == 0)
          s = bind_int(sda, ":ses_tag", &b->ses_tag);
        if (s == 0)
          s = bind_text(sda, ":data_db", b->data_db, sizeof b->data_db, &b->data_db_null);
        if (s == 0)
          s = bind_text(sda, ":data_owner", b->data_owner, sizeof b->data_owner);
        if (s == 0)
          s = bind_text(sda, ":data_table", b->data_table, sizeof b->data_table);
        return s;
      },
      &slot);
  if (status != 0)
    return status;

  auto *b = static_cast<InsertBuffer *>(slot->buffer);
  std::snprintf(b->name, sizeof b->name, "%s", name);
  b->id = b->data_id = id;
  b->reg_id = loginfo->registration_id;
  b->ses_tag = (loginfo->flags & DB_LOG_PERSISTENT) ? 0 : instance->logfiles.session_tag;
  b->flags = loginfo->flags;
  std::snprintf(b->data_owner, sizeof b->data_owner, "%s", loginfo->idtable_owner);
  std::snprintf(b->data_table, sizeof b->data_table, "%s", loginfo->idtable_name);

  const int32_t session_tag = b->ses_tag;
  db_log_trace_kind(instance, kInsert);
  if (db_sda_execute_stmt(&slot->statement, 1, DB_EXEC_DEFAULT) < 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&slot->statement);
    db_held_cursor_done(instance, slot, true);
    if (error.code == 942 || std::strstr(error.text, "942"))
      return -37;
    dberr(instance, error);
    return -51;
  }
  db_held_cursor_done(instance, slot, true);
  std::snprintf(loginfo->logfile_name, sizeof loginfo->logfile_name, "%s", name);
  loginfo->logfile_id = loginfo->logfile_data_id = id;
  loginfo->session_tag = static_cast<uint32_t>(session_tag);
  return 0;
}

int32_t db_log_rename_logfile_row(DB_INSTANCE *instance, const char *name, int32_t logfile_id)
{
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], plain[DB_TABLE_NAME_SIZE];
  if (int32_t status = db_log_split_name(instance, name, nullptr, database, owner, plain);
      status != 0) {
    return status;
  }
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_vlm_logfiles_table_name(owner, table);
  HeldCursor *slot = nullptr;
  if (int32_t status = open_slot<RenameBuffer>(
          instance, DB_HELD_LOG_RENAME_ROW, owner, kRenameRow, table, 2, 0,
          [](DB_SDA *sda, RenameBuffer *b) {
            int32_t s = bind_text(sda, ":logfile_name", b->name, sizeof b->name);
            return s == 0 ? bind_int(sda, ":log_id", &b->id) : s;
          },
          &slot);
      status != 0) {
    return status;
  }
  auto *b = static_cast<RenameBuffer *>(slot->buffer);
  std::snprintf(b->name, sizeof b->name, "%s", plain);
  b->id = logfile_id;
  return run_write(instance, slot, kUpdate);
}

int32_t db_log_delete_row_by_name(DB_INSTANCE *instance, const char *owner, const char *name)
{
  HeldCursor *slot = nullptr;
  if (int32_t status = open_slot<NameBuffer>(
          instance, DB_HELD_LOG_DELETE_BY_NAME, owner, kDeleteByName, owner, 1, 0,
          [](DB_SDA *sda, NameBuffer *b) {
            return bind_text(sda, ":log_name", b->name, sizeof b->name);
          },
          &slot);
      status != 0) {
    return status;
  }
  std::snprintf(static_cast<NameBuffer *>(slot->buffer)->name, DB_TABLE_NAME_SIZE, "%s", name);
  return run_write(instance, slot, kDelete);
}

int32_t db_log_delete_shared_ids(DB_INSTANCE *instance, const char *owner, int32_t data_id)
{
  HeldCursor *slot = nullptr;
  if (int32_t status = open_slot<DataIdBuffer>(
          instance, DB_HELD_LOG_DELETE_SHARED_IDS, owner, kDeleteSharedIds, owner, 1, 0,
          [](DB_SDA *sda, DataIdBuffer *b) { return bind_int(sda, ":data_id", &b->data_id); },
          &slot);
      status != 0) {
    return status;
  }
  static_cast<DataIdBuffer *>(slot->buffer)->data_id = data_id;
  return run_write(instance, slot, kDelete);
}
