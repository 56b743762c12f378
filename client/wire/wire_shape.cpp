// Wire forms of system-unit points, envelopes and the shape record with
// its point arrays. The 8.3 forms carry 32-bit system units: writers take
// the low 32 bits, readers sign-extend.
#include "vlm_wire.h"
#include "wire_fields.h"

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace wire;

namespace
{

int64_t low32(int64_t value)
{
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// A 64-bit value as an XDR long holding its low 32 bits.
bool_t xdr_low32(XDR *xdrs, int64_t *value)
{
  int32_t narrow = static_cast<int32_t>(low32(*value));
  if (!xdr_int32_t(xdrs, &narrow))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE)
    *value = narrow;
  return TRUE;
}

// Runs count 64-bit values through `one`, or through scratch memory when
// there is no array.
bool_t xdr_values(XDR *xdrs, int64_t *values, int32_t count, bool_t (*one)(XDR *, int64_t *))
{
  if (count < 0)
    return FALSE;
  std::unique_ptr<int64_t, decltype(&std::free)> scratch(nullptr, &std::free);
  if (values == nullptr && count > 0) {
    scratch.reset(static_cast<int64_t *>(std::calloc(static_cast<size_t>(count), sizeof(int64_t))));
    if (scratch == nullptr)
      return FALSE;
    values = scratch.get();
  }
  for (int32_t i = 0; i < count; ++i)
    if (!one(xdrs, &values[i]))
      return FALSE;
  return TRUE;
}

bool_t xdr_hyper64(XDR *xdrs, int64_t *value)
{
  return xdr_int64_t(xdrs, value);
}

bool_t xdr_presence(XDR *xdrs, uint32_t *flag)
{
  if (!xdr_u_int32_t(xdrs, flag))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE)
    *flag = *flag != 0 ? 1 : 0;
  return TRUE;
}

bool_t point_count_ok(const GkShape *shape)
{
  return shape->numPoints >= 0 && shape->numPoints <= VLS_MAX_WIRE_POINTS;
}

void arrays_of(const GkShape *shape, VLS_SHAPE_ARRAYS *arrays)
{
  arrays->z = shape->zValues != nullptr ? 1 : 0;
  arrays->m = shape->mValues != nullptr ? 1 : 0;
  arrays->coordref = shape->coordRef != nullptr ? 1 : 0;
}

constexpr char kShapeTag[4] = {'H', 'i', 'L', '\0'};

// The flags a peer sent, but whether the shape may be changed or freed
// stays the receiver's own.
uint16_t received_flags(int32_t sent, uint16_t own)
{
  return static_cast<uint16_t>((static_cast<uint16_t>(sent) & ~GK_READ_ONLY_FLAG) |
                               (own & GK_READ_ONLY_FLAG));
}

} // namespace

extern "C" bool_t xdr_POINT_90(XDR *xdrs, GkSysPoint *point)
{
  return xdr_int64_t(xdrs, &point->x) && xdr_int64_t(xdrs, &point->y);
}

extern "C" bool_t xdr_POINT_83(XDR *xdrs, GkSysPoint *point)
{
  return xdr_low32(xdrs, &point->x) && xdr_low32(xdrs, &point->y);
}

extern "C" bool_t xdr_ENVELOPE(XDR *xdrs, GkSysEnvelope *envelope)
{
  return xdr_int64_t(xdrs, &envelope->minx) && xdr_int64_t(xdrs, &envelope->miny) &&
         xdr_int64_t(xdrs, &envelope->maxx) && xdr_int64_t(xdrs, &envelope->maxy);
}

extern "C" bool_t xdr_ENVELOPE_83(XDR *xdrs, GkSysEnvelope *envelope)
{
  return xdr_low32(xdrs, &envelope->minx) && xdr_low32(xdrs, &envelope->miny) &&
         xdr_low32(xdrs, &envelope->maxx) && xdr_low32(xdrs, &envelope->maxy);
}

extern "C" bool_t xdr_VL_ENVELOPE(XDR *xdrs, VL_ENVELOPE *envelope)
{
  return xdr_double(xdrs, &envelope->minx) && xdr_double(xdrs, &envelope->miny) &&
         xdr_double(xdrs, &envelope->maxx) && xdr_double(xdrs, &envelope->maxy);
}

extern "C" bool_t xdr_VL_ZMEXTENT(XDR *xdrs, VL_ZMEXTENT *extent)
{
  return xdr_double(xdrs, &extent->minz) && xdr_double(xdrs, &extent->minm) &&
         xdr_double(xdrs, &extent->maxz) && xdr_double(xdrs, &extent->maxm);
}

extern "C" bool_t xdr_FEATURE_STRUCT(XDR *xdrs, GkShape *shape, VLS_SHAPE_ARRAYS *arrays)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  if (xdrs->x_op == XDR_ENCODE)
    arrays_of(shape, arrays);
  uint32_t points = 0; // no address leaves the process
  int16_t kind = static_cast<int16_t>(shape->kind);
  int16_t flags = static_cast<int16_t>(shape->flags);
  if (!xdr_int32_t(xdrs, reinterpret_cast<int32_t *>(&shape->reserved[0])) ||
      !xdr_u_int32_t(xdrs, &shape->reserved[1]) || !xdr_int32_t(xdrs, &shape->numPoints) ||
      (xdrs->x_op == XDR_DECODE && !point_count_ok(shape)) || !xdr_i16(xdrs, &kind) ||
      !xdr_ENVELOPE(xdrs, &shape->envelope) || !xdr_int64_t(xdrs, &shape->zRange[0]) ||
      !xdr_int64_t(xdrs, &shape->zRange[1]) || !xdr_int64_t(xdrs, &shape->mRange[0]) ||
      !xdr_int64_t(xdrs, &shape->mRange[1]) || !xdr_double(xdrs, &shape->area) ||
      !xdr_double(xdrs, &shape->length) || !xdr_u_int32_t(xdrs, &points) ||
      !xdr_presence(xdrs, &arrays->z) || !xdr_presence(xdrs, &arrays->m) ||
      !xdr_presence(xdrs, &arrays->coordref) || !xdr_i16(xdrs, &flags))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE) {
    shape->kind = static_cast<GK_SHAPE_KIND>(kind);
    shape->flags = received_flags(flags, shape->flags);
  }
  return TRUE;
}

extern "C" bool_t xdr_FEATURE_STRUCT_83(XDR *xdrs, GkShape *shape, VLS_SHAPE_ARRAYS *arrays)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  if (xdrs->x_op == XDR_ENCODE)
    arrays_of(shape, arrays);
  uint32_t points = 0;
  int16_t kind = static_cast<int16_t>(shape->kind);
  if (!xdr_int32_t(xdrs, reinterpret_cast<int32_t *>(&shape->reserved[0])) ||
      !xdr_u_int32_t(xdrs, &shape->reserved[1]) || !xdr_int32_t(xdrs, &shape->numPoints) ||
      (xdrs->x_op == XDR_DECODE && !point_count_ok(shape)) || !xdr_i16(xdrs, &kind) ||
      !xdr_ENVELOPE_83(xdrs, &shape->envelope) || !xdr_low32(xdrs, &shape->zRange[0]) ||
      !xdr_low32(xdrs, &shape->zRange[1]) || !xdr_low32(xdrs, &shape->mRange[0]) ||
      !xdr_low32(xdrs, &shape->mRange[1]) || !xdr_double(xdrs, &shape->area) ||
      !xdr_double(xdrs, &shape->length) || !xdr_u_int32_t(xdrs, &points) ||
      !xdr_presence(xdrs, &arrays->z) || !xdr_presence(xdrs, &arrays->m) ||
      !xdr_presence(xdrs, &arrays->coordref))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE)
    shape->kind = static_cast<GK_SHAPE_KIND>(kind);
  return TRUE;
}

extern "C" bool_t xdr_FEATURE_XYPTS(XDR *xdrs, GkSysPoint *points, int32_t count)
{
  if (count < 0 || (points == nullptr && count > 0))
    return FALSE;
  for (int32_t i = 0; i < count; ++i)
    if (!xdr_POINT_90(xdrs, &points[i]))
      return FALSE;
  return TRUE;
}

extern "C" bool_t xdr_FEATURE_XYPTS_83(XDR *xdrs, GkSysPoint *points, int32_t count)
{
  if (count < 0 || (points == nullptr && count > 0))
    return FALSE;
  for (int32_t i = 0; i < count; ++i)
    if (!xdr_POINT_83(xdrs, &points[i]))
      return FALSE;
  return TRUE;
}

extern "C" bool_t xdr_FEATURE_ZPTS(XDR *xdrs, int64_t *values, int32_t count)
{
  return xdr_values(xdrs, values, count, xdr_hyper64);
}

extern "C" bool_t xdr_FEATURE_ZPTS_83(XDR *xdrs, int64_t *values, int32_t count)
{
  return xdr_values(xdrs, values, count, xdr_low32);
}

extern "C" bool_t xdr_FEATURE_MVALS(XDR *xdrs, int64_t *values, int32_t count)
{
  return xdr_values(xdrs, values, count, xdr_hyper64);
}

extern "C" bool_t xdr_FEATURE_MVALS_83(XDR *xdrs, int64_t *values, int32_t count)
{
  return xdr_values(xdrs, values, count, xdr_low32);
}

extern "C" void VLS_put_shape_image(const GkShape *shape, unsigned char *image)
{
  std::memset(image, 0, VLS_SHAPE_IMAGE_SIZE);
  std::memcpy(image, kShapeTag, sizeof kShapeTag);
  put_i32(image, 4, static_cast<int32_t>(shape->reserved[0]));
  put_i32(image, 8, static_cast<int32_t>(shape->reserved[1]));
  put_i32(image, 12, shape->numPoints);
  put_i16(image, 16, static_cast<int16_t>(shape->kind));
  put_i64(image, 20, shape->envelope.minx);
  put_i64(image, 28, shape->envelope.miny);
  put_i64(image, 36, shape->envelope.maxx);
  put_i64(image, 44, shape->envelope.maxy);
  put_i64(image, 52, shape->zRange[0]);
  put_i64(image, 60, shape->zRange[1]);
  put_i64(image, 68, shape->mRange[0]);
  put_i64(image, 76, shape->mRange[1]);
  put_f64(image, 84, shape->area);
  put_f64(image, 92, shape->length);
  put_i32(image, 104, shape->zValues != nullptr ? 1 : 0);
  put_i32(image, 108, shape->mValues != nullptr ? 1 : 0);
  put_i32(image, 112, shape->capacity);
  put_i16(image, 116, static_cast<int16_t>(shape->flags));
}

extern "C" void VLS_put_shape_image_83(const GkShape *shape, unsigned char *image)
{
  std::memset(image, 0, VLS_SHAPE_83_IMAGE_SIZE);
  std::memcpy(image, kShapeTag, sizeof kShapeTag);
  put_i32(image, 4, static_cast<int32_t>(shape->reserved[0]));
  put_i32(image, 8, static_cast<int32_t>(shape->reserved[1]));
  put_i32(image, 12, shape->numPoints);
  put_i16(image, 16, static_cast<int16_t>(shape->kind));
  const int64_t narrow[8] = {shape->envelope.minx, shape->envelope.miny, shape->envelope.maxx,
                             shape->envelope.maxy, shape->zRange[0],     shape->zRange[1],
                             shape->mRange[0],     shape->mRange[1]};
  for (size_t i = 0; i < 8; ++i)
    put_i32(image, 20 + 4 * i, static_cast<int32_t>(low32(narrow[i])));
  put_f64(image, 52, shape->area);
  put_f64(image, 60, shape->length);
  put_i32(image, 72, shape->zValues != nullptr ? 1 : 0);
  put_i32(image, 76, shape->mValues != nullptr ? 1 : 0);
  put_i32(image, 80, shape->capacity);
  put_i16(image, 84, static_cast<int16_t>(shape->flags));
}

extern "C" void VLS_get_shape_image(const unsigned char *image, GkShape *shape, int32_t *has_z,
                                    int32_t *has_m)
{
  std::memcpy(shape->tag, kShapeTag, sizeof kShapeTag);
  shape->reserved[0] = static_cast<uint32_t>(get_i32(image, 4));
  shape->reserved[1] = static_cast<uint32_t>(get_i32(image, 8));
  shape->numPoints = get_i32(image, 12);
  shape->kind = static_cast<GK_SHAPE_KIND>(get_i16(image, 16));
  shape->envelope = {get_i64(image, 20), get_i64(image, 28), get_i64(image, 36),
                     get_i64(image, 44)};
  shape->zRange[0] = get_i64(image, 52);
  shape->zRange[1] = get_i64(image, 60);
  shape->mRange[0] = get_i64(image, 68);
  shape->mRange[1] = get_i64(image, 76);
  shape->area = get_f64(image, 84);
  shape->length = get_f64(image, 92);
  shape->flags = received_flags(get_i16(image, 116), shape->flags);
  if (has_z != nullptr)
    *has_z = get_i32(image, 104) != 0 ? 1 : 0;
  if (has_m != nullptr)
    *has_m = get_i32(image, 108) != 0 ? 1 : 0;
}

extern "C" void VLS_get_shape_image_83(const unsigned char *image, GkShape *shape, int32_t *has_z,
                                       int32_t *has_m)
{
  std::memcpy(shape->tag, kShapeTag, sizeof kShapeTag);
  shape->reserved[0] = static_cast<uint32_t>(get_i32(image, 4));
  shape->reserved[1] = static_cast<uint32_t>(get_i32(image, 8));
  shape->numPoints = get_i32(image, 12);
  shape->kind = static_cast<GK_SHAPE_KIND>(get_i16(image, 16));
  int64_t *wide[8] = {&shape->envelope.minx, &shape->envelope.miny, &shape->envelope.maxx,
                      &shape->envelope.maxy, &shape->zRange[0],     &shape->zRange[1],
                      &shape->mRange[0],     &shape->mRange[1]};
  for (size_t i = 0; i < 8; ++i)
    *wide[i] = get_i32(image, 20 + 4 * i);
  shape->area = get_f64(image, 52);
  shape->length = get_f64(image, 60);
  shape->flags = received_flags(get_i16(image, 84), shape->flags);
  if (has_z != nullptr)
    *has_z = get_i32(image, 72) != 0 ? 1 : 0;
  if (has_m != nullptr)
    *has_m = get_i32(image, 76) != 0 ? 1 : 0;
}
