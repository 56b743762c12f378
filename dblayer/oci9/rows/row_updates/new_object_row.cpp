// A row without a feature or without documents: new ones are written and
// the row is pointed at them.
#include <new>
#include <vector>

#include "core/stream/stream.h"
#include "layers/feature_writes.h"
#include "rows/row_updates/row_writes.h"
#include "rows/updates/update_statement.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"
#include "xml/xml_documents.h"

namespace
{

int32_t insert_documents(DB_STREAM *stream, const int16_t *indicators)
{
  const DB_STREAM_UPDATE &update = stream->update;
  DB_ROW_VALUES &values = stream->row_values;
  if (update.xml_count == 0)
    return 0;
  if (int32_t status = db_xml_insert_init(stream, 0); status != 0)
    return status;
  for (int32_t x = 0; x < update.xml_count; ++x) {
    const DB_UPDATE_XML_COLUMN &column = update.xml_columns[x];
    const int32_t id = db_table_get_xml_id_range(stream->instance, column.xml_column_id,
                                                 &values.columns[column.column_index], 1);
    if (id < 0)
      return id;
    static_cast<VL_XMLDOC *>(values.slots[column.column_index])->doc_id = id;
  }
  return db_execute_insert_xml(stream, indicators, values.slots, 0);
}

int32_t insert_feature(DB_STREAM *stream, int32_t *feature_id)
{
  DB_STREAM_UPDATE &update = stream->update;
  DB_ROW_VALUES &values = stream->row_values;
  if (!update.row_feature_prepared) {
    if (int32_t status = db_init_insert_row_feature(stream); status != 0)
      return status;
    update.row_feature_prepared = 1;
  }
  const int32_t k = values.shape_column;
  if (int32_t status = db_bind_insert_update_row_feature(stream, k, values.slots[k], 1);
      status != 0) {
    return status;
  }
  if (int32_t status = db_execute_insert_row_feature(stream, feature_id); status != 0)
    return status;
  values.feature_id = *feature_id; // what the UPDATE binds for the shape column
  return 0;
}

int32_t write_row(DB_STREAM *stream, const char *row_id_column, const int16_t *indicators,
                  int32_t *feature_id)
{
  const DB_STREAM_UPDATE &update = stream->update;
  std::vector<int32_t> flags;
  if (!feature_id) {
    for (int32_t x = 0; x < update.xml_count; ++x)
      flags.push_back(indicators[update.xml_columns[x].column_index] != VL_IND_NULL ? 1 : 0);
  }
  const int32_t shape = feature_id && stream->layer ? 1 : 0;
  if (int32_t status =
          S_init_update_row(stream, row_id_column, shape, flags.empty() ? nullptr : flags.data());
      status != 0) {
    return status;
  }
  int32_t status =
      feature_id ? insert_feature(stream, feature_id) : insert_documents(stream, indicators);
  if (status == 0)
    status = S_execute_update_table(stream);
  if (status != 0 && status != -1005) {
    db_sda_free(&stream->update.statement);
    if (feature_id) {
      db_sda_free(&stream->feature);
      db_sda_free(&stream->spatial_index_write);
      stream->update.row_feature_prepared = 0;
    }
  }
  return status;
}

} // namespace

int32_t S_update_row_new_object(DB_STREAM *stream, const char *row_id_column,
                                const int16_t *indicators, int32_t *feature_id)
{
  try {
    return write_row(stream, row_id_column, indicators, feature_id);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t S_update_row_new_feature(DB_STREAM *stream, const char *row_id_column, int32_t *feature_id)
{
  return S_update_row_new_object(stream, row_id_column, nullptr, feature_id);
}

int32_t S_update_row_new_xml(DB_STREAM *stream, const char *row_id_column,
                             const int16_t *indicators)
{
  return S_update_row_new_object(stream, row_id_column, indicators, nullptr);
}
