// Row-id columns of Oracle Spatial tables.
#include "layers/sdo_layers/sdo_rowid_column.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbtable_ddl.h"
#include "vlm_dbversions.h"

namespace
{

constexpr int32_t kNotRegistered = -220;
constexpr int32_t kColumnExists = -291;
constexpr int32_t kNoData = 1403;
constexpr int32_t kColumnSize = 32;
constexpr const char *kObjectId = "OBJECTID";

// The primary key's columns: its constraint is joined to the index that
// enforces it, so other unique indexes of the table are not taken for it.
constexpr const char *kPrimaryKeyColumns =
    "SELECT aic.column_name FROM all_indexes ai, all_constraints ac, all_ind_columns aic WHERE "
    "(ai.owner = :owner and ai.table_name = :table_name and ai.uniqueness = :uniqueness and "
    "ac.owner = :owner and ac.table_name = :table_name and ac.constraint_type = :cons_type and "
    "ac.index_name = ai.index_name) and aic.index_name = ai.index_name";
// The columns of the table's unique indexes of one column.
constexpr const char *kUniqueIndexColumns =
    "SELECT aic.column_name FROM all_indexes ai, all_ind_columns aic WHERE (ai.owner = :owner "
    "and ai.table_name = :table_name and ai.uniqueness = :uniqueness) and aic.index_name = "
    "ai.index_name and (SELECT count(*) FROM all_ind_columns one WHERE one.index_owner = "
    "ai.owner and one.index_name = ai.index_name) = 1";

// The unique index "R<id>_VLM_ROWID_UK" of the OBJECTID column, in the
// table's schema; it keeps row ids unique, so its failure is the caller's.
int32_t objectid_index(DB_INSTANCE *instance, const std::string &table, int32_t registration_id)
{
  char index[DB_QUALIFIED_NAME_SIZE];
  db_make_business_rowid_index_name(registration_id, nullptr, index);
  const std::string ddl =
      std::string("CREATE UNIQUE INDEX ") + index + " on " + table + " (" + kObjectId + ") ";
  return db_execute_ddlsql(instance, ddl.c_str(), 1, DB_EXEC_RESET) == 0 ? 0 : -51;
}

// The registration of owner.table through the worker; -220 without one.
int32_t look_up(DB_INSTANCE *instance, const std::string &name, VL_REGINFO *found)
{
  const DB_INSTANCE_INIT &init = instance->init;
  if (!init.registration_find_by_name)
    return kNotRegistered;
  return init.registration_find_by_name(init.server_context, name.c_str(), found);
}

// The column of the query when it gives exactly one row, else "".
int32_t single_column(DB_INSTANCE *instance, const char *sql, const char *owner, const char *table,
                      bool primary_key, std::string *column)
{
  column->clear();
  char owner_value[DB_OWNER_NAME_SIZE], table_value[DB_TABLE_NAME_SIZE];
  char uniqueness[] = "UNIQUE", cons_type[] = "P";
  std::snprintf(owner_value, sizeof owner_value, "%s", owner);
  std::snprintf(table_value, sizeof table_value, "%s", table);
  char names[2][kColumnSize + 1] = {};
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = primary_key ? 4 : 3;
  sda.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t status = db_sda_define_array_by_pos(&sda, 1, names, kColumnSize + 1, SQLT_STR, nullptr,
                                              nullptr, kColumnSize + 1, nullptr);
  const std::pair<const char *, char *> binds[] = {{":owner", owner_value},
                                                   {":table_name", table_value},
                                                   {":uniqueness", uniqueness},
                                                   {":cons_type", cons_type}};
  for (int32_t i = 0; i < (primary_key ? 4 : 3) && status == 0; ++i) {
    status = db_sda_bind_by_name(&sda, binds[i].first, binds[i].second,
                                 static_cast<int32_t>(std::strlen(binds[i].second)) + 1, SQLT_STR,
                                 nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 2);
  const int32_t rows = db_sda_get_rpc(&sda);
  if (status != 0 && status != kNoData) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    VLS_print_vlmerr(instance->log, 0, "db_sqltype_find_rowid_column:: OCI Exec/Fetc error (%d).\n",
                     error.code);
    dberr(instance, error);
    db_sda_free(&sda);
    return status < 0 ? status : -51;
  }
  db_sda_free(&sda);
  if (rows == 1)
    *column = names[0];
  return 0;
}

VL_COLUMN_DEF objectid_column()
{
  VL_COLUMN_DEF column{};
  std::snprintf(column.column_name, sizeof column.column_name, "%s", kObjectId);
  column.vlm_type = 2;
  column.size = 38;
  column.nulls_allowed = 0;
  column.row_id_type = 3;
  return column;
}

} // namespace

int32_t db_sqltype_validate_rowid_column(DB_INSTANCE *instance, const char *owner,
                                         const char *table, const char *column, int32_t *usable)
{
  *usable = 0;
  if (!db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(table, DB_TABLE_NAME_SIZE) ||
      !db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE)) {
    return -66;
  }
  const std::string sql = std::string("SELECT ") + column + " FROM " + owner + "." + table;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  DB_PARAM_DESC param{};
  if (status == 0)
    status = db_sda_describe_params(&sda, &param, 1);
  if (status != 0) {
    if (status > 0) {
      dberr(instance, db_sda_oci_error(&sda));
      status = -51;
    }
    db_sda_free(&sda);
    return status;
  }
  db_sda_free(&sda);
  VL_COLUMN_DEF mapped{};
  int32_t fetch_size = 0, fetch_type = 0;
  if (db_map_dbms_to_vlm_type(instance, column, param.data_type, param.data_size, param.precision,
                              param.scale, param.nullable, param.charset_form, &mapped, &fetch_size,
                              &fetch_type) != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "S_validate_rowid_column::Error mapping rowid column data-type\n");
    return -53;
  }
  if (mapped.vlm_type != 2 && !db_is_unconstrained_number(param))
    return -53;
  *usable = 1;
  return 0;
}

int32_t db_sqltype_find_rowid_column(DB_INSTANCE *instance, const char *owner, const char *table,
                                     VL_REGINFO *registration)
{
  if (!db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(table, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  VL_REGINFO found{};
  const int32_t looked_up = look_up(instance, std::string(owner) + "." + table, &found);
  if (looked_up != 0 && looked_up != kNotRegistered)
    return looked_up;
  if (looked_up == 0 && (found.flags & DB_REG_HAS_ROWID) && found.rowid_column[0])
    return 0;
  for (bool primary_key : {true, false}) {
    std::string column;
    if (int32_t status =
            single_column(instance, primary_key ? kPrimaryKeyColumns : kUniqueIndexColumns, owner,
                          table, primary_key, &column);
        status != 0) {
      return status;
    }
    if (column.empty())
      continue;
    int32_t usable = 0;
    const int32_t status =
        db_sqltype_validate_rowid_column(instance, owner, table, column.c_str(), &usable);
    if (status != 0 && status != -53)
      return status;
    if (usable) {
      std::snprintf(registration->rowid_column, sizeof registration->rowid_column, "%s",
                    column.c_str());
      registration->flags |= DB_REG_HAS_ROWID;
      return 0;
    }
  }
  return 0;
}

int32_t db_sqltype_add_objectid_column(DB_INSTANCE *instance, const char *table,
                                       const char *adds_table, VL_REGINFO *registration)
{
  if (!db_is_plain_object_name(table) ||
      ((registration->flags & VL_REG_MULTIVERSION) && !db_is_plain_object_name(adds_table))) {
    return -66;
  }
  VL_REGINFO found{};
  const int32_t looked_up = look_up(instance, table, &found);
  if (looked_up != 0 && looked_up != kNotRegistered)
    return looked_up;
  if ((looked_up == 0 && (found.flags & DB_REG_HAS_ROWID)) ||
      (registration->flags & DB_REG_HAS_ROWID)) {
    return 0;
  }
  const VL_COLUMN_DEF column = objectid_column();
  const bool had_column = registration->rowid_column[0] != '\0';
  int32_t status = DB_table_add_column(instance, table, &column);
  if (status != 0 && status != kColumnExists)
    return status;
  const bool created = status == 0;
  if (created)
    registration->flags |= DB_REG_HAS_ROWID | DB_REG_SYSTEM_ROWID;
  if (registration->flags & VL_REG_MULTIVERSION) {
    status = DB_table_add_column(instance, adds_table, &column);
    if (status != 0 && status != kColumnExists)
      return status;
    if (registration->imv_view_name[0]) {
      if ((status = DB_registered_table_delete_imv_view(instance, registration)) != 0 ||
          (status = DB_registered_table_create_imv_view(instance, registration)) != 0) {
        return status;
      }
    }
  }
  if (created || !had_column)
    std::snprintf(registration->rowid_column, sizeof registration->rowid_column, "%s", kObjectId);
  // The index is named by the registration id: a table not registered yet
  // gets it once the id is known (db_sqltype_add_objectid_index).
  if (!created || registration->reg_id <= 0)
    return 0;
  return objectid_index(instance, table, registration->reg_id);
}

bool db_sqltype_objectid_index_pending(const VL_REGINFO &before, const VL_REGINFO &after)
{
  return before.reg_id <= 0 && !(before.flags & DB_REG_SYSTEM_ROWID) &&
         (after.flags & DB_REG_SYSTEM_ROWID) && std::strcmp(after.rowid_column, kObjectId) == 0;
}

int32_t db_sqltype_add_objectid_index(DB_INSTANCE *instance, const char *owner, const char *table,
                                      int32_t registration_id)
{
  if (!db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(table, DB_TABLE_NAME_SIZE)) {
    return -66;
  }
  if (registration_id <= 0)
    return -65;
  return objectid_index(instance, std::string(owner) + "." + table, registration_id);
}
