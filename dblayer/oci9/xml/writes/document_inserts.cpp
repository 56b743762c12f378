// Documents of inserted rows: the stream's document and index-row
// INSERTs prepared once, each row's documents parsed, stored and indexed,
// a document with tag conflicts marked.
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
constexpr int32_t kParseFailure = -340;

int32_t prepare_inserts(DB_STREAM *stream, XmlColumnWriter &column)
{
  DB_INSTANCE *instance = stream->instance;
  if (column.doc_type == DB_XML_DOC_UNKNOWN) {
    char table[DB_QUALIFIED_NAME_SIZE];
    db_make_xmldoc_table_name(column.column_id, nullptr, table);
    if (int32_t status = S_get_xml_doc_storage(instance, column.owner, table, &column.doc_type);
        status != 0) {
      return status;
    }
  }
  char documents[DB_QUALIFIED_NAME_SIZE];
  db_make_xmldoc_table_name(column.column_id, column.owner, documents);
  const std::string sql = std::string("INSERT INTO ") + documents +
                          " (VLM_XML_ID, doc_property, xml_doc, xml_doc_val) VALUES (:xml_id, "
                          ":doc_prop, :xml_doc,:xml_doc_val)";
  db_sda_init(instance, &column.doc_insert);
  column.doc_insert.binds_requested = 4;
  if (int32_t status = db_stream_prepare_stmt(stream, &column.doc_insert, sql.c_str());
      status != 0) {
    return status;
  }
  if (column.has_index()) {
    if (int32_t status = db_xml_prepare_index_insert(instance, &column.idx_insert, column.owner,
                                                     column.column_id);
        status != 0) {
      return status;
    }
  }
  column.inserts_prepared = true;
  return 0;
}

// The document row, then its index rows; a conflict marks the document.
int32_t insert_document(DB_STREAM *stream, XmlDocWriteState &state, XmlColumnWriter &column,
                        VL_XMLDOC &document)
{
  DB_INSTANCE *instance = stream->instance;
  XMLTAG_INFO values{}, conflicts{};
  if (int32_t status = db_xml_parse_for_write(stream, state, column, document, &values, &conflicts);
      status != 0) {
    return status;
  }
  DB_SDA *statement = &column.doc_insert;
  int16_t property_null = -1;
  int32_t property = 0;
  int32_t status = db_sda_bind_by_name(statement, ":xml_id", &document.doc_id,
                                       sizeof document.doc_id, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(statement, ":doc_prop", &property, sizeof property, SQLT_INT,
                                 &property_null, nullptr);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(statement));
    status = -51;
  }
  if (status == 0)
    status = db_xml_bind_document(instance, statement, state, column, document);
  if (status == 0 && db_sda_execute_stmt(statement, 1, DB_EXEC_DEFAULT) != 0) {
    dberr(instance, db_sda_oci_error(statement));
    status = -51;
  }
  if (status == 0 && column.has_index()) {
    status = S_insert_indexed_tags(instance, column.owner, values, document.doc_id, column.index,
                                   column.column_id, &column.idx_insert);
    if (status == 0 && conflicts.count > 0)
      status = kTagConflict;
  }
  const bool listed = conflicts.count > 0;
  db_xml_free_lists(values, conflicts);
  if (status == kTagConflict) {
    if (stream->error.vlm_error == 0)
      db_copy_dberrno_to_stream(instance, stream);
    status = listed ? S_xml_set_doc_property(instance, column.owner, column.column_id,
                                             document.doc_id, 1)
                    : 0;
  }
  return status;
}

} // namespace

int32_t db_init_insert_update_xml_handle(DB_STREAM *stream, const char *owner, const char *table)
{
  if (!stream || !owner || !table)
    return -66;
  XmlDocWriteState *state = nullptr;
  if (int32_t status = db_xml_writer_state(stream, owner, table, &state); status != 0)
    return status;
  for (XmlColumnWriter *column : state->columns) {
    if (int32_t status =
            S_get_text_index_update_method(stream->instance, column->keyword, column->has_index(),
                                           &column->text_method, column->text_memory);
        status != 0) {
      return status;
    }
  }
  return 0;
}

int32_t db_xml_insert_init(DB_STREAM *stream, int32_t)
{
  if (!stream)
    return -66;
  const VL_REGINFO &registration = stream->inserts.registration;
  XmlDocWriteState *state = nullptr;
  const bool registered = registration.reg_id != 0;
  if (int32_t status = db_init_insert_update_xml_handle(
          stream, registered ? registration.owner : stream->layer_owner,
          registered ? registration.table_name : stream->layer_table);
      status != 0) {
    return status;
  }
  state = stream->xml_handle->writes;
  for (XmlColumnWriter *column : state->columns) {
    if (column->inserts_prepared)
      continue;
    if (int32_t status = prepare_inserts(stream, *column); status != 0)
      return status;
  }
  return 0;
}

int32_t db_execute_insert_xml(DB_STREAM *stream, const int16_t *indicators, void *const *values,
                              int32_t)
{
  if (!stream || !indicators || !values)
    return -66;
  XmlDocHandle *handle = stream->xml_handle;
  if (!handle || !handle->writes)
    return -66;
  XmlDocWriteState &state = *handle->writes;
  for (size_t x = 0; x < handle->columns.size(); ++x) {
    const int32_t k = handle->columns[x].stream_index;
    if (k < 0 || indicators[k] == VL_IND_NULL || !values[k])
      continue;
    auto &document = *static_cast<VL_XMLDOC *>(values[k]);
    if (document.doc_id <= 0)
      continue;
    if (int32_t status = insert_document(stream, state, *state.columns[x], document);
        status != 0) {
      // A document that does not parse wrote nothing.
      if (status == kParseFailure)
        return status;
      VLS_print_vlmerr(stream->instance->log, 1, "db_execute_insert_xml  Error (%d)\n",
                       stream->error.ext_error);
      return db_xml_write_failed(stream, status);
    }
  }
  return 0;
}

int32_t db_table_get_xml_id_range(DB_INSTANCE *instance, int32_t xml_column_id,
                                  const VL_COLUMN_DEF *, int32_t count)
{
  if (!instance)
    return -66;
  if (!instance->init.table_get_xml_id_range)
    return -1;
  int32_t first = 0;
  if (int32_t status = instance->init.table_get_xml_id_range(instance->init.server_context,
                                                              xml_column_id, &first, count);
      status != 0) {
    return status < 0 ? status : -1;
  }
  return first;
}
