// Documents of updated rows: statements prepared for n ids, the documents
// with those ids replaced (their index rows written again) or deleted.
#include <cstdio>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "vlm_errlog.h"
#include "vlm_row.h"
#include "xml/columns/document_table.h"
#include "xml/writes/document_rows.h"
#include "xml/writes/index_rows.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_documents.h"

namespace
{

constexpr int32_t kTagConflict = -332;

// " :xml_id1, :xml_id2, ... :xml_id<n>)"
std::string id_list(int32_t ids)
{
  std::string list;
  for (int32_t k = 1; k <= ids; ++k)
    list += " :xml_id" + std::to_string(k) + (k < ids ? "," : ")");
  return list;
}

int32_t prepare(DB_STREAM *stream, DB_SDA *statement, const std::string &sql, int32_t binds)
{
  db_sda_init(stream->instance, statement);
  statement->binds_requested = binds;
  return db_stream_prepare_stmt(stream, statement, sql.c_str());
}

int32_t prepare_updates(DB_STREAM *stream, XmlColumnWriter &column, int32_t ids)
{
  DB_INSTANCE *instance = stream->instance;
  column.free_update_statements();
  char documents[DB_QUALIFIED_NAME_SIZE], index_table[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_table_name(column.column_id, column.owner, documents);
  db_make_xmlidx_table_name(column.column_id, column.owner, index_table);
  if (column.doc_type == DB_XML_DOC_UNKNOWN) {
    char table[DB_QUALIFIED_NAME_SIZE];
    db_make_xmldoc_table_name(column.column_id, nullptr, table);
    if (int32_t status = S_get_xml_doc_storage(instance, column.owner, table, &column.doc_type);
        status != 0) {
      return status;
    }
  }
  const std::string list = id_list(ids);
  int32_t status = prepare(stream, &column.doc_update,
                           std::string("UPDATE ") + documents +
                               " SET xml_doc = :xml_doc, doc_property = :doc_prop ,xml_doc_val = "
                               ":xml_doc_val WHERE VLM_XML_ID IN (" + list,
                           ids + 3);
  if (status == 0)
    status = prepare(stream, &column.doc_delete,
                     std::string("DELETE FROM ") + documents + " WHERE VLM_XML_ID IN (" + list,
                     ids + 1);
  if (status == 0 && column.has_index()) {
    status = db_xml_prepare_index_insert(instance, &column.idx_insert_update, column.owner,
                                         column.column_id);
    if (status == 0)
      status = prepare(stream, &column.idx_delete,
                       std::string("DELETE FROM ") + index_table + " WHERE VLM_XML_ID IN (" + list,
                       ids);
  }
  if (status != 0) {
    column.free_update_statements();
    return status;
  }
  column.update_ids = ids;
  return 0;
}

int32_t bind_ids(DB_INSTANCE *instance, DB_SDA *statement, int32_t ids, const int32_t *doc_ids)
{
  for (int32_t k = 0; k < ids; ++k) {
    const std::string name = ":xml_id" + std::to_string(k + 1);
    if (db_sda_bind_by_name(statement, name.c_str(), const_cast<int32_t *>(&doc_ids[k]),
                            sizeof(int32_t), SQLT_INT, nullptr, nullptr) != 0) {
      dberr(instance, db_sda_oci_error(statement));
      return -51;
    }
  }
  return 0;
}

int32_t execute(DB_INSTANCE *instance, DB_SDA *statement)
{
  if (db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT) == 0)
    return 0;
  dberr(instance, db_sda_oci_error(statement));
  return -51;
}

// The index rows of the ids dropped and, for a new document, written
// again from its parse; *conflict tells that a value contradicted its tag.
int32_t reindex(DB_STREAM *stream, XmlDocWriteState &state, XmlColumnWriter &column,
                const VL_XMLDOC *document, int32_t ids, const int32_t *doc_ids, bool *conflict)
{
  DB_INSTANCE *instance = stream->instance;
  if (int32_t status = bind_ids(instance, &column.idx_delete, ids, doc_ids); status != 0)
    return status;
  if (int32_t status = execute(instance, &column.idx_delete); status != 0)
    return status;
  if (!document)
    return 0;
  XMLTAG_INFO values{}, conflicts{};
  if (int32_t status = db_xml_parse_for_write(stream, state, column, *document, &values, &conflicts);
      status != 0) {
    return status;
  }
  *conflict = conflicts.count > 0;
  int32_t status = 0;
  for (int32_t k = 0; k < ids && status == 0; ++k) {
    if (doc_ids[k] <= 0)
      continue;
    status = S_insert_indexed_tags(instance, column.owner, values, doc_ids[k], column.index,
                                   column.column_id, &column.idx_insert_update);
    if (status == kTagConflict) {
      *conflict = true;
      status = 0;
    }
  }
  db_xml_free_lists(values, conflicts);
  return status;
}

int32_t update_documents(DB_STREAM *stream, XmlDocWriteState &state, XmlColumnWriter &column,
                         const VL_XMLDOC *document, int32_t ids, const int32_t *doc_ids)
{
  DB_INSTANCE *instance = stream->instance;
  bool conflict = false;
  if (column.has_index()) {
    if (int32_t status = reindex(stream, state, column, document, ids, doc_ids, &conflict);
        status != 0) {
      VLS_print_vlmerr(instance->log, 1, "db_execute_update_xml Execute Error (%d)\n",
                       stream->error.ext_error);
      return status;
    }
  } else if (document) {
    if (int32_t status = db_xml_parse_for_write(stream, state, column, *document, nullptr, nullptr);
        status != 0) {
      return status;
    }
  }
  DB_SDA *target = document ? &column.doc_update : &column.doc_delete;
  int32_t property = 1;
  int16_t property_null = conflict ? 0 : -1;
  int32_t status = 0;
  if (document) {
    status = db_xml_bind_document(instance, target, state, column, *document);
    if (status == 0 && db_sda_bind_by_name(target, ":doc_prop", &property, sizeof property,
                                           SQLT_INT, &property_null, nullptr) != 0) {
      dberr(instance, db_sda_oci_error(target));
      status = -51;
    }
  }
  if (status == 0)
    status = bind_ids(instance, target, ids, doc_ids);
  if (status == 0)
    status = execute(instance, target);
  return status;
}

} // namespace

int32_t db_init_update_xml(DB_STREAM *stream, int32_t rows, const int16_t *)
{
  if (!stream || rows < 1)
    return -66;
  if (int32_t status =
          db_init_insert_update_xml_handle(stream, stream->layer_owner, stream->layer_table);
      status != 0) {
    return status;
  }
  for (XmlColumnWriter *column : stream->xml_handle->writes->columns) {
    if (column->update_ids == rows)
      continue;
    if (int32_t status = prepare_updates(stream, *column, rows); status != 0)
      return status;
  }
  return 0;
}

int32_t db_execute_update_xml(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                              int32_t xml_column, int32_t rows, const int32_t *doc_ids)
{
  if (!stream || !indicators || !values || !doc_ids || rows < 1)
    return -66;
  XmlDocHandle *handle = stream->xml_handle;
  if (!handle || !handle->writes || xml_column < 0 ||
      static_cast<size_t>(xml_column) >= handle->columns.size()) {
    return -66;
  }
  XmlColumnWriter &column = *handle->writes->columns[static_cast<size_t>(xml_column)];
  if (column.update_ids != rows) {
    if (int32_t status = prepare_updates(stream, column, rows); status != 0)
      return status;
  }
  const int32_t k = handle->columns[static_cast<size_t>(xml_column)].stream_index;
  const VL_XMLDOC *document = k >= 0 && indicators[k] == VL_IND_VALUE && values[k]
                                  ? static_cast<const VL_XMLDOC *>(values[k])
                                  : nullptr;
  const int32_t status =
      update_documents(stream, *handle->writes, column, document, rows, doc_ids);
  if (status != 0) {
    VLS_print_vlmerr(stream->instance->log, 1, "db_execute_update_xml set conflict error (%d,%d)\n",
                     status, stream->error.ext_error);
    return db_xml_write_failed(stream, status);
  }
  return 0;
}
