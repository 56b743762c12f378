// The feature id and XML document ids one row of a stream's table holds.
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "rows/feature_lookups/feature_lookups.h"
#include "vlm_errlog.h"
#include "xml/xml_doc_handle.h"

namespace
{

int32_t xml_column_count(const DB_STREAM *stream)
{
  return stream->xml_handle ? static_cast<int32_t>(stream->xml_handle->columns.size()) : 0;
}

// "SELECT shape, doc1, doc2 FROM owner.table WHERE row_id = :a1"; empty when
// a name is not a plain identifier.
std::string lookup_text(const DB_STREAM *stream, const char *row_id_column)
{
  std::string list;
  if (stream->spatial_column[0] != '\0')
    list = stream->spatial_column;
  for (int32_t i = 0; i < xml_column_count(stream); ++i) {
    const char *name = stream->xml_handle->columns[static_cast<size_t>(i)].name;
    if (!db_is_plain_identifier(name, DB_COLUMN_NAME_SIZE))
      return {};
    list += list.empty() ? "" : ", ";
    list += name;
  }
  const std::string table = std::string(stream->layer_owner) + "." + stream->layer_table;
  if (!db_is_plain_object_name(table.c_str()) ||
      !db_is_plain_identifier(row_id_column, DB_COLUMN_NAME_SIZE) ||
      (stream->spatial_column[0] != '\0' &&
       !db_is_plain_identifier(stream->spatial_column, DB_COLUMN_NAME_SIZE))) {
    return {};
  }
  return "SELECT " + list + " FROM " + table + " WHERE " + row_id_column + " = :a1";
}

int32_t prepare_lookup(DB_STREAM *stream, const char *row_id_column)
{
  const std::string sql = lookup_text(stream, row_id_column);
  if (sql.empty())
    return -66;
  DB_SDA *statement = &stream->row_lookup;
  statement->binds_requested = 1;
  statement->defines_requested = xml_column_count(stream) + 1;
  if (int32_t status = db_stream_prepare_stmt(stream, statement, sql.c_str()); status != 0) {
    db_sda_free(statement);
    return status;
  }
  stream->row_lookup_prepared = 1;
  return 0;
}

} // namespace

int32_t S_get_fid_xml_by_rowid(DB_STREAM *stream, const char *row_id_column, const int32_t *row_id,
                               int32_t *feature_id, int32_t *xml_doc_ids)
{
  const int32_t xml_count = xml_column_count(stream);
  *feature_id = 0;
  for (int32_t i = 0; i < xml_count; ++i)
    xml_doc_ids[i] = 0;
  const bool has_shape = stream->spatial_column[0] != '\0';
  if (!has_shape && xml_count == 0)
    return 0;

  if (!stream->row_lookup_prepared) {
    if (int32_t status = prepare_lookup(stream, row_id_column); status != 0)
      return status;
  }
  DB_SDA *statement = &stream->row_lookup;
  std::vector<int16_t> indicators(static_cast<size_t>(xml_count) + 1, 0);
  auto *id = const_cast<int32_t *>(row_id);
  int32_t status =
      db_sda_bind_by_name(statement, ":a1", id, sizeof *id, SQLT_INT, nullptr, nullptr);
  int32_t position = 1;
  if (status == 0 && has_shape) {
    status = db_sda_define_by_pos(statement, position++, feature_id, sizeof *feature_id, SQLT_INT,
                                  &indicators[0], nullptr, nullptr);
  }
  for (int32_t i = 0; status == 0 && i < xml_count; ++i) {
    status =
        db_sda_define_by_pos(statement, position++, &xml_doc_ids[i], sizeof *xml_doc_ids, SQLT_INT,
                             &indicators[static_cast<size_t>(i) + 1], nullptr, nullptr);
  }
  if (status == 0)
    status = db_sda_execute_and_fetch(statement, 1);
  if (status == 1403)
    return -22;
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(statement);
    db_sda_free(statement);
    stream->row_lookup_prepared = 0;
    VLS_print_vlmerr(stream->instance->log, 0, "S_get_fid_xml_by_rowid Error (%d)\n", error.code);
    db_stream_err(stream, error);
    return -51;
  }
  // A NULL column leaves its output at 0.
  if (has_shape && indicators[0] == -1)
    *feature_id = 0;
  for (int32_t i = 0; i < xml_count; ++i) {
    if (indicators[static_cast<size_t>(i) + 1] == -1)
      xml_doc_ids[i] = 0;
  }
  return 0;
}
