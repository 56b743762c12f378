// A layer definition copied out of the DBMS layer's layers cache, with a
// coordinate reference of its own freed with it.
#pragma once

#include "gk_coordref.h"
#include "vlm_layerinfo.h"

struct StoredLayer {
  VL_LAYERINFO record{};
  StoredLayer() = default;
  StoredLayer(const StoredLayer &) = delete;
  StoredLayer &operator=(const StoredLayer &) = delete;
  ~StoredLayer()
  {
    if (record.coordref)
      GkCoordRefFree(record.coordref);
  }
};
