// The texts the lock statements share: id lists and the selects of the
// row ids a where clause chooses.
#include <string>

#include "core/where_clause.h"
#include "versions/row_locks/row_lock_data.h"

namespace
{

// The current user's own lock of the row whose id is `row_id`.
std::string own_lock(const DB_ROW_LOCK_DATA &data, const std::string &row_id)
{
  return "NOT EXISTS (SELECT ROW_ID FROM " + data.lock_table + " WHERE ROW_ID = " + row_id +
         " AND USER_NAME = :lock_user)";
}

std::string plain_select(const DB_ROW_LOCK_DATA &data, const RowIdSelect &select)
{
  const std::string row_id = data.table + "." + data.row_id_column;
  std::string sql = "SELECT " + row_id;
  if (select.extra)
    sql += std::string(", ") + select.extra;
  sql += std::string(" FROM ") + (select.from ? select.from : data.table.c_str());
  const char *joiner = " WHERE ";
  if (select.exclude_own) {
    sql += joiner + own_lock(data, row_id);
    joiner = " AND ";
  }
  if (select.where)
    sql += std::string(joiner) + "(" + select.where + ")";
  return sql;
}

std::string multiversion_select(const DB_ROW_LOCK_DATA &data, const RowIdSelect &select)
{
  const std::string column = data.row_id_column;
  const std::string lineage = data.lineage.empty() ? "NULL" : data.lineage;
  std::string list = "b." + column;
  if (select.extra)
    list += std::string(", ") + select.extra;
  const std::string deletes = "SELECT VLM_DELETES_ROW_ID, VLM_STATE_ID FROM " + data.deletes +
                              " WHERE DELETED_AT IN (" + lineage + ")";
  std::string base = "SELECT " + list + " FROM " + data.table + " b, (" + deletes + ") d WHERE b." +
                     column + " = d.VLM_DELETES_ROW_ID(+) AND d.VLM_STATE_ID IS NULL ";
  std::string adds = "SELECT " + list + " FROM " + data.adds + " b, (" + deletes + ") d WHERE b." +
                     column +
                     " = d.VLM_DELETES_ROW_ID(+) AND b.VLM_STATE_ID = d.VLM_STATE_ID(+) AND "
                     "b.VLM_STATE_ID IN (" +
                     lineage + ") AND d.VLM_STATE_ID IS NULL ";
  if (select.exclude_own) {
    const std::string exclusion = own_lock(data, "b." + column);
    base += "AND (" + exclusion + ") ";
    adds += "AND (" + exclusion + ") ";
  }
  if (select.where) {
    base += std::string("AND (") + select.where + ") ";
    adds += std::string("AND (") + select.where + ") ";
  }
  std::string sql = base + "UNION ALL " + adds;
  if (select.ordered)
    sql += "ORDER BY 1 ASC";
  return sql;
}

} // namespace

std::string db_row_lock_id_list(const int32_t *ids, int32_t count)
{
  std::string list;
  for (int32_t i = 0; i < count; ++i)
    list += (i ? "," : "") + std::to_string(ids[i]);
  return list;
}

std::string db_row_lock_in(const char *column, const std::string &list)
{
  return std::string(column) + " IN (" + list + ")";
}

std::string db_row_lock_rowid_select(const DB_ROW_LOCK_DATA &data, const RowIdSelect &select)
{
  return data.multiversioned ? multiversion_select(data, select) : plain_select(data, select);
}

const char *db_row_lock_where(const char *where, bool *valid)
{
  const char *trimmed = db_leftjust_where_clause(where);
  *valid = trimmed == nullptr || db_is_one_clause(trimmed);
  return trimmed;
}
