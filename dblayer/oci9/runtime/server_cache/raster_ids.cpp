// Raster and band ids of a raster column, drawn one at a time from the
// column's sequences.
#include <algorithm>

#include "runtime/server_cache/server_record.h"
#include "vlm_dbnames.h"
#include "vlm_dbsequence.h"
#include "vlm_smserver.h"

namespace
{

struct RasterSequence {
  int32_t kind;
  bool at_minimum_id;  // starts at the column's minimum id at least
  const char *missing; // the line logged when no sequence can be had
};

constexpr RasterSequence kRasterIds{
    DBS_RASTER_ID_SEQUENCE, true, "No raster id sequence exists for rastercolumn %s.%s.%s (%d).\n"};
constexpr RasterSequence kBandIds{
    DBS_BAND_ID_SEQUENCE, false,
    "No raster band id sequence exists for rastercolumn %s.%s.%s (%d).\n"};

// Makes the owner's missing sequence above the largest id in use and
// draws from it: 0 with the id, else -1.
int32_t draw_from_new_sequence(SM_SERVER *server, const RasterSequence &kind,
                               const VL_RASCOLINFO *column, SM_MAX_RASTER_ID largest, void *context,
                               const char *name, uint32_t *id)
{
  if (!largest || !sm_user_owns(server, column->owner))
    return -1;
  const int32_t in_use = largest(context, column);
  if (in_use < 0)
    return -1;
  uint32_t start = static_cast<uint32_t>(in_use) + 1;
  if (kind.at_minimum_id)
    start = std::max(start, column->minimum_id);
  const int32_t status = DBS_sequence_create(
      server->instance, name, start, 1, DBS_SEQUENCE_NO_MAXIMUM, 0, DBS_SEQUENCE_DEFAULT_CACHE);
  if (status != 0 && status != -401)
    return -1;
  return DBS_sequence_get_nextval(server->instance, name, id) == 0 ? 0 : -1;
}

VL_ERROR_CODE get_id(SM_SERVER *server, const RasterSequence &kind, const VL_RASCOLINFO *column,
                     SM_MAX_RASTER_ID largest, void *context, uint32_t *id)
{
  if (!server || !column || !id)
    return -66;
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_rastercolumn_make_sequence_name(server->instance, column, kind.kind, name);
  const VL_ERROR_CODE status = DBS_sequence_get_nextval(server->instance, name, id);
  if (status != -400)
    return status;
  if (draw_from_new_sequence(server, kind, column, largest, context, name, id) == 0)
    return 0;
  VLS_print_vlmerr(server->log, 0, kind.missing, column->owner, column->table_name,
                   column->raster_column, column->rastercolumn_id);
  return -1;
}

VL_ERROR_CODE clear_ids(SM_SERVER *server, int32_t kind, const VL_RASCOLINFO *column)
{
  if (!server || !column)
    return -66;
  if (!sm_user_owns(server, column->owner))
    return 0;
  char name[DB_QUALIFIED_NAME_SIZE];
  DBS_rastercolumn_make_sequence_name(server->instance, column, kind, name);
  return DBS_sequence_delete(server->instance, name);
}

} // namespace

extern "C" {

VL_ERROR_CODE SM_raster_get_id(SM_SERVER *server, const VL_RASCOLINFO *raster_column,
                               SM_MAX_RASTER_ID largest, void *context, uint32_t *id)
{
  return get_id(server, kRasterIds, raster_column, largest, context, id);
}

VL_ERROR_CODE SM_rasterband_get_id(SM_SERVER *server, const VL_RASCOLINFO *raster_column,
                                   SM_MAX_RASTER_ID largest, void *context, uint32_t *id)
{
  return get_id(server, kBandIds, raster_column, largest, context, id);
}

VL_ERROR_CODE SM_raster_clear_ids(SM_SERVER *server, const VL_RASCOLINFO *raster_column)
{
  return clear_ids(server, DBS_RASTER_ID_SEQUENCE, raster_column);
}

VL_ERROR_CODE SM_rasterband_clear_ids(SM_SERVER *server, const VL_RASCOLINFO *raster_column)
{
  return clear_ids(server, DBS_BAND_ID_SEQUENCE, raster_column);
}

VL_ERROR_CODE SM_raster_return_id(SM_SERVER *, const VL_RASCOLINFO *, uint32_t)
{
  return 0;
}

VL_ERROR_CODE SM_rasterband_return_id(SM_SERVER *, const VL_RASCOLINFO *, uint32_t)
{
  return 0;
}

} // extern "C"
