// Optimizer hints that name the indexes of a log file's id table.
#include <cstdio>
#include <cstring>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "logfiles/catalog.h"
#include "logfiles/choice.h"
#include "vlm_dblog.h"

namespace
{

enum class Kind { Session, Standalone, Pool, Shared, None };

Kind kind_of(const DB_INSTANCE *instance, const VL_LOGINFO *l)
{
  if (l->pool_id > 0 && (l->flags & (DB_LOG_SESSION_TABLE | DB_LOG_STANDALONE_TABLE)))
    return Kind::Pool;
  if (l->flags & DB_LOG_SESSION_TABLE)
    return Kind::Session;
  if (l->flags & DB_LOG_STANDALONE_TABLE)
    return Kind::Standalone;
  const DB_LOGFILE_STATE &state = instance->logfiles;
  if (state.max_standalone_tables != 0 || state.session_tables_allowed != 0)
    return Kind::None;
  return Kind::Shared;
}

// The owner part of the record's name (the current user's when none).
void owner_of(DB_INSTANCE *instance, const VL_LOGINFO *l, char *owner)
{
  char database[DB_OWNER_NAME_SIZE], name[DB_TABLE_NAME_SIZE];
  if (db_log_split_name(instance, l->logfile_name, nullptr, database, owner, name) != 0)
    std::snprintf(owner, DB_OWNER_NAME_SIZE, "%.*s", DB_OWNER_NAME_SIZE - 1, instance->user_name);
}

} // namespace

void db_make_logfile_data_index_hint(DB_INSTANCE *instance, const VL_LOGINFO *l, char *hint)
{
  const int32_t size = DB_QUALIFIED_NAME_SIZE * 4;
  hint[0] = '\0';
  char owner[DB_OWNER_NAME_SIZE], table[DB_QUALIFIED_NAME_SIZE];
  owner_of(instance, l, owner);
  db_make_logfile_data_table_name(instance, l, owner, table);
  const int32_t id = instance->connection_id;
  switch (kind_of(instance, l)) {
  case Kind::Session:
    std::snprintf(hint, size,
                  "INDEX(%s %s.VLM_LOGSESSION_%d_IDX1) INDEX(%s %s.VLM_LOGSESSION_%d_IDX2)", table,
                  owner, id, table, owner, id);
    break;
  case Kind::Standalone:
    std::snprintf(hint, size, "INDEX(%s %s.VLM_LOGDATA_%d_%d_IDX1)", table, owner, id,
                  instance->logfiles.standalone_serial);
    break;
  case Kind::Pool:
    std::snprintf(hint, size, "INDEX(%s VLM.VLM_LOGPOOL_%d_IDX1) INDEX(%s VLM.VLM_LOGPOOL_%d_IDX2)",
                  table, l->pool_id, table, l->pool_id);
    break;
  case Kind::Shared:
    std::snprintf(hint, size,
                  "INDEX(%s %s.VLM_LOGFILE_DATA_IDX1) INDEX(%s %s.VLM_LOGFILE_DATA_IDX2)", table,
                  owner, table, owner);
    break;
  case Kind::None:
    break;
  }
}

void db_make_logdata_table_for_index_hint(DB_INSTANCE *instance, const VL_LOGINFO *l, char *table)
{
  const int32_t id = instance->connection_id;
  table[0] = '\0';
  switch (kind_of(instance, l)) {
  case Kind::Session:
    std::snprintf(table, DB_QUALIFIED_NAME_SIZE, "VLM_SESSION_%d", id);
    break;
  case Kind::Standalone:
    std::snprintf(table, DB_QUALIFIED_NAME_SIZE, "VLM_LOGDATA%d_%d", id,
                  instance->logfiles.standalone_serial);
    break;
  case Kind::Pool:
    std::snprintf(table, DB_QUALIFIED_NAME_SIZE, "VLM_LOGPOOL_%d", l->pool_id);
    break;
  case Kind::Shared:
    std::snprintf(table, DB_QUALIFIED_NAME_SIZE, "VLM_LOGFILE_DATA");
    break;
  case Kind::None:
    break;
  }
}

void db_make_logdata_index_for_index_hint(DB_INSTANCE *instance, const VL_LOGINFO *l, int32_t which,
                                          char *index)
{
  const int32_t id = instance->connection_id;
  const int32_t n = which == 1 ? 1 : 2;
  index[0] = '\0';
  switch (kind_of(instance, l)) {
  case Kind::Session:
    std::snprintf(index, DB_QUALIFIED_NAME_SIZE, "VLM_LOGSESSION_%d_IDX%d", id, n);
    break;
  case Kind::Standalone:
    std::snprintf(index, DB_QUALIFIED_NAME_SIZE, "VLM_LOGDATA_%d_%d_IDX1", id,
                  instance->logfiles.standalone_serial);
    break;
  case Kind::Pool:
    std::snprintf(index, DB_QUALIFIED_NAME_SIZE, "VLM_LOGPOOL_%d_IDX%d", l->pool_id, n);
    break;
  case Kind::Shared:
    std::snprintf(index, DB_QUALIFIED_NAME_SIZE, "VLM_LOGFILE_DATA_IDX%d", n);
    break;
  case Kind::None:
    break;
  }
}
