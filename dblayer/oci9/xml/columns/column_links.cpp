#include "xml/columns/column_links.h"

#include "core/db_sda.h"
#include "core/instance.h"

namespace
{

int32_t run(DB_INSTANCE *instance, const std::string &sql)
{
  return db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET);
}

void run_quietly(DB_INSTANCE *instance, const std::string &sql)
{
  db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_RESET);
}

void drop_index(DB_INSTANCE *instance, const XmlColumnLink &link)
{
  // An index lives in its table's schema.
  const size_t dot = link.table.find('.');
  const std::string schema = dot == std::string::npos ? "" : link.table.substr(0, dot + 1);
  run_quietly(instance, "DROP INDEX " + schema + link.index);
}

void drop_added_column(DB_INSTANCE *instance, const XmlColumnLink &link, const char *column)
{
  if (link.add_column)
    run_quietly(instance, "ALTER TABLE " + link.table + " DROP COLUMN " + column);
}

} // namespace

int32_t db_xml_link_table(DB_INSTANCE *instance, const XmlColumnLink &link, const char *column,
                          const char *document_table)
{
  if (link.add_column) {
    if (int32_t status = run(instance, "ALTER TABLE " + link.table + " ADD " + column +
                                           " INTEGER NULL");
        status != 0) {
      return status;
    }
  }
  int32_t status = run(instance, "CREATE INDEX " + link.index + " on " + link.table + " (" +
                                     column + ") " + link.clause);
  if (status == 0) {
    status = run(instance, "ALTER TABLE " + link.table + " ADD CONSTRAINT " + link.foreign_key +
                               " FOREIGN KEY (" + column + ")REFERENCES " + document_table +
                               " (VLM_XML_ID)");
    if (status != 0) {
      const VL_ERROR kept = instance->error;
      drop_index(instance, link);
      instance->error = kept;
    }
  }
  if (status != 0) {
    const VL_ERROR kept = instance->error;
    drop_added_column(instance, link, column);
    instance->error = kept;
  }
  return status;
}

void db_xml_unlink_table(DB_INSTANCE *instance, const XmlColumnLink &link, const char *column)
{
  run_quietly(instance, "ALTER TABLE " + link.table + " DROP CONSTRAINT " + link.foreign_key);
  drop_index(instance, link);
  drop_added_column(instance, link, column);
}
