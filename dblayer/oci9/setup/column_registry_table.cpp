// The column registry VLM.COLUMN_REGISTRY: its creation and the release
// 9.0 rewrite of the flags of its shape columns.
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/systables/existence_probes.h"
#include "core/systables/systab_builtin.h"
#include "setup/column_registry_fill.h"
#include "vlm_dbsetup.h"
#include "vlm_dbtables.h"
#include "vlm_dbversions.h"

namespace
{

// Drops the table again, leaving the extended error of the first failure.
void drop_column_registry(DB_INSTANCE *instance)
{
  const VL_ERROR kept = instance->error;
  DB_table_drop(instance, "COLUMN_REGISTRY");
  instance->error = kept;
}

// Storage flags of a layer's shape column, by the layer's storage kind.
constexpr int32_t kNullable = 0x4;
struct StorageFlag {
  uint32_t layer_kind;
  int32_t column_flag;
};
constexpr StorageFlag kMigratedKinds[] = {
    {0x01000000, 0x10000},  // binary
    {0x10000000, 0x40000},  // BLOB
    {0x08000000, 0x20000},  // Oracle Spatial object
    {0x02000000, 0x200000}, // well-known binary
};

constexpr int32_t kBatch = 20;
struct MigrationRows {
  char owners[kBatch][33];
  char tables[kBatch][161];
  char row_ids[kBatch][19];
  uint32_t layer_flags[kBatch];
  char columns[kBatch][33];
};

constexpr const char *kMigrationQuery =
    "SELECT c.owner,c.table_name,c.rowid,l.eflags,l.spatial_column FROM vlm.column_registry "
    "c,vlm.layers l WHERE c.vlm_type = 8 AND (c.object_flags != 65540 AND c.object_flags != "
    "131076 AND c.object_flags != 262148) AND c.owner = l.owner and c.table_name = l.table_name";
constexpr const char *kMigrationUpdate =
    "UPDATE vlm.column_registry SET object_flags = :object_flag WHERE rowid = :cr_rowid";

// Rewrites the flags of the fetched rows, the batch's last row first.
int32_t rewrite_batch(DB_INSTANCE *instance, DB_SDA *update, const MigrationRows &rows,
                      int32_t count, int32_t *flag, char *row_id)
{
  for (int32_t row = count - 1; row >= 0; --row) {
    *flag = 0;
    for (const StorageFlag &kind : kMigratedKinds) {
      if (rows.layer_flags[row] & kind.layer_kind) {
        *flag = kind.column_flag | kNullable;
        break;
      }
    }
    if (*flag == 0) {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_instance_column_regsitry_migrate90 - Invalid storage type [%s.%s.%s] "
                       "(%d)",
                       rows.owners[row], rows.tables[row], rows.columns[row],
                       static_cast<int32_t>(rows.layer_flags[row]));
      return -51;
    }
    std::memcpy(row_id, rows.row_ids[row], sizeof rows.row_ids[row]);
    if (db_sda_execute_stmt(update, 1, DB_EXEC_DEFAULT) != 0) {
      const DB_ORA_ERROR error = db_sda_oci_error(update);
      VLS_print_vlmerr(instance->log, 0,
                       "DB_instance_column_regsitry_migrate90 - Update COLUMN_REGISTRY error (%d)",
                       error.code);
      dberr(instance, error);
      return -51;
    }
  }
  return 0;
}

// Array defines of the five columns, one element of each per row.
template <typename Element>
int32_t define_column(DB_SDA *query, int32_t position, Element (&values)[kBatch], uint16_t type)
{
  return db_sda_define_array_by_pos(query, position, values, sizeof(Element), type, nullptr,
                                    nullptr, sizeof(Element), nullptr);
}

int32_t define_rows(DB_SDA *query, MigrationRows *rows)
{
  int32_t status = define_column(query, 1, rows->owners, SQLT_STR);
  if (status == 0)
    status = define_column(query, 2, rows->tables, SQLT_STR);
  if (status == 0)
    status = define_column(query, 3, rows->row_ids, SQLT_STR);
  if (status == 0)
    status = define_column(query, 4, rows->layer_flags, SQLT_UIN);
  if (status == 0)
    status = define_column(query, 5, rows->columns, SQLT_STR);
  return status;
}

} // namespace

VL_ERROR_CODE DB_instance_column_registry_table_exists(DB_INSTANCE *instance)
{
  return S_instance_column_exists(instance, "*", "VLM.column_registry");
}

VL_ERROR_CODE DB_instance_column_registry_table_create(DB_INSTANCE *instance,
                                                       const DB_SYSTAB_CONFIG *config)
{
  const std::string create =
      std::string("CREATE TABLE column_registry (table_name VARCHAR2(160) NOT NULL, owner "
                  "VARCHAR2(32) NOT NULL, column_name VARCHAR2(32) NOT NULL, vlm_type INTEGER NOT "
                  "NULL, column_size INTEGER NULL, decimal_digits INTEGER NULL, description "
                  "VARCHAR2(65) NULL, object_flags INTEGER NOT NULL, object_id INTEGER NULL, "
                  "CONSTRAINT colregistry_pk PRIMARY KEY (table_name, owner, column_name) USING "
                  "INDEX ") +
      db_systab_clause_or(config, DB_SYSTAB_B_INDEX_USER, DB_SYSTAB_BUILTIN_INDEX) + ") " +
      db_systab_clause_or(config, DB_SYSTAB_B_STORAGE, DB_SYSTAB_BUILTIN_TABLE);
  if (int32_t status = db_execute_ddlsql(instance, create.c_str(), 1, DB_EXEC_RESET); status != 0) {
    return status;
  }
  if (int32_t status = db_execute_ddlsql(instance, "GRANT SELECT ON column_registry TO PUBLIC", 1,
                                         DB_EXEC_COMMIT);
      status != 0) {
    drop_column_registry(instance);
    return status;
  }
  if (int32_t status = db_column_registry_fill(instance); status != 0) {
    drop_column_registry(instance);
    return status;
  }
  return 0;
}

VL_ERROR_CODE DB_instance_column_regsitry_migrate90(DB_INSTANCE *instance)
{
  static_assert(sizeof(MigrationRows) < 8192);
  MigrationRows rows{};
  DB_SDA query;
  db_sda_init(instance, &query);
  query.defines_requested = 5;
  DB_SDA update;
  db_sda_init(instance, &update);
  update.binds_requested = 2;
  int32_t flag = 0;
  char row_id[19] = {};
  int32_t status = db_sda_prepare_stmt(&query, kMigrationQuery);
  if (status == 0 && (status = define_rows(&query, &rows)) != 0) {
    dberr(instance, db_sda_oci_error(&query));
    status = -51;
  }
  if (status == 0)
    status = db_sda_prepare_stmt(&update, kMigrationUpdate);
  if (status == 0 && (db_sda_bind_by_name(&update, ":object_flag", &flag, sizeof flag, SQLT_INT,
                                          nullptr, nullptr) != 0 ||
                      db_sda_bind_by_name(&update, ":cr_rowid", row_id, sizeof row_id, SQLT_STR,
                                          nullptr, nullptr) != 0)) {
    dberr(instance, db_sda_oci_error(&update));
    status = -51;
  }
  if (status == 0) {
    int32_t taken = 0;
    int32_t fetched = db_sda_execute_and_fetch(&query, kBatch);
    for (bool first = true;; first = false) {
      if (fetched != 0 && fetched != 1403) {
        const DB_ORA_ERROR error = db_sda_oci_error(&query);
        VLS_print_vlmerr(instance->log, 0,
                         first
                             ? "DB_instance_column_regsitry_migrate90: Error execute/fetching "
                               "data (%d)\n"
                             : "DB_instance_column_regsitry_migrate90: Error fetching data (%d)\n",
                         error.code);
        dberr(instance, error);
        status = -51;
        break;
      }
      const int32_t processed = db_sda_get_rpc(&query);
      status = rewrite_batch(instance, &update, rows, processed - taken, &flag, row_id);
      taken = processed;
      if (status != 0 || fetched == 1403)
        break;
      fetched = db_sda_fetch(&query, kBatch);
    }
  }
  db_sda_free(&update);
  db_sda_free(&query);
  return status;
}
