// Writing what one version of a multiversioned table sees into its
// business table, before versioning is switched off: the rows its lineage
// deleted go, the rows its lineage added and did not delete come in with
// every column; a LONG RAW column, which a set-based copy cannot carry,
// follows row by row.
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "versions/row_state_tables.h"
#include "versions/state_rows/long_raw_copy.h"
#include "versions/state_rows/state_rows.h"
#include "vlm_dbtables.h"
#include "vlm_dbversion_rows.h"

namespace
{

// The first BLOB column the database keeps as LONG RAW; -1 for none.
int16_t long_raw_column(DB_INSTANCE *instance, const char *table, const VL_COLUMN_DEF *columns,
                        int16_t count)
{
  for (int16_t i = 0; i < count; ++i) {
    if (columns[i].vlm_type == VL_BLOB_TYPE &&
        db_column_is_long_raw(instance, table, columns[i].column_name))
      return i;
  }
  return -1;
}

// The business columns read from the adds rows, in the business table's
// order; the LONG RAW column as the placeholder its values replace.
std::string copy_list(const VL_COLUMN_DEF *columns, int16_t count, int16_t long_raw)
{
  std::string list;
  for (int16_t i = 0; i < count; ++i) {
    if (i > 0)
      list += ", ";
    if (i != long_raw)
      list += std::string("a.") + columns[i].column_name;
    else
      list += columns[i].nulls_allowed ? "NULL" : "HEXTORAW('00')";
  }
  return list;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_make_single_version(DB_INSTANCE *instance,
                                                                 const VL_REGINFO *registration,
                                                                 int32_t state_id,
                                                                 int32_t lineage_name)
{
  if (!instance || !registration)
    return -65;
  DB_instance_clear_xerr(instance);
  RowStateTables t;
  if (int32_t status = db_row_state_tables(instance, registration, &t); status != 0)
    return status;
  // The lineage's states up to the version's state; only deletions made
  // there count, a deletion in another branch leaves the row.
  const std::string prefix = "(SELECT l.lineage_id FROM VLM.state_lineages l WHERE "
                             "l.lineage_name = " +
                             std::to_string(lineage_name) +
                             " AND l.lineage_id <= " + std::to_string(state_id) + ")";
  const std::string deleted = std::string("SELECT d.vlm_deletes_row_id, d.vlm_state_id FROM ") +
                              t.deletes + " d WHERE d.deleted_at IN " + prefix;
  const std::string surviving = std::string(" FROM ") + t.adds + " a WHERE a.VLM_STATE_ID IN " +
                                prefix + " AND (a." + t.row_id + ", a.vlm_state_id) NOT IN (" +
                                deleted + ")";
  int32_t status =
      S_execute_dmlsql(instance,
                       (std::string("DELETE FROM ") + t.business + " b WHERE b." + t.row_id +
                        " IN (SELECT d.vlm_deletes_row_id FROM " + t.deletes +
                        " d WHERE d.deleted_at IN " + prefix + ")")
                           .c_str(),
                       DB_EXEC_DEFAULT, "Error when deleting the rows the version deleted.");
  if (status != 0)
    return status;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if ((status = DB_table_describe(instance, t.business, nullptr, &count, &columns)) != 0)
    return status;
  for (int16_t i = 0; status == 0 && i < count; ++i) {
    if (!db_is_plain_identifier(columns[i].column_name, DB_COLUMN_NAME_SIZE))
      status = -66;
  }
  const int16_t long_raw = status == 0 ? long_raw_column(instance, t.business, columns, count) : -1;
  if (status == 0) {
    status = S_execute_dmlsql(instance,
                              (std::string("INSERT INTO ") + t.business + " (SELECT " +
                               copy_list(columns, count, long_raw) + surviving + ")")
                                  .c_str(),
                              DB_EXEC_DEFAULT, "Error when inserting the rows the version added.");
  }
  if (status == 0 && long_raw >= 0) {
    const std::string column = columns[long_raw].column_name;
    status =
        db_copy_long_raw_values(instance, t.business, column.c_str(), t.row_id.c_str(),
                                ("SELECT a." + column + ", a." + t.row_id + surviving).c_str());
    if (status != 0)
      status = db_state_rows_rollback(instance, status);
  }
  std::free(columns);
  return status;
}
