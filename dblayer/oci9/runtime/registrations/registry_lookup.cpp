// Registrations read from VLM.TABLE_REGISTRY by id or by owner and table,
// each query kept in a held cursor.
#include <cstring>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "runtime/registrations/registry_rows.h"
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

// The fetched row and the query's keys.
struct RegistryBuffer {
  RegistryBatch<1> row;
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
    int32_t status = db_registry_rows_define(&slot->statement, &buffer->row);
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
    db_registry_rows_fill(buffer->row, 0, registration);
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
