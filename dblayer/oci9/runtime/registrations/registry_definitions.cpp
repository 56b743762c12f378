// Registrations written through the server package vlm.registry_util. None
// commits or ends the connection's transaction.
#include <cstring>
#include <string>

#include "core/definition_binds.h"
#include "core/instance.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_dbregistry.h"

namespace
{

constexpr const char *kInsertBlock =
    "DECLARE registration  vlm.registry_util.registration_record_t; BEGIN /* Velmor plsql */ "
    "registration.registration_id := :registration_id; registration.table_name := :table_name; "
    "registration.owner := :owner; registration.rowid_column := :rowid_column; "
    "registration.description := :description; registration.object_flags := :object_flags; "
    "registration.registration_date := :registration_date; registration.config_keyword := "
    ":config_keyword; registration.minimum_id := :minimum_id; registration.imv_view_name := "
    ":imv_view_name; vlm.registry_util.insert_registration (registration); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";

constexpr const char *kUpdateBlock =
    "DECLARE registration  vlm.registry_util.registration_record_t; BEGIN /* Velmor plsql */ "
    "registration.registration_id := :registration_id; registration.rowid_column := "
    ":rowid_column; registration.description := :description; registration.object_flags := "
    ":object_flags; registration.config_keyword := :config_keyword; registration.minimum_id := "
    ":minimum_id; registration.imv_view_name := :imv_view_name; "
    "vlm.registry_util.update_registration (registration); :sql_code := vlm.vlm_util.VL_SUCCESS; "
    "EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";

constexpr const char *kDeleteBlock =
    "BEGIN /* Velmor plsql */ vlm.registry_util.delete_registration(:registration_id); :sql_code "
    ":= vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string "
    ":= SQLERRM; END;";

constexpr const char *kRenameBlock =
    "BEGIN /* Velmor plsql */ vlm.registry_util.change_registration_table_name (:table_name, "
    ":registration_id); :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN "
    ":sql_code := SQLCODE; :error_string := SQLERRM; END;";

constexpr int32_t kHasRowidColumn = 0x1;

bool has_rowid_column(const VL_REGINFO &registration)
{
  return (registration.flags & kHasRowidColumn) != 0;
}

// The bound text of a fixed field, never read past its end.
std::string field(const char *text, size_t size)
{
  return std::string(text, strnlen(text, size));
}

template <size_t N> std::string field(const char (&text)[N])
{
  return field(text, N);
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_sp_registry_def_insert(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  DB_instance_clear_xerr(instance);
  int32_t now = 0;
  if (VL_ERROR_CODE status = DB_dbms_current_time(instance, &now); status != 0)
    return status;
  const bool rowid_column = has_rowid_column(*registration);
  DefinitionBinds binds;
  binds.integer(":registration_id", registration->reg_id);
  binds.text(":table_name", field(registration->table_name));
  binds.text(":owner", field(registration->owner));
  binds.text(":rowid_column", field(registration->rowid_column), !rowid_column);
  binds.text(":description", field(registration->description));
  binds.integer(":object_flags", registration->flags);
  binds.integer(":registration_date", now);
  binds.text(":config_keyword", field(registration->config_keyword));
  binds.integer(":minimum_id", static_cast<int32_t>(registration->minimum_id), !rowid_column);
  binds.text(":imv_view_name", field(registration->imv_view_name));
  return db_package_call(instance, kInsertBlock, binds.data(), binds.count(),
                         "Error executing stored procedure vlm.registry_util.insert_registration");
}

VL_ERROR_CODE DB_sp_registry_def_update(DB_INSTANCE *instance, const VL_REGINFO *registration)
{
  DB_instance_clear_xerr(instance);
  DefinitionBinds binds;
  binds.integer(":registration_id", registration->reg_id);
  binds.text(":rowid_column", field(registration->rowid_column), !has_rowid_column(*registration));
  binds.text(":description", field(registration->description));
  binds.integer(":object_flags", registration->flags);
  binds.text(":config_keyword", field(registration->config_keyword));
  binds.integer(":minimum_id", static_cast<int32_t>(registration->minimum_id),
                !(registration->flags & DB_REG_SYSTEM_ROWIDS));
  binds.text(":imv_view_name", field(registration->imv_view_name));
  return db_package_call(instance, kUpdateBlock, binds.data(), binds.count(),
                         "Error executing stored procedure vlm.registry_util.update_registration");
}

VL_ERROR_CODE DB_sp_registry_def_delete(DB_INSTANCE *instance, int32_t registration_id)
{
  DB_instance_clear_xerr(instance);
  DefinitionBinds binds;
  binds.integer(":registration_id", registration_id);
  return db_package_call(instance, kDeleteBlock, binds.data(), binds.count(),
                         "Error executing stored procedure vlm.registry_util.delete_registration");
}

VL_ERROR_CODE DB_sp_registry_def_change_table_name(DB_INSTANCE *instance, int32_t registration_id,
                                                   const char *table)
{
  DB_instance_clear_xerr(instance);
  DefinitionBinds binds;
  binds.text(":table_name", field(table, DB_TABLE_NAME_SIZE));
  binds.integer(":registration_id", registration_id);
  return db_package_call(
      instance, kRenameBlock, binds.data(), binds.count(),
      "Error executing stored procedure vlm.registry_util.change_registration_table_name");
}

} // extern "C"
