// A layer's annotation column added to or dropped from its feature table
// as an alteration changes the annotation flag. The DDL commits, so an
// alteration that fails afterwards rolls its writes back and puts the
// column back as the stored definition has it.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"
#include "schema/layers/layer_change.h"
#include "vlm_layerinfo.h"

class AnnotationChange
{
public:
  AnnotationChange(Server_Connection *conn, LayerChange &change, const VL_LAYERINFO &layer,
                   const VL_LAYERINFO &stored);
  AnnotationChange(const AnnotationChange &) = delete;
  AnnotationChange &operator=(const AnnotationChange &) = delete;
  // Undoes an applied change that was not kept; the error record stays.
  ~AnnotationChange();

  // 0 when the flag is unchanged or the column follows it; else the
  // failure with the instance's error in the connection's record.
  VL_ERROR_CODE apply();
  // The alteration is committed: the change stays.
  void keep()
  {
    kept_ = true;
  }

private:
  VL_ERROR_CODE set(bool with_annotation);

  Server_Connection *conn_;
  LayerChange &change_;
  int32_t layer_id_;
  bool changed_, stored_has_;
  bool applied_ = false, kept_ = false;
};
