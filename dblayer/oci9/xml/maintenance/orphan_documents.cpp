// Documents no row of their table (nor of its adds table) refers to any
// more, deleted column by column.
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_errlog.h"
#include "xml/xml_documents.h"

namespace
{

struct XmlColumnName {
  int32_t column_id;
  std::string name;
};

// The registration's XML columns from the catalogue.
int32_t catalogue_columns(DB_INSTANCE *instance, int32_t registration_id,
                          std::vector<XmlColumnName> *columns)
{
  char catalogue[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlcolumns_table_name(instance, catalogue);
  const std::string sql = std::string("SELECT column_id, column_name FROM ") + catalogue +
                          " WHERE registration_id = :registration_id";
  int32_t column_id = 0;
  char name[DB_COLUMN_NAME_SIZE] = "";
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 1;
  statement.defines_requested = 2;
  int32_t status = db_sda_prepare_stmt(&statement, sql.c_str());
  if (status == 0)
    status = db_sda_bind_by_name(&statement, ":registration_id", &registration_id,
                                 sizeof registration_id, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&statement, 1, &column_id, sizeof column_id, SQLT_INT, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(&statement, 2, name, sizeof name, SQLT_STR, nullptr, nullptr,
                                  nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, 1);
  while (status == 0) {
    columns->push_back({column_id, name});
    status = db_sda_fetch(&statement, 1);
  }
  if (status == 1403) {
    status = 0;
  } else {
    VLS_print_vlmerr(instance->log, 0, "db_xml_delete_orphan_docs Execute/Fetch  error (%d).\n",
                     status);
    if (status > 0) {
      dberr(instance, db_sda_oci_error(&statement));
      status = -51;
    }
  }
  db_sda_free(&statement);
  return status;
}

// " NOT EXISTS (SELECT c FROM t WHERE t.c = d.VLM_XML_ID)"
std::string unreferenced_in(const std::string &table, const std::string &column,
                            const std::string &documents)
{
  return " NOT EXISTS (SELECT " + column + " FROM " + table + " WHERE " + table + "." + column +
         " = " + documents + ".VLM_XML_ID)";
}

} // namespace

int32_t db_xml_delete_orphan_docs(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                  int32_t with_adds)
{
  if (!instance || !registration)
    return -65;
  std::vector<XmlColumnName> columns;
  if (int32_t status = catalogue_columns(instance, registration->reg_id, &columns); status != 0)
    return status;
  const std::string table = std::string(registration->owner) + "." + registration->table_name;
  char adds[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(registration->reg_id, registration->owner, adds);
  if (!db_is_plain_object_name(table.c_str()))
    return -66;
  const int32_t mode = instance->user_transaction ? DB_EXEC_DEFAULT : DB_EXEC_COMMIT;
  for (const XmlColumnName &column : columns) {
    if (!db_is_plain_identifier(column.name.c_str(), DB_COLUMN_NAME_SIZE))
      return -66;
    char documents[DB_QUALIFIED_NAME_SIZE];
    db_make_xmldoc_table_name(column.column_id, registration->owner, documents);
    std::string sql = std::string("DELETE FROM ") + documents + " WHERE" +
                      unreferenced_in(table, column.name, documents);
    if (with_adds)
      sql += " AND" + unreferenced_in(adds, column.name, documents);
    if (int32_t status = db_execute_ddlsql(instance, sql.c_str(), 1, mode); status != 0) {
      VLS_print_vlmerr(instance->log, 0,
                       "db_xml_delete_orphan_docs Execute  error (%d).\nError when deleting "
                       "orphan xml docs from the %s table.\n",
                       instance->error.ext_error, documents);
      return status;
    }
  }
  return 0;
}
