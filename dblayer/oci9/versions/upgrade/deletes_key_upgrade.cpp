#include "versions/upgrade/deletes_key_upgrade.h"

#include "core/db_sda.h"
#include "core/names/object_names.h"
#include "dbtune/layer_config.h"
#include "versions/upgrade/upgrade_log.h"
#include "vlm_dbnames.h"

namespace
{

constexpr int32_t kNoSuchConstraint = 2431;
constexpr int32_t kNoPrimaryKeyToDisable = 2433;
constexpr int32_t kNoSuchConstraintToDrop = 2443;
constexpr int32_t kNoPrimaryKeyToDrop = 2441;
constexpr int32_t kTableMissing = 942;

int32_t run(DB_INSTANCE *instance, const std::string &sql)
{
  return db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_DEFAULT);
}

} // namespace

int32_t S_delta_cons_create_storage(DB_INSTANCE *instance, std::string &statement)
{
  DB_LAYER_CONFIG config;
  S_init_layer_config(&config);
  if (int32_t status = db_read_layer_config(instance, &config, "DEFAULTS"); status != 0)
    return status;
  if (config.found_count < 1)
    return -87;
  if (const char *clause = db_layer_config_clause(&config, config.D_INDEX_STATE_ROWID))
    statement += std::string(" USING INDEX ") + clause;
  return 0;
}

int32_t S_upgrade_deletes_constraint(DB_INSTANCE *instance, const VL_REGINFO &registration)
{
  const char *owner = registration.owner;
  if (!db_is_plain_identifier(owner, DB_OWNER_NAME_SIZE))
    return -66;
  const int32_t id = registration.reg_id;
  const std::string table = std::string(owner) + ".D" + std::to_string(id);
  const std::string key = "D" + std::to_string(id) + "_PK";

  std::string sql = "ALTER TABLE " + table + " DISABLE CONSTRAINT " + key;
  int32_t disabled = run(instance, sql);
  if (disabled == kNoSuchConstraint) {
    S_printf_upgrade("Constraint %s.D%d_PK on deletes table %s.D%d not found. %d \n %s \n", owner,
                     id, owner, id, kNoSuchConstraint, sql.c_str());
    sql = "ALTER TABLE " + table + " DISABLE PRIMARY KEY";
    disabled = run(instance, sql);
    if (disabled == kNoPrimaryKeyToDisable)
      S_printf_upgrade("Primary Key Constraint not defined on deletes table %s.D%d %d \n %s \n",
                       owner, id, kNoPrimaryKeyToDisable, sql.c_str());
  }
  if (disabled == 0) {
    sql = "ALTER TABLE " + table + " DROP CONSTRAINT " + key;
    if (run(instance, sql) == kNoSuchConstraintToDrop) {
      S_printf_upgrade("Constraint %s.D%d_PK does not exist on deletes table %s.D%d %d \n %s \n",
                       owner, id, owner, id, kNoSuchConstraintToDrop, sql.c_str());
      sql = "ALTER TABLE " + table + " DROP PRIMARY KEY";
      if (run(instance, sql) == kNoPrimaryKeyToDrop)
        S_printf_upgrade("Primary Key Constraint not defined on deletes table %s.D%d %d \n %s \n",
                         owner, id, kNoPrimaryKeyToDrop, sql.c_str());
    }
  }
  sql = "ALTER TABLE " + table + " ADD CONSTRAINT " + key +
        " PRIMARY KEY (deleted_at,vlm_deletes_row_id,vlm_state_id)";
  S_delta_cons_create_storage(instance, sql);
  if (int32_t added = run(instance, sql); added != 0) {
    if (added == kTableMissing)
      S_printf_upgrade("Error creating constraint on %s.D%d %d. %s.D%d does not exist \n %s \n",
                       owner, id, kTableMissing, owner, id, sql.c_str());
    else
      S_printf_upgrade("Error creating constraint on %s.D%d %d. Invalid storage parameters \n %s "
                       "\n",
                       owner, id, added, sql.c_str());
    return added;
  }
  sql = "ANALYZE TABLE " + table + " COMPUTE STATISTICS";
  if (int32_t analyzed = run(instance, sql); analyzed != 0)
    S_printf_upgrade("Failed to analyze table %s.D%d %d.  \n %s \n", owner, id, analyzed,
                     sql.c_str());
  return 0;
}
