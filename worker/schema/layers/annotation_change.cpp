#include "schema/layers/annotation_change.h"

#include "layers/storage/layer_tables.h"
#include "schema/schema_errors.h"

namespace
{
constexpr int32_t kAnnotation = 0x200000;
} // namespace

AnnotationChange::AnnotationChange(Server_Connection *conn, LayerChange &change,
                                   const VL_LAYERINFO &layer, const VL_LAYERINFO &stored)
    : conn_(conn), change_(change), layer_id_(stored.layer_id),
      changed_(((layer.eflags ^ stored.eflags) & kAnnotation) != 0),
      stored_has_((stored.eflags & kAnnotation) != 0)
{
}

AnnotationChange::~AnnotationChange()
{
  if (!applied_ || kept_)
    return;
  const VL_ERROR saved = conn_->error;
  change_.roll_back();
  set(stored_has_);
  conn_->error = saved;
}

VL_ERROR_CODE AnnotationChange::apply()
{
  if (!changed_)
    return 0;
  if (const VL_ERROR_CODE status = set(!stored_has_); status != 0) {
    schema_copy_dbms_error(conn_);
    return status;
  }
  applied_ = true;
  return 0;
}

VL_ERROR_CODE AnnotationChange::set(bool with_annotation)
{
  return with_annotation ? DB_layer_add_anno_column(conn_->dbms, layer_id_)
                         : DB_layer_delete_anno_column(conn_->dbms, layer_id_);
}
