// The index table of an XML column (vlm_xml_idx<n>): its table, key
// sequence, indexes, text index and grants, and their drop.
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "layers/ddl/ddl_statement.h"
#include "tables/ddl/table_copy.h"
#include "tables/ddl/table_storage.h"
#include "vlm_dbsequence.h"
#include "vlm_dbtables.h"
#include "vlm_dbxml.h"
#include "xml/xml_column_rows.h"

namespace
{

constexpr int32_t kKeysPerSequenceValue = 10;
constexpr int32_t kTableMissing = 942;

std::string clause(const DB_TABLE_STORAGE &storage, const char *parameter)
{
  const char *text = storage.clause(parameter);
  return text ? text : "";
}

std::string wrapped(const DB_TABLE_STORAGE &storage, const char *parameter, const char *before,
                    const char *after)
{
  const char *text = storage.clause(parameter);
  return text ? std::string(before) + text + after : std::string();
}

int32_t run(DB_INSTANCE *instance, const std::string &sql)
{
  return db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET);
}

struct IndexTableNames {
  std::string n, table, sequence, documents;
  explicit IndexTableNames(int32_t column_id) : n(std::to_string(column_id))
  {
    char name[DB_QUALIFIED_NAME_SIZE];
    db_make_xmlidx_table_name(column_id, nullptr, name);
    table = name;
    db_make_xmlidx_sequence_name(column_id, nullptr, name);
    sequence = name;
    db_make_xmldoc_table_name(column_id, nullptr, name);
    documents = name;
  }
};

// The steps after the sequence; a failure's status.
int32_t complete_index_table(DB_INSTANCE *instance, const VL_XMLCOLUMNINFO &column,
                             const IndexTableNames &names, const DB_TABLE_STORAGE &storage)
{
  const std::string &n = names.n;
  if (int32_t status = run(instance, "CREATE INDEX xmlix" + n + "_id ON " + names.table +
                                         " (VLM_XML_ID) " + clause(storage, "XML_IDX_INDEX_ID"));
      status != 0) {
    return status;
  }
  if (int32_t status =
          db_table_duplicate_grants(instance, names.documents.c_str(), names.table.c_str(), 1);
      status != 0) {
    return status;
  }
  const std::string statements[] = {
      "CREATE INDEX xmlix" + n + "_tg ON " + names.table + " (tag_id) " +
          clause(storage, "XML_IDX_INDEX_TAG"),
      "CREATE INDEX xmlix" + n + "_db ON " + names.table + " (double_tag) " +
          clause(storage, "XML_IDX_INDEX_DOUBLE"),
      "CREATE INDEX xmlix" + n + "_tx ON " + names.table +
          " (text_tag) INDEXTYPE IS CTXSYS.CONTEXT" +
          wrapped(storage, "XML_IDX_INDEX_TEXT", " PARAMETERS('", "')")};
  for (const std::string &sql : statements) {
    if (int32_t status = run(instance, sql); status != 0)
      return status;
  }
  return S_xml_columns_def_update(instance, column.column_id, column.index->index_id, -1, nullptr,
                                  column.flags);
}

} // namespace

extern "C" VL_ERROR_CODE DB_xml_create_index_table(DB_INSTANCE *instance,
                                                   const VL_XMLCOLUMNINFO *column)
{
  if (!instance || !column || !column->index)
    return -65;
  if (column->column_id <= 0)
    return -66;
  const IndexTableNames names(column->column_id);
  DB_TABLE_STORAGE storage;
  if (column->config_keyword[0] != '\0') {
    if (int32_t status = db_read_keyword_storage(instance, column->config_keyword, &storage);
        status != 0) {
      return status;
    }
  }
  const std::string &n = names.n;
  const std::string create =
      "CREATE TABLE " + names.table +
      "   (xml_key_column INTEGER NOT NULL,   VLM_XML_ID             INTEGER NOT NULL,   tag_id  "
      "       INTEGER NOT NULL,   double_tag     DOUBLE PRECISION,   text_tag       CLOB,   "
      "CONSTRAINT xmlix" +
      n + "_pk PRIMARY KEY (xml_key_column)" +
      wrapped(storage, "XML_IDX_INDEX_PK", " USING INDEX ", "") + ", CONSTRAINT xmlix" + n +
      "_fk1 FOREIGN KEY (VLM_XML_ID)REFERENCES " + names.documents +
      " (VLM_XML_ID) ON DELETE CASCADE)" +
      wrapped(storage, "XML_IDX_TEXT_TAG_STORAGE", " LOB (text_tag) STORE AS (", ") ") +
      clause(storage, "XML_IDX_STORAGE");
  if (int32_t status = run(instance, create); status != 0)
    return status;
  int32_t status = DBS_sequence_create(instance, names.sequence.c_str(), 1, kKeysPerSequenceValue,
                                       DBS_SEQUENCE_NO_MAXIMUM, 0, DBS_SEQUENCE_NO_CACHE);
  if (status == 0)
    status = complete_index_table(instance, *column, names, storage);
  if (status != 0) {
    // The sequence goes with the table, so that a later creation for the
    // column does not meet it.
    const VL_ERROR kept = instance->error;
    DB_table_drop(instance, names.table.c_str());
    DBS_sequence_delete(instance, names.sequence.c_str());
    instance->error = kept;
  }
  return status;
}

extern "C" VL_ERROR_CODE DB_xml_delete_index_table(DB_INSTANCE *instance, int32_t column_id)
{
  if (!instance)
    return -65;
  if (column_id <= 0)
    return -66;
  const IndexTableNames names(column_id);
  if (int32_t status = DB_table_drop(instance, names.table.c_str()); status != 0 && status != -37)
    return status;
  if (int32_t status = DBS_sequence_delete(instance, names.sequence.c_str());
      status != 0 && status != -37) {
    return status;
  }
  if (int32_t status = S_xml_columns_def_update(instance, column_id, -1, 0, "", -1); status != 0)
    return status;
  DB_ORA_ERROR error{};
  const int32_t status = db_ddl_execute_once(
      instance, "UPDATE " + names.documents + " SET doc_property = NULL WHERE doc_property > 0",
      DB_EXEC_DEFAULT, &error);
  if (status != 1)
    return status;
  if (error.code == kTableMissing)
    return 0;
  db_ddl_record_error(instance, error, names.documents.c_str());
  return -51;
}
