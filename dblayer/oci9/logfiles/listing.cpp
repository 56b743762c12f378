// Rows of an owner's catalogue read into VL_LOGINFO records, with the
// registration and layer of each log file's table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "logfiles/catalog.h"
#include "logfiles/held.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"

namespace
{

constexpr int32_t kBatch = 100;
constexpr const char *kColumns =
    "SELECT logfile_name, logfile_id, logfile_data_id,registration_id, flags, session_tag ";
constexpr const char *kIdTableColumns = ",logfile_data_db, logfile_data_owner, logfile_data_table ";
constexpr const char *kSelectByName =
    "SELECT logfile_name, logfile_id, logfile_data_id, registration_id, flags, session_tag, "
    "logfile_data_db, logfile_data_owner, logfile_data_table FROM %s.vlm_logfiles WHERE "
    "logfile_name = :log_name";

// The fetched rows of one fetch.
template <int32_t N> struct Rows {
  char names[N][DB_TABLE_NAME_SIZE];
  int32_t ids[N], data_ids[N], registration_ids[N], flags[N], session_tags[N];
  char data_dbs[N][DB_OWNER_NAME_SIZE];
  char data_owners[N][DB_OWNER_NAME_SIZE];
  char data_tables[N][DB_QUALIFIED_NAME_SIZE];
  int16_t data_db_nulls[N], data_owner_nulls[N], data_table_nulls[N];
};
using Batch = Rows<kBatch>;

struct ByNameBuffer {
  LogHeldHead head;
  char key[DB_TABLE_NAME_SIZE];
  Rows<1> row;
};

int32_t define_text(DB_SDA *sda, int32_t position, void *texts, int32_t size, int16_t *nulls)
{
  return db_sda_define_array_by_pos(sda, position, texts, size, SQLT_STR, nulls, nullptr,
                                    static_cast<uint32_t>(size), nullptr);
}

int32_t define_int(DB_SDA *sda, int32_t position, int32_t *values)
{
  return db_sda_define_array_by_pos(sda, position, values, sizeof(int32_t), SQLT_INT, nullptr,
                                    nullptr, sizeof(int32_t), nullptr);
}

template <int32_t N> int32_t define_rows(DB_SDA *sda, Rows<N> *r, bool id_table_columns)
{
  int32_t s = define_text(sda, 1, r->names, DB_TABLE_NAME_SIZE, nullptr);
  int32_t *ints[] = {r->ids, r->data_ids, r->registration_ids, r->flags, r->session_tags};
  for (int32_t i = 0; i < 5 && s == 0; ++i)
    s = define_int(sda, i + 2, ints[i]);
  if (id_table_columns) {
    if (s == 0)
      s = define_text(sda, 7, r->data_dbs, DB_OWNER_NAME_SIZE, r->data_db_nulls);
    if (s == 0)
      s = define_text(sda, 8, r->data_owners, DB_OWNER_NAME_SIZE, r->data_owner_nulls);
    if (s == 0)
      s = define_text(sda, 9, r->data_tables, DB_QUALIFIED_NAME_SIZE, r->data_table_nulls);
  }
  return s;
}

// The registration (and, of a layer log file, the layer) of the record's
// table; left empty when not found.
void add_registration_data(DB_INSTANCE *instance, VL_LOGINFO *loginfo)
{
  const DB_INSTANCE_INIT &init = instance->init;
  if (!init.registration_find_by_id ||
      init.registration_find_by_id(init.server_context, loginfo->registration_id,
                                   &loginfo->registration) != 0) {
    std::memset(&loginfo->registration, 0, sizeof loginfo->registration);
    return;
  }
  const VL_REGINFO &r = loginfo->registration;
  std::snprintf(loginfo->table_name, sizeof loginfo->table_name, "%.*s.%.*s",
                DB_OWNER_NAME_SIZE - 1, r.owner, DB_TABLE_NAME_SIZE - 1, r.table_name);
  if (!(loginfo->flags & DB_LOG_LAYER_TARGET))
    return;
  VL_LAYERINFO *layer = nullptr;
  if (DB_layer_get_info_by_table_name(instance, nullptr, r.table_name, nullptr, r.owner, &layer) ==
          0 &&
      layer) {
    std::snprintf(loginfo->spatial_column, sizeof loginfo->spatial_column, "%s",
                  layer->spatial_column);
    DB_LOG_LAYER_ID(loginfo) = layer->layer_id;
  }
}

template <int32_t N>
VL_LOGINFO record_of(DB_INSTANCE *instance, const char *owner, const Rows<N> &r, int32_t i,
                     bool id_table_columns)
{
  VL_LOGINFO loginfo{};
  std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "%s.%s", owner, r.names[i]);
  loginfo.logfile_id = r.ids[i];
  loginfo.logfile_data_id = r.data_ids[i];
  loginfo.registration_id = r.registration_ids[i];
  loginfo.flags = r.flags[i];
  loginfo.session_tag = static_cast<uint32_t>(r.session_tags[i]);
  if (id_table_columns) {
    if (r.data_owner_nulls[i] != -1)
      std::snprintf(loginfo.idtable_owner, sizeof loginfo.idtable_owner, "%s", r.data_owners[i]);
    if (r.data_table_nulls[i] != -1)
      std::snprintf(loginfo.idtable_name, sizeof loginfo.idtable_name, "%s", r.data_tables[i]);
  }
  add_registration_data(instance, &loginfo);
  return loginfo;
}

// Takes the first `rows` rows of a batch.
int32_t take_rows(DB_INSTANCE *instance, const char *owner, const Batch &r, int32_t rows,
                  bool id_table_columns, VL_LOGINFO **loginfos, int32_t *count)
{
  for (int32_t i = 0; i < rows; ++i) {
    if (!id_table_columns && (r.flags[i] & (DB_LOG_STANDALONE_TABLE | DB_LOG_SESSION_TABLE)))
      continue;
    if (int32_t status = db_log_append_record(loginfos, count,
                                              record_of(instance, owner, r, i, id_table_columns));
        status != 0) {
      return status;
    }
  }
  return 0;
}

} // namespace

DbLogRecords::~DbLogRecords()
{
  std::free(loginfos);
}

int32_t db_log_append_record(VL_LOGINFO **loginfos, int32_t *count, const VL_LOGINFO &loginfo)
{
  auto *grown = static_cast<VL_LOGINFO *>(
      std::realloc(*loginfos, sizeof(VL_LOGINFO) * static_cast<std::size_t>(*count + 1)));
  if (!grown)
    return -12;
  grown[*count] = loginfo;
  *loginfos = grown;
  ++*count;
  return 0;
}

int32_t db_log_select_logfiles(DB_INSTANCE *instance, const char *owner, const char *where,
                               const char *bound_name, int32_t id_table_columns,
                               VL_LOGINFO **loginfos, int32_t *count)
{
  if (!owner || !owner[0])
    owner = instance->user_name;
  if (!db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE))
    return -66;
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_vlm_logfiles_table_name(owner, table);
  std::string sql =
      std::string(kColumns) + (id_table_columns ? kIdTableColumns : "") + " FROM " + table;
  if (where && where[0])
    sql += std::string(" WHERE ") + where;

  auto rows = std::make_unique<Batch>();
  char key[DB_TABLE_NAME_SIZE] = {};
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = bound_name ? 1 : 0;
  sda.defines_requested = id_table_columns ? 9 : 6;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t status = define_rows(&sda, rows.get(), id_table_columns);
  if (status == 0 && bound_name) {
    std::snprintf(key, sizeof key, "%s", bound_name);
    status = db_sda_bind_by_name(&sda, ":log_name", key, sizeof key, SQLT_STR, nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, kBatch);
  int32_t seen = 0;
  while (status == 0 || status == 1403) {
    const int32_t processed = db_sda_get_rpc(&sda);
    if (int32_t taken =
            take_rows(instance, owner, *rows, processed - seen, id_table_columns, loginfos, count);
        taken != 0) {
      db_sda_free(&sda);
      return taken;
    }
    seen = processed;
    if (status == 1403) {
      db_sda_free(&sda);
      return 0;
    }
    status = db_sda_fetch(&sda, kBatch);
  }
  const DB_ORA_ERROR error = db_sda_oci_error(&sda);
  db_sda_free(&sda);
  if (error.code == 942)
    return -37;
  dberr(instance, error);
  return -51;
}

int32_t db_log_select_by_name(DB_INSTANCE *instance, const char *owner, const char *name,
                              VL_LOGINFO **loginfos, int32_t *count)
{
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_LOG_SELECT_BY_NAME];
  int32_t prepared = 0;
  if (int32_t status =
          db_log_held_open(instance, slot, owner, db_log_statement(kSelectByName, owner), 1, 9,
                           sizeof(ByNameBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *b = static_cast<ByNameBuffer *>(slot->buffer);
  if (prepared && (define_rows(&slot->statement, &b->row, true) != 0 ||
                   db_sda_bind_by_name(&slot->statement, ":log_name", b->key, sizeof b->key,
                                       SQLT_STR, nullptr, nullptr) != 0)) {
    return db_held_cursor_fail(instance, slot);
  }
  std::snprintf(b->key, sizeof b->key, "%s", name);
  db_log_trace_kind(instance, 1);
  const int32_t status = db_sda_execute_and_fetch(&slot->statement, 1);
  if (status == 0) {
    const VL_LOGINFO loginfo = record_of(instance, owner, b->row, 0, true);
    db_held_cursor_done(instance, slot, true);
    return db_log_append_record(loginfos, count, loginfo);
  }
  const DB_ORA_ERROR error =
      status == 1403 ? DB_ORA_ERROR{1403, {}} : db_sda_oci_error(&slot->statement);
  db_held_cursor_done(instance, slot, true);
  if (error.code == 1403)
    return 0;
  if (error.code == 942)
    return -37;
  dberr(instance, error);
  return -51;
}
