#include "schema/layers/feature_id_restart.h"

#include "schema/definitions/hub_definitions.h"
#include "vlm_smserver.h"

VL_ERROR_CODE layer_restart_feature_ids(Server_Connection *conn, const VL_LAYERINFO &layer)
{
  VL_ERROR_CODE status = SM_layer_clear_fids(conn->sm_server, layer.layer_id);
  if (status == 0)
    status = SM_layer_set_fid_start(
        conn->sm_server, layer.layer_id,
        [](void *context, int32_t) {
          return layer_get_minimum_id(static_cast<const VL_LAYERINFO *>(context));
        },
        const_cast<VL_LAYERINFO *>(&layer));
  return status;
}
