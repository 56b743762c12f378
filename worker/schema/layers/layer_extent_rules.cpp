#include "schema/layers/layer_extent_rules.h"

#include <algorithm>

namespace
{

constexpr double kEmptyMinimum = 9.999e35;
constexpr double kMarker = 2147483647.0;
// The widest envelope of system coordinates: 2^63 as minima, 0 as maxima.
constexpr double kAllMinimum = 9223372036854775808.0;

bool empty(const VL_ENVELOPE &e)
{
  return e.minx > e.maxx || e.miny > e.maxy;
}

void widen(double &minimum, double &maximum, double stored_minimum, double stored_maximum)
{
  minimum = std::min(minimum, stored_minimum);
  maximum = std::max(maximum, stored_maximum);
}

void widen(VL_ENVELOPE &e, const VL_ENVELOPE &stored)
{
  widen(e.minx, e.maxx, stored.minx, stored.maxx);
  widen(e.miny, e.maxy, stored.miny, stored.maxy);
}

// One Z or M range as a client sends it.
void client_range(double &minimum, double &maximum, double stored_minimum, double stored_maximum)
{
  if (minimum == kMarker && maximum == -kMarker) {
    minimum = kEmptyMinimum;
    maximum = -kEmptyMinimum;
  } else if (minimum > maximum) {
    minimum = stored_minimum;
    maximum = stored_maximum;
  } else {
    widen(minimum, maximum, stored_minimum, stored_maximum);
  }
}

} // namespace

void layer_extent_from_client(VL_LAYERINFO *layer, const VL_LAYERINFO &stored)
{
  VL_ENVELOPE &e = layer->envelope;
  if (e.minx == kMarker && e.miny == kMarker && e.maxx == -kMarker && e.maxy == -kMarker)
    e = VL_ENVELOPE{kAllMinimum, kAllMinimum, 0.0, 0.0};
  else if (empty(e))
    e = stored.envelope;
  VL_ZMEXTENT &zm = layer->zm_extent;
  client_range(zm.minz, zm.maxz, stored.zm_extent.minz, stored.zm_extent.maxz);
  client_range(zm.minm, zm.maxm, stored.zm_extent.minm, stored.zm_extent.maxm);
}

void layer_extent_from_worker(VL_LAYERINFO *layer, const VL_LAYERINFO &stored)
{
  if (empty(layer->envelope))
    layer->envelope = stored.envelope;
  else if (!empty(stored.envelope))
    widen(layer->envelope, stored.envelope);
  VL_ZMEXTENT &zm = layer->zm_extent;
  if (zm.minz > zm.maxz || zm.minm > zm.maxm) {
    zm = stored.zm_extent;
    return;
  }
  widen(zm.minz, zm.maxz, stored.zm_extent.minz, stored.zm_extent.maxz);
  widen(zm.minm, zm.maxm, stored.zm_extent.minm, stored.zm_extent.maxm);
}
