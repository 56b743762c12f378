// A table's LONG RAW (or BLOB) columns converted one at a time: the values
// copied with their row ids into a conversion table, the column dropped
// and added again with the other type, the values written back by row-id
// ranges, the conversion table dropped. Once the column is dropped the
// conversion table holds the only copy of its values: any later failure
// keeps it and names it in the log.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "layers/migration/binary_conversion.h"
#include "layers/migration/conversion_statements.h"
#include "vlm_dbms.h"
#include "vlm_dbtables.h"

namespace
{

constexpr int32_t kRollbackSegmentFull = 1650;
constexpr int32_t kBatchRows = 100;
constexpr std::size_t kLongTableName = 26;
constexpr int32_t kRowIdSize = 33;

using conversion::qualified;
using conversion::run;

// The segment's size and tablespace; -51 (recorded) without a row.
int32_t segment_of(DB_INSTANCE *instance, const char *table, int64_t *bytes, char *tablespace,
                   int32_t tablespace_size)
{
  char name[160];
  std::snprintf(name, sizeof name, "%s", table);
  double size = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  sda.defines_requested = 2;
  int32_t status =
      db_sda_prepare_stmt(&sda, "SELECT bytes, tablespace_name FROM USER_SEGMENTS WHERE "
                                "SEGMENT_NAME = :segment_name");
  if (status == 0 && (db_sda_bind_by_name(&sda, ":segment_name", name, sizeof name, SQLT_STR,
                                          nullptr, nullptr) != 0 ||
                      db_sda_define_by_pos(&sda, 1, &size, sizeof size, SQLT_FLT, nullptr, nullptr,
                                           nullptr) != 0 ||
                      db_sda_define_by_pos(&sda, 2, tablespace, tablespace_size, SQLT_STR, nullptr,
                                           nullptr, nullptr) != 0)) {
    status = -51;
  }
  if (status == 0 && db_sda_execute_and_fetch(&sda, 1) != 0)
    status = -51;
  if (status == -51)
    dberr(instance, db_sda_oci_error(&sda));
  db_sda_free(&sda);
  *bytes = static_cast<int64_t>(size);
  return status;
}

// The greatest row id the conversion table holds ("0" when empty).
int32_t max_row_id(DB_INSTANCE *instance, const std::string &table, char *row_id)
{
  const std::string sql = "SELECT MAX(row_id) FROM " + table;
  int16_t indicator = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status == 0 && (db_sda_define_by_pos(&sda, 1, row_id, kRowIdSize, SQLT_STR, &indicator,
                                           nullptr, nullptr) != 0 ||
                      db_sda_execute_and_fetch(&sda, 1) != 0)) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  if (status == 0 && indicator == -1)
    std::snprintf(row_id, kRowIdSize, "0");
  db_sda_free(&sda);
  return status;
}

// Runs a statement with one row-id bind; its Oracle number in *ora.
int32_t run_with_row_id(DB_INSTANCE *instance, const std::string &sql, const char *name,
                        char *row_id, int32_t *ora, int64_t *rows = nullptr)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  *ora = 0;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  if (status != 0) {
    db_sda_free(&sda);
    return status;
  }
  if (db_sda_bind_by_name(&sda, name, row_id, kRowIdSize, SQLT_STR, nullptr, nullptr) != 0 ||
      db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    *ora = error.code;
    dberr(instance, error);
    status = -51;
  } else if (rows) {
    *rows = sda.rows_processed;
  }
  db_sda_free(&sda);
  return status;
}

// The conversion table dropped; its failure is the caller's to pass over.
void drop_copy(DB_INSTANCE *instance, const std::string &copy)
{
  const VL_ERROR saved = instance->error;
  run(instance, "DROP TABLE " + copy);
  instance->error = saved;
}

// The conversion table made and filled; dropped again when that fails.
int32_t copy_to_conversion_table(DB_INSTANCE *instance, const char *owner, const char *table,
                                 const char *column, int32_t type_code, const std::string &copy)
{
  int64_t bytes = 0;
  char tablespace[32] = "";
  if (int32_t status = segment_of(instance, table, &bytes, tablespace, sizeof tablespace);
      status != 0) {
    return status;
  }
  if (DB_check_identifier(instance, tablespace) != 0 || tablespace[0] == '"')
    return -51;
  const char *new_type = type_code == DB_ORACLE_LONG_RAW ? "BLOB" : "LONG RAW";
  char create[512];
  std::snprintf(create, sizeof create,
                "CREATE TABLE %s (row_id varchar(32), %s %s) tablespace %s storage (initial %lld)",
                copy.c_str(), column, new_type, tablespace, static_cast<long long>(bytes));
  if (int32_t status = run(instance, create); status != 0) {
    VLS_print_vlmerr(instance->log, 0, "S_copy_attr_to_temp_table(%s) Error(%d).\n", copy.c_str(),
                     instance->error.ext_error);
    return status;
  }
  const std::string source = qualified(owner, table);
  const std::string value =
      type_code == DB_ORACLE_LONG_RAW ? std::string("TO_LOB(") + column + ")" : std::string(column);
  const std::string insert = "INSERT INTO " + copy + " (row_id, " + column + ")  (SELECT ROWID, " +
                             value + " FROM " + source + " WHERE ROWID > :row_id)";
  char restart[kRowIdSize] = "0";
  for (;;) {
    int32_t ora = 0;
    int32_t status = run_with_row_id(instance, insert, ":row_id", restart, &ora);
    if (status == 0)
      return 0;
    // A full rollback segment: go on after the rows already copied.
    if (ora == kRollbackSegmentFull && max_row_id(instance, copy, restart) == 0)
      continue;
    db_transaction_rollback(instance);
    drop_copy(instance, copy);
    return status;
  }
}

// The values written back from the conversion table, 100 row ids a
// statement, committed every interval of rows.
int32_t copy_back(DB_INSTANCE *instance, const std::string &target, const char *column,
                  const std::string &copy, int32_t commit_interval)
{
  const std::string next_high =
      "SELECT MAX(row_id) FROM (SELECT row_id FROM " + copy +
      " WHERE row_id > :low ORDER BY row_id) WHERE ROWNUM <= " + std::to_string(kBatchRows);
  const std::string update = "UPDATE " + target + " a SET " + column + " = (SELECT b." + column +
                             " FROM " + copy +
                             " b WHERE b.row_id = a.ROWID) WHERE a.ROWID > :low AND a.ROWID <= "
                             ":high";
  conversion::IntervalCommit commits(instance, commit_interval);
  char low[kRowIdSize] = "0", high[kRowIdSize] = "";
  for (;;) {
    int16_t indicator = 0;
    DB_SDA read;
    db_sda_init(instance, &read);
    read.binds_requested = 1;
    read.defines_requested = 1;
    int32_t status = db_sda_prepare_stmt(&read, next_high.c_str());
    if (status == 0 &&
        (db_sda_bind_by_name(&read, ":low", low, sizeof low, SQLT_STR, nullptr, nullptr) != 0 ||
         db_sda_define_by_pos(&read, 1, high, sizeof high, SQLT_STR, &indicator, nullptr,
                              nullptr) != 0 ||
         db_sda_execute_and_fetch(&read, 1) != 0)) {
      dberr(instance, db_sda_oci_error(&read));
      status = -51;
    }
    db_sda_free(&read);
    if (status != 0)
      return status;
    if (indicator == -1)
      return conversion::commit(instance);
    DB_SDA write;
    db_sda_init(instance, &write);
    write.binds_requested = 2;
    status = db_sda_prepare_stmt(&write, update.c_str());
    if (status == 0 &&
        (db_sda_bind_by_name(&write, ":low", low, sizeof low, SQLT_STR, nullptr, nullptr) != 0 ||
         db_sda_bind_by_name(&write, ":high", high, sizeof high, SQLT_STR, nullptr, nullptr) != 0 ||
         db_sda_execute_stmt(&write, 1, DB_EXEC_DEFAULT) != 0)) {
      dberr(instance, db_sda_oci_error(&write));
      status = -51;
    }
    const int64_t rows = write.rows_processed;
    db_sda_free(&write);
    if (status != 0 || (status = commits.add(rows)) != 0)
      return status;
    std::memcpy(low, high, sizeof low);
  }
}

} // namespace

std::string db_binary_conversion_table(const char *table)
{
  const std::string name = table;
  // Quoted: an unquoted identifier may not begin with "_".
  return name.size() < kLongTableName ? name + "__BC" : std::string("\"_ATTR_BIN_CONV_TBL_\"");
}

int32_t db_convert_binary_column(DB_INSTANCE *instance, const char *owner, const char *table,
                                 const char *column, int32_t type_code, int32_t commit_interval)
{
  const bool to_blob = type_code == DB_ORACLE_LONG_RAW;
  const std::string target = qualified(owner, table);
  const std::string copy = qualified(owner, db_binary_conversion_table(table));
  if (int32_t status = copy_to_conversion_table(instance, owner, table, column, type_code, copy);
      status != 0) {
    return status;
  }
  if (int32_t status = conversion::commit(instance); status != 0) {
    drop_copy(instance, copy);
    return status;
  }
  int32_t ora = 0;
  if (int32_t status = run(instance, "ALTER TABLE " + target + " DROP COLUMN " + column, &ora);
      status != 0) {
    VLS_print_vlmerr(instance->log, 0, "S_convert_attr_binary::Error dropping binary column (%d)\n",
                     ora);
    db_transaction_rollback(instance);
    drop_copy(instance, copy);
    return status;
  }
  // From here on the conversion table holds the only copy of the values.
  const char *kept = "S_convert_attr_binary::Values of %s.%s kept in %s\n";
  if (int32_t status =
          run(instance,
              "ALTER TABLE " + target + " ADD " + column + (to_blob ? " BLOB" : " LONG RAW"), &ora);
      status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "S_convert_attr_binary::Error adding new binary column (%d)\n", ora);
    VLS_print_vlmerr(instance->log, 0, kept, target.c_str(), column, copy.c_str());
    return status;
  }
  if (int32_t status =
          to_blob ? run(instance, "UPDATE " + target + " SET " + column + " = EMPTY_BLOB()", &ora)
                  : 0;
      status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "S_convert_attr_binary::Error updating LOB (EMPTY_LOB) binary column (%d)\n",
                     ora);
    VLS_print_vlmerr(instance->log, 0, kept, target.c_str(), column, copy.c_str());
    return status;
  }
  if (int32_t status = copy_back(instance, target, column, copy, commit_interval); status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "S_convert_attr_binary::Error copying tempLOB to baseLob (%d).\n",
                     instance->error.ext_error);
    VLS_print_vlmerr(instance->log, 0, kept, target.c_str(), column, copy.c_str());
    return status;
  }
  drop_copy(instance, copy);
  return 0;
}

int32_t db_convert_binary_table(DB_INSTANCE *instance, const char *owner, const char *table,
                                int32_t type_code, int32_t commit_interval, int32_t *converted)
{
  DB_PARAM_DESC *columns = nullptr;
  int32_t count = 0;
  if (int32_t status = db_oci_describe_all_columns(instance, owner, table, &columns, &count);
      status != 0) {
    if (status == -12)
      return -12;
    dberr(instance, db_oci_get_trans_error(instance));
    return -51;
  }
  int32_t status = 0;
  for (int32_t i = 0; status == 0 && i < count; ++i) {
    if (columns[i].data_type != type_code)
      continue;
    char column[sizeof columns[i].name + 1] = {};
    std::snprintf(column, sizeof column, "%.*s", static_cast<int>(columns[i].name_length),
                  columns[i].name);
    status = db_convert_binary_column(instance, owner, table, column, type_code, commit_interval);
    if (status == 0)
      *converted = 1;
  }
  std::free(columns);
  return status;
}
