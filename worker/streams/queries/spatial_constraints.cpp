// A stream's spatial filters: checked against their layers' spatial
// indexes and coordinate references, analysed into the search envelope and
// handed to the DBMS stream.
#include <cstdint>
#include <cstdlib>

#include "gk_coordref.h"
#include "gks_units.h"
#include "gks_verify.h"
#include "main/server_connection.h"
#include "ops/nvelop.h"
#include "query/layer_query/query_setup.h"
#include "streams/queries/id_filter_shapes.h"
#include "streams/queries/query_setup.h"
#include "streams/stream_setups.h"
#include "vlm_dblayers.h"
#include "vlm_filter_analysis.h"
#include "vlm_shape.h"
#include "vlm_spatial_index.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNoSearch = -127;
constexpr VL_ERROR_CODE kIncompatibleCoordRefs = -138;
constexpr VL_ERROR_CODE kNoSpatialIndex = -321;
constexpr int16_t kSearchOrderSpatialFirst = 1;
constexpr int16_t kSearchOrderAnyOrder = 3;
constexpr int32_t kNoSpatialIndexFlag = 0x40000000;
constexpr int32_t kExternalStorage = 0x8000000;
constexpr int32_t kGridIndex = 1;

VL_ERROR_CODE shape_status(GK_ERROR_CODE code)
{
  const VL_ERROR_CODE status = VLS_map_shape_error_to_vlm(code);
  return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
}

void unconstrained(Server_Stream *stream)
{
  stream->search_envelope[0] = stream->search_envelope[1] = INT64_MAX;
  stream->search_envelope[2] = stream->search_envelope[3] = 0;
  stream->no_match = 0;
}

VL_ERROR_CODE verify_pending_shapes(int16_t count, VL_FILTER *filters)
{
  for (int16_t i = 0; i < count; ++i) {
    VL_SHAPE *shape = filters[i].filter.shape;
    if (filters[i].filter_type != VL_SHAPE_FILTER || !shape ||
        (shape->geometry.flags & GK_VERIFY_PENDING_FLAG) == 0)
      continue;
    if (const GK_ERROR_CODE code = GksShapeVerify(&shape->geometry); code != GK_SUCCESS)
      return shape_status(code);
    shape->geometry.flags &= static_cast<uint16_t>(~GK_VERIFY_PENDING_FLAG);
  }
  return 0;
}

// A reference with its coordinate system made from its description text.
VL_ERROR_CODE described(const VL_COORDREF *source, VL_COORDREF **copy)
{
  if (const GK_ERROR_CODE code = GkCoordRefCreate(copy); code != GK_SUCCESS)
    return shape_status(code);
  GK_ERROR_CODE code = GkCoordRefDuplicate(source, *copy);
  if (code == GK_SUCCESS && !(*copy)->coordSys && (*copy)->text && (*copy)->text[0] != '\0')
    code = GkCoordRefSetByDescription(*copy, (*copy)->text);
  return code == GK_SUCCESS ? 0 : shape_status(code);
}

VL_ERROR_CODE same_coordinate_reference(const VL_COORDREF *layer, const VL_COORDREF *filter)
{
  if (!layer || !filter)
    return 0;
  VL_COORDREF *a = nullptr, *b = nullptr;
  VL_ERROR_CODE status = described(layer, &a);
  if (status == 0)
    status = described(filter, &b);
  if (status == 0 && !GkCoordRefIsEqual(a, b))
    status = kIncompatibleCoordRefs;
  GkCoordRefFree(a);
  GkCoordRefFree(b);
  return status;
}

// The filter's layer: its spatial index (the grid size it sets, in system
// units) and its coordinate reference against the filter shape's.
VL_ERROR_CODE check_against_layer(Server_Stream *stream, const VL_FILTER &filter,
                                  int64_t *grid_size)
{
  Server_Connection *conn = stream->connection;
  VL_LAYERINFO *layer = nullptr;
  VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
      conn->dbms, stream->dbms_stream, filter.table, filter.column, conn->user_name, &layer);
  if (status != 0)
    return stream_dbms_failure(stream, status);
  int32_t kind = 0;
  double first = 0, second = 0, third = 0;
  status = VLS_layerinfo_get_spatial_index(layer, &kind, &first, &second, &third, 0);
  if (status != 0)
    return status;
  if ((layer->eflags & kNoSpatialIndexFlag) != 0 || kind == -1)
    return kNoSpatialIndex;
  if ((layer->eflags & kExternalStorage) == 0) {
    *grid_size = 0;
    if (kind == kGridIndex && layer->coordref)
      if (const GK_ERROR_CODE code =
              GksValueToSystem(0, layer->coordref->xyUnits, layer->grid_sizes[0], grid_size);
          code != GK_SUCCESS)
        return shape_status(code);
  }
  return same_coordinate_reference(layer->coordref, filter.filter.shape->geometry.coordRef);
}

} // namespace

extern "C" VL_ERROR_CODE set_spatial_constraints(Server_Stream *stream, int16_t search_order,
                                                 int16_t count, VL_FILTER *filters)
{
  VL_ERROR_CODE status = resolve_id_filters(stream, count, filters);
  if (status == 0)
    status = verify_pending_shapes(count, filters);
  if (status != 0)
    return status;
  int64_t grid_size = 0;
  for (int16_t i = 0; i < count; ++i) {
    VL_SHAPE *shape = filters[i].filter.shape;
    if (!shape)
      continue;
    if (const GK_ERROR_CODE code = GksNvelop(&shape->geometry); code != GK_SUCCESS)
      return code;
    if (filters[i].table[0] == '\0')
      continue;
    if ((status = check_against_layer(stream, filters[i], &grid_size)) != 0) {
      unconstrained(stream);
      return status;
    }
  }
  if (search_order == kSearchOrderSpatialFirst || stream->open_log > 0) {
    unconstrained(stream);
  } else {
    int32_t empty = 0;
    GkSysEnvelope envelope{INT64_MAX, INT64_MAX, 0, 0};
    status = VLS_analyze_filters(count, filters, static_cast<uint32_t>(grid_size & 0xffffffff),
                                 static_cast<int32_t>(grid_size >> 32), &empty, &envelope);
    if (status == kNoSearch && search_order == kSearchOrderAnyOrder) {
      unconstrained(stream);
    } else if (status != 0) {
      return status;
    } else {
      stream->no_match = empty;
      stream->search_envelope[0] = envelope.minx;
      stream->search_envelope[1] = envelope.miny;
      stream->search_envelope[2] = envelope.maxx;
      stream->search_envelope[3] = envelope.maxy;
    }
  }
  status = DB_stream_set_spatial_constraints(stream->dbms_stream, count, filters,
                                             stream->search_envelope, stream->calc_masks);
  free_filters(stream);
  if (status != 0) {
    unconstrained(stream);
    return stream_dbms_failure(stream, status);
  }
  stream->filters = filters;
  stream->num_filters = count;
  return 0;
}
