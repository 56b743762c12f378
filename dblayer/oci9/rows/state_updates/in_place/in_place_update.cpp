// The in-place update of one fetched row: its feature, raster value and
// XML documents kept right around the UPDATE of its adds row, and the row
// logged.
#include <cstring>
#include <new>
#include <vector>

#include "core/stream/stream.h"
#include "rows/state_updates/in_place/in_place_state.h"
#include "rows/values/auto_log_ids.h"
#include "vlm_raster_records.h"
#include "vlm_row.h"
#include "vlm_xmldoc.h"
#include "xml/xml_doc_handle.h"
#include "xml/xml_documents.h"
#include "xml/xml_state_updates.h"

namespace
{

// The row handed to the UPDATE: the caller's values of the update columns,
// the raster column's raster id, and the fetched row id last.
void fill_row(StateUpdateInPlace &kept, const StateUpdateInPlaceRow &row)
{
  const size_t count = kept.columns.size();
  kept.values.assign(count, nullptr);
  kept.indicators.assign(count, VL_IND_VALUE);
  for (size_t k = 0; k + 1 < count; ++k) {
    kept.values[k] = row.values[k];
    kept.indicators[k] = row.indicators[k];
    if (row.raster_updated && row.update_columns[k].vlm_type == VL_RASTER_TYPE) {
      if (row.indicators[k] == VL_IND_VALUE)
        kept.raster_id = static_cast<const VL_RASTERATTR *>(row.values[k])->raster_id;
      kept.values[k] = &kept.raster_id;
    }
  }
  kept.row_id = row.row_id;
  kept.state_id = row.state_id;
  kept.values[count - 1] = &kept.row_id;
}

// The document changes the XML column services prepare for the row, when
// the stream has XML columns.
struct PendingDocuments {
  std::vector<int32_t> pending;
  std::vector<int32_t> doc_ids;
};

int32_t prepare_documents(DB_STREAM *stream, const StateUpdateInPlace &kept,
                          const StateUpdateInPlaceRow &row, PendingDocuments &documents)
{
  if (!stream->xml_handle || stream->xml_handle->columns.empty())
    return 0;
  // The handle's columns at their places among the update columns, where
  // the values of the row and of its documents are.
  for (XmlDocColumn &column : stream->xml_handle->columns) {
    column.stream_index = -1;
    for (int16_t k = 0; k < row.update_column_count; ++k)
      if (row.update_columns[k].vlm_type == VL_XML_TYPE &&
          std::strcmp(row.update_columns[k].column_name, column.name) == 0)
        column.stream_index = k;
  }
  const size_t count = stream->xml_handle->columns.size();
  documents.pending.assign(count, 0);
  documents.doc_ids.assign(count, 0);
  return db_xml_update_state(stream, row.registration, row.row_id, row.state_id,
                             kept.indicators.data(), kept.values.data(), documents.pending.data(),
                             documents.doc_ids.data());
}

int32_t update_documents(DB_STREAM *adds, StateUpdateInPlace &kept, PendingDocuments &documents)
{
  for (size_t x = 0; x < documents.pending.size(); ++x) {
    if (documents.pending[x] < 1)
      continue;
    if (int32_t status = db_execute_update_xml(adds, kept.indicators.data(), kept.values.data(),
                                               static_cast<int32_t>(x), 1, &documents.doc_ids[x]);
        status != 0) {
      return status;
    }
  }
  return 0;
}

// The UPDATE of the adds row with the caller's XML handle lent to the
// adds-update stream, then the documents waiting for it.
int32_t write_row(DB_STREAM *stream, StateUpdateInPlace &kept, const StateUpdateInPlaceRow &row,
                  PendingDocuments &documents)
{
  DB_STREAM *adds = kept.adds_update;
  XmlDocHandle *own = adds->xml_handle;
  adds->xml_handle = stream->xml_handle;
  stream->xml_handle = nullptr;
  // The adds table holds an XML column's document id.
  std::vector<void *> written = kept.values;
  for (int16_t k = 0; k < row.update_column_count; ++k)
    if (row.update_columns[k].vlm_type == VL_XML_TYPE && written[static_cast<size_t>(k)])
      written[static_cast<size_t>(k)] =
          &static_cast<VL_XMLDOC *>(written[static_cast<size_t>(k)])->doc_id;
  int32_t status = S_execute_update_state_row(adds, kept.indicators.data(), written.data(),
                                              &kept.state_id, row.registration->rowid_column);
  if (status == 0)
    status = update_documents(adds, kept, documents);
  stream->xml_handle = adds->xml_handle;
  adds->xml_handle = own;
  if (status != 0 && adds->error.vlm_error != 0)
    db_stream_set_xerr(stream, adds->error);
  return status == -999 ? -12 : status;
}

int32_t log_row(DB_STREAM *stream, const StateUpdateInPlaceRow &row,
                const StateUpdateInPlaceResult &result)
{
  if (!stream->auto_log.on)
    return 0;
  const int32_t feature_id = result.logged_feature_id;
  const int32_t row_id = row.row_id;
  return db_stream_auto_log_ids(stream, &feature_id, feature_id > 0 ? 1 : 0, &row_id,
                                row_id > 0 ? 1 : 0);
}

int32_t update(DB_STREAM *stream, StateUpdateInPlace &kept, const StateUpdateInPlaceRow &row,
               StateUpdateInPlaceResult &result)
{
  if (!kept.adds_update) {
    if (int32_t status = db_in_place_prepare_adds_update(stream, kept, row); status != 0)
      return status;
  }
  fill_row(kept, row);
  if (int32_t status = db_in_place_shape_step(stream, kept, row, result); status != 0)
    return status;
  PendingDocuments documents;
  if (int32_t status = prepare_documents(stream, kept, row, documents); status != 0)
    return status;
  if (int32_t status = write_row(stream, kept, row, documents); status != 0)
    return status;
  return log_row(stream, row, result);
}

} // namespace

int32_t db_state_update_in_place(DB_STREAM *stream, StateUpdateInPlace **kept,
                                 const StateUpdateInPlaceRow *row, StateUpdateInPlaceResult *result)
{
  *result = StateUpdateInPlaceResult{};
  try {
    if (!*kept) {
      auto made = new StateUpdateInPlace;
      db_sda_init(stream->instance, &made->count_statement);
      db_sda_init(stream->instance, &made->feature_delete);
      db_sda_init(stream->instance, &made->spatial_index_delete);
      *kept = made;
    }
    return update(stream, **kept, *row, *result);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
