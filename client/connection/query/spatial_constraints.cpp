// Spatial filters of a stream's query: checked on the client, relation
// texts compiled, sent with request 55, and the per-row match words made
// ready when asked for.
#include "connection/query/query_steps.h"

#include "gk_compare.h"
#include "gk_shape.h"
#include "vlm_channel.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_query_api.h"
#include "vlm_request.h"
#include "vlm_shape_api.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

using namespace querysteps;

namespace
{

constexpr VL_ERROR_CODE shape_not_found = -22;
constexpr VL_ERROR_CODE invalid_layer = -28;
constexpr VL_ERROR_CODE invalid_method = -30;
constexpr VL_ERROR_CODE invalid_filter_type = -119;
constexpr VL_ERROR_CODE one_spatial_column = -133;
constexpr VL_ERROR_CODE invalid_shape = -134;
constexpr VL_ERROR_CODE coordinate_range = -139;
constexpr VL_ERROR_CODE relation_syntax = -217;

constexpr int16_t first_search_order = 1;
constexpr int16_t last_search_order = 3; // VL_OPTIMIZE
constexpr int32_t unused_method = 14;
constexpr int32_t last_method = SM_CBM;
// Relation code with dimension patterns is understood from this release.
constexpr int32_t release_dimension_patterns = release_90;

bool names_table(const VL_FILTER &filter)
{
  return filter.table[0] != '\0';
}

// The one spatial column every filter that names a table must name.
struct SpatialColumn {
  const VL_FILTER *first = nullptr;

  bool accepts(const VL_FILTER &filter)
  {
    if (!names_table(filter))
      return true;
    if (first == nullptr) {
      first = &filter;
      return true;
    }
    return strncasecmp(first->table, filter.table, sizeof filter.table) == 0 &&
           strncasecmp(first->column, filter.column, sizeof filter.column) == 0;
  }
};

VL_ERROR_CODE check_method(VL_FILTER &filter, bool vlm30)
{
  if (filter.method < 0 || filter.method > last_method || filter.method == unused_method)
    return invalid_method;
  if (filter.method != SM_CBM)
    return 0;
  if (vlm30)
    return not_supported;
  if (filter.relation == nullptr)
    return invalid_pointer;
  filter.cbm_object = nullptr;
  return 0;
}

VL_ERROR_CODE check_geometry(VL_FILTER &filter, int32_t release)
{
  switch (filter.filter_type) {
  case VL_SHAPE_FILTER: {
    VL_SHAPE *shape = filter.filter.shape;
    if (shape == nullptr)
      return invalid_pointer;
    if (!VLS_shape_is_live(shape))
      return invalid_shape;
    if (release <= release_90 && !GkShapeIs32bitSafe(&shape->geometry))
      return coordinate_range;
    return VLS_prepare_coordsys_for_transmission(shape->geometry.coordRef);
  }
  case VL_ID_FILTER:
    if (filter.filter.id <= 0)
      return shape_not_found;
    return filter.id_table[0] == '\0' ? invalid_layer : 0;
  default:
    return invalid_filter_type;
  }
}

// The transmission texts that the checks gave the filter shapes' coordinate
// references, and the compiled relations: both live only for the call.
class FilterScratch
{
public:
  FilterScratch(VL_FILTER *filters, int16_t count) : filters_(filters), count_(count) {}
  ~FilterScratch()
  {
    release_relations();
    for (int16_t i = 0; i < prepared_; ++i) {
      if (filters_[i].filter_type != VL_SHAPE_FILTER)
        continue;
      VL_COORDREF *coordref = filters_[i].filter.shape->geometry.coordRef;
      std::free(coordref->text);
      coordref->text = nullptr;
    }
  }
  FilterScratch(const FilterScratch &) = delete;
  FilterScratch &operator=(const FilterScratch &) = delete;

  // The filters before `end` have passed their checks.
  void checked(int16_t end)
  {
    prepared_ = end;
  }
  void release_relations()
  {
    if (!compiled_)
      return;
    for (int16_t i = 0; i < count_; ++i) {
      std::free(filters_[i].cbm_object);
      filters_[i].cbm_object = nullptr;
    }
  }
  VL_ERROR_CODE compile(int32_t release)
  {
    compiled_ = true;
    for (int16_t i = 0; i < count_; ++i) {
      VL_FILTER &filter = filters_[i];
      if (filter.method != SM_CBM)
        continue;
      GK_RELATION_CODE *code = nullptr;
      const GK_ERROR_CODE rc = GkCompareCompile(filter.relation, &code);
      if (rc == GK_OUT_OF_MEMORY)
        return out_of_memory;
      if (rc != GK_SUCCESS)
        return relation_syntax;
      filter.cbm_object = reinterpret_cast<char *>(code);
      if (GkCodeRelease(code) == 2 && release < release_dimension_patterns)
        return not_supported;
    }
    return 0;
  }

private:
  VL_FILTER *filters_;
  int16_t count_;
  int16_t prepared_ = 0;
  bool compiled_ = false;
};

VL_ERROR_CODE check_filters(VL_STREAM &stream, int16_t count, VL_FILTER *filters,
                            FilterScratch &scratch)
{
  const bool vlm30 = CH_check_vlm30_protocol(stream.connection->channel) != 0;
  const int32_t release = peer_release(stream);
  SpatialColumn column;
  for (int16_t i = 0; i < count; ++i) {
    VL_FILTER &filter = filters[i];
    if ((filter.table[0] == '\0') != (filter.column[0] == '\0'))
      return invalid_value;
    if (!column.accepts(filter))
      return one_spatial_column;
    if (const VL_ERROR_CODE status = check_method(filter, vlm30); status != 0)
      return status;
    if (const VL_ERROR_CODE status = check_geometry(filter, release); status != 0)
      return status;
    scratch.checked(static_cast<int16_t>(i + 1));
  }
  return 0;
}

VL_ERROR_CODE check_state(const VL_STREAM &stream)
{
  switch (stream.state) {
  case VL_STREAM_STATE_CLOSED:
  case VL_STREAM_STATE_FRESH:
    return 0;
  case VL_STREAM_STATE_SET_UP:
    return stream.operation == VL_STREAM_OP_QUERY || stream.operation == VL_STREAM_OP_LOG_QUERY
               ? 0
               : invalid_operation;
  case VL_STREAM_STATE_EXECUTED:
  case VL_STREAM_STATE_FETCHING:
    return stream_in_progress;
  default:
    return out_of_sequence;
  }
}

VL_ERROR_CODE keep_masks(VL_STREAM &stream, int32_t status, int32_t calc_masks, int16_t count)
{
  std::free(stream.row.row_ids);
  stream.row.row_ids = nullptr;
  stream.row.num_row_ids = 0;
  if (status != 0 || count == 0 || calc_masks != 1)
    return status;
  auto *masks = static_cast<int32_t *>(std::calloc(static_cast<size_t>(count), sizeof(int32_t)));
  if (masks == nullptr)
    return out_of_memory;
  stream.row.row_ids = masks;
  stream.row.num_row_ids = count;
  return 0;
}

VL_ERROR_CODE set_constraints(VL_STREAM &stream, int16_t search_order, int32_t calc_masks,
                              int16_t count, VL_FILTER *filters)
{
  if (count < 0 || (calc_masks != 0 && calc_masks != 1))
    return invalid_value;
  if (count > 0 && filters == nullptr)
    return invalid_pointer;
  if (search_order < first_search_order || search_order > last_search_order)
    return invalid_value;
  FilterScratch scratch(filters, count);
  if (const VL_ERROR_CODE status = check_filters(stream, count, filters, scratch); status != 0)
    return status;
  if (const VL_ERROR_CODE status = check_state(stream); status != 0)
    return status;
  if (const VL_ERROR_CODE status = scratch.compile(peer_release(stream)); status != 0)
    return status;
  CHANLSYS *channel = stream.connection->channel;
  if (const VL_ERROR_CODE status = VLS_srvr_command(channel, SetSpatialConstraints); status != 0)
    return status;
  const bool written = CH_write_long(channel, stream.server_stream_id) == 0 &&
                       CH_write_short(channel, search_order) == 0 &&
                       CH_write_long(channel, calc_masks) == 0 &&
                       CH_write_filter_array(channel, count, filters) == 0;
  scratch.release_relations();
  int32_t status = 0;
  if (!written || CH_read_long(channel, &status) != 0)
    return network_error;
  return keep_masks(stream, status, calc_masks, count);
}

} // namespace

extern "C" VL_ERROR_CODE
VL_stream_set_spatial_constraints_API(VL_STREAM *stream, int16_t search_order, int32_t calc_masks,
                                      int16_t num_filters, VL_FILTER *filters)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(
      stream, set_constraints(*stream, search_order, calc_masks, num_filters, filters), 1);
}
