#include "vlm_xdr_layer.h"

#include "vlm_wire.h"
#include "wire/xdr_value_io.h"

#include <cstring>

namespace
{

enum class Form { current, v83, v30 };

struct Filters {
  bool_t (*layer)(XDR *, VL_LAYERINFO *);
  bool_t (*coordref)(XDR *, VL_COORDREF *);
  Form form;
};

constexpr Filters current{xdr_LAYER, xdr_COORDREF, Form::current};
constexpr Filters v83{xdr_LAYER_82, xdr_COORDREF_83, Form::v83};
constexpr Filters v30{xdr_LAYER_30, xdr_COORDREF_30, Form::v30};

void reset_after_read(VL_LAYERINFO *layer, Form form)
{
  VL_COORDREF *c = layer->coordref;
  std::memcpy(c->tag, "CrS", 4);
  c->rangeFlags = 0;
  if (form == Form::current)
    return;
  c->precisionFlags = 0;
  if (form == Form::v30)
    c->srid = 0;
  layer->zm_extent = VL_ZMEXTENT{VL_EMPTY_EXTENT, VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT,
                                 -VL_EMPTY_EXTENT};
}

bool holds_coordrefs(const VL_LAYERINFO *layers, int32_t count)
{
  for (int32_t i = 0; i < count; ++i)
    if (!layers[i].coordref)
      return false;
  return true;
}

int write_list(XDR *xdrs, int32_t count, const VL_LAYERINFO *layers, const Filters &f)
{
  if (count < 0 || count > XDR_MAX_LAYER_LIST || (count > 0 && !layers) ||
      !holds_coordrefs(layers, count) || !vlm::xdrio::start_write(xdrs) ||
      !xdr_int32_t(xdrs, &count))
    return -1;
  // The filters never change a record they encode.
  auto *records = const_cast<VL_LAYERINFO *>(layers);
  for (int32_t i = 0; i < count; ++i)
    if (!f.layer(xdrs, &records[i]))
      return -1;
  for (int32_t i = 0; i < count; ++i)
    if (!f.coordref(xdrs, records[i].coordref))
      return -1;
  return 0;
}

int read_list(XDR *xdrs, int32_t *count, VL_LAYERINFO *layers, const Filters &f)
{
  if (!count || *count < 0 || (*count > 0 && !layers) || !vlm::xdrio::start_read(xdrs))
    return -1;
  int32_t room = *count < XDR_MAX_LAYER_LIST ? *count : XDR_MAX_LAYER_LIST;
  int32_t received = 0;
  if (!xdr_int32_t(xdrs, &received) || received < 0 || received > room ||
      !holds_coordrefs(layers, received))
    return -1;
  for (int32_t i = 0; i < received; ++i) {
    VL_COORDREF *own = layers[i].coordref;
    bool ok = f.layer(xdrs, &layers[i]);
    layers[i].coordref = own; // the pointer never comes from the peer
    if (!ok)
      return -1;
  }
  for (int32_t i = 0; i < received; ++i) {
    if (!f.coordref(xdrs, layers[i].coordref))
      return -1;
    reset_after_read(&layers[i], f.form);
  }
  *count = received;
  return vlm::xdrio::finish_read(xdrs, true);
}

/* A single layer travels as the layer and its coordinate reference. */
int write_one(XDR *xdrs, const VL_LAYERINFO *layer, const Filters &f)
{
  if (!layer || !layer->coordref || !vlm::xdrio::start_write(xdrs))
    return -1;
  auto *record = const_cast<VL_LAYERINFO *>(layer);
  return f.layer(xdrs, record) && f.coordref(xdrs, record->coordref) ? 0 : -1;
}

int read_one(XDR *xdrs, VL_LAYERINFO *layer, const Filters &f)
{
  if (!layer || !layer->coordref || !vlm::xdrio::start_read(xdrs))
    return -1;
  VL_COORDREF *own = layer->coordref;
  bool ok = f.layer(xdrs, layer);
  layer->coordref = own;
  if (!ok || !f.coordref(xdrs, own))
    return -1;
  reset_after_read(layer, f.form);
  return vlm::xdrio::finish_read(xdrs, true);
}

} // namespace

#define XDR_LAYER_FORMS(SUFFIX, FILTERS)                                                            \
  int XDR_read_layer##SUFFIX(XDR *xdrs, VL_LAYERINFO *layer)                                       \
  {                                                                                                \
    return read_one(xdrs, layer, FILTERS);                                                         \
  }                                                                                                \
  int XDR_write_layer##SUFFIX(XDR *xdrs, const VL_LAYERINFO *layer)                                \
  {                                                                                                \
    return write_one(xdrs, layer, FILTERS);                                                        \
  }                                                                                                \
  int XDR_read_layer_list##SUFFIX(XDR *xdrs, int32_t *count, VL_LAYERINFO *layers)                 \
  {                                                                                                \
    return read_list(xdrs, count, layers, FILTERS);                                                \
  }                                                                                                \
  int XDR_write_layer_list##SUFFIX(XDR *xdrs, int32_t count, const VL_LAYERINFO *layers)           \
  {                                                                                                \
    return write_list(xdrs, count, layers, FILTERS);                                               \
  }

extern "C" {

XDR_LAYER_FORMS(, current)
XDR_LAYER_FORMS(_83, v83)
XDR_LAYER_FORMS(_30, v30)

} // extern "C"
