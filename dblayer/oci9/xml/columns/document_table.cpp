#include "xml/columns/document_table.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

#include "core/db_sda.h"
#include "core/describe/describe.h"
#include "core/names/object_names.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "vlm_dbnames.h"

namespace
{

constexpr int32_t kTableMissing = 942;

} // namespace

int32_t S_get_xml_doc_storage(DB_INSTANCE *instance, const char *owner, const char *table,
                              int32_t *kind)
{
  DB_PARAM_DESC *columns = nullptr;
  int32_t count = 0;
  if (int32_t status = db_oci_describe_all_columns(instance, owner, table, &columns, &count);
      status != 0) {
    if (status == -12)
      return -12;
    const DB_ORA_ERROR error = db_oci_get_trans_error(instance);
    if (error.code == kTableMissing || error.code == 4043)
      return -37;
    dberr(instance, error);
    return -51;
  }
  int32_t status = 0;
  for (int32_t k = 0; k < count; ++k) {
    const DB_PARAM_DESC &column = columns[k];
    if (column.name_length != 7 || strncasecmp(column.name, "XML_DOC", 7) != 0)
      continue;
    if (column.data_type == DB_ORACLE_BLOB)
      *kind = DB_XML_DOC_BLOB;
    else if (column.data_type == DB_ORACLE_CLOB)
      *kind = column.charset_form == SQLCS_NCHAR ? DB_XML_DOC_NCLOB : DB_XML_DOC_CLOB;
    else
      status = -53;
    break;
  }
  std::free(columns);
  return status;
}

int32_t S_xml_set_doc_property(DB_INSTANCE *instance, const char *owner, int32_t column_id,
                               int32_t doc_id, int32_t property)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_table_name(column_id, owner && owner[0] ? owner : nullptr, table);
  const std::string sql =
      std::string("UPDATE ") + table + " SET doc_property = :doc_prop WHERE VLM_XML_ID = :xml_id";
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 2;
  int32_t status = db_sda_prepare_stmt(&statement, sql.c_str());
  if (status == 0)
    status = db_sda_bind_by_name(&statement, ":doc_prop", &property, sizeof property, SQLT_INT,
                                 nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&statement, ":xml_id", &doc_id, sizeof doc_id, SQLT_INT, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_execute_stmt(&statement, 1, DB_EXEC_DEFAULT);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&statement));
    status = -51;
  }
  db_sda_free(&statement);
  return status;
}
