// Automatic layer locks on the envelope a write touches, held until the
// write has committed or failed.
#include "main/server_connection.h"
#include "streams/writes/row_writes.h"
#include "vlm_dbtrans.h"
#include "vlm_smlocks.h"

namespace
{

constexpr int32_t kLayerNoAutoLocking = 0x00020000;
constexpr int32_t kLayerLoadOnly = 0x00100000;
constexpr int32_t kRegistrationLockKinds = VL_REG_LAYER | VL_REG_MULTIVERSION | VL_REG_ROW_LOCKS;
constexpr VL_ERROR_CODE kNoLocks = -48;

} // namespace

extern "C" {

int32_t S_auto_lock_applies(const Server_Stream *stream, int32_t *layer_id)
{
  *layer_id = 0;
  const Server_Connection *conn = stream->connection;
  if (!conn->layer_auto_locking || stream->registration_id == 0 ||
      (stream->registration.flags & kRegistrationLockKinds) != VL_REG_LAYER ||
      !stream->column_layers)
    return 0;
  for (int16_t i = 0; i < stream->row.num_columns; ++i) {
    const VL_LAYERINFO *layer = stream->column_layers[i];
    if (!layer)
      continue;
    if ((layer->eflags & (kLayerNoAutoLocking | kLayerLoadOnly)) != 0)
      return 0;
    *layer_id = layer->layer_id;
    return 1;
  }
  return 0;
}

VL_ERROR_CODE S_auto_lock_take(Server_Stream *stream, int32_t layer_id,
                               const GkSysEnvelope *envelope, int32_t *held)
{
  *held = 0;
  if (layer_id == 0 || envelope->minx > envelope->maxx || envelope->miny > envelope->maxy)
    return 0;
  Server_Connection *conn = stream->connection;
  const VL_ERROR_CODE status = SM_autolock_add(conn->sm_server, layer_id, envelope->minx,
                                               envelope->miny, envelope->maxx, envelope->maxy);
  if (status != 0) {
    DB_trans_updt_rollback(conn->dbms);
    return status;
  }
  *held = 1;
  return 0;
}

void S_auto_lock_release(Server_Stream *stream, int32_t layer_id, int32_t *held)
{
  if (!*held)
    return;
  SM_autolock_delete(stream->connection->sm_server, layer_id);
  *held = 0;
}

int32_t set_auto_lock(void *connection, int32_t layer_id, int64_t minx, int64_t miny, int64_t maxx,
                      int64_t maxy, int32_t mode)
{
  auto *conn = static_cast<Server_Connection *>(connection);
  if (!conn || !conn->layer_auto_locking)
    return 0;
  if (mode == 1) {
    const VL_ERROR_CODE status = SM_autolock_add(conn->sm_server, layer_id, minx, miny, maxx, maxy);
    if (status != 0)
      DB_trans_updt_rollback(conn->dbms);
    return status;
  }
  const VL_ERROR_CODE status = SM_autolock_delete(conn->sm_server, layer_id);
  return status == kNoLocks ? 0 : status;
}
} // extern "C"
