#include "xml/writes/document_rows.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "vlm_dbms.h"
#include "vlm_dbtrans.h"
#include "xml/columns/document_table.h"
#include "xml/writes/stored_document.h"
#include "xml/xml_doc_handle.h"

namespace
{

// Binds that stay valid until the execute: the indicators live here.
int16_t kNull = -1;
int16_t kValue = 0;

} // namespace

void db_xml_free_lists(XMLTAG_INFO &values, XMLTAG_INFO &conflicts)
{
  DB_xml_free_tag_values(values.first, values.count);
  DB_xml_free_tag_values(conflicts.first, conflicts.count);
  values = XMLTAG_INFO{};
  conflicts = XMLTAG_INFO{};
}

int32_t db_xml_parse_for_write(DB_STREAM *stream, XmlDocWriteState &state,
                               const XmlColumnWriter &column, const VL_XMLDOC &document,
                               XMLTAG_INFO *values, XMLTAG_INFO *conflicts)
{
  if (int32_t status = db_xml_reserve_full_text(state, document.length); status != 0)
    return status;
  // A national text column holds UTF-16 in host order: its byte-order mark
  // tells the parser.
  std::vector<char> marked;
  VL_XMLDOC parsed = document;
  if (column.flags & VL_XML_COLUMN_NCLOB && document.length > 0) {
    const uint16_t mark = 0xfeff;
    try {
      marked.resize(sizeof mark + static_cast<size_t>(document.length));
    } catch (const std::bad_alloc &) {
      return -12;
    }
    std::memcpy(marked.data(), &mark, sizeof mark);
    std::memcpy(marked.data() + sizeof mark, document.text, static_cast<size_t>(document.length));
    parsed.text = marked.data();
    parsed.length = static_cast<int32_t>(marked.size());
  }
  XMLTAG_INFO own_values{}, own_conflicts{};
  XMLTAG_INFO *v = values ? values : &own_values;
  XMLTAG_INFO *c = conflicts ? conflicts : &own_conflicts;
  const int32_t status =
      DB_xml_parse_doc(stream->instance, &parsed, column.has_index() ? &column.index : nullptr,
                       DB_dbms_is_case_sensitive(), v, c, &state.full_text,
                       &state.full_text_capacity);
  db_xml_free_lists(own_values, own_conflicts);
  if (status != 0)
    db_copy_dberrno_to_stream(stream->instance, stream);
  return status;
}

int32_t db_xml_bind_document(DB_INSTANCE *instance, DB_SDA *statement, XmlDocWriteState &state,
                             const XmlColumnWriter &column, const VL_XMLDOC &document)
{
  int32_t size = 0;
  if (int32_t status =
          db_xml_store_document(state.deflater, column.flags, document, state.doc_bytes, &size);
      status != 0) {
    return status;
  }
  const bool national = (column.flags & VL_XML_COLUMN_UNCOMPRESSED) &&
                        (column.flags & VL_XML_COLUMN_NCLOB || column.doc_type == DB_XML_DOC_NCLOB);
  const bool clob = (column.flags & VL_XML_COLUMN_UNCOMPRESSED) &&
                    (column.flags & VL_XML_COLUMN_CLOB || column.doc_type == DB_XML_DOC_CLOB);
  // A text bound as a zero-terminated string ends at its 0.
  const uint16_t type = national ? SQLT_STR : clob ? SQLT_LNG : SQLT_LBI;
  int32_t status = db_sda_bind_by_name(statement, ":xml_doc", state.doc_bytes.data(),
                                       std::max(size, 1), type, &kValue, nullptr);
  if (status == 0 && national)
    status = db_sda_set_bind_unicode_attrs(instance, statement, size, 0, ":xml_doc", 0,
                                           SQLCS_NCHAR);
  const int32_t text_bytes = db_xml_wide_bytes(state.full_text);
  if (status == 0)
    status = db_sda_bind_by_name(statement, ":xml_doc_val", state.full_text, text_bytes + 2,
                                 SQLT_STR, text_bytes > 0 ? &kValue : &kNull, nullptr);
  if (status == 0)
    status = db_sda_set_bind_unicode_attrs(instance, statement, text_bytes + 2, 0,
                                           ":xml_doc_val", 0, SQLCS_IMPLICIT);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(statement));
    return -51;
  }
  return 0;
}

int32_t db_xml_write_failed(DB_STREAM *stream, int32_t status)
{
  if (stream->error.vlm_error == 0)
    db_copy_dberrno_to_stream(stream->instance, stream);
  DB_trans_user_rollback(stream->instance);
  return status;
}
