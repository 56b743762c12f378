#include "schema/layers/layer_change.h"

#include "schema/schema_errors.h"
#include "vlm_dbtrans.h"
#include "vlm_smlocks.h"

namespace
{
constexpr int32_t kExclusiveLayerLock = 1;
} // namespace

LayerChange::~LayerChange()
{
  if (locked_layer_ != 0)
    SM_lock_delete(conn_->sm_server, locked_layer_);
  roll_back();
}

VL_ERROR_CODE LayerChange::begin()
{
  if (conn_->in_user_transaction)
    return 0;
  const VL_ERROR_CODE status = DB_trans_updt_start(conn_->dbms);
  if (status != 0) {
    schema_copy_dbms_error(conn_);
    return status;
  }
  open_ = true;
  return 0;
}

VL_ERROR_CODE LayerChange::lock(int32_t layer_id)
{
  const VL_ERROR_CODE status =
      SM_lock_add(conn_->sm_server, layer_id, kExclusiveLayerLock, 0, 0, 0, 0);
  if (status != 0) {
    conn_->error.vlm_error = status;
    return status;
  }
  locked_layer_ = layer_id;
  return 0;
}

VL_ERROR_CODE LayerChange::commit()
{
  if (!open_)
    return 0;
  const VL_ERROR_CODE status = DB_trans_updt_commit(conn_->dbms);
  if (status != 0) {
    schema_copy_dbms_error(conn_);
    return status;
  }
  open_ = false;
  return 0;
}

void LayerChange::roll_back()
{
  if (open_)
    DB_trans_updt_rollback(conn_->dbms);
  open_ = false;
}

VL_ERROR_CODE LayerChange::restart()
{
  const bool was_open = open_;
  roll_back();
  return was_open ? begin() : 0;
}
