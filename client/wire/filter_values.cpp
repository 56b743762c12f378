#include "vlm_filter_values.h"

#include "gk_coordref.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"
#include "vlm_wire.h"
#include "vlm_xdr_coordref.h"
#include "wire/native_records.h"
#include "wire/xdr_value_io.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr char kShapeTag[4] = {'H', 'i', 'L', '\0'};
/* Values read per step while a point array grows. */
constexpr int32_t kChunk = 8192;

template <typename T> T *to_heap(const std::vector<T> &values)
{
  if (values.empty())
    return nullptr;
  auto *copy = static_cast<T *>(std::malloc(values.size() * sizeof(T)));
  if (copy)
    std::memcpy(copy, values.data(), values.size() * sizeof(T));
  return copy;
}

int32_t low32(int64_t value)
{
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

/* The shape's arrays replaced by the ones read; 0 or -999. */
int install_arrays(GkShape &shape, int32_t count, const std::vector<int64_t> &xy,
                   const std::vector<int64_t> *z, const std::vector<int64_t> *m)
{
  GkSysPoint *points = nullptr;
  int64_t *zs = nullptr;
  int64_t *ms = nullptr;
  if (count > 0) {
    points =
        static_cast<GkSysPoint *>(std::malloc(static_cast<size_t>(count) * sizeof(GkSysPoint)));
    zs = z ? to_heap(*z) : nullptr;
    ms = m ? to_heap(*m) : nullptr;
    if (!points || (z && !zs) || (m && !ms)) {
      std::free(points);
      std::free(zs);
      std::free(ms);
      return -999;
    }
    for (int32_t i = 0; i < count; ++i)
      points[i] = GkSysPoint{xy[2 * static_cast<size_t>(i)], xy[2 * static_cast<size_t>(i) + 1]};
  }
  std::free(shape.points);
  std::free(shape.zValues);
  std::free(shape.mValues);
  shape.points = points;
  shape.zValues = zs;
  shape.mValues = ms;
  shape.capacity = count;
  return 0;
}

template <typename Io, int (*W)(Io *, const void *, int), int (*R)(Io *, void *, int),
          bool InProcess>
struct NativeFilters {
  using V = vlm::native::Values<Io, W, R>;
  using Records = vlm::native::Records<Io, W, R, InProcess>;

  static int fail(const char *message)
  {
    std::perror(message);
    return -1;
  }

  static int put_values(Io *io, const int64_t *values, int32_t count, bool old)
  {
    if (!old)
      return V::put(io, values, count * 8);
    std::vector<int32_t> narrow(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
      narrow[i] = low32(values[i]);
    return V::put(io, narrow.data(), count * 4);
  }

  static int put_shape(Io *io, const GkShape *shape, bool old)
  {
    if (!shape || shape->numPoints < 0 || (shape->numPoints > 0 && !shape->points))
      return -1;
    unsigned char image[VLS_SHAPE_IMAGE_SIZE];
    old ? VLS_put_shape_image_83(shape, image) : VLS_put_shape_image(shape, image);
    if (V::put(io, image, old ? VLS_SHAPE_83_IMAGE_SIZE : VLS_SHAPE_IMAGE_SIZE) != 0)
      return fail(old ? "WRITE FEATURE83" : "WRITE FEAT");
    const int32_t n = shape->numPoints;
    if (n == 0)
      return 0;
    if (put_values(io, &shape->points[0].x, 2 * n, old) != 0)
      return fail(old ? "WRITE XY PTS 83" : "WRITE XY PTS");
    if (shape->zValues && put_values(io, shape->zValues, n, old) != 0)
      return fail(old ? "WRITE Z PTS 83" : "WRITE Z PTS");
    if (shape->mValues && put_values(io, shape->mValues, n, old) != 0)
      return fail(old ? "WRITE M VALS 83" : "WRITE M VALS");
    return 0;
  }

  /* count values of 4 (old) or 8 bytes, widened to 64 bits. */
  static int get_values(Io *io, int32_t count, bool old, std::vector<int64_t> &out)
  {
    const int32_t width = old ? 4 : 8;
    std::vector<unsigned char> bytes;
    for (int32_t done = 0; done < count;) {
      const int32_t step = std::min(kChunk, count - done);
      bytes.resize(static_cast<size_t>(step) * width);
      if (V::get(io, bytes.data(), step * width) != 0)
        return -1;
      for (int32_t i = 0; i < step; ++i)
        out.push_back(old ? wire::get_i32(bytes.data(), 4 * static_cast<size_t>(i))
                          : wire::get_i64(bytes.data(), 8 * static_cast<size_t>(i)));
      done += step;
    }
    return 0;
  }

  static int get_shape(Io *io, GkShape *shape, bool old)
  {
    unsigned char image[VLS_SHAPE_IMAGE_SIZE] = {};
    if (V::get(io, image, old ? VLS_SHAPE_83_IMAGE_SIZE : VLS_SHAPE_IMAGE_SIZE) != 0)
      return -1;
    int32_t has_z = 0;
    int32_t has_m = 0;
    GkShape got = *shape;
    old ? VLS_get_shape_image_83(image, &got, &has_z, &has_m)
        : VLS_get_shape_image(image, &got, &has_z, &has_m);
    const int32_t n = got.numPoints;
    if (n < 0 || n > VLS_MAX_WIRE_POINTS)
      return -1;
    std::vector<int64_t> xy, z, m;
    if (n > 0 &&
        (get_values(io, 2 * n, old, xy) != 0 || (has_z && get_values(io, n, old, z) != 0) ||
         (has_m && get_values(io, n, old, m) != 0)))
      return -1;
    if (int rc = install_arrays(got, n, xy, has_z ? &z : nullptr, has_m ? &m : nullptr); rc != 0)
      return rc;
    *shape = got;
    return 0;
  }

  static int write(Io *io, int16_t count, const VL_FILTER *array, int32_t form, bool full30)
  {
    if ((count > 0 && !array) || V::put_value(io, count) != 0)
      return -1;
    const bool short30 = form == VLS_FORM_30 && !full30;
    for (int16_t i = 0; i < count; ++i) {
      unsigned char image[VLS_FILTER_IMAGE_SIZE];
      VLS_put_filter_image(&array[i], image);
      if (V::put(io, image, short30 ? VLS_FILTER_30_IMAGE_SIZE : VLS_FILTER_IMAGE_SIZE) != 0)
        return -1;
      if (!short30 && array[i].method == SM_CBM &&
          Records::put_field_text(io, array[i].cbm_object ? array[i].cbm_object : "",
                                  VL_CBM_OBJECT_SIZE) != 0)
        return -1;
    }
    for (int16_t i = 0; i < count; ++i) {
      if (array[i].filter_type != VL_SHAPE_FILTER)
        continue;
      const VL_SHAPE *shape = array[i].filter.shape;
      if (!shape || !shape->geometry.coordRef ||
          put_shape(io, &shape->geometry, form != VLS_FORM_CURRENT) != 0 ||
          Records::put_coordref(io, shape->geometry.coordRef, form) != 0)
        return -1;
    }
    return 0;
  }

  static int read_filters(Io *io, int16_t count, VL_FILTER *filters, int32_t form, bool full30)
  {
    const bool short30 = form == VLS_FORM_30 && !full30;
    char *slot = reinterpret_cast<char *>(filters + count);
    for (int16_t i = 0; i < count; ++i) {
      unsigned char image[VLS_FILTER_IMAGE_SIZE] = {};
      if (V::get(io, image, short30 ? VLS_FILTER_30_IMAGE_SIZE : VLS_FILTER_IMAGE_SIZE) != 0)
        return -1;
      VLS_get_filter_image(image, &filters[i]);
      if (!short30 && filters[i].method == SM_CBM) {
        filters[i].cbm_object = slot;
        slot += VL_CBM_OBJECT_SIZE;
        if (V::get_string(io, filters[i].cbm_object, VL_CBM_OBJECT_SIZE) != 0)
          return -1;
      }
    }
    for (int16_t i = 0; i < count; ++i) {
      if (filters[i].filter_type != VL_SHAPE_FILTER)
        continue;
      auto *shape = static_cast<VL_SHAPE *>(std::calloc(1, sizeof(VL_SHAPE)));
      if (!shape)
        return -999;
      filters[i].filter.shape = shape;
      if (int rc = get_shape(io, &shape->geometry, form != VLS_FORM_CURRENT); rc != 0)
        return rc;
      if (GK_ERROR_CODE rc = GkCoordRefCreate(&shape->geometry.coordRef); rc != 0)
        return VLS_map_shape_error_to_vlm(rc);
      if (int rc = Records::get_coordref(io, shape->geometry.coordRef, form); rc != 0)
        return rc;
    }
    return 0;
  }

  static int read(Io *io, int16_t *count, VL_FILTER **array, int32_t form, bool full30)
  {
    if (!count || !array)
      return -1;
    *array = nullptr;
    if (V::get_value(io, count) != 0)
      return -1;
    if (*count < 1)
      return 0;
    auto *filters = static_cast<VL_FILTER *>(
        std::calloc(static_cast<size_t>(*count), sizeof(VL_FILTER) + VL_CBM_OBJECT_SIZE));
    if (!filters)
      return -999;
    if (int rc = read_filters(io, *count, filters, form, full30); rc != 0) {
      VLS_free_filter_array(*count, filters);
      *count = 0;
      return rc;
    }
    *array = filters;
    return 0;
  }
};

// XDR shapes and filters.

bool xdr_field(XDR *xdrs, char *field, u_int width)
{
  return VLS_xdr_text(xdrs, field, width, width);
}

template <typename One> int xdr_grow(XDR *xdrs, int32_t count, std::vector<int64_t> &out, One one)
{
  for (int32_t i = 0; i < count; ++i) {
    int64_t value = 0;
    if (!one(xdrs, &value))
      return -1;
    out.push_back(value);
  }
  return 0;
}

int read_shape(XDR *xdrs, GkShape *shape, bool old)
{
  if (!shape || !vlm::xdrio::start_read(xdrs))
    return -1;
  GkShape got = *shape;
  std::memcpy(got.tag, kShapeTag, sizeof kShapeTag);
  VLS_SHAPE_ARRAYS arrays{};
  if (!(old ? xdr_FEATURE_STRUCT_83 : xdr_FEATURE_STRUCT)(xdrs, &got, &arrays))
    return -1;
  const int32_t n = got.numPoints;
  std::vector<int64_t> xy, z, m;
  for (int32_t i = 0; i < n; ++i) {
    GkSysPoint p{};
    if (!(old ? xdr_FEATURE_XYPTS_83 : xdr_FEATURE_XYPTS)(xdrs, &p, 1))
      return -1;
    xy.push_back(p.x);
    xy.push_back(p.y);
  }
  auto value = [old](XDR *x, int64_t *v) -> bool {
    return (old ? xdr_FEATURE_ZPTS_83 : xdr_FEATURE_ZPTS)(x, v, 1);
  };
  if (n > 0 && ((arrays.z && xdr_grow(xdrs, n, z, value) != 0) ||
                (arrays.m && xdr_grow(xdrs, n, m, value) != 0)))
    return -1;
  const bool with_z = n > 0 && arrays.z;
  const bool with_m = n > 0 && arrays.m;
  if (int rc = install_arrays(got, n, xy, with_z ? &z : nullptr, with_m ? &m : nullptr); rc != 0)
    return rc;
  *shape = got;
  return vlm::xdrio::finish_read(xdrs, true);
}

int write_coordref(XDR *xdrs, const VL_COORDREF *coordref, int32_t form)
{
  switch (form) {
  case VLS_FORM_83:
    return XDR_write_coordref_83(xdrs, coordref);
  case VLS_FORM_30:
    return XDR_write_coordref_30(xdrs, coordref);
  default:
    return XDR_write_coordref(xdrs, coordref);
  }
}

int read_coordref(XDR *xdrs, VL_COORDREF *coordref, int32_t form)
{
  switch (form) {
  case VLS_FORM_83:
    return XDR_read_coordref_83(xdrs, coordref);
  case VLS_FORM_30:
    return XDR_read_coordref_30(xdrs, coordref);
  default:
    return XDR_read_coordref(xdrs, coordref);
  }
}

int xdr_write_filters(XDR *xdrs, int16_t count, const VL_FILTER *array, int32_t form)
{
  if ((count > 0 && !array) || !vlm::xdrio::start_write(xdrs) || !xdr_int16_t(xdrs, &count))
    return -1;
  const bool old = form != VLS_FORM_CURRENT;
  for (int16_t i = 0; i < count; ++i) {
    VL_FILTER f = array[i];
    if (!xdr_field(xdrs, f.table, sizeof f.table) || !xdr_field(xdrs, f.column, sizeof f.column) ||
        !xdr_int32_t(xdrs, &f.filter_type))
      return -1;
    if (f.filter_type == VL_ID_FILTER) {
      if (!xdr_int32_t(xdrs, &f.filter.id) || !xdr_field(xdrs, f.id_table, sizeof f.id_table))
        return -1;
    } else if (f.filter_type == VL_SHAPE_FILTER) {
      if (!f.filter.shape || !f.filter.shape->geometry.coordRef)
        return -1;
      GkShape g = f.filter.shape->geometry;
      VLS_SHAPE_ARRAYS arrays{};
      if (g.numPoints > 0 && !g.points)
        return -1;
      if (!(old ? xdr_FEATURE_STRUCT_83 : xdr_FEATURE_STRUCT)(xdrs, &g, &arrays) ||
          !(old ? xdr_FEATURE_XYPTS_83 : xdr_FEATURE_XYPTS)(xdrs, g.points, g.numPoints) ||
          (g.zValues &&
           !(old ? xdr_FEATURE_ZPTS_83 : xdr_FEATURE_ZPTS)(xdrs, g.zValues, g.numPoints)) ||
          (g.mValues &&
           !(old ? xdr_FEATURE_MVALS_83 : xdr_FEATURE_MVALS)(xdrs, g.mValues, g.numPoints)))
        return -1;
      if (write_coordref(xdrs, g.coordRef, form) != 0 || !vlm::xdrio::start_write(xdrs))
        return -1;
    } else {
      return -1;
    }
    if (!xdr_int32_t(xdrs, &f.method) || !xdr_int32_t(xdrs, &f.truth))
      return -1;
    if (f.method == SM_CBM) {
      char relation[VL_CBM_OBJECT_SIZE] = {};
      if (f.cbm_object)
        std::memcpy(relation, f.cbm_object, strnlen(f.cbm_object, VL_CBM_OBJECT_SIZE - 1));
      char *text = relation;
      if (!xdr_string(xdrs, &text, VL_CBM_OBJECT_SIZE - 1))
        return -1;
    }
  }
  return 0;
}

int xdr_read_filters(XDR *xdrs, int16_t count, VL_FILTER *filters, int32_t form)
{
  char *slot = reinterpret_cast<char *>(filters + count);
  const bool old = form != VLS_FORM_CURRENT;
  for (int16_t i = 0; i < count; ++i) {
    VL_FILTER &f = filters[i];
    if (!xdr_field(xdrs, f.table, sizeof f.table) || !xdr_field(xdrs, f.column, sizeof f.column) ||
        !xdr_int32_t(xdrs, &f.filter_type))
      return -1;
    if (f.filter_type == VL_ID_FILTER) {
      if (!xdr_int32_t(xdrs, &f.filter.id) || !xdr_field(xdrs, f.id_table, sizeof f.id_table))
        return -1;
    } else if (f.filter_type == VL_SHAPE_FILTER) {
      auto *shape = static_cast<VL_SHAPE *>(std::calloc(1, sizeof(VL_SHAPE)));
      if (!shape)
        return -999;
      f.filter.shape = shape;
      if (int rc = read_shape(xdrs, &shape->geometry, old); rc != 0)
        return rc;
      if (GK_ERROR_CODE rc = GkCoordRefCreate(&shape->geometry.coordRef); rc != 0)
        return VLS_map_shape_error_to_vlm(rc);
      if (int rc = read_coordref(xdrs, shape->geometry.coordRef, form); rc != 0)
        return rc;
    } else {
      return -1;
    }
    if (!xdr_int32_t(xdrs, &f.method) || !xdr_int32_t(xdrs, &f.truth))
      return -1;
    if (f.method == SM_CBM) {
      f.cbm_object = slot;
      slot += VL_CBM_OBJECT_SIZE;
      if (!xdr_string(xdrs, &f.cbm_object, VL_CBM_OBJECT_SIZE - 1))
        return -1;
    }
  }
  return 0;
}

int xdr_read_filter_array(XDR *xdrs, int16_t *count, VL_FILTER **array, int32_t form)
{
  if (!count || !array)
    return -1;
  *array = nullptr;
  if (!vlm::xdrio::start_read(xdrs) || !xdr_int16_t(xdrs, count))
    return -1;
  if (*count < 1)
    return vlm::xdrio::finish_read(xdrs, true);
  auto *filters = static_cast<VL_FILTER *>(
      std::calloc(static_cast<size_t>(*count), sizeof(VL_FILTER) + VL_CBM_OBJECT_SIZE));
  if (!filters)
    return -999;
  int rc = xdr_read_filters(xdrs, *count, filters, form);
  if (rc == 0)
    rc = vlm::xdrio::finish_read(xdrs, true);
  if (rc != 0) {
    VLS_free_filter_array(*count, filters);
    *count = 0;
    return rc;
  }
  *array = filters;
  return 0;
}

} // namespace

/* full30: the in-process and shared-memory copies send whole entries in
 * the 3.0 form. */
#define NATIVE_FILTERS(P, IO, WRITEN, READN, IN_PROCESS, FULL30)                                   \
  using P##Filters = NativeFilters<IO, WRITEN, READN, IN_PROCESS>;                                 \
  int P##write_filter_array(IO *io, int16_t n, const VL_FILTER *a)                                 \
  {                                                                                                \
    return P##Filters::write(io, n, a, VLS_FORM_CURRENT, FULL30);                                  \
  }                                                                                                \
  int P##read_filter_array(IO *io, int16_t *n, VL_FILTER **a)                                      \
  {                                                                                                \
    return P##Filters::read(io, n, a, VLS_FORM_CURRENT, FULL30);                                   \
  }                                                                                                \
  int P##write_filter_array_83(IO *io, int16_t n, const VL_FILTER *a)                              \
  {                                                                                                \
    return P##Filters::write(io, n, a, VLS_FORM_83, FULL30);                                       \
  }                                                                                                \
  int P##read_filter_array_83(IO *io, int16_t *n, VL_FILTER **a)                                   \
  {                                                                                                \
    return P##Filters::read(io, n, a, VLS_FORM_83, FULL30);                                        \
  }                                                                                                \
  int P##write_filter_array_30(IO *io, int16_t n, const VL_FILTER *a)                              \
  {                                                                                                \
    return P##Filters::write(io, n, a, VLS_FORM_30, FULL30);                                       \
  }                                                                                                \
  int P##read_filter_array_30(IO *io, int16_t *n, VL_FILTER **a)                                   \
  {                                                                                                \
    return P##Filters::read(io, n, a, VLS_FORM_30, FULL30);                                        \
  }

extern "C" {

NATIVE_FILTERS(SO_, SO_IO, SO_writen, SO_readn, false, false)
NATIVE_FILTERS(CMEM_, CMEM_IO, CMEM_writen, CMEM_readn, true, true)
NATIVE_FILTERS(SHM_, SHM_IO, SHM_writen, SHM_readn, false, true)

int XDR_write_filter_array(XDR *xdrs, int16_t n, const VL_FILTER *a)
{
  return xdr_write_filters(xdrs, n, a, VLS_FORM_CURRENT);
}
int XDR_read_filter_array(XDR *xdrs, int16_t *n, VL_FILTER **a)
{
  return xdr_read_filter_array(xdrs, n, a, VLS_FORM_CURRENT);
}
int XDR_write_filter_array_83(XDR *xdrs, int16_t n, const VL_FILTER *a)
{
  return xdr_write_filters(xdrs, n, a, VLS_FORM_83);
}
int XDR_read_filter_array_83(XDR *xdrs, int16_t *n, VL_FILTER **a)
{
  return xdr_read_filter_array(xdrs, n, a, VLS_FORM_83);
}
int XDR_write_filter_array_30(XDR *xdrs, int16_t n, const VL_FILTER *a)
{
  return xdr_write_filters(xdrs, n, a, VLS_FORM_30);
}
int XDR_read_filter_array_30(XDR *xdrs, int16_t *n, VL_FILTER **a)
{
  return xdr_read_filter_array(xdrs, n, a, VLS_FORM_30);
}

int XDR_read_shape(XDR *xdrs, GkShape *shape)
{
  return read_shape(xdrs, shape, false);
}

int XDR_read_shape_83(XDR *xdrs, GkShape *shape)
{
  return read_shape(xdrs, shape, true);
}

void VLS_free_filter_array(int16_t count, VL_FILTER *array)
{
  if (!array)
    return;
  for (int16_t i = 0; i < count; ++i) {
    VL_FILTER &f = array[i];
    if (f.filter_type != VL_SHAPE_FILTER || !f.filter.shape)
      continue;
    VLS_comp_feature_free(f.filter.shape);
    GkCoordRefFree(f.filter.shape->geometry.coordRef);
    std::free(f.filter.shape);
  }
  std::free(array);
}

} // extern "C"
