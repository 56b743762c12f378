// The layer block, in the 3.0 form and the current one.
#include "export/header/block_coder.h"
#include "export/header/header_access.h"

namespace
{

bool code_envelope(vlmx_header::Coder &coder, VL_ENVELOPE &envelope)
{
  return coder.double_value(envelope.minx) && coder.double_value(envelope.miny) &&
         coder.double_value(envelope.maxx) && coder.double_value(envelope.maxy);
}

bool code_layer(vlmx_header::Coder &coder, VL_LAYERINFO &layer, bool current_form)
{
  coder.long_value(layer.layer_id);
  coder.text(layer.description, 64);
  for (double &grid : layer.grid_sizes)
    coder.double_value(grid);
  code_envelope(coder, layer.envelope);
  coder.long_value(layer.eflags);
  coder.text(layer.database, 32);
  coder.text(layer.table, 160);
  coder.text(layer.owner, 32);
  coder.text(layer.spatial_column, 32);
  coder.long_value(layer.cdate);
  coder.long_value(layer.privileges);
  coder.text(layer.layer_config, 32);
  coder.long_value(layer.optimal_array_size);
  coder.long_value(layer.stats_date);
  coder.u_long_value(layer.minimum_id);
  if (current_form) {
    coder.long_value(layer.layer_mask);
    coder.long_value(layer.base_layer_id);
  }
  return coder.ok();
}

VL_ERROR_CODE code_layer_block(VL_VLMXINFO *handle, VL_LAYERINFO *layer, bool encode)
{
  if (vlmx_header::check_direction(handle, encode) != 0)
    return -1;
  if (layer == nullptr)
    return -65;
  VL_ERROR_CODE rc = vlmx_header::check_block_version(handle);
  if (rc != 0)
    return rc;
  bool done = handle->image.version < 810 ? VLXVOL_xdr_LAYER_30(handle->volinfo, layer)
                                          : VLXVOL_xdr_LAYER(handle->volinfo, layer);
  return done ? 0 : -1;
}

} // namespace

extern "C" bool_t VLXVOL_xdr_VL_ENVELOPE(VLXVOLINFO *state, VL_ENVELOPE *envelope)
{
  XDRBUF *stream = nullptr;
  if (envelope == nullptr || VLXVOLINFO_get_xdrbufinfo(state, &stream) != 0)
    return FALSE;
  vlmx_header::Coder coder(stream);
  return code_envelope(coder, *envelope);
}

extern "C" bool_t VLXVOL_xdr_LAYER_30(VLXVOLINFO *state, VL_LAYERINFO *layer)
{
  XDRBUF *stream = nullptr;
  if (layer == nullptr || VLXVOLINFO_get_xdrbufinfo(state, &stream) != 0)
    return FALSE;
  vlmx_header::Coder coder(stream);
  return code_layer(coder, *layer, false);
}

extern "C" bool_t VLXVOL_xdr_LAYER(VLXVOLINFO *state, VL_LAYERINFO *layer)
{
  XDRBUF *stream = nullptr;
  if (layer == nullptr || VLXVOLINFO_get_xdrbufinfo(state, &stream) != 0)
    return FALSE;
  vlmx_header::Coder coder(stream);
  return code_layer(coder, *layer, true);
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_write_layerinfo(VL_VLMXINFO *handle, VL_LAYERINFO *layer)
{
  return code_layer_block(handle, layer, true);
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_read_layerinfo(VL_VLMXINFO *handle, VL_LAYERINFO *layer)
{
  return code_layer_block(handle, layer, false);
}
