// Synchronisation of an XML column's text indexes: the index table's
// xmlix<n>_tx when the column has an index, the document table's
// xmldocix<n>_tx always, and the LOB columns kept cached.
#include <cctype>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "tables/ddl/table_storage.h"
#include "vlm_dbxml.h"
#include "vlm_errlog.h"
#include "xml/writes/document_writer.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_package_call.h"

namespace
{

int32_t sync_index(DB_INSTANCE *instance, const std::string &index, const char *memory)
{
  std::string block = "BEGIN CTXSYS.CTX_DDL.SYNC_INDEX('" + index + "'";
  if (memory && memory[0] != '\0')
    block += " , '" + std::string(memory) + "'";
  block += "); EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";
  const int32_t status =
      db_xml_package_call(instance, block.c_str(), nullptr, 0, "ctxsys.ctx_ddl.sync_index");
  if (status == 0)
    return 0;
  VLS_print_vlmerr(instance->log, 0,
                   "S_update_text_index_by_column: Error updating text index '%s'.\n\n",
                   index.c_str());
  return -51;
}

int32_t cache_lobs(DB_INSTANCE *instance, const char *table, const char *lob)
{
  const std::string sql = std::string("ALTER TABLE ") + table + " MODIFY LOB(" + lob + ") (CACHE)";
  if (db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET) == 0)
    return 0;
  VLS_print_vlmerr(instance->log, 0, "S_update_text_index_by_column: Error alter table '%s'.\n\n",
                   table);
  return -51;
}

// A memory text goes into the block quoted: it must be a plain size.
bool plain_memory(const char *memory)
{
  for (const char *c = memory; c && *c; ++c) {
    if (!std::isalnum(static_cast<unsigned char>(*c)))
      return false;
  }
  return true;
}

} // namespace

int32_t S_update_text_index_by_column(DB_INSTANCE *instance, int32_t column_id,
                                      const VL_XMLINDEXINFO *index, const char *memory)
{
  if (!plain_memory(memory))
    return -66;
  const std::string n = std::to_string(column_id);
  const bool indexed = index && index->index_type >= 1;
  if (indexed) {
    if (int32_t status = sync_index(instance, "xmlix" + n + "_tx", memory); status != 0)
      return status;
  }
  if (int32_t status = sync_index(instance, "xmldocix" + n + "_tx", memory); status != 0)
    return status;
  char documents[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_table_name(column_id, nullptr, documents);
  if (int32_t status = cache_lobs(instance, documents, "xml_doc"); status != 0)
    return status;
  if (int32_t status = cache_lobs(instance, documents, "xml_doc_val"); status != 0)
    return status;
  if (!indexed)
    return 0;
  char index_table[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlidx_table_name(column_id, nullptr, index_table);
  return cache_lobs(instance, index_table, "text_tag");
}

extern "C" VL_ERROR_CODE DB_xmlindex_update_text_index(DB_INSTANCE *instance,
                                                       const VL_XMLCOLUMNINFO *column)
{
  if (!instance || !column)
    return -65;
  DB_TABLE_STORAGE storage;
  if (column->config_keyword[0] != '\0') {
    if (int32_t status = db_read_keyword_storage(instance, column->config_keyword, &storage);
        status != 0) {
      return status;
    }
  }
  return S_update_text_index_by_column(instance, column->column_id, column->index,
                                       storage.clause("XML_IDX_TEXT_UPDATE_MEMORY"));
}

int32_t db_xml_update_all_text_indexes(DB_STREAM *stream, int32_t method)
{
  if (!stream || !stream->xml_handle || !stream->xml_handle->writes)
    return 0;
  for (const XmlColumnWriter *column : stream->xml_handle->writes->columns) {
    if (!column->has_index() || column->text_method != method)
      continue;
    if (int32_t status = S_update_text_index_by_column(stream->instance, column->column_id,
                                                       &column->index, column->text_memory);
        status != 0) {
      return status;
    }
  }
  return 0;
}
