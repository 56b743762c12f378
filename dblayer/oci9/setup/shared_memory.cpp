// The instance's id sequences and the tables its workers share: creation
// of what is missing, and the test that everything is there.
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/systables/existence_probes.h"
#include "core/systables/systab_builtin.h"
#include "core/systables/table_index.h"
#include "runtime/shared/shared_tables.h"
#include "vlm_dbsequence.h"
#include "vlm_dbsystem_tables.h"
#include "vlm_dbtable_info.h"
#include "vlm_dbtables.h"

namespace
{

struct IdSequence {
  const char *name;
  const char *table; // null: the connection ids, numbered from 1 in a cycle
  const char *column;
  const char *kind; // in the messages
};

constexpr IdSequence kSequences[] = {
    {"VLM.LAYER_ID_GENERATOR", "LAYERS", "LAYER_ID", "LAYERS"},
    {"VLM.TABLE_ID_GENERATOR", "TABLE_REGISTRY", "REGISTRATION_ID", "REGISTRY"},
    {"VLM.RASTERCOLUMN_ID_GENERATOR", "RASTER_COLUMNS", "RASTERCOLUMN_ID", "RASTER COLUMN"},
    {"VLM.VERSION_ID_GENERATOR", "VERSIONS", "VERSION_ID", "VERSION"},
    {"VLM.METADATA_ID_GENERATOR", "METADATA", "RECORD_ID", "METADATA"},
    {"VLM.LOCATOR_ID_GENERATOR", "LOCATORS", "LOCATOR_ID", "LOCATOR"},
    {"VLM.CONNECTION_ID_GENERATOR", nullptr, nullptr, "CONNECTION"},
};
constexpr uint32_t kMaximumId = 2147483647;

using Creator = int32_t (*)(DB_INSTANCE *, const DB_SYSTAB_CONFIG *);

// What a shared table needs once it exists.
enum class Existing { nothing, index, process_table, tables_modified };

struct SharedTable {
  const char *name; // as counted
  Creator create;
  bool purge; // rows may be left by dead connections
  Existing step;
  const char *index;
  const char *index_table;
  const char *columns[2];
  int32_t column_count;
};

const SharedTable kSharedTables[] = {
    {"VLM.LAYER_LOCKS", DBS_layer_locks_create, true, Existing::nothing, nullptr, nullptr, {}, 0},
    {"VLM.STATE_LOCKS", DBS_state_locks_create, true, Existing::nothing, nullptr, nullptr, {}, 0},
    {"VLM.TABLE_LOCKS",
     DBS_table_locks_create,
     true,
     Existing::index,
     "table_locks_idx1",
     "VLM.TABLE_LOCKS",
     {"vlm_id", "registration_id"},
     2},
    {"VLM.OBJECT_LOCKS", DBS_object_locks_create, true, Existing::nothing, nullptr, nullptr, {}, 0},
    {"VLM.PROCESS_INFORMATION",
     DBS_process_information_create,
     true,
     Existing::process_table,
     "process_idx1",
     "process_information",
     {"owner"},
     1},
    {"VLM.VLM_TABLES_MODIFIED",
     DBS_tables_modified_create,
     false,
     Existing::tables_modified,
     "vlm_tables_mod_idx1",
     "vlm_tables_modified",
     {"table_name", "time_last_modified"},
     2},
    {"VLM.LINEAGES_MODIFIED",
     DBS_lineages_modified_create,
     false,
     Existing::index,
     "lineages_mod_idx1",
     "lineages_modified",
     {"time_last_modified"},
     1},
};
// The five tables whose times of last change vlm_tables_modified tracks.
constexpr uint32_t kTrackedTables = 5;

void log_dbms_error(DB_INSTANCE *instance)
{
  const VL_ERROR error = DB_instance_get_xerr(instance);
  VLS_print_vlmerr(instance->log, 0, "DBMS error code: %d\n%s\n%s\n", error.ext_error,
                   error.err_msg1, error.err_msg2);
}

// Creates a missing sequence above the largest id of its table.
int32_t ensure_sequence(DB_INSTANCE *instance, const IdSequence &sequence)
{
  int32_t status = DBS_sequence_exists(instance, sequence.name);
  if (status != -400)
    return status;
  if (!sequence.table) {
    status =
        DBS_sequence_create(instance, sequence.name, 1, 1, kMaximumId, 1, DBS_SEQUENCE_NO_CACHE);
    if (status == 0)
      status = DB_table_grant_access(instance, sequence.name, DB_PRIVILEGE_SELECT, 0, "PUBLIC");
    return status;
  }
  uint32_t largest = 0;
  status = DBS_table_get_max_id(instance, sequence.table, sequence.column, &largest);
  if (status == 0)
    status = DBS_sequence_create(instance, sequence.name, largest + 1, 1, kMaximumId, 0,
                                 DBS_SEQUENCE_NO_CACHE);
  return status;
}

int32_t create_index(DB_INSTANCE *instance, const SharedTable &table,
                     const DB_SYSTAB_CONFIG *config)
{
  const int32_t status = db_table_create_index_by_config_string(
      instance, table.index_table, table.columns, table.column_count, table.index,
      db_systab_clause_or(config, DB_SYSTAB_B_INDEX_USER, DB_SYSTAB_BUILTIN_INDEX));
  if (status == 0 || status == -63)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "ERROR in creating index on  %s.\nError: %d\n",
                   table.index_table, status);
  return status;
}

// Adds the columns of the current layout to an older process table.
int32_t upgrade_process_table(DB_INSTANCE *instance, const char *name)
{
  int32_t status = S_instance_column_exists(instance, "xdr_needed", "VLM.process_information");
  if (status == -38)
    status = DBS_process_information_table_upgrade(instance);
  if (status != 0)
    VLS_print_vlmerr(instance->log, 0, "ERROR in altering %s.\nError: %d\n", name, status);
  return status;
}

// The step of a table that exists; `count` is its number of rows.
int32_t check_existing(DB_INSTANCE *instance, const SharedTable &table, uint32_t count,
                       const DB_SYSTAB_CONFIG *config)
{
  switch (table.step) {
  case Existing::nothing:
    return 0;
  case Existing::index:
    return create_index(instance, table, config);
  case Existing::process_table:
    if (int32_t status = upgrade_process_table(instance, table.name); status != 0)
      return status;
    return create_index(instance, table, config);
  case Existing::tables_modified:
    if (count == kTrackedTables)
      return create_index(instance, table, config);
    DB_table_drop(instance, table.name);
    if (int32_t status = table.create(instance, config); status != 0) {
      VLS_print_vlmerr(instance->log, 0, "ERROR in creating %s.\nError: %d\n", table.name, status);
      return status;
    }
    return 0;
  }
  return 0;
}

// Makes a missing shared table, or brings an existing one up to date. Sets
// *stale when the table may hold rows of dead connections.
int32_t ensure_shared_table(DB_INSTANCE *instance, const SharedTable &table,
                            const DB_SYSTAB_CONFIG *config, bool *stale)
{
  uint32_t count = 0;
  int32_t status = DBS_table_get_row_count(instance, table.name, &count);
  if (status != 0 && DB_instance_get_xerr(instance).ext_error == 942) {
    status = table.create(instance, config);
    if (status != 0)
      VLS_print_vlmerr(instance->log, 0, "ERROR in creating %s.\nError: %d\n", table.name, status);
    return status;
  }
  if (status != 0) {
    VLS_print_vlmerr(instance->log, 0, "ERROR in testing %s's existence.\nError: %d\n", table.name,
                     status);
    return status;
  }
  if (count > 0 && table.purge)
    *stale = true;
  return check_existing(instance, table, count, config);
}

// The test of one shared table of the check; the process table gets the
// columns of the current layout.
int32_t test_shared_table(DB_INSTANCE *instance, const SharedTable &table)
{
  if (table.step != Existing::process_table)
    return S_instance_object_exists(instance, "*", table.name);
  int32_t status = S_instance_column_exists(instance, "xdr_needed", "VLM.process_information");
  if (status == -38)
    status = DBS_process_information_table_upgrade(instance);
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_instance_shared_memory_create(DB_INSTANCE *instance)
{
  for (const IdSequence &sequence : kSequences) {
    if (int32_t status = ensure_sequence(instance, sequence); status != 0) {
      const VL_ERROR error = DB_instance_get_xerr(instance);
      VLS_print_vlmerr(instance->log, 0,
                       "ERROR in creating %s sequence.\nError: %d\nDBMS error code: %d\n%s\n%s\n",
                       sequence.kind, status, error.ext_error, error.err_msg1, error.err_msg2);
      return &sequence == kSequences ? -1 : status;
    }
  }

  DB_SYSTAB_CONFIG config{};
  if (int32_t status =
          DB_read_system_tab_storage_config(instance, "DATA_DICTIONARY", "dbtune.vlm", &config);
      status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "ERROR: Reading from DB_read_system_tab_storage_config (%d)\n", status);
  }

  bool stale = false;
  for (const SharedTable &table : kSharedTables) {
    if (int32_t status = ensure_shared_table(instance, table, &config, &stale); status != 0) {
      log_dbms_error(instance);
      return status;
    }
  }
  if (stale) {
    if (int32_t status = DBS_shared_tables_purge_unused(instance); status != 0) {
      const VL_ERROR error = DB_instance_get_xerr(instance);
      VLS_print_vlmerr(instance->log, 0,
                       "Error %d in purge unused shared entries.\nDBMS error code: %d\n%s\n%s\n",
                       status, error.ext_error, error.err_msg1, error.err_msg2);
      return status;
    }
  }
  return 0;
}

VL_ERROR_CODE DB_instance_shared_memory_exists(DB_INSTANCE *instance)
{
  for (const IdSequence &sequence : kSequences) {
    int32_t status = DBS_sequence_exists(instance, sequence.name);
    if (status == -400) {
      S_instance_setup_hint(sequence.name, instance->log);
      status = -37;
    }
    if (status != 0) {
      const VL_ERROR error = DB_instance_get_xerr(instance);
      VLS_print_vlmerr(instance->log, 0,
                       "%s sequence not found.\nError: %d\nDBMS error code: %d\n%s\n%s\n",
                       sequence.kind, status, error.ext_error, error.err_msg1, error.err_msg2);
      return &sequence == kSequences ? -1 : status;
    }
  }
  for (const SharedTable &table : kSharedTables) {
    const int32_t status = test_shared_table(instance, table);
    if (status == 0)
      continue;
    if (status == -37)
      S_instance_setup_hint(table.name, instance->log);
    VLS_print_vlmerr(instance->log, 0, "ERROR in testing %s's existence.\nError: %d\n", table.name,
                     status);
    log_dbms_error(instance);
    return status;
  }
  return 0;
}

VL_ERROR_CODE DB_instance_has_dbs_tables(DB_INSTANCE *instance)
{
  return S_instance_column_exists(instance, "*", "VLM.process_information");
}

} // extern "C"
