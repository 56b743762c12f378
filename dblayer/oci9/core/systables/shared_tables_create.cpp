// Creation of the lock, process and modification tables.
#include <string>

#include "core/instance.h"
#include "core/systables/shared_tables_create.h"
#include "core/systables/table_index.h"

namespace
{

#define DB_STORAGE_TAIL                                                                            \
  "STORAGE (FREELISTS 4 INITIAL 40K NEXT 40K MINEXTENTS 1 MAXEXTENTS 200 PCTINCREASE 0)"
constexpr const char *kLayerLockStorage = "PCTFREE 5 INITRANS 2 " DB_STORAGE_TAIL;
constexpr const char *kSharedStorage = "PCTFREE 5 INITRANS 4 " DB_STORAGE_TAIL;
constexpr const char *kProcessStorage = "PCTFREE 5 PCTUSED 90 INITRANS 1 " DB_STORAGE_TAIL;
constexpr const char *kIndexStorage = "PCTFREE 5 INITRANS 2 " DB_STORAGE_TAIL;
#undef DB_STORAGE_TAIL

struct Index {
  const char *name;
  const char *table; // as the index statement names it
  const char *columns[2];
  int32_t count;
};

const char *table_storage(const DB_SYSTAB_CONFIG *config, const char *fallback)
{
  const char *clause = db_systab_clause(config, DB_SYSTAB_B_STORAGE);
  return clause ? clause : fallback;
}

const char *index_storage(const DB_SYSTAB_CONFIG *config)
{
  const char *clause = db_systab_clause(config, DB_SYSTAB_B_INDEX_USER);
  return clause ? clause : kIndexStorage;
}

// -51 for any failure, the statement logged when it ran.
int32_t run(DB_INSTANCE *instance, const std::string &sql, int32_t mode)
{
  return db_execute_ddlsql(instance, sql.c_str(), 1, mode) == 0 ? 0 : -51;
}

// The table, its index, its first rows and its grant, stopping at the
// first failure.
int32_t create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config, const std::string &table,
               const Index *index, const char *const *rows, const char *grant)
{
  if (int32_t status = run(instance, table, DB_EXEC_RESET); status != 0)
    return status;
  if (index) {
    if (int32_t status = db_table_create_index_by_config_string(instance, index->table,
                                                                index->columns, index->count,
                                                                index->name, index_storage(config));
        status != 0) {
      return status;
    }
  }
  for (; rows && *rows; ++rows) {
    if (int32_t status = run(instance, *rows, DB_EXEC_COMMIT); status != 0)
      return status;
  }
  return run(instance, grant, DB_EXEC_COMMIT);
}

std::string plain_table(const char *definition, const char *storage)
{
  return std::string("CREATE TABLE ") + definition + " " + storage;
}

// A table whose last item is its primary key constraint with the index
// clause.
std::string keyed_table(const char *definition, const char *key, const char *index_clause,
                        const char *table_clause)
{
  return std::string("CREATE TABLE ") + definition + " " + key + " USING INDEX " + index_clause +
         ") " + table_clause;
}

} // namespace

int32_t DBS_layer_locks_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  return create(instance, config,
                plain_table("layer_locks (vlm_id INTEGER NOT NULL, layer_id INTEGER NOT NULL, "
                            "autolock CHAR(1) NOT NULL, lock_type CHAR(1) NOT NULL, minx INTEGER, "
                            "miny INTEGER, maxx INTEGER, maxy INTEGER)",
                            table_storage(config, kLayerLockStorage)),
                nullptr, nullptr, "GRANT SELECT ON layer_locks TO PUBLIC");
}

int32_t DBS_state_locks_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  return create(instance, config,
                plain_table("state_locks (vlm_id INTEGER NOT NULL, state_id INTEGER NOT NULL, "
                            "autolock CHAR(1) NOT NULL, lock_type CHAR(1) NOT NULL)",
                            table_storage(config, kSharedStorage)),
                nullptr, nullptr, "GRANT SELECT ON state_locks TO PUBLIC");
}

int32_t DBS_table_locks_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  const Index index{"table_locks_idx1", "VLM.TABLE_LOCKS", {"vlm_id", "registration_id"}, 2};
  return create(instance, config,
                plain_table("table_locks (vlm_id INTEGER NOT NULL, registration_id INTEGER NOT "
                            "NULL, lock_type CHAR(1) NOT NULL)",
                            table_storage(config, kSharedStorage)),
                &index, nullptr, "GRANT SELECT ON table_locks TO PUBLIC");
}

int32_t DBS_object_locks_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  return create(instance, config,
                plain_table("object_locks (vlm_id INTEGER NOT NULL, object_id INTEGER NOT NULL, "
                            "object_type INTEGER NOT NULL, application_id INTEGER NOT NULL, "
                            "autolock CHAR(1) NOT NULL, lock_type CHAR(1) NOT NULL)",
                            table_storage(config, kSharedStorage)),
                nullptr, nullptr, "GRANT SELECT ON object_locks TO PUBLIC");
}

int32_t DBS_process_information_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  const Index index{"process_idx1", "process_information", {"owner"}, 1};
  return create(
      instance, config,
      keyed_table("process_information (vlm_id INTEGER NOT NULL, server_id INTEGER NOT NULL, "
                  "start_time DATE NOT NULL, rcount INTEGER NOT NULL, wcount INTEGER NOT NULL, "
                  "opcount INTEGER NOT NULL, numlocks INTEGER NOT NULL, fb_partial INTEGER NOT "
                  "NULL, fb_count INTEGER NOT NULL, fb_fcount INTEGER NOT NULL, fb_kbytes INTEGER "
                  "NOT NULL, owner VARCHAR2(30) NOT NULL, direct_connect VARCHAR2(1) NOT NULL, "
                  "sysname VARCHAR2(32) NOT NULL, nodename VARCHAR2(32) NOT NULL, xdr_needed "
                  "VARCHAR2(1) NOT NULL,",
                  "CONSTRAINT process_pk PRIMARY KEY (vlm_id)", index_storage(config),
                  table_storage(config, kProcessStorage)),
      &index, nullptr, "GRANT SELECT ON process_information TO PUBLIC");
}

int32_t DBS_tables_modified_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  static const char *const kRows[] = {
      "INSERT INTO vlm_tables_modified VALUES ('LAYERS',SYSDATE)",
      "INSERT INTO vlm_tables_modified VALUES ('TABLE_REGISTRY',SYSDATE)",
      "INSERT INTO vlm_tables_modified VALUES ('STATES',SYSDATE)",
      "INSERT INTO vlm_tables_modified VALUES ('RASTER_COLUMNS', SYSDATE)",
      "INSERT INTO vlm_tables_modified VALUES ('VLM_XML_COLUMNS',SYSDATE)",
      nullptr,
  };
  const Index index{
      "vlm_tables_mod_idx1", "vlm_tables_modified", {"table_name", "time_last_modified"}, 2};
  return create(instance, config,
                plain_table("vlm_tables_modified (table_name VARCHAR2(32) NOT NULL, "
                            "time_last_modified DATE NOT NULL)",
                            table_storage(config, kSharedStorage)),
                &index, kRows, "GRANT SELECT, UPDATE ON vlm_tables_modified  TO PUBLIC");
}

int32_t DBS_lineages_modified_create(DB_INSTANCE *instance, const DB_SYSTAB_CONFIG *config)
{
  // Without a table clause of its own the key keeps the built-in clause
  // too; the separate index follows the record all the same.
  const bool configured = db_systab_clause(config, DB_SYSTAB_B_STORAGE) != nullptr;
  const Index index{"lineages_mod_idx1", "lineages_modified", {"time_last_modified"}, 1};
  return create(instance, config,
                keyed_table("lineages_modified (lineage_name INTEGER NOT NULL, "
                            "time_last_modified DATE NOT NULL,",
                            "CONSTRAINT lineages_mod_pk PRIMARY KEY (lineage_name)",
                            configured ? index_storage(config) : kIndexStorage,
                            table_storage(config, kSharedStorage)),
                &index, nullptr, "GRANT SELECT ON lineages_modified TO PUBLIC");
}
