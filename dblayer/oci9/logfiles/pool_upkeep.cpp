// The pool of log-file tables VLM.VLM_logpool_<n>: brought to the size the
// server configuration asks for, each table listed in VLM.VLM_logfile_pool.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "dbtune/logfile_config.h"
#include "logfiles/pool.h"
#include "runtime/server_config/pool_upkeep.h"
#include "vlm_dbtables.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kBatch = 100;
constexpr int32_t kNameSize = 129;
constexpr const char *kPrefix = "VLM_LOGPOOL_";

// The pool number of a table name; 0 when it has none.
int32_t pool_number(const char *name)
{
  const std::size_t length = std::strlen(kPrefix);
  if (std::strncmp(name, kPrefix, length) != 0)
    return 0;
  const char *digits = name + length;
  if (!*digits || std::strlen(digits) > 9)
    return 0;
  int32_t n = 0;
  for (const char *c = digits; *c; ++c) {
    if (!std::isdigit(static_cast<unsigned char>(*c)))
      return 0;
    n = n * 10 + (*c - '0');
  }
  return n;
}

// The numbers of the pool tables that exist.
int32_t list_pool_tables(DB_INSTANCE *instance, std::vector<int32_t> *numbers)
{
  struct Rows {
    char names[kBatch][kNameSize];
  };
  auto rows = std::make_unique<Rows>();
  char owner[] = "VLM";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(
      &sda, "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = :owner AND TABLE_NAME like "
            "'VLM_LOGPOOL_%' ");
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  status = db_sda_bind_by_name(&sda, ":owner", owner, sizeof owner, SQLT_STR, nullptr, nullptr);
  if (status == 0) {
    status = db_sda_define_array_by_pos(&sda, 1, rows->names, kNameSize, SQLT_STR, nullptr, nullptr,
                                        kNameSize, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, kBatch);
  int32_t seen = 0;
  while (status == 0 || status == 1403) {
    const int32_t processed = db_sda_get_rpc(&sda);
    for (int32_t i = 0; i < processed - seen; ++i) {
      if (const int32_t n = pool_number(rows->names[i]); n > 0)
        numbers->push_back(n);
    }
    seen = processed;
    if (status == 1403) {
      db_sda_free(&sda);
      return 0;
    }
    status = db_sda_fetch(&sda, kBatch);
  }
  dberr(instance, db_sda_oci_error(&sda));
  db_sda_free(&sda);
  return -51;
}

// Runs a statement of the pool catalogue with one integer bound.
int32_t run_with_id(DB_INSTANCE *instance, const std::string &sql, const char *bind, int32_t value,
                    DB_ORA_ERROR *failure)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0)
    status = db_sda_bind_by_name(&sda, bind, &value, sizeof value, SQLT_INT, nullptr, nullptr);
  if (status == 0 && db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) >= 0) {
    db_sda_free(&sda);
    return 0;
  }
  *failure = db_sda_oci_error(&sda);
  db_sda_free(&sda);
  return -51;
}

std::string pool_catalogue(DB_INSTANCE *instance)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_logfile_pool_table_name(instance, name);
  return name;
}

} // namespace

int32_t db_logpool_id_in_use(DB_INSTANCE *instance, int32_t table_id)
{
  char process_table[DB_QUALIFIED_NAME_SIZE];
  db_make_process_info_table_name(instance, process_table);
  const std::string sql = "SELECT LP.vlm_id FROM " + pool_catalogue(instance) + " LP, " +
                          process_table +
                          " PR WHERE LP.vlm_id = PR.vlm_id and LP.table_id = :pool_id ";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  sda.defines_requested = 1;
  int32_t holder = 0;
  int16_t null = 0;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0) {
    status = db_sda_bind_by_name(&sda, ":pool_id", &table_id, sizeof table_id, SQLT_INT, nullptr,
                                 nullptr);
  }
  if (status == 0)
    status =
        db_sda_define_by_pos(&sda, 1, &holder, sizeof holder, SQLT_INT, &null, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status == 0 || status == 1403) {
    db_sda_free(&sda);
    return status == 0 && null != -1 && holder > 0 ? 1 : 0;
  }
  dberr(instance, db_sda_oci_error(&sda));
  db_sda_free(&sda);
  return -51;
}

int32_t db_logfile_pool_delete_by_id(DB_INSTANCE *instance, int32_t table_id)
{
  DB_ORA_ERROR failure{};
  if (run_with_id(instance,
                  "DELETE FROM " + pool_catalogue(instance) + " WHERE table_id = :table_id ",
                  ":table_id", table_id, &failure) != 0) {
    dberr(instance, failure);
    return -51;
  }
  return 0;
}

int32_t db_logfile_pool_create_by_id(DB_INSTANCE *instance, int32_t table_id,
                                     const DB_LOGFILE_CONFIG *config)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_logpool_table_name(instance, table_id, table);
  auto clause = [config](const char *value) {
    const char *text = db_logfile_clause(config, value);
    return std::string(text ? text : "");
  };
  char id[16];
  std::snprintf(id, sizeof id, "%d", table_id);
  const std::string statements[] = {
      "CREATE TABLE " + std::string(table) +
          " (logfile_data_id INTEGER NOT NULL,vlm_row_id INTEGER NOT NULL) " +
          clause(config->LD_STORAGE) + " ",
      "CREATE INDEX vlm_logpool_" + std::string(id) + "_idx1 ON " + table +
          " (logfile_data_id, vlm_row_id) " + clause(config->LD_INDEX_DATA_ID),
      "CREATE INDEX vlm_logpool_" + std::string(id) + "_idx2 ON " + table + " (vlm_row_id) " +
          clause(config->LD_INDEX_ROWID)};
  for (const std::string &sql : statements) {
    if (db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_DEFAULT) != 0)
      return -51;
  }
  DB_ORA_ERROR failure{};
  // A row left by an earlier run stands.
  if (run_with_id(instance,
                  "INSERT INTO " + pool_catalogue(instance) + " (table_id) VALUES (:table_id) ",
                  ":table_id", table_id, &failure) != 0 &&
      failure.code != 1) {
    dberr(instance, failure);
    return -51;
  }
  // Lent tables are written by every user; never passed on.
  const int32_t status = DB_table_grant_access(instance, table,
                                               DB_PRIVILEGE_SELECT | DB_PRIVILEGE_UPDATE |
                                                   DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE,
                                               0, "PUBLIC");
  db_transaction_commit(instance);
  return status;
}

int32_t db_update_logfile_pool(DB_INSTANCE *instance, int32_t size)
{
  std::vector<bool> present(size > 0 ? static_cast<std::size_t>(size) + 1 : 1, false);
  std::vector<int32_t> numbers;
  if (int32_t status = list_pool_tables(instance, &numbers); status != 0)
    return status;
  std::vector<int32_t> dropped;
  for (const int32_t n : numbers) {
    if (n > size) {
      const int32_t in_use = db_logpool_id_in_use(instance, n);
      if (in_use < 0)
        return in_use;
      if (in_use == 0) {
        dropped.push_back(n);
        if (int32_t status = db_logfile_pool_delete_by_id(instance, n); status != 0)
          return status;
      }
    } else {
      present[static_cast<std::size_t>(n)] = true;
    }
  }
  for (const int32_t n : dropped) {
    char sql[96];
    std::snprintf(sql, sizeof sql, "DROP TABLE %s.VLM_logpool_%d ", DB_SYSTEM_OWNER, n);
    if (int32_t status = db_execute_ddlsql(instance, sql, 0, DB_EXEC_RESET); status != 0)
      return status > 0 ? -51 : status;
  }
  std::unique_ptr<DB_LOGFILE_CONFIG> config;
  for (int32_t n = 1; n <= size; ++n) {
    if (present[static_cast<std::size_t>(n)])
      continue;
    if (!config) {
      config = std::make_unique<DB_LOGFILE_CONFIG>();
      const std::string keyword = std::string("LOGFILE_") + DB_SYSTEM_OWNER;
      if (int32_t status = db_read_logfile_config(instance, config.get(), keyword.c_str());
          status != 0) {
        return status;
      }
    }
    if (int32_t status = db_logfile_pool_create_by_id(instance, n, config.get()); status != 0)
      return status;
  }
  return 0;
}

int32_t db_set_log_svrconfig(DB_INSTANCE *instance)
{
  static constexpr const char *kProperties[][2] = {{"MINSTANDALONELOGS", "minstandalonelogs"},
                                                   {"MAXSTANDALONELOGS", "maxstandalonelogs"},
                                                   {"LOGFILEPOOLSIZE", "logfilepoolsize"},
                                                   {"ALLOWSESSIONLOGFILE", "allowsessionlogfile"}};
  for (const auto &property : kProperties) {
    char sql[128];
    std::snprintf(sql, sizeof sql,
                  "UPDATE  %s.SERVER_CONFIG set num_prop_value = 0 WHERE prop_name='%s' ",
                  DB_SYSTEM_OWNER, property[0]);
    if (db_execute_ddlsql(instance, sql, 1, DB_EXEC_DEFAULT) != 0 ||
        instance->rows_processed == 0) {
      VLS_print_vlmerr(instance->log, 1, "server_config parameter %s does not exist...\n",
                       property[1]);
    }
  }
  db_transaction_commit(instance);
  return 0;
}

namespace
{

// The pool follows every write of the server configuration.
[[maybe_unused]] const bool kept = db_server_config_keep_pool_upkeep(db_update_logfile_pool);

} // namespace
