// The extent of a layer grown by the shapes a stream wrote.
#include <algorithm>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "vlm_dblayers.h"

namespace
{

bool is_empty(double min, double max)
{
  return min > max;
}

bool strictly_inside(const DB_STREAM_EXTENT &written, const VL_ENVELOPE &stored)
{
  return written.xmin > stored.minx && written.ymin > stored.miny && written.xmax < stored.maxx &&
         written.ymax < stored.maxy;
}

// Grows one range (z or measure) of `out` by the written one, judged on the
// stored range: an empty stored range takes the written one whole, a wider
// written one widens it. Only that range changes. True when it changed.
bool grow_range(double written_min, double written_max, double stored_min, double stored_max,
                double *out_min, double *out_max)
{
  if (is_empty(written_min, written_max))
    return false;
  if (is_empty(stored_min, stored_max)) {
    *out_min = written_min;
    *out_max = written_max;
    return true;
  }
  if (written_min >= stored_min && written_max <= stored_max)
    return false;
  *out_min = std::min(written_min, stored_min);
  *out_max = std::max(written_max, stored_max);
  return true;
}

} // namespace

extern "C" VL_ERROR_CODE DB_layer_update_extent(DB_STREAM *stream, VL_LAYERINFO *out)
{
  constexpr VL_ERROR_CODE kNothingToWrite = -1;
  if (!out || !stream->layer || stream->layer->layer_id == 0)
    return kNothingToWrite;
  VL_LAYERINFO *stored = nullptr;
  if (DB_layer_get_info(stream->instance, stream, stream->layer->layer_id, &stored) != 0)
    return kNothingToWrite;
  *out = *stored;

  const DB_STREAM_EXTENT &written = stream->extent;
  const VL_ENVELOPE &envelope = stored->envelope;
  bool changed = true;
  if (is_empty(envelope.minx, envelope.maxx) || is_empty(envelope.miny, envelope.maxy)) {
    out->envelope = {written.xmin, written.ymin, written.xmax, written.ymax};
  } else if (strictly_inside(written, envelope) || is_empty(written.xmin, written.xmax) ||
             is_empty(written.ymin, written.ymax)) {
    changed = false;
  } else {
    out->envelope = {std::min(written.xmin, envelope.minx), std::min(written.ymin, envelope.miny),
                     std::max(written.xmax, envelope.maxx), std::max(written.ymax, envelope.maxy)};
  }

  const VL_ZMEXTENT &zm = stored->zm_extent;
  if ((stored->eflags & DB_LAYER_3D) &&
      grow_range(written.zm.minz, written.zm.maxz, zm.minz, zm.maxz, &out->zm_extent.minz,
                 &out->zm_extent.maxz)) {
    changed = true;
  }
  if ((stored->eflags & DB_LAYER_MEASURED) &&
      grow_range(written.zm.minm, written.zm.maxm, zm.minm, zm.maxm, &out->zm_extent.minm,
                 &out->zm_extent.maxm)) {
    changed = true;
  }
  return changed ? 0 : kNothingToWrite;
}
