// An XML column emptied with its table: the index rows first, then the
// documents they name. Rows are deleted rather than truncated, so that the
// foreign keys on the documents stay in force throughout.
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbnames.h"
#include "vlm_dbxml.h"
#include "vlm_dbxml_removal.h"

namespace
{

constexpr int32_t kNoSuchTable = 942;

// 0, or -51 with the error recorded; a table that does not exist is 0
// when `may_be_missing`.
int32_t delete_rows(DB_INSTANCE *instance, const char *table, bool may_be_missing)
{
  const std::string sql = std::string("DELETE FROM ") + table;
  const int32_t ora = db_execute_ddlsql(instance, sql.c_str(), may_be_missing ? 0 : 1,
                                        DB_EXEC_DEFAULT);
  if (ora == 0 || (may_be_missing && ora == kNoSuchTable))
    return 0;
  return -51;
}

} // namespace

extern "C" VL_ERROR_CODE DB_xml_column_truncate(DB_INSTANCE *instance, const char *table,
                                                const char *column)
{
  if (!instance || !table || !column)
    return -65;
  VL_XMLCOLUMNINFO info{};
  if (int32_t status = DB_xmlcolumn_get_info(instance, table, column, &info); status != 0)
    return status;
  DB_xmlcolumn_free_index(&info);
  char database[DB_OWNER_NAME_SIZE] = "", owner[DB_OWNER_NAME_SIZE] = "",
       name[DB_TABLE_NAME_SIZE] = "";
  if (int32_t status = DB_table_parse_name(instance, info.table, database, owner, name))
    return status;
  char target[DB_QUALIFIED_NAME_SIZE] = "";
  db_make_xmlidx_table_name(info.column_id, owner, target);
  if (int32_t status = delete_rows(instance, target, true); status != 0)
    return status;
  db_make_xmldoc_table_name(info.column_id, owner, target);
  return delete_rows(instance, target, false);
}
