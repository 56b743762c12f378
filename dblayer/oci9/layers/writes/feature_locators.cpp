#include "layers/writes/feature_locators.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "core/returned_rowid.h"
#include "core/stream/stream.h"
#include "vlm_row.h"

namespace
{

int32_t select_failure(DB_STREAM *stream, DB_SDA *select)
{
  const DB_ORA_ERROR error = db_sda_oci_error(select);
  db_sda_free(select);
  stream->feature_write.locators.prepared_count = 0;
  VLS_print_vlmerr(stream->instance->log, 0, "db_LOB_get_feat_descriptors OCI Error (%d)\n",
                   error.code);
  db_stream_err(stream, error);
  return -51;
}

template <typename T> bool zeroed(T **array, int32_t count)
{
  std::free(*array);
  *array = static_cast<T *>(std::calloc(static_cast<std::size_t>(count), sizeof(T)));
  return *array != nullptr;
}

// "SELECT fid,points FROM <feature table> WHERE ROWID IN ( :r0, :r1) FOR
// UPDATE ORDER BY (FID)" of count placeholders, prepared and defined.
int32_t prepare_select(DB_STREAM *stream, int32_t count)
{
  DB_FEATURE_LOCATORS &l = stream->feature_write.locators;
  DB_LOB_TRANSFER &lob = stream->feature_lob;
  l.prepared_count = 0;
  if (!zeroed(&l.fids, count) || !zeroed(&l.fid_indicators, count) ||
      !zeroed(&l.locator_indicators, count) || !zeroed(&l.row_id_indicators, count)) {
    return -12;
  }
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_feature_table_name(stream->instance, stream->layer->layer_id, table);
  std::string sql = std::string("SELECT fid,points FROM ") + table + " WHERE ROWID IN (";
  for (int32_t i = 0; i < count; ++i)
    sql += " :r" + std::to_string(i) + ",";
  sql.pop_back();
  sql += ") FOR UPDATE ORDER BY (FID)";
  DB_SDA *select = &lob.statement;
  db_sda_free(select);
  db_sda_init(stream->instance, select);
  select->binds_requested = count;
  select->defines_requested = 2;
  if (int32_t status = db_stream_prepare_stmt(stream, select, sql.c_str()); status != 0) {
    db_sda_free(select);
    return status;
  }
  if (db_sda_define_by_pos(select, 1, l.fids, sizeof(int32_t), SQLT_INT, l.fid_indicators, nullptr,
                           nullptr) != 0 ||
      db_sda_define_by_pos(select, 2, lob.locators, sizeof(OCILobLocator *), SQLT_BLOB,
                           l.locator_indicators, nullptr, nullptr) != 0) {
    return select_failure(stream, select);
  }
  l.prepared_count = count;
  return 0;
}

} // namespace

int32_t db_feature_locators_reserve(DB_STREAM *stream, int32_t rows)
{
  DB_LOB_TRANSFER &lob = stream->feature_lob;
  if (lob.locators && lob.row_ids && lob.rows >= rows)
    return 0;
  // The select defines into the arrays it was prepared with.
  db_sda_free(&lob.statement);
  stream->feature_write.locators.prepared_count = 0;
  db_LOB_free_bind_arrays(&lob, lob.rows);
  db_LOB_initialize(stream->instance, &lob);
  return db_LOB_alloc_bind_arrays(stream->instance, &lob, rows);
}

int32_t S_LOB_bind_returning_rowids(DB_STREAM *stream, DB_SDA *statement)
{
  if (db_sda_bind_returning_rowid(statement) != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(statement);
    VLS_print_vlmerr(stream->instance->log, 0,
                     "S_LOB_bind_returning_rowids: OCI Bind At Execute Error (%d)\n", error.code);
    db_stream_err(stream, error);
    return -51;
  }
  const DB_FEATURE_LOCATORS &l = stream->feature_write.locators;
  const int32_t rows =
      l.row_id_count != 0 ? DB_LOCATOR_LIST_ROWS : std::max(stream->spec.max_array_size, 1);
  if (int32_t status = db_feature_locators_reserve(stream, rows); status != 0)
    return status;
  stream->feature_write.locators.prepared_count = 0;
  return 0;
}

int32_t db_LOB_get_feat_descriptors(DB_STREAM *stream, const DB_SDA *written, int32_t n)
{
  DB_FEATURE_LOCATORS &l = stream->feature_write.locators;
  DB_LOB_TRANSFER &lob = stream->feature_lob;
  const int32_t count = l.row_id_count == 0 ? n : DB_LOCATOR_LIST_ROWS;
  if (n < 1 || count > lob.rows || (l.row_id_count == 0 && n > written->returned.rows_held))
    return -66;
  if (l.prepared_count < n) {
    if (int32_t status = prepare_select(stream, count); status != 0)
      return status;
  }
  const char *list = l.row_id_list;
  for (int32_t i = 0; i < n; ++i) {
    char *buffer = lob.row_ids[i];
    std::memset(buffer, 0, DB_ROW_ID_SIZE);
    if (l.row_id_count == 0) {
      auto *returned = static_cast<char *>(written->returned.values[i]);
      std::memcpy(buffer, returned, DB_ROWID_SIZE);
      std::memset(returned, 0, DB_ROW_ID_SIZE);
    } else {
      std::memcpy(buffer, list, DB_ROWID_SIZE);
      list += DB_ROWID_SIZE;
    }
    l.row_id_indicators[i] = 0;
  }
  for (int32_t i = n; i < l.prepared_count; ++i) {
    std::memset(lob.row_ids[i], ' ', DB_ROWID_SIZE);
    lob.row_ids[i][DB_ROWID_SIZE] = '\0';
    l.row_id_indicators[i] = -1;
  }
  DB_SDA *select = &lob.statement;
  for (int32_t i = 0; i < l.prepared_count; ++i) {
    const std::string name = ":r" + std::to_string(i);
    if (db_sda_bind_by_name(select, name.c_str(), lob.row_ids[i],
                            static_cast<int32_t>(std::strlen(lob.row_ids[i])), SQLT_CHR,
                            &l.row_id_indicators[i], nullptr) != 0) {
      return select_failure(stream, select);
    }
  }
  const int32_t status = db_sda_execute_and_fetch(select, l.prepared_count);
  if (status != 0 && status != 1403)
    return select_failure(stream, select);
  if (db_sda_get_rpc(select) == 0) {
    VLS_print_vlmerr(stream->instance->log, 0,
                     "db_LOB_get_feat_descriptors::No locators retuned on fetch.\n");
    db_sda_free(select);
    l.prepared_count = 0;
    return 1403;
  }
  return 0;
}

int32_t db_feature_LOB_write(DB_STREAM *stream, DB_SDA *statement, int32_t row, const void *data,
                             int32_t length)
{
  if (length <= 0)
    return 0;
  auto amount = static_cast<uint32_t>(length);
  return db_sda_LOB_write(statement, stream->feature_lob.locators[row], const_cast<void *>(data),
                          amount, 1, &amount, VL_BLOB_TYPE);
}

void db_feature_locators_free(DB_FEATURE_LOCATORS *locators)
{
  std::free(locators->fids);
  std::free(locators->fid_indicators);
  std::free(locators->locator_indicators);
  std::free(locators->row_id_indicators);
  *locators = DB_FEATURE_LOCATORS{};
}
