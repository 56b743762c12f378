// Registrations read from VLM.TABLE_REGISTRY by id or by owner and table,
// each query kept in a held cursor.
#include <cstring>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/value_conversions.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistry.h"
#include "vlm_errlog.h"

namespace
{

constexpr const char *kById =
    "SELECT registration_id,table_name,owner,       rowid_column,description,object_flags,      "
    " registration_date,config_keyword,       minimum_id,imv_view_name FROM  VLM.table_registry "
    "WHERE registration_id = :id";
constexpr const char *kByName =
    "SELECT registration_id,table_name,owner,       rowid_column,description,object_flags,      "
    " registration_date,config_keyword,       minimum_id,imv_view_name FROM  VLM.table_registry "
    "WHERE owner = :owner AND table_name = :table_name";
constexpr int32_t kTraceSelect = 1;

// The fetched row, its null indicators and the query's keys.
struct RegistryBuffer {
  int32_t registration_id;
  char table_name[sizeof(VL_REGINFO::table_name)];
  char owner[sizeof(VL_REGINFO::owner)];
  char rowid_column[sizeof(VL_REGINFO::rowid_column)];
  char description[sizeof(VL_REGINFO::description)];
  int32_t object_flags;
  int32_t registration_date;
  char config_keyword[sizeof(VL_REGINFO::config_keyword)];
  int32_t minimum_id;
  char imv_view_name[sizeof(VL_REGINFO::imv_view_name)];
  int16_t rowid_column_null;
  int16_t description_null;
  int16_t config_keyword_null;
  int16_t minimum_id_null;
  int16_t imv_view_name_null;
  int32_t key_id;
  char key_owner[DB_OWNER_NAME_SIZE];
  char key_table[DB_TABLE_NAME_SIZE];
};

struct Query {
  int32_t slot;
  const char *sql;
  int32_t binds;
  const char *log_line;
};

constexpr Query kQueryById{DB_HELD_REGISTRY_BY_ID, kById, 1,
                           "Error in S_query_registry_table_by_id(), SQL: %s\n"};
constexpr Query kQueryByName{DB_HELD_REGISTRY_BY_NAME, kByName, 2,
                             "Error in S_query_registry_table_by_name(), SQL: %s\n"};

int32_t define_text(DB_SDA *sda, int32_t position, char *text, int32_t size, int16_t *indicator)
{
  return db_sda_define_by_pos(sda, position, text, size, SQLT_STR, indicator, nullptr, nullptr);
}

int32_t define_integer(DB_SDA *sda, int32_t position, int32_t *value, int16_t *indicator)
{
  return db_sda_define_by_pos(sda, position, value, sizeof *value, SQLT_INT, indicator, nullptr,
                              nullptr);
}

int32_t define_row(DB_SDA *sda, RegistryBuffer *b)
{
  int32_t status = define_integer(sda, 1, &b->registration_id, nullptr);
  if (status == 0)
    status = define_text(sda, 2, b->table_name, sizeof b->table_name, nullptr);
  if (status == 0)
    status = define_text(sda, 3, b->owner, sizeof b->owner, nullptr);
  if (status == 0)
    status = define_text(sda, 4, b->rowid_column, sizeof b->rowid_column, &b->rowid_column_null);
  if (status == 0)
    status = define_text(sda, 5, b->description, sizeof b->description, &b->description_null);
  if (status == 0)
    status = define_integer(sda, 6, &b->object_flags, nullptr);
  if (status == 0)
    status = define_integer(sda, 7, &b->registration_date, nullptr);
  if (status == 0) {
    status =
        define_text(sda, 8, b->config_keyword, sizeof b->config_keyword, &b->config_keyword_null);
  }
  if (status == 0)
    status = define_integer(sda, 9, &b->minimum_id, &b->minimum_id_null);
  if (status == 0) {
    status =
        define_text(sda, 10, b->imv_view_name, sizeof b->imv_view_name, &b->imv_view_name_null);
  }
  return status;
}

void fill_record(const RegistryBuffer &b, VL_REGINFO *r)
{
  r->reg_id = b.registration_id;
  db_copy_fetched_text(r->table_name, sizeof r->table_name, b.table_name, 0);
  db_copy_fetched_text(r->owner, sizeof r->owner, b.owner, 0);
  db_copy_fetched_text(r->rowid_column, sizeof r->rowid_column, b.rowid_column,
                       b.rowid_column_null);
  db_copy_fetched_text(r->description, sizeof r->description, b.description, b.description_null);
  r->flags = b.object_flags;
  r->registration_date = static_cast<uint32_t>(b.registration_date);
  db_copy_fetched_text(r->config_keyword, sizeof r->config_keyword, b.config_keyword,
                       b.config_keyword_null);
  r->minimum_id = b.minimum_id_null == -1 ? 1u : static_cast<uint32_t>(b.minimum_id);
  db_copy_fetched_text(r->imv_view_name, sizeof r->imv_view_name, b.imv_view_name,
                       b.imv_view_name_null);
  std::memcpy(r->tag, "ReG", 4);
}

int32_t bind_keys(DB_SDA *sda, RegistryBuffer *b, const Query &query)
{
  if (query.binds == 1)
    return db_sda_bind_by_name(sda, ":id", &b->key_id, sizeof b->key_id, SQLT_INT, nullptr,
                               nullptr);
  int32_t status = db_sda_bind_by_name(sda, ":owner", b->key_owner,
                                       static_cast<int32_t>(std::strlen(b->key_owner)), SQLT_CHR,
                                       nullptr, nullptr);
  if (status == 0) {
    status = db_sda_bind_by_name(sda, ":table_name", b->key_table,
                                 static_cast<int32_t>(std::strlen(b->key_table)), SQLT_CHR, nullptr,
                                 nullptr);
  }
  return status;
}

// Runs a look-up whose keys are in the buffer that `set_keys` fills.
template <typename SetKeys>
int32_t query_registry(DB_INSTANCE *instance, const Query &query, SetKeys set_keys,
                       VL_REGINFO *registration)
{
  HeldCursor *slot = &instance->cursor_cache.held[query.slot];
  int32_t prepared = 0;
  if (int32_t status = db_held_cursor_open(instance, slot, query.sql, query.binds, 10,
                                           sizeof(RegistryBuffer), &prepared);
      status != 0) {
    return status;
  }
  auto *buffer = static_cast<RegistryBuffer *>(slot->buffer);
  if (prepared) {
    int32_t status = define_row(&slot->statement, buffer);
    // The id is bound once; owner and table are bound at each call.
    if (status == 0 && query.binds == 1)
      status = bind_keys(&slot->statement, buffer, query);
    if (status != 0)
      return db_held_cursor_fail(instance, slot);
  }
  set_keys(buffer);
  if (query.binds != 1 && bind_keys(&slot->statement, buffer, query) != 0) {
    dberr(instance, db_sda_oci_error(&slot->statement));
    std::memset(registration, 0, sizeof *registration);
    return -51;
  }
  if (SessionTrace *trace = instance->session_trace; trace && trace->level == 2)
    trace->last_statement_type = kTraceSelect;
  std::memset(registration, 0, sizeof *registration);
  const int32_t status = db_sda_execute_and_fetch(&slot->statement, 1);
  const int32_t ora = status == 0 ? 0 : db_sda_oci_error(&slot->statement).code;
  if (ora == 0 || ora == 1406) {
    fill_record(*buffer, registration);
    db_held_cursor_done(instance, slot, false);
    return 0;
  }
  if (ora == 942)
    return -37;
  if (ora == 1403)
    return -220;
  VLS_print_vlmerr(instance->log, 0, query.log_line, query.sql);
  dberr(instance, db_sda_oci_error(&slot->statement));
  return -51;
}

} // namespace

extern "C" {

VL_ERROR_CODE DBS_registration_get_by_id(DB_INSTANCE *instance, int32_t registration_id,
                                         VL_REGINFO *registration)
{
  return query_registry(
      instance, kQueryById, [&](RegistryBuffer *b) { b->key_id = registration_id; }, registration);
}

VL_ERROR_CODE DBS_registration_get_by_name(DB_INSTANCE *instance, const char *table,
                                           VL_REGINFO *registration)
{
  char database[DB_OWNER_NAME_SIZE], owner[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  DB_table_parse_name(instance, table, database, owner, name);
  return query_registry(
      instance, kQueryByName,
      [&](RegistryBuffer *b) {
        std::strcpy(b->key_owner, owner);
        std::strcpy(b->key_table, name);
      },
      registration);
}

} // extern "C"
