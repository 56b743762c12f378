// The tables of versioned editing: versions, states and the registered
// tables modified in each state; their creation with the first rows, the
// tests with the upgrades of older layouts.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/catalog/row_count.h"
#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/systables/existence_probes.h"
#include "core/systables/state_sequence.h"
#include "core/systables/systab_builtin.h"
#include "vlm_dbstream.h"
#include "vlm_dbsystem_tables.h"
#include "vlm_dbversions.h"

namespace
{

#define DB_EXTENTS(initial, next)                                                                  \
  "STORAGE (FREELISTS 4 INITIAL " initial " NEXT " next " MINEXTENTS 1 MAXEXTENTS 200)"
constexpr const char *kVersionsIndex = "INITRANS 4 " DB_EXTENTS("128K", "128K");
constexpr const char *kVersionsTable = "INITRANS 4 " DB_EXTENTS("256K", "128K");
constexpr const char *kStatesIndex = "INITRANS 5 " DB_EXTENTS("128K", "128K");
constexpr const char *kStatesTable = "INITRANS 4 " DB_EXTENTS("1M", "128K");
constexpr const char *kModifiedClause = "INITRANS 4 " DB_EXTENTS("2M", "1M");
#undef DB_EXTENTS

constexpr int32_t kNoIndex = -64;
// The width of a version name in the layout of release 8.0.
constexpr int32_t kOldNameWidth = 32;

// The first select-list item of a query prepared as client SQL: 0 with its
// description; -37, -38 or another mapped status.
int32_t describe_first(DB_INSTANCE *instance, const std::string &sql, DB_PARAM_DESC *column)
{
  DB_STREAM stream{};
  stream.instance = instance;
  int32_t status = DB_stream_prepare_sql(&stream, sql.c_str(), 1);
  if (status == 0 && db_sda_describe_params(&stream.attribute, column, 1) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&stream.attribute);
    status = db_execute_error_to_vlm(error.code);
    if (status == 0 || status == -51) {
      dberr(instance, error);
      status = -51;
    }
  }
  db_sda_free(&stream.attribute);
  return status;
}

// A statement of the conversions: logged, committed with the DDL.
int32_t run_logged(DB_INSTANCE *instance, const char *sql)
{
  return db_execute_ddlsql(instance, sql, 1, DB_EXEC_RESET);
}

constexpr const char *kParentIds =
    "UPDATE versions outer SET    parent_version_id =          (SELECT inner.version_id           "
    "FROM   versions inner          WHERE  outer.parent_name = inner.name AND                 "
    "outer.parent_owner = inner.owner)";

// Moves a versions table of release 8.0 aside and makes the current one
// from its rows. A failure is returned and versions_80_temp kept.
int32_t convert_release_80(DB_INSTANCE *instance)
{
  for (const char *sql : {"RENAME versions TO versions_80_temp",
                          "ALTER TABLE versions_80_temp       DROP CONSTRAINT versions_uk"}) {
    if (int32_t status = run_logged(instance, sql); status != 0)
      return status;
  }
  DB_SYSTAB_CONFIG config{};
  if (int32_t read =
          DB_read_system_tab_storage_config(instance, "DATA_DICTIONARY", "dbtune.vlm", &config);
      read != 0) {
    VLS_print_vlmerr(instance->log, 0, " DB_read_system_tab_storage_config ERROR: %d\n", read);
  }
  if (int32_t status = DB_instance_versions_table_create(instance, &config); status != 0)
    return status;
  for (const char *sql :
       {"DELETE FROM versions",
        "INSERT INTO versions SELECT name,owner,ROWNUM,status,       state_id,description,       "
        "parent_name,parent_owner,       NULL,creation_time FROM   versions_80_temp",
        kParentIds}) {
    if (int32_t status = run_logged(instance, sql); status != 0)
      return status;
  }
  return run_logged(instance, "DROP TABLE versions_80_temp");
}

// Gives a versions table without version ids its ids and parent ids.
int32_t add_version_ids(DB_INSTANCE *instance)
{
  int32_t status = 0;
  for (const char *sql : {"ALTER TABLE versions ADD       (version_id  INTEGER NULL,       "
                          "parent_version_id INTEGER NULL)",
                          "UPDATE versions SET    version_id = ROWNUM", kParentIds,
                          "ALTER TABLE versions      MODIFY (version_id NOT NULL)",
                          "ALTER TABLE versions ADD CONSTRAINT versions_uk2 UNIQUE (version_id)"}) {
    if ((status = run_logged(instance, sql)) != 0)
      break;
  }
  return status;
}

// The largest id of a column: 0 for none; -37 without the table.
int32_t max_id(DB_INSTANCE *instance, const char *sql, int32_t *id)
{
  db_clear_vlm_error(instance);
  *id = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  if (status != 0) {
    const int32_t ora = db_sda_oci_error(&sda).code;
    db_sda_free(&sda);
    return ora == 942 ? -37 : status;
  }
  int16_t indicator = 0;
  status =
      db_sda_define_by_pos(&sda, 1, id, sizeof(int32_t), SQLT_INT, &indicator, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    if (error.code == 1403 || error.code == 1405) {
      status = 0;
    } else if (error.code == 942) {
      status = -37;
    } else {
      dberr(instance, error);
      status = -51;
    }
  }
  if (indicator == -1 || status != 0)
    *id = 0;
  db_sda_free(&sda);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_instance_versions_table_create(DB_INSTANCE *instance,
                                                const DB_SYSTAB_CONFIG *config)
{
  const char *index = db_systab_clause_or(config, DB_SYSTAB_VERSIONS_INDEX, kVersionsIndex);
  const std::string sql =
      std::string("CREATE TABLE versions (name VARCHAR2(64) NOT NULL, owner VARCHAR2(32) NOT "
                  "NULL, version_id INTEGER NOT NULL, status INTEGER NOT NULL, state_id INTEGER "
                  "NOT NULL, description VARCHAR2(65) NULL, parent_name VARCHAR2(64) NULL, "
                  "parent_owner VARCHAR2(32) NULL, parent_version_id INTEGER NULL, creation_time "
                  "DATE NOT NULL, CONSTRAINT versions_uk UNIQUE (name, owner) USING INDEX ") +
      index + ", CONSTRAINT versions_uk2 UNIQUE (version_id) USING INDEX " + index + ") " +
      db_systab_clause_or(config, DB_SYSTAB_VERSIONS_TABLE, kVersionsTable);
  if (int32_t status = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET); status != 0)
    return status;
  VL_VERSIONINFO version{};
  std::memcpy(version.tag, "VeR", 4);
  std::strcpy(version.name, "DEFAULT");
  std::strcpy(version.owner, "VLM");
  version.version_id = 1;
  version.access = 1;
  version.state_id = 0;
  std::strcpy(version.description, "Instance default version.");
  char name[sizeof version.name + 2];
  if (int32_t status = DB_versions_def_insert(instance, &version, 0, name); status != 0)
    return status;
  return db_execute_ddlsql(instance, "GRANT SELECT ON versions TO PUBLIC", 1, DB_EXEC_COMMIT);
}

VL_ERROR_CODE DB_instance_versions_table_exists(DB_INSTANCE *instance)
{
  DB_PARAM_DESC column{};
  int32_t status = describe_first(instance, "SELECT name FROM VLM.versions", &column);
  if (status != 0)
    return status;
  if (column.data_size == kOldNameWidth) {
    if ((status = convert_release_80(instance)) != 0)
      return status;
  }
  status = describe_first(instance, "SELECT version_id FROM VLM.versions", &column);
  return status == -38 ? add_version_ids(instance) : status;
}

VL_ERROR_CODE DB_instance_states_table_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  const char *index = db_systab_clause_or(config, DB_SYSTAB_STATES_INDEX, kStatesIndex);
  const std::string sql =
      std::string("CREATE TABLE states (state_id INTEGER NOT NULL, owner VARCHAR2(32) NOT NULL, "
                  "creation_time DATE NOT NULL, closing_time DATE, parent_state_id INTEGER NOT "
                  "NULL, lineage_name INTEGER NOT NULL, CONSTRAINT states_uk UNIQUE "
                  "(parent_state_id, lineage_name) USING INDEX ") +
      index + ",  CONSTRAINT states_pk PRIMARY KEY (state_id) USING INDEX " + index + ") " +
      db_systab_clause_or(config, DB_SYSTAB_STATES_TABLE, kStatesTable);
  if (int32_t status = db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET); status != 0)
    return status;
  VL_STATEINFO base{};
  std::memcpy(base.tag, "StA", 4);
  std::strcpy(base.owner, "VLM");
  base.closing_time = 1; // closed when made
  int32_t status = DB_states_def_insert(instance, &base);
  if (status == 0)
    status = db_execute_ddlsql(instance, "GRANT SELECT ON states TO PUBLIC", 1, DB_EXEC_COMMIT);
  int32_t exists = 0;
  if (status == 0)
    status = S_instance_nc_sequence_exists(instance, &exists);
  if (status == 0 && !exists)
    status = S_instance_nc_sequence_create(instance, 1);
  return status;
}

VL_ERROR_CODE DB_instance_states_table_exists(DB_INSTANCE *instance)
{
  VL_COLUMN_DEF column{};
  int32_t status =
      S_instance_describe_column(instance, "SELECT lineage_length FROM VLM.states", &column);
  const bool nullable = status != 0 || column.nulls_allowed;
  if (status != 0 && status != -38)
    return status;
  if (status == 0 && !nullable) {
    if ((status = db_execute_ddlsql(instance, "ALTER TABLE states MODIFY (lineage_length NULL)", 0,
                                    DB_EXEC_RESET)) != 0) {
      return status;
    }
  }
  int32_t exists = 0;
  if ((status = S_instance_nc_sequence_exists(instance, &exists)) != 0 || exists)
    return status;
  int32_t largest = 0;
  if ((status = DB_instance_get_max_state_id(instance, &largest)) != 0)
    return status;
  return S_instance_nc_sequence_create(instance, largest + 1);
}

VL_ERROR_CODE DB_instance_states_table_upgrade(DB_INSTANCE *instance)
{
  for (const char *column : {"lineage", "lineage_length"}) {
    DB_PARAM_DESC described{};
    const std::string sql = std::string("SELECT ") + column + " FROM VLM.states";
    const int32_t status = describe_first(instance, sql, &described);
    if (status == -38)
      continue;
    if (status != 0)
      return status;
    const std::string drop = std::string("ALTER TABLE states DROP (") + column + ")";
    if (int32_t dropped = db_execute_ddlsql(instance, drop.c_str(), 0, DB_EXEC_RESET);
        dropped != 0) {
      return dropped;
    }
  }
  return 0;
}

VL_ERROR_CODE DB_instance_states_constraint_exists(DB_INSTANCE *instance)
{
  int32_t count = 0;
  const int32_t status = db_count_rows(
      instance,
      "SELECT COUNT(*) FROM   all_indexes WHERE  owner = 'VLM' AND table_name = 'STATES' AND "
      "index_name = 'STATES_UK'",
      &count);
  if (status != 0)
    return -51;
  return count == 0 ? kNoIndex : 0;
}

VL_ERROR_CODE DB_instance_states_constraint_create(DB_INSTANCE *instance,
                                                   const DB_SYSTAB_CONFIG *config)
{
  const std::string sql = std::string("ALTER TABLE states ADD CONSTRAINT states_uk UNIQUE "
                                      "(parent_state_id,lineage_name) USING INDEX ") +
                          db_systab_clause_or(config, DB_SYSTAB_STATES_INDEX, kStatesIndex);
  return db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET);
}

VL_ERROR_CODE DB_instance_modified_table_create(DB_INSTANCE *instance,
                                                const DB_SYSTAB_CONFIG *config)
{
  const std::string table =
      std::string("CREATE TABLE mvtables_modified (state_id INTEGER NOT NULL, registration_id "
                  "INTEGER NOT NULL) ") +
      db_systab_clause_or(config, DB_SYSTAB_MVTABLES_MODIFIED_TABLE, kModifiedClause);
  if (int32_t status = db_execute_ddlsql(instance, table.c_str(), 0, DB_EXEC_RESET); status != 0)
    return status;
  const std::string index =
      std::string("CREATE  INDEX mvtables_modified_ix on mvtables_modified "
                  "(state_id,registration_id) ") +
      db_systab_clause_or(config, DB_SYSTAB_MVTABLES_MODIFIED_INDEX, kModifiedClause);
  if (int32_t status = db_execute_ddlsql(instance, index.c_str(), 0, DB_EXEC_RESET); status != 0)
    return status;
  return db_execute_ddlsql(instance, "GRANT SELECT ON mvtables_modified TO PUBLIC", 1,
                           DB_EXEC_COMMIT);
}

VL_ERROR_CODE DB_instance_modified_table_exists(DB_INSTANCE *instance)
{
  return S_instance_column_exists(instance, "*", "VLM.mvtables_modified");
}

VL_ERROR_CODE DB_instance_modified_table_upgrade(DB_INSTANCE *instance)
{
  if (db_execute_ddlsql(instance,
                        "ALTER TABLE mvtables_modified DROP CONSTRAINT "
                        "mvtables_modified_fk1",
                        0, DB_EXEC_RESET) == 0) {
    db_execute_ddlsql(instance,
                      "ALTER TABLE mvtables_modified DROP CONSTRAINT mvtables_modified_fk2", 0,
                      DB_EXEC_RESET);
  }
  return 0;
}

VL_ERROR_CODE DB_instance_get_max_version_id(DB_INSTANCE *instance, int32_t *id)
{
  return max_id(instance, "SELECT MAX(version_id) FROM  VLM.versions", id);
}

VL_ERROR_CODE DB_instance_get_max_state_id(DB_INSTANCE *instance, int32_t *id)
{
  return max_id(instance, "SELECT MAX(state_id) FROM  VLM.states", id);
}

VL_ERROR_CODE DB_instance_get_max_metadata_id(DB_INSTANCE *instance, int32_t *id)
{
  return max_id(instance, "SELECT MAX(record_id) FROM  VLM.metadata", id);
}

VL_ERROR_CODE DB_instance_get_max_locator_id(DB_INSTANCE *instance, int32_t *id)
{
  return max_id(instance, "SELECT MAX(locator_id) FROM  VLM.locators", id);
}

} // extern "C"
