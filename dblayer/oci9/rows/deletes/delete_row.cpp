// Delete of one row by its row id, with its raster and XML documents.
#include <cstdlib>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "gk_coordref.h"
#include "rows/deletes/deletes.h"
#include "runtime/transaction.h"
#include "tables/raster_columns.h"
#include "vlm_dbdeletes.h"
#include "vlm_dblayers.h"
#include "vlm_dbversions.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_documents.h"

namespace
{

// A failed statement: released, logged and recorded on the stream; -51.
int32_t dbms_failure(DB_STREAM *stream, DB_SDA *statement)
{
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  db_sda_free(statement);
  VLS_print_vlmerr(stream->instance->log, 0, "DB_stream_delete_row() OCI Error (%d).\n",
                   error.code);
  db_stream_err(stream, error);
  return -51;
}

// The raster id the row holds in the raster column (0 for none).
int32_t row_raster_id(DB_STREAM *stream, const char *table, const char *raster_column,
                      const char *row_query_column, int32_t row_id, int32_t *raster_id)
{
  *raster_id = 0;
  if (strcasecmp(raster_column, row_query_column) == 0) {
    *raster_id = row_id;
    return 0;
  }
  if (!db_is_plain_identifier(raster_column, DB_COLUMN_NAME_SIZE))
    return -66;
  const std::string sql = std::string("SELECT ") + raster_column + " FROM " + table + " WHERE " +
                          row_query_column + " = " + std::to_string(row_id);
  DB_SDA statement;
  db_sda_init(stream->instance, &statement);
  statement.defines_requested = 1;
  int32_t value = 0;
  int16_t indicator = 0;
  int32_t status = db_sda_prepare_stmt(&statement, sql.c_str());
  if (status == 0) {
    status = db_sda_define_by_pos(&statement, 1, &value, sizeof value, SQLT_INT, &indicator,
                                  nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, 1);
  if (status != 0 && status != 1403)
    return dbms_failure(stream, &statement);
  if (status == 0 && indicator != -1)
    *raster_id = value;
  db_sda_free(&statement);
  return 0;
}

int32_t raster_of_row(DB_STREAM *stream, const char *table, const char *row_query_column,
                      int32_t row_id, int32_t *raster_column_id, int32_t *raster_id)
{
  VL_RASCOLINFO raster_column{};
  if (int32_t status = DB_rastercolumn_get_info_by_name(
          stream->instance, stream, table, nullptr, stream->instance->user_name, &raster_column);
      status != 0) {
    return status;
  }
  if (raster_column.coordref)
    GkCoordRefFree(raster_column.coordref);
  *raster_column_id = raster_column.rastercolumn_id;
  return row_raster_id(stream, table, raster_column.raster_column, row_query_column, row_id,
                       raster_id);
}

int32_t delete_the_row(DB_STREAM *stream, const char *table, const char *row_query_column,
                       int32_t row_id)
{
  const std::string sql = std::string("DELETE FROM ") + table + " WHERE " + row_query_column +
                          " = " + std::to_string(row_id);
  DB_SDA statement;
  db_sda_init(stream->instance, &statement);
  if (int32_t status = db_stream_prepare_stmt(stream, &statement, sql.c_str()); status != 0) {
    db_sda_free(&statement);
    return status;
  }
  if (db_sda_execute_stmt(&statement, 1, DB_EXEC_DEFAULT) != 0)
    return dbms_failure(stream, &statement);
  const int32_t status = statement.rows_processed < 1 ? -22 : 0;
  db_sda_free(&statement);
  return status;
}

int32_t delete_row(DB_STREAM *stream, const VL_REGINFO *registration, int32_t row_id,
                   int32_t **doc_ids)
{
  DB_INSTANCE *instance = stream->instance;
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  if (registration->flags & VL_REG_LAYER) {
    VL_LAYERINFO *layer = nullptr;
    if (int32_t status = DB_layer_get_info_by_table_name(instance, stream, table, nullptr,
                                                         instance->user_name, &layer);
        status != 0) {
      return status;
    }
  }
  char column[DB_COLUMN_NAME_SIZE];
  if (int32_t status = DB_registered_table_get_row_query_column(instance, registration, column);
      status != 0) {
    return status;
  }
  if (!db_is_plain_object_name(table) || !db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE))
    return -66;

  int32_t raster_column_id = 0, raster_id = 0;
  if (registration->flags & VL_REG_RASTER) {
    if (int32_t status =
            raster_of_row(stream, table, column, row_id, &raster_column_id, &raster_id);
        status != 0) {
      return status;
    }
  }
  if (registration->flags & VL_REG_XML) {
    if (int32_t status = db_xml_fetch_ids(stream, registration, column, row_id, doc_ids);
        status != 0) {
      return status;
    }
  } else {
    db_stream_free_xml_handle(stream);
  }
  if (int32_t status = delete_the_row(stream, table, column, row_id); status != 0)
    return status;
  if (raster_id > 0) {
    if (int32_t status = DB_raster_def_delete(instance, raster_column_id, raster_id); status != 0)
      return status;
  }
  if (stream->xml_handle && *doc_ids)
    return db_delete_row_documents(stream, registration, *doc_ids);
  return 0;
}

} // namespace

int32_t db_delete_row_documents(DB_STREAM *stream, const VL_REGINFO *registration,
                                const int32_t *doc_ids)
{
  DB_INSTANCE *instance = stream->instance;
  const int32_t mode = db_is_user_trans(instance) ? DB_EXEC_DEFAULT : DB_EXEC_COMMIT;
  const std::vector<XmlDocColumn> &columns = stream->xml_handle->columns;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (doc_ids[i] <= 0)
      continue;
    char doc_table[DB_QUALIFIED_NAME_SIZE];
    db_make_xmldoc_table_name(columns[i].xml_column_id, registration->owner, doc_table);
    const std::string sql = std::string("DELETE FROM ") + doc_table +
                            " WHERE VLM_XML_ID = " + std::to_string(doc_ids[i]);
    if (int32_t status = db_execute_ddlsql(instance, sql.c_str(), 1, mode); status != 0) {
      VLS_print_vlmerr(instance->log, 0,
                       "DB_stream_delete_row: Execute  error (%d).\nError when deleting xml "
                       "docs from the %s table.\n",
                       instance->error.ext_error, doc_table);
      return status;
    }
  }
  return 0;
}

extern "C" VL_ERROR_CODE DB_stream_delete_row(DB_STREAM *stream, const VL_REGINFO *registration,
                                              int32_t row_id)
{
  DB_stream_clear_xerr(stream);
  int32_t *doc_ids = nullptr;
  int32_t status;
  try {
    status = delete_row(stream, registration, row_id, &doc_ids);
  } catch (const std::bad_alloc &) {
    status = -12;
  }
  std::free(doc_ids);
  return status;
}
