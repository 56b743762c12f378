#include "xml/xml_shared_documents.h"

#include <string>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "vlm_dbnames.h"
#include "vlm_errlog.h"

namespace
{

int32_t prepare_test(DB_STREAM *stream, const XmlSharingTest &test, DB_SDA *statement)
{
  if (!db_is_plain_object_name(test.base_table) || !db_is_plain_object_name(test.adds_table) ||
      !db_is_plain_identifier(test.rowid_column, DB_COLUMN_NAME_SIZE) ||
      !db_is_plain_identifier(test.xml_column, DB_COLUMN_NAME_SIZE))
    return -66;
  const std::string row = test.rowid_column, column = test.xml_column;
  const std::string sql = "SELECT " + row + ", 0 AS VLM_STATE_ID FROM " + test.base_table +
                          " WHERE " + column + " = :base_xml_id UNION ALL SELECT " + row +
                          ", VLM_STATE_ID FROM " + test.adds_table + " WHERE " + column +
                          " = :adds_xml_id";
  db_sda_free(statement);
  db_sda_init(stream->instance, statement);
  statement->binds_requested = 2;
  statement->defines_requested = 2;
  const int32_t status = db_sda_prepare_stmt(statement, sql.c_str());
  if (status != 0)
    VLS_print_vlmerr(stream->instance->log, 0, "db_is_xml_multiply_used() parse error (%d).\n",
                     status);
  return status;
}

} // namespace

int32_t db_is_xml_multiply_used(DB_STREAM *stream, const XmlSharingTest &test,
                                int32_t document_id, bool prepare, DB_SDA *statement,
                                int32_t *used)
{
  *used = 0;
  if (prepare) {
    if (int32_t status = prepare_test(stream, test, statement); status != 0)
      return status;
  }
  int32_t row_id = 0, state_id = 0;
  int32_t status = db_sda_bind_by_name(statement, ":base_xml_id", &document_id,
                                       sizeof document_id, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(statement, ":adds_xml_id", &document_id, sizeof document_id,
                                 SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(statement, 1, &row_id, sizeof row_id, SQLT_INT, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_define_by_pos(statement, 2, &state_id, sizeof state_id, SQLT_INT, nullptr,
                                  nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(statement, 1);
  if (status == 0) {
    status = db_sda_fetch(statement, 1);
    *used = status == 0 ? 1 : 0;
  }
  if (status == 0 || status == 1403)
    return 0;
  if (status > 0) {
    db_stream_err(stream, db_sda_oci_error(statement));
    status = -51;
  }
  db_sda_free(statement);
  return status;
}
