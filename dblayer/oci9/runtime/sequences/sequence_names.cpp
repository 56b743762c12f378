// Names of the sequences of layers, registered tables and raster columns.
#include <cstdio>

#include "vlm_dbnames.h"
#include "vlm_dbsequence.h"

namespace
{

void owner_and_number(char *name, const char *owner, const char *format, int32_t number)
{
  std::snprintf(name, DB_QUALIFIED_NAME_SIZE, format, DB_OWNER_NAME_SIZE - 1, owner,
                static_cast<uint32_t>(number));
}

} // namespace

extern "C" {

void DBS_layer_make_sequence_name(DB_INSTANCE *, const VL_LAYERINFO *layer, char *name)
{
  owner_and_number(name, layer->owner, "%.*s.I%u", layer->layer_id);
}

void DBS_registered_table_make_sequence_name(DB_INSTANCE *, const VL_REGINFO *registration,
                                             char *name)
{
  owner_and_number(name, registration->owner, "%.*s.R%u", registration->reg_id);
}

void DBS_rastercolumn_make_sequence_name(DB_INSTANCE *, const VL_RASCOLINFO *raster_column,
                                         int32_t kind, char *name)
{
  switch (kind) {
  case DBS_RASTER_ID_SEQUENCE:
    owner_and_number(name, raster_column->owner, "%.*s.VLM_RID_%u", raster_column->rastercolumn_id);
    break;
  case DBS_BAND_ID_SEQUENCE:
    owner_and_number(name, raster_column->owner, "%.*s.VLM_BID_%u", raster_column->rastercolumn_id);
    break;
  default:
    name[0] = '\0';
    break;
  }
}

} // extern "C"
