// The compressed feature form. Encoding computes the point differences on
// the fly, so the caller's shape keeps its coordinates; decoding checks
// every count and length against the bytes that the header announces.
#include "vlm_compressed_feature.h"

#include "gk_shape.h"
#include "records/var_integers.h"
#include "util/geometry/geometry_services.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE kMalformed = -27;

// Annotation shape flags (byte 6).
constexpr int kLeader = 0x1;
constexpr int kLeaderZ = 0x2;
constexpr int kLeaderM = 0x4;
constexpr int kPlacement = 0x8;
constexpr int kPlacementZ = 0x10;
constexpr int kPlacementM = 0x20;

constexpr int64_t kNoMeasure = -1;

int64_t difference(int64_t value, int64_t previous)
{
  return static_cast<int64_t>(static_cast<uint64_t>(value) - static_cast<uint64_t>(previous));
}

int64_t sum(int64_t previous, int64_t delta)
{
  return static_cast<int64_t>(static_cast<uint64_t>(previous) + static_cast<uint64_t>(delta));
}

class Writer
{
public:
  void var32(int32_t value)
  {
    unsigned char bytes[VLS_VARLONG_MAX_SIZE];
    raw(bytes, static_cast<size_t>(VLS_encode_varLONG(value, bytes) - bytes));
  }
  void var64(int64_t value)
  {
    unsigned char bytes[VLS_VARINT64_MAX_SIZE];
    raw(bytes, static_cast<size_t>(VLS_encode_varINT64(value, bytes) - bytes));
  }
  void raw(const void *data, size_t size)
  {
    const auto *bytes = static_cast<const unsigned char *>(data);
    out.insert(out.end(), bytes, bytes + size);
  }
  void i32(int32_t value)
  {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i)));
  }
  void f64(double value)
  {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
      out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
  }
  void points(const GkSysPoint *points, int32_t count)
  {
    GkSysPoint previous{0, 0};
    for (int32_t i = 0; i < count; ++i) {
      var64(difference(points[i].x, previous.x));
      var64(difference(points[i].y, previous.y));
      previous = points[i];
    }
  }
  void values(const int64_t *values, int32_t count)
  {
    int64_t previous = 0;
    for (int32_t i = 0; i < count; ++i) {
      var64(difference(values[i], previous));
      previous = values[i];
    }
  }

  std::vector<unsigned char> out;
};

class Reader
{
public:
  Reader(const unsigned char *begin, const unsigned char *end) : p(begin), end(end) {}

  bool var32(int32_t *value)
  {
    return step(varint::decode32(p, end, value));
  }
  bool var64(int64_t *value)
  {
    return step(varint::decode64(p, end, value));
  }
  bool raw(void *data, size_t size)
  {
    if (remaining() < size)
      return false;
    if (data != nullptr)
      std::memcpy(data, p, size);
    p += size;
    return true;
  }
  bool i32(int32_t *value)
  {
    unsigned char bytes[4];
    if (!raw(bytes, 4))
      return false;
    *value = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                  static_cast<uint32_t>(bytes[3]) << 24);
    return true;
  }
  bool f64(double *value)
  {
    unsigned char bytes[8];
    if (!raw(bytes, 8))
      return false;
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
      bits = bits << 8 | bytes[i];
    std::memcpy(value, &bits, sizeof bits);
    return true;
  }
  // A count of items that take at least `min_bytes` each.
  bool count_fits(int32_t count, size_t min_bytes) const
  {
    return count >= 0 && static_cast<size_t>(count) * min_bytes <= remaining();
  }
  // Points and values; a null destination only steps over them.
  bool points(GkSysPoint *points, int32_t count)
  {
    GkSysPoint previous{0, 0};
    for (int32_t i = 0; i < count; ++i) {
      int64_t dx = 0, dy = 0;
      if (!var64(&dx) || !var64(&dy))
        return false;
      previous = {sum(previous.x, dx), sum(previous.y, dy)};
      if (points != nullptr)
        points[i] = previous;
    }
    return true;
  }
  bool values(int64_t *values, int32_t count)
  {
    int64_t previous = 0;
    for (int32_t i = 0; i < count; ++i) {
      int64_t delta = 0;
      if (!var64(&delta))
        return false;
      previous = sum(previous, delta);
      if (values != nullptr)
        values[i] = previous;
    }
    return true;
  }
  size_t remaining() const
  {
    return static_cast<size_t>(end - p);
  }

  const unsigned char *p;
  const unsigned char *end;

private:
  bool step(const unsigned char *next)
  {
    if (next == nullptr)
      return false;
    p = next;
    return true;
  }
};

// The header of a buffer: payload bounds and the three flag bytes.
struct Header {
  const unsigned char *payload = nullptr;
  const unsigned char *end = nullptr;
  int32_t flags = 0;
  int32_t anno_flags = 0;
  int32_t high_flags = 0;
};

bool read_header(const VL_SHAPE *shape, Header *header)
{
  if (shape == nullptr || shape->compressed == nullptr ||
      shape->compressed_capacity < VLS_COMP_HEADER_SIZE)
    return false;
  const unsigned char *buffer = shape->compressed;
  int32_t length = 0;
  if (varint::decode32(buffer, buffer + 5, &length) == nullptr || length < 0 ||
      length > shape->compressed_capacity - VLS_COMP_HEADER_SIZE ||
      varint::decode32(buffer + 5, buffer + 6, &header->flags) == nullptr ||
      varint::decode32(buffer + 6, buffer + 7, &header->anno_flags) == nullptr ||
      header->flags < 0 || header->anno_flags < 0)
    return false;
  header->high_flags = buffer[7];
  header->payload = buffer + VLS_COMP_HEADER_SIZE;
  header->end = header->payload + length;
  return true;
}

bool header_flag(const VL_SHAPE *shape, int32_t flag)
{
  Header header;
  return read_header(shape, &header) && (header.flags & flag) != 0;
}

void write_anno_shape(Writer &w, const GkShape *shape, int32_t *anno_flags, int flag, int z_flag,
                      int m_flag)
{
  if (shape == nullptr)
    return;
  *anno_flags |= flag;
  w.var32(static_cast<int16_t>(shape->kind));
  w.var32(shape->numPoints);
  w.points(shape->points, shape->numPoints);
  if (shape->zValues != nullptr) {
    *anno_flags |= z_flag;
    w.values(shape->zValues, shape->numPoints);
  }
  if (shape->mValues != nullptr) {
    *anno_flags |= m_flag;
    w.values(shape->mValues, shape->numPoints);
  }
}

void write_anno(Writer &w, const VL_ANNO *anno, int32_t *anno_flags)
{
  w.var32(anno->level);
  w.var32(anno->symbol);
  w.var32(anno->justification);
  const VL_ANNO_ALIGNMENT *alignment = anno->alignment_info;
  w.var32(alignment != nullptr ? 1 : 0);
  if (alignment != nullptr) {
    w.i32(alignment->reserved);
    w.i32(alignment->alignment);
    w.raw(alignment->areas, sizeof alignment->areas);
    w.f64(alignment->values[0]);
    w.f64(alignment->values[1]);
  }
  w.f64(anno->height);
  w.f64(anno->gap_ratio);
  w.f64(anno->x_offset);
  w.f64(anno->y_offset);
  write_anno_shape(w, anno->leader_line, anno_flags, kLeader, kLeaderZ, kLeaderM);
  write_anno_shape(w, anno->placement, anno_flags, kPlacement, kPlacementZ, kPlacementM);
}

bool shape_arrays_ok(const GkShape *shape)
{
  return shape->numPoints >= 0 && (shape->numPoints == 0 || shape->points != nullptr);
}

// Reads one annotation shape into *cell (created when absent), or steps
// over it when cell is null.
VL_ERROR_CODE read_anno_shape(Reader &r, GkShape **cell, bool with_z, bool with_m)
{
  int32_t kind = 0;
  int32_t count = 0;
  if (!r.var32(&kind) || !r.var32(&count) || !r.count_fits(count, 2))
    return kMalformed;
  if (cell == nullptr)
    return r.points(nullptr, count) && (!with_z || r.values(nullptr, count)) &&
                   (!with_m || r.values(nullptr, count))
               ? 0
               : kMalformed;
  if (*cell == nullptr) {
    const GK_ERROR_CODE rc = GkShapeCreate(nullptr, cell);
    if (rc != GK_SUCCESS)
      return VLS_map_shape_error_to_vlm(rc);
  }
  GkShape *shape = *cell;
  const GK_ERROR_CODE rc = GksShapeAllocate(shape, count, with_z ? 1 : 0, with_m ? 1 : 0);
  if (rc != GK_SUCCESS)
    return VLS_map_shape_error_to_vlm(rc);
  shape->kind = static_cast<GK_SHAPE_KIND>(kind & 0xffff);
  shape->numPoints = 0; // until the points are in
  if (!r.points(shape->points, count))
    return kMalformed;
  if (with_z) {
    if (!r.values(shape->zValues, count))
      return kMalformed;
  } else if (shape->zValues != nullptr) {
    std::fill(shape->zValues, shape->zValues + count, 0);
  }
  if (with_m) {
    if (!r.values(shape->mValues, count))
      return kMalformed;
  } else if (shape->mValues != nullptr) {
    std::fill(shape->mValues, shape->mValues + count, kNoMeasure);
  }
  shape->numPoints = count;
  return 0;
}

// Reads the annotation block into anno, or steps over it when anno is null.
VL_ERROR_CODE read_anno(Reader &r, VL_ANNO *anno, int32_t anno_flags)
{
  int32_t level = 0, symbol = 0, justification = 0, has_alignment = 0;
  if (!r.var32(&level) || !r.var32(&symbol) || !r.var32(&justification) ||
      !r.var32(&has_alignment) || (has_alignment != 0 && has_alignment != 1))
    return kMalformed;
  VL_ANNO_ALIGNMENT alignment{};
  if (has_alignment == 1 && (!r.i32(&alignment.reserved) || !r.i32(&alignment.alignment) ||
                             !r.raw(alignment.areas, sizeof alignment.areas) ||
                             !r.f64(&alignment.values[0]) || !r.f64(&alignment.values[1])))
    return kMalformed;
  double measures[4];
  for (double &m : measures)
    if (!r.f64(&m))
      return kMalformed;
  if (anno == nullptr) {
    for (const int flag : {kLeader, kPlacement}) {
      if ((anno_flags & flag) == 0)
        continue;
      const VL_ERROR_CODE rc = read_anno_shape(r, nullptr, (anno_flags & (flag << 1)) != 0,
                                               (anno_flags & (flag << 2)) != 0);
      if (rc != 0)
        return rc;
    }
    return 0;
  }
  anno->level = level;
  anno->symbol = symbol;
  anno->justification = justification;
  if (has_alignment == 1) {
    if (anno->alignment_info == nullptr && VLS_anno_alignment_alloc(&anno->alignment_info) != 0)
      return VLS_NO_MEMORY_INTERNAL;
    *anno->alignment_info = alignment;
  } else {
    VLS_anno_alignment_free(&anno->alignment_info);
  }
  anno->height = measures[0];
  anno->gap_ratio = measures[1];
  anno->x_offset = measures[2];
  anno->y_offset = measures[3];
  struct Slot {
    GkShape **cell;
    int flag;
  };
  for (const Slot slot : {Slot{&anno->leader_line, kLeader}, Slot{&anno->placement, kPlacement}}) {
    if ((anno_flags & slot.flag) == 0) {
      GkShapeFree(*slot.cell);
      *slot.cell = nullptr;
      continue;
    }
    const VL_ERROR_CODE rc = read_anno_shape(r, slot.cell, (anno_flags & (slot.flag << 1)) != 0,
                                             (anno_flags & (slot.flag << 2)) != 0);
    if (rc != 0)
      return rc;
  }
  return 0;
}

VL_ERROR_CODE read_cad(Reader &r, VL_CAD *cad)
{
  int32_t length = 0;
  if (!r.var32(&length) || !r.count_fits(length, 1))
    return kMalformed;
  if (cad == nullptr)
    return r.raw(nullptr, static_cast<size_t>(length)) ? 0 : kMalformed;
  if (length > cad->cad_buffer_size) {
    void *grown = cad->cad_buffer == nullptr
                      ? std::calloc(static_cast<size_t>(length), 1)
                      : std::realloc(cad->cad_buffer, static_cast<size_t>(length));
    if (grown == nullptr) {
      std::free(cad->cad_buffer);
      cad->cad_buffer = nullptr;
      cad->cad_buffer_size = 0;
      cad->cad_length = 0;
      return VLS_NO_MEMORY_INTERNAL;
    }
    cad->cad_buffer = static_cast<unsigned char *>(grown);
    cad->cad_buffer_size = length;
  }
  if (!r.raw(cad->cad_buffer, static_cast<size_t>(length)))
    return kMalformed;
  cad->cad_length = length;
  return 0;
}

// Steps the reader over the coordinate blocks that the header announces.
bool skip_geometry(Reader &r, const Header &header, int32_t count)
{
  if (!r.count_fits(count, 2) || !r.points(nullptr, count))
    return false;
  if ((header.flags & VLS_COMP_Z) != 0 && !r.values(nullptr, count))
    return false;
  return (header.flags & VLS_COMP_MEASURES) == 0 || r.values(nullptr, count);
}

VL_ERROR_CODE grow_buffer(VL_SHAPE *shape, int64_t capacity)
{
  if (capacity > INT32_MAX)
    return VLS_NO_MEMORY_INTERNAL;
  void *grown = shape->compressed == nullptr
                    ? std::calloc(static_cast<size_t>(capacity), 1)
                    : std::realloc(shape->compressed, static_cast<size_t>(capacity));
  if (grown == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  shape->compressed = static_cast<unsigned char *>(grown);
  shape->compressed_capacity = static_cast<int32_t>(capacity);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_comp_feature_alloc(VL_SHAPE *shape, int32_t npoints, int32_t eflags,
                                                int32_t alloc_points)
{
  if (shape == nullptr || npoints < 0)
    return -65;
  const bool with_z = (eflags & VL_ENTITY_Z) != 0;
  const bool with_m = (eflags & VL_ENTITY_MEASURES) != 0;
  if (alloc_points == 1) {
    const GK_ERROR_CODE rc =
        GksShapeAllocate(&shape->geometry, npoints, with_z ? 1 : 0, with_m ? 1 : 0);
    if (rc != GK_SUCCESS)
      return VLS_map_shape_error_to_vlm(rc);
  }
  const int64_t per_point = (with_z ? 30 : 20) + (with_m ? 10 : 0);
  const int64_t anno = (eflags & VL_ENTITY_ANNOTATION) != 0 ? 112 : 0;
  const int64_t needed = npoints * per_point + anno + ((eflags & VL_ENTITY_CAD) != 0 ? 5 : 0);
  if (shape->compressed != nullptr && shape->compressed_capacity >= needed)
    return 0;
  return grow_buffer(shape, (static_cast<int64_t>(npoints) + 50) * per_point + anno);
}

extern "C" VL_ERROR_CODE VLS_comp_feature_alloc_by_size(VL_SHAPE *shape, int32_t eflags,
                                                        int32_t size)
{
  if (shape == nullptr)
    return -65;
  if (shape->compressed != nullptr && shape->compressed_capacity >= size)
    return 0;
  int64_t capacity = static_cast<int64_t>(size) + 1000;
  if ((eflags & VL_ENTITY_Z) != 0)
    capacity += 500;
  if ((eflags & VL_ENTITY_MEASURES) != 0)
    capacity += 500;
  return grow_buffer(shape, capacity);
}

extern "C" void VLS_comp_feature_free(VL_SHAPE *shape)
{
  if (shape == nullptr)
    return;
  GkShape &g = shape->geometry;
  g.numPoints = 0;
  std::free(g.points);
  std::free(g.zValues);
  std::free(g.mValues);
  g.points = nullptr;
  g.zValues = nullptr;
  g.mValues = nullptr;
  g.capacity = 0;
  std::free(shape->compressed);
  shape->compressed = nullptr;
  shape->compressed_capacity = 0;
  VLS_anno_free(shape->anno);
  shape->anno = nullptr;
  if (shape->cad != nullptr) {
    std::free(shape->cad->cad_buffer);
    std::free(shape->cad);
    shape->cad = nullptr;
  }
}

extern "C" VL_ERROR_CODE VLS_feature_compress(VL_SHAPE *shape, int32_t eflags)
{
  if (shape == nullptr || !shape_arrays_ok(&shape->geometry))
    return kMalformed;
  const GkShape &g = shape->geometry;
  const VL_ANNO *anno = shape->anno;
  if (anno != nullptr && ((anno->leader_line != nullptr && !shape_arrays_ok(anno->leader_line)) ||
                          (anno->placement != nullptr && !shape_arrays_ok(anno->placement))))
    return kMalformed;
  try {
    Writer w;
    w.out.reserve(VLS_COMP_HEADER_SIZE + 20 * static_cast<size_t>(g.numPoints));
    w.out.resize(VLS_COMP_HEADER_SIZE);
    int32_t flags = 0;
    int32_t anno_flags = 0;
    w.points(g.points, g.numPoints);
    if (g.zValues != nullptr && (eflags & VL_ENTITY_Z) != 0) {
      flags |= VLS_COMP_Z;
      w.values(g.zValues, g.numPoints);
    }
    if (g.mValues != nullptr && (eflags & VL_ENTITY_MEASURES) != 0) {
      flags |= VLS_COMP_MEASURES;
      w.values(g.mValues, g.numPoints);
    }
    if (anno != nullptr && (eflags & VL_ENTITY_ANNOTATION) != 0) {
      flags |= VLS_COMP_ANNOTATION;
      write_anno(w, anno, &anno_flags);
    }
    const VL_CAD *cad = shape->cad;
    if (cad != nullptr && cad->cad_length > 0 && cad->cad_buffer != nullptr &&
        (eflags & VL_ENTITY_CAD) != 0) {
      flags |= VLS_COMP_CAD;
      w.var32(cad->cad_length);
      w.raw(cad->cad_buffer, static_cast<size_t>(cad->cad_length));
    }
    unsigned char high = 0;
    if (g.flags > 0xff) {
      flags |= VLS_COMP_HIGH_FLAGS;
      high = static_cast<unsigned char>(g.flags >> 8);
    }
    const size_t total = w.out.size();
    if (total > static_cast<size_t>(INT32_MAX))
      return VLS_NO_MEMORY_INTERNAL;
    VLS_encode_varLONG(static_cast<int32_t>(total - VLS_COMP_HEADER_SIZE), w.out.data());
    w.out[5] = static_cast<unsigned char>(flags);
    w.out[6] = static_cast<unsigned char>(anno_flags);
    w.out[7] = high;
    if (shape->compressed == nullptr || static_cast<size_t>(shape->compressed_capacity) < total) {
      const VL_ERROR_CODE rc = grow_buffer(shape, static_cast<int64_t>(total));
      if (rc != 0)
        return rc;
    }
    std::memcpy(shape->compressed, w.out.data(), total);
  } catch (const std::bad_alloc &) {
    return VLS_NO_MEMORY_INTERNAL;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_feature_uncompress(int32_t geometry_only, VL_SHAPE *shape)
{
  Header header;
  if (!read_header(shape, &header))
    return kMalformed;
  GkShape &g = shape->geometry;
  Reader r(header.payload, header.end);
  const int32_t count = g.numPoints;
  if (!r.count_fits(count, 2))
    return kMalformed;
  const bool with_z = (header.flags & VLS_COMP_Z) != 0;
  const bool with_m = (header.flags & VLS_COMP_MEASURES) != 0;
  const GK_ERROR_CODE rc = GksShapeAllocate(&g, count, with_z ? 1 : 0, with_m ? 1 : 0);
  if (rc != GK_SUCCESS)
    return VLS_map_shape_error_to_vlm(rc);
  if (!r.points(g.points, count))
    return kMalformed;
  if (with_z) {
    if (!r.values(g.zValues, count))
      return kMalformed;
  } else if (g.zValues != nullptr) {
    std::fill(g.zValues, g.zValues + count, 0);
  }
  if (with_m) {
    if (!r.values(g.mValues, count))
      return kMalformed;
  } else if (g.mValues != nullptr) {
    std::fill(g.mValues, g.mValues + count, kNoMeasure);
  }
  VL_ERROR_CODE status = 0;
  if (geometry_only == 0) {
    if ((header.flags & VLS_COMP_ANNOTATION) != 0)
      status = read_anno(r, shape->anno, header.anno_flags);
    if (status == 0 && (header.flags & VLS_COMP_CAD) != 0)
      status = read_cad(r, shape->cad);
  }
  if ((header.flags & VLS_COMP_HIGH_FLAGS) != 0)
    g.flags = static_cast<uint16_t>(g.flags | header.high_flags << 8);
  return status;
}

extern "C" VL_ERROR_CODE VLS_calc_notransmit_fields(VL_SHAPE *shape)
{
  GkShape &g = shape->geometry;
  switch (g.kind & 0xff) {
  case GK_SHAPE_NIL:
  case GK_SHAPE_POINT:
    g.area = 0;
    g.length = 0;
    break;
  case GK_SHAPE_LINE:
  case GK_SHAPE_SIMPLE_LINE:
    g.length = GksShapeLength(&g);
    GksShapeSetLengthFlag(&g, 1);
    g.area = 0;
    break;
  case GK_SHAPE_AREA:
    g.area = GksShapeArea(&g);
    GksShapeSetAreaFlag(&g, 1);
    g.length = GksShapeLength(&g);
    GksShapeSetLengthFlag(&g, 1);
    break;
  default:
    break;
  }
  const GK_ERROR_CODE rc = GksNvelop(&g);
  if (rc == GK_SUCCESS)
    GksShapeSetExtentFlag(&g, 1);
  return VLS_map_shape_error_to_vlm(rc);
}

extern "C" int32_t VLS_get_compressed_buffer_size(const VL_SHAPE *shape)
{
  Header header;
  if (!read_header(shape, &header))
    return 0;
  return static_cast<int32_t>(header.end - shape->compressed);
}

extern "C" VL_ERROR_CODE VLS_get_compressed_anno_cad(const VL_SHAPE *shape,
                                                     const unsigned char **start, int32_t *length)
{
  *start = nullptr;
  *length = 0;
  Header header;
  if (!read_header(shape, &header))
    return kMalformed;
  if ((header.flags & (VLS_COMP_ANNOTATION | VLS_COMP_CAD)) == 0)
    return 0;
  Reader r(header.payload, header.end);
  if (!skip_geometry(r, header, shape->geometry.numPoints))
    return kMalformed;
  *start = r.p;
  *length = static_cast<int32_t>(r.remaining());
  return 0;
}

extern "C" VL_ERROR_CODE VLS_get_cad_buffer(const VL_SHAPE *shape, const unsigned char **start,
                                            int32_t *length)
{
  *start = nullptr;
  *length = 0;
  Header header;
  if (!read_header(shape, &header))
    return kMalformed;
  if ((header.flags & VLS_COMP_CAD) == 0)
    return 0;
  Reader r(header.payload, header.end);
  if (!skip_geometry(r, header, shape->geometry.numPoints))
    return kMalformed;
  if ((header.flags & VLS_COMP_ANNOTATION) != 0 && read_anno(r, nullptr, header.anno_flags) != 0)
    return kMalformed;
  *start = r.p;
  *length = static_cast<int32_t>(r.remaining());
  return 0;
}

extern "C" int VLS_comp_feature_has_anno(const VL_SHAPE *shape)
{
  return shape != nullptr && shape->anno != nullptr && header_flag(shape, VLS_COMP_ANNOTATION);
}

extern "C" int VLS_comp_feature_has_cad(const VL_SHAPE *shape)
{
  return shape != nullptr && shape->cad != nullptr && shape->cad->cad_length != 0 &&
         header_flag(shape, VLS_COMP_CAD);
}

extern "C" int VLS_comp_feature_entity_has_cad(const VL_SHAPE *shape)
{
  return header_flag(shape, VLS_COMP_CAD);
}

extern "C" int VLS_comp_feature_has_3D(const VL_SHAPE *shape)
{
  return shape != nullptr && shape->geometry.zValues != nullptr && header_flag(shape, VLS_COMP_Z);
}

extern "C" int VLS_comp_feature_has_measure(const VL_SHAPE *shape)
{
  return shape != nullptr && shape->geometry.mValues != nullptr &&
         header_flag(shape, VLS_COMP_MEASURES);
}
