// How an altered layer's envelope and Z and M ranges meet the stored ones.
#pragma once

#include "vlm_layerinfo.h"

// From a client: the "all" envelope marker becomes the widest system
// envelope, an inverted envelope or range takes the stored one, a marked
// empty range becomes empty, other ranges are widened by the stored ones.
void layer_extent_from_client(VL_LAYERINFO *layer, const VL_LAYERINFO &stored);
// From the worker's own writes: an empty envelope takes the stored one,
// another is widened by a stored one that is not empty; the Z and M ranges
// are both taken from the stored layer when either is empty, else widened.
void layer_extent_from_worker(VL_LAYERINFO *layer, const VL_LAYERINFO &stored);
