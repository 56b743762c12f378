// Documents of in-place updates under a state: the row's old document ids
// read from its adds row, the sharing test, then per column nothing, a new
// document under a new id, or a change in place after the row is written.
#include "xml/xml_state_updates.h"

#include <new>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/names/object_name_check.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_documents.h"

namespace
{

constexpr int32_t kNoData = 1403;

int32_t failure(DB_STREAM *stream, DB_SDA *statement)
{
  db_stream_err(stream, db_sda_oci_error(statement));
  db_sda_free(statement);
  return -51;
}

// The adds row's document id of each handle column (-1 for NULL).
int32_t old_ids(DB_STREAM *stream, const VL_REGINFO *registration, int32_t row_id, int32_t state_id,
                std::vector<int32_t> *ids)
{
  const std::vector<XmlDocColumn> &columns = stream->xml_handle->columns;
  ids->assign(columns.size(), -1);
  std::vector<int16_t> indicators(columns.size(), -1);
  char adds[DB_QUALIFIED_NAME_SIZE];
  db_make_adds_table_name(registration->reg_id, registration->owner, adds);
  std::string sql = "SELECT ";
  for (size_t c = 0; c < columns.size(); ++c) {
    if (!db_is_plain_identifier(columns[c].name, DB_COLUMN_NAME_SIZE))
      return -66;
    sql += (c > 0 ? ", " : "") + std::string(columns[c].name);
  }
  sql += std::string(" FROM ") + adds + " WHERE " + registration->rowid_column +
         " = :row_id AND VLM_STATE_ID = :state_id";
  DB_SDA select;
  db_sda_init(stream->instance, &select);
  select.binds_requested = 2;
  select.defines_requested = static_cast<int32_t>(columns.size());
  int32_t status = db_sda_prepare_stmt(&select, sql.c_str());
  if (status == 0)
    status =
        db_sda_bind_by_name(&select, ":row_id", &row_id, sizeof row_id, SQLT_INT, nullptr, nullptr);
  if (status == 0)
    status = db_sda_bind_by_name(&select, ":state_id", &state_id, sizeof state_id, SQLT_INT,
                                 nullptr, nullptr);
  for (size_t c = 0; status == 0 && c < columns.size(); ++c)
    status = db_sda_define_by_pos(&select, static_cast<int32_t>(c + 1), &(*ids)[c], sizeof(int32_t),
                                  SQLT_INT, &indicators[c], nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&select, 1);
  if (status != 0 && status != kNoData)
    return failure(stream, &select);
  for (size_t c = 0; c < columns.size(); ++c)
    if (status == kNoData || indicators[c] == -1)
      (*ids)[c] = -1;
  db_sda_free(&select);
  return 0;
}

} // namespace

int32_t db_is_xml_multiply_used(DB_STREAM *stream, const VL_REGINFO *registration,
                                const char *column, int32_t doc_id, int32_t *used)
{
  *used = 0;
  if (!db_is_plain_identifier(column, DB_COLUMN_NAME_SIZE) ||
      !db_is_plain_identifier(registration->rowid_column, DB_COLUMN_NAME_SIZE))
    return -66;
  char business[DB_QUALIFIED_NAME_SIZE], adds[DB_QUALIFIED_NAME_SIZE];
  db_make_user_table_name(registration, business);
  db_make_adds_table_name(registration->reg_id, registration->owner, adds);
  const std::string id = std::to_string(doc_id);
  const std::string sql = std::string("SELECT COUNT(*) FROM (SELECT ") +
                          registration->rowid_column + ",0 AS VLM_STATE_ID FROM " + business +
                          " WHERE " + column + " = " + id + " UNION ALL SELECT " +
                          registration->rowid_column + ",VLM_STATE_ID FROM " + adds + " WHERE " +
                          column + " = " + id + ") holders";
  uint32_t count = 0;
  if (int32_t status = db_select_uint32(stream->instance, sql.c_str(), &count, nullptr, nullptr);
      status != 0) {
    db_copy_dberrno_to_stream(stream->instance, stream);
    return status;
  }
  *used = count > 1 ? 1 : 0;
  return 0;
}

int32_t db_xml_update_state(DB_STREAM *stream, const VL_REGINFO *registration, int32_t row_id,
                            int32_t state_id, const int16_t *indicators, void *const *values,
                            int32_t *pending, int32_t *doc_ids)
{
  if (!stream || !registration || !indicators || !values || !pending || !doc_ids)
    return -66;
  XmlDocHandle *handle = stream->xml_handle;
  if (!handle || handle->columns.empty())
    return 0;
  const size_t count = handle->columns.size();
  bool updated = false;
  for (size_t x = 0; x < count; ++x) {
    pending[x] = 0;
    doc_ids[x] = -1;
    updated = updated || handle->columns[x].stream_index >= 0;
  }
  if (!updated)
    return 0;
  std::vector<int32_t> old;
  try {
    if (int32_t status = old_ids(stream, registration, row_id, state_id, &old); status != 0)
      return status;
  } catch (const std::bad_alloc &) {
    return -12;
  }
  bool inserts = false;
  for (size_t x = 0; x < count; ++x) {
    const XmlDocColumn &column = handle->columns[x];
    const int32_t k = column.stream_index;
    if (k < 0)
      continue; // the update leaves the column alone
    const bool document = indicators[k] != VL_IND_NULL && values[k];
    if (old[x] <= 0 && !document)
      continue;
    int32_t used = 0;
    if (old[x] > 0)
      if (int32_t status =
              db_is_xml_multiply_used(stream, registration, column.name, old[x], &used);
          status != 0) {
        return status;
      }
    if (!document) {
      // Deleted in place unless another version holds it.
      if (!used) {
        pending[x] = 1;
        doc_ids[x] = old[x];
      }
      continue;
    }
    auto &value = *static_cast<VL_XMLDOC *>(values[k]);
    if (old[x] > 0 && !used) {
      value.doc_id = -1; // no insert: replaced in place under the old id
      pending[x] = 1;
      doc_ids[x] = old[x];
      continue;
    }
    const int32_t id =
        db_table_get_xml_id_range(stream->instance, column.xml_column_id, nullptr, 1);
    if (id < 0)
      return id;
    value.doc_id = id;
    inserts = true;
  }
  int32_t status = 0;
  if (inserts) {
    status = db_xml_insert_init(stream, 0);
    if (status == 0)
      status = db_execute_insert_xml(stream, indicators, values, 0);
  }
  // A document changed in place keeps its id in the row.
  for (size_t x = 0; x < count; ++x) {
    const int32_t k = handle->columns[x].stream_index;
    if (pending[x] && k >= 0 && indicators[k] != VL_IND_NULL && values[k])
      static_cast<VL_XMLDOC *>(values[k])->doc_id = doc_ids[x];
  }
  return status;
}
