#include "layers/layer_envelopes.h"

int32_t DB_envelope_get_by_fids(DB_INSTANCE *, const VL_LAYERINFO *, int32_t, const int32_t *,
                                VL_ENVELOPE *)
{
  return -83;
}

int32_t DB_layer_calculate_envelope(DB_INSTANCE *, const VL_LAYERINFO *, const VL_SQL_CONSTRUCT *,
                                    const StateFilter *, VL_ENVELOPE *)
{
  return -83;
}
