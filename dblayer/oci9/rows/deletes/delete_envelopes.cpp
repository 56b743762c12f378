// Envelopes of the shapes the deletes of an id list or of a prepared table
// delete touch.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "gk_system_units.h"
#include "rows/deletes/deletes.h"
#include "versions/envelopes/layer_envelopes.h"
#include "vlm_dbdeletes.h"
#include "vlm_dbversions.h"
#include "vlm_error.h"

namespace
{

constexpr GkSysEnvelope kEmptyEnvelope{INT64_MAX, INT64_MAX, 0, 0};
constexpr VL_ENVELOPE kInvertedPlane{DB_EXTENT_XY_START, DB_EXTENT_XY_START, 0.0, 0.0};

bool is_inverted(const VL_ENVELOPE &e)
{
  return e.maxx < e.minx || e.maxy < e.miny;
}

int32_t to_system(const VL_LAYERINFO *layer, const VL_ENVELOPE &plane, GkSysEnvelope *out)
{
  return VLS_map_shape_error_to_vlm(GksEnvelopeToSystem(layer->coordref, &plane, out));
}

// The ids are feature ids: their extent in one call.
int32_t feature_envelope(DB_STREAM *stream, const VL_LAYERINFO *layer, const int32_t *ids,
                         int32_t count, GkSysEnvelope *envelope)
{
  VL_ENVELOPE plane = kInvertedPlane;
  if (int32_t status = DB_envelope_get_by_fids(stream->instance, layer, count, ids, nullptr,
                                                   &plane, nullptr, nullptr);
      status != 0) {
    return status;
  }
  if (is_inverted(plane)) {
    *envelope = kEmptyEnvelope;
    return 0;
  }
  return to_system(layer, plane, envelope);
}

// The extent of the shapes of the rows each batch of ids selects, merged.
int32_t row_envelope(DB_STREAM *stream, const VL_REGINFO *registration, const VL_LAYERINFO *layer,
                     const char *column, const int32_t *ids, int32_t count, GkSysEnvelope *envelope)
{
  DB_INSTANCE *instance = stream->instance;
  *envelope = kEmptyEnvelope;
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  char *tables[] = {table};
  const StateFilter no_state{};
  for (int32_t first = 0; first < count; first += DB_DELETE_BATCH_SIZE) {
    const int32_t n = std::min(DB_DELETE_BATCH_SIZE, count - first);
    std::string clause = db_id_batch_clause(column, ids + first, n);
    const VL_SQL_CONSTRUCT construct{1, tables, clause.data()};
    VL_ENVELOPE plane = kInvertedPlane;
    if (int32_t status =
            DB_layer_calculate_envelope(instance, layer, &construct, &no_state, 0, &plane,
                                        nullptr, nullptr);
        status != 0) {
      db_copy_dberrno_to_stream(instance, stream);
      return status;
    }
    if (is_inverted(plane))
      continue;
    GkSysEnvelope batch{};
    if (int32_t status = to_system(layer, plane, &batch); status != 0)
      return status;
    envelope->minx = std::min(envelope->minx, batch.minx);
    envelope->miny = std::min(envelope->miny, batch.miny);
    envelope->maxx = std::max(envelope->maxx, batch.maxx);
    envelope->maxy = std::max(envelope->maxy, batch.maxy);
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_envelope_get_id_list(DB_STREAM *stream, const VL_REGINFO *registration,
                                                 const VL_LAYERINFO *layer, const int32_t *ids,
                                                 int32_t count, GkSysEnvelope *envelope)
{
  char column[DB_COLUMN_NAME_SIZE];
  if (int32_t status =
          DB_registered_table_get_row_query_column(stream->instance, registration, column);
      status != 0) {
    return status;
  }
  try {
    if (std::strcmp(column, layer->spatial_column) == 0)
      return feature_envelope(stream, layer, ids, count, envelope);
    return row_envelope(stream, registration, layer, column, ids, count, envelope);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

extern "C" VL_ERROR_CODE DB_envelope_get_delete(DB_STREAM *, const VL_REGINFO *, GkSysEnvelope *,
                                                const VL_LAYERINFO *)
{
  return 0;
}
