// A row updated by its key together with its feature or one of its XML
// documents, in place.
#include <new>
#include <vector>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "layers/feature_writes.h"
#include "layers/grid/spatial_index_writes.h"
#include "rows/row_updates/row_writes.h"
#include "rows/updates/update_statement.h"
#include "vlm_row.h"
#include "xml/xml_documents.h"

namespace
{

// The business UPDATE is left out when the update carries only a shape or
// XML column besides the key.
bool business_row_needed(const DB_STREAM *stream)
{
  const DB_ROW_VALUES &values = stream->row_values;
  if (values.column_count != 2)
    return true;
  const int32_t type = values.columns[0].vlm_type;
  return type != VL_SHAPE_TYPE && type != VL_XML_TYPE;
}

void release_feature_statements(DB_STREAM *stream)
{
  db_sda_free(&stream->feature);
  db_sda_free(&stream->spatial_index_write);
  stream->update.one_feature_prepared = 0;
}

int32_t update_feature(DB_STREAM *stream, int32_t *feature_id)
{
  DB_STREAM_UPDATE &update = stream->update;
  if (!update.one_feature_prepared) {
    void *shape = stream->row_values.slots[stream->row_values.shape_column];
    if (int32_t status = db_init_update_one_feature(stream, shape, feature_id); status != 0)
      return status;
    update.one_feature_prepared = 1;
  }
  if (int32_t status = db_execute_update_features(stream, 1, feature_id); status != 0)
    return status;
  const int32_t unindexed = DB_LAYER_NO_SPATIAL_INDEX | DB_LAYER_LOAD_ONLY;
  if (stream->layer && (stream->layer->eflags & unindexed))
    return 0;
  return db_execute_insert_spix(stream);
}

int32_t update_row(DB_STREAM *stream, const char *key_column, const int16_t *indicators,
                   int32_t shape, int32_t id, int32_t xml_column)
{
  const bool business_row = business_row_needed(stream);
  const DB_STREAM_UPDATE &update = stream->update;
  const bool xml = update.xml_count > 0 && xml_column >= 0 && xml_column < update.xml_count;
  const int16_t xml_indicator =
      xml ? indicators[update.xml_columns[xml_column].column_index] : VL_IND_NULL;
  if (business_row) {
    std::vector<int32_t> flags;
    if (xml) {
      flags.assign(static_cast<size_t>(update.xml_count), 0);
      flags[static_cast<size_t>(xml_column)] = xml_indicator == VL_IND_NULL ? 1 : 0;
    }
    if (int32_t status =
            S_init_update_row(stream, key_column, shape, flags.empty() ? nullptr : flags.data());
        status != 0) {
      return status;
    }
  }
  if (shape) {
    if (int32_t status = update_feature(stream, &id); status != 0) {
      db_sda_free(&stream->update.statement);
      release_feature_statements(stream);
      return status;
    }
  }
  int32_t status = 0;
  if (xml) {
    status = db_init_update_xml(stream, 1, indicators);
    if (status == 0 && xml_indicator == VL_IND_VALUE)
      status =
          db_execute_update_xml(stream, indicators, stream->row_values.slots, xml_column, 1, &id);
  }
  if (status == 0 && business_row)
    status = S_execute_update_table(stream);
  if (status == 0 && xml && xml_indicator == VL_IND_NULL)
    status =
        db_execute_update_xml(stream, indicators, stream->row_values.slots, xml_column, 1, &id);
  if (status != 0 && status != -1005)
    db_sda_free(&stream->update.statement);
  return status;
}

} // namespace

int32_t S_update_one_row(DB_STREAM *stream, const char *key_column, const int16_t *indicators,
                         int32_t shape, int32_t id, int32_t xml_column)
{
  try {
    return update_row(stream, key_column, indicators, shape, id, xml_column);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t S_update_one_feature_row(DB_STREAM *stream, const char *key_column, int32_t feature_id)
{
  return S_update_one_row(stream, key_column, nullptr, 1, feature_id, -1);
}

int32_t S_update_one_row_xml(DB_STREAM *stream, const char *key_column, const int16_t *indicators,
                             int32_t xml_column, int32_t doc_id)
{
  return S_update_one_row(stream, key_column, indicators, 0, doc_id, xml_column);
}
