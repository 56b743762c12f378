// Rows out of a received row buffer. The indicator and row-id block is
// checked once; then, from the indicators, the fixed-size values and the
// constant parts of the variable ones are checked once together, and each
// variable part is checked against what is left beyond them before it is
// read. A failed row leaves the read position where the row starts.
//
// The readers of variable values take the cursor and the limit of the
// bytes the value may use (the end less what the values after it claim)
// and give back the cursor after the value, so that the cursor stays out
// of memory.
#include "rows/forms/native.h"
#include "rows/forms/xdr.h"
#include "rows/row_buffer_state.h"
#include "rows/row_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_compressed_feature_values.h"
#include "vlm_xmldoc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

using rowlayout::Kind;
using rowlayout::Layout;

namespace
{

using Bytes = const unsigned char *;

// Where a reader left the cursor, and its status.
struct Step {
  Bytes p;
  VL_ERROR_CODE rc;
};

template <typename Form> constexpr bool kXdr = Form::short_size == 4;

// Bytes that `count` bytes of opaque data take.
template <typename Form> int64_t opaque_size(int64_t count)
{
  return kXdr<Form> ? (count + 3) & ~int64_t{3} : count;
}

// A counted text into `room` bytes of storage; its count word (and XDR
// length word) lie before `limit`: natively the bytes with their NUL, in
// XDR a string of at most count - 1 characters. nullptr when it does not
// hold.
template <typename Form> Bytes get_text(Bytes p, Bytes limit, char *storage, int32_t room)
{
  typename Form::Reader r{p};
  const int32_t count = r.i32();
  if (count < 1 || count > room)
    return nullptr;
  if constexpr (kXdr<Form>) {
    const uint32_t length = r.u32();
    if (length > static_cast<uint32_t>(count - 1) || opaque_size<Form>(length) > limit - r.p)
      return nullptr;
    r.raw(storage, static_cast<int32_t>(length));
    storage[length] = '\0';
  } else {
    if (count > limit - r.p)
      return nullptr;
    r.bytes(storage, count);
    if (storage[count - 1] != '\0')
      return nullptr;
  }
  return r.p;
}

template <typename Form> Step get_shape(Bytes p, Bytes limit, VL_SHAPE *shape, int32_t entity_flags)
{
  typename Form::Reader r{p};
  GkShape &g = shape->geometry;
  g.reserved[1] = r.u32();
  g.numPoints = r.i32();
  g.kind = static_cast<GK_SHAPE_KIND>(r.i16());
  if (shape->anno) {
    // The annotation comes before the size word, which stays claimed.
    const int32_t words = kXdr<Form> ? 8 : 4;
    if (limit - 4 - r.p < words ||
        !(r.p = get_text<Form>(r.p, limit - 4, shape->anno->text, VL_ANNO_TEXT_SIZE)))
      return {p, -10};
  }
  g.envelope = GkSysEnvelope{};
  g.zRange[0] = g.zRange[1] = 0;
  g.mRange[0] = g.mRange[1] = 0;
  g.area = 0;
  g.length = 0;
  const int32_t size = r.i32();
  if (size < 0 || size > VLS_COMPRESSED_MAX_SIZE || opaque_size<Form>(size) > limit - r.p)
    return {p, -10};
  if (size == 0) {
    if (shape->compressed && shape->compressed_capacity >= VLS_COMP_HEADER_SIZE)
      std::memset(shape->compressed, 0, VLS_COMP_HEADER_SIZE);
    return {r.p, 0};
  }
  if (size < VLS_COMP_HEADER_SIZE)
    return {p, -10};
  // Mostly the buffer of the row before holds it: no call then.
  if (!shape->compressed || shape->compressed_capacity < size) {
    const VL_ERROR_CODE rc = VLS_comp_feature_alloc_by_size(shape, entity_flags, size);
    if (rc != 0)
      return {p, rc};
  }
  r.raw(shape->compressed, size);
  return {r.p, 0};
}

// One band whose fixed part lies before `limit`.
template <typename Form> Bytes get_band(Bytes p, Bytes limit, VL_RASBANDINFO *band)
{
  typename Form::Reader r{p};
  int32_t words[rowforms::kBandWords];
  r.words(words, rowforms::kBandWords);
  int32_t *fields[rowforms::kBandWords] = {
      &band->band_id,    &band->sequence_nbr, &band->cdate,      &band->mdate,
      &band->band_flags, &band->band_types,   &band->band_width, &band->band_height,
      &band->tile_width, &band->tile_height};
  for (int32_t i = 0; i < rowforms::kBandWords; ++i)
    *fields[i] = words[i];
  band->block_origin_x = r.f64();
  band->block_origin_y = r.f64();
  band->raster_id = r.i32();
  band->rastercolumn_id = r.i32();
  band->extent.minx = r.f64();
  band->extent.miny = r.f64();
  band->extent.maxx = r.f64();
  band->extent.maxy = r.f64();
  if (r.i32() != rowforms::kBandNameSize)
    return nullptr;
  if constexpr (kXdr<Form>) {
    const uint32_t length = r.u32();
    if (length > rowforms::kBandNameSize - 1 || opaque_size<Form>(length) > limit - r.p)
      return nullptr;
    r.raw(band->band_name, static_cast<int32_t>(length));
    band->band_name[length] = '\0';
  } else {
    r.bytes(band->band_name, rowforms::kBandNameSize);
    band->band_name[rowforms::kBandNameSize - 1] = '\0';
  }
  return r.p;
}

template <typename Form> Step get_bands(Bytes p, Bytes limit, VL_ROW_RASTER *raster)
{
  typename Form::Reader r{p};
  const int32_t count = r.i32();
  // Natively a band is of one size; in XDR its name's length varies.
  const int64_t fixed = rowforms::kBandValuesSize + (kXdr<Form> ? 8 : 4 + 64);
  if (count < 0 || count > (limit - r.p) / fixed)
    return {p, -10};
  const VL_ERROR_CODE rc = rowvalues::reserve_bands(raster, count);
  if (rc != 0)
    return {p, rc};
  raster->num_bands = 0;
  for (int32_t i = 0; i < count; ++i) {
    raster->bands[i] = VL_RASBANDINFO{};
    // What the bands after this one need stays out of its reach.
    if (!(r.p = get_band<Form>(r.p, limit - (count - 1 - i) * fixed, &raster->bands[i])))
      return {p, -10};
  }
  raster->num_bands = count;
  return {r.p, 0};
}

template <typename Form> Step get_xml(Bytes p, Bytes limit, VL_XMLDOC *doc)
{
  typename Form::Reader r{p};
  const int32_t count = r.i32();
  if (count < 0 || opaque_size<Form>(count) > limit - r.p)
    return {p, -10};
  if constexpr (kXdr<Form>) {
    if (doc->capacity < count || doc->capacity == 0) {
      void *grown = doc->capacity > 0 ? std::realloc(doc->text, std::max(count, 1))
                                      : std::malloc(std::max(count, 1));
      if (!grown)
        return {p, VLS_NO_MEMORY_INTERNAL};
      doc->text = static_cast<char *>(grown);
      doc->capacity = std::max(count, 1);
    }
    r.raw(doc->text, count);
  } else {
    // In place: the value stays in the block.
    if (doc->capacity > 0)
      std::free(doc->text);
    doc->capacity = 0;
    doc->text = count > 0 ? reinterpret_cast<char *>(const_cast<unsigned char *>(r.p)) : nullptr;
    r.skip_raw(count);
  }
  doc->length = count;
  return {r.p, 0};
}

template <typename Form> Bytes get_units(Bytes p, Bytes limit, uint16_t *units, int32_t room)
{
  typename Form::Reader r{p};
  const int32_t count = r.i32();
  if (count < 1 || count > room || int64_t{count} * Form::units_size(1) > limit - r.p)
    return nullptr;
  r.units(units, count);
  return units[count - 1] == 0 ? r.p : nullptr;
}

// One pass over the row's list and the indicators just read: whether the
// layout still describes the list, and the bytes that the present values'
// fixed parts claim.
bool claim(const Layout &layout, const Row_Pointers *row, int64_t *claimed)
{
  const int n = layout.num_columns;
  const VL_COLUMN_DEF *list = row->columns;
  const uint64_t *keys = layout.keys.data();
  const int16_t *indicators = row->indicators;
  const int32_t *sizes = layout.sizes.data();
  int64_t total = 0;
  for (int c = 0; c < n; ++c) {
    if (rowlayout::column_key(list[c]) != keys[c])
      return false;
    total += indicators[c] == VL_IND_VALUE ? sizes[c] : 0;
  }
  *claimed = total;
  return true;
}

// The pieces of the row's large objects that are in this buffer.
template <typename Form>
VL_ERROR_CODE find_pieces(Bytes &at, Bytes end, SB_Buffer *buffer, const Row_Pointers *row)
{
  const Kind *kinds = buffer->layout.kinds.data();
  typename Form::Reader r{at};
  for (int c = 0; c < row->num_columns; ++c) {
    if (kinds[c] != Kind::LargeObject || row->indicators[c] == VL_IND_NULL)
      continue;
    if (end - r.p <= 0)
      break; // the rest of the row's large objects travel outside the buffer
    const auto place = static_cast<int32_t>(r.p - buffer->data);
    if (end - r.p < 4)
      return -10;
    const int32_t count = r.i32();
    if (count < 0 || opaque_size<Form>(count) > end - r.p)
      return -10;
    r.skip_raw(count);
    buffer->blob_places[static_cast<size_t>(c)] = place;
  }
  at = r.p;
  return 0;
}

template <typename Form> VL_ERROR_CODE get_row(SB_Buffer *buffer, Row_Pointers *row)
{
  Layout &layout = buffer->layout;
  Bytes p = buffer->data + buffer->position;
  const Bytes end = buffer->data + buffer->bytes_used;
  if (end - p < layout.head)
    return -10;
  const int n = layout.num_columns;
  int16_t *indicators = row->indicators;
  {
    typename Form::Reader r{p};
    r.shorts(indicators, n);
    if (layout.num_row_ids > 0)
      r.words(row->row_ids, layout.num_row_ids);
    p = r.p;
  }
  int64_t claimed = 0;
  if (!claim(layout, row, &claimed)) {
    if (rowlayout::build(layout, row, kXdr<Form>, buffer->release) != 0)
      return VLS_NO_MEMORY_INTERNAL;
    claim(layout, row, &claimed);
  }
  try {
    if (layout.has_large_object)
      buffer->blob_places.assign(static_cast<size_t>(n), -1);
    else
      buffer->blob_places.clear();
  } catch (const std::bad_alloc &) {
    return VLS_NO_MEMORY_INTERNAL;
  }
  if (end - p < claimed)
    return -10;
  const Kind *kinds = layout.kinds.data();
  const int32_t *sizes = layout.sizes.data();
  const int32_t *rooms = layout.rooms.data();
  void **values = row->values;
  void *const *storages = row->storage;
  for (int c = 0; c < n; ++c) {
    const Kind kind = kinds[c];
    const int16_t indicator = indicators[c];
    if (kind == Kind::LargeObject)
      continue;
    if (indicator != VL_IND_VALUE) {
      if (indicator == VL_IND_NULL)
        values[c] = nullptr;
      continue; // otherwise nothing travelled: the reader keeps what it has
    }
    void *storage = storages[c];
    if (!storage)
      return -66;
    // The value's bytes: its fixed part, and what the values after it
    // leave for its variable part.
    claimed -= sizes[c];
    const Bytes limit = end - claimed;
    typename Form::Reader r{p};
    Step step{nullptr, -10};
    switch (kind) {
    case Kind::Int16:
      *static_cast<int16_t *>(storage) = r.i16();
      break;
    case Kind::Int32:
      *static_cast<int32_t *>(storage) = r.i32();
      break;
    case Kind::Float32:
      *static_cast<float *>(storage) = r.f32();
      break;
    case Kind::Float64:
      *static_cast<double *>(storage) = r.f64();
      break;
    case Kind::Int64:
      *static_cast<int64_t *>(storage) = r.i64();
      break;
    case Kind::Date:
      r.date(static_cast<struct tm *>(storage));
      break;
    case Kind::Uuid:
      r.uuid(static_cast<char *>(storage));
      break;
    case Kind::RasterWord:
      r.i32(); // an older peer's word says nothing about our band array
      break;
    case Kind::Text:
      if constexpr (!kXdr<Form>) {
        // In place: the text stays in the block.
        const int32_t count = r.i32();
        if (count < 1 || count > limit - r.p || r.p[count - 1] != '\0')
          return -10;
        values[c] = const_cast<unsigned char *>(r.p);
        p = r.p + count;
        continue;
      } else {
        if (!(r.p = get_text<Form>(r.p, limit, static_cast<char *>(storage), rooms[c])))
          return -10;
      }
      break;
    case Kind::Shape:
      step = get_shape<Form>(r.p, limit, static_cast<VL_SHAPE *>(storage),
                             row->entity_flags ? row->entity_flags[c] : 0);
      if (step.rc != 0)
        return step.rc;
      r.p = step.p;
      break;
    case Kind::Bands:
      step = get_bands<Form>(r.p, limit, static_cast<VL_ROW_RASTER *>(storage));
      if (step.rc != 0)
        return step.rc;
      r.p = step.p;
      break;
    case Kind::Xml:
      step = get_xml<Form>(r.p, limit, static_cast<VL_XMLDOC *>(storage));
      if (step.rc != 0)
        return step.rc;
      r.p = step.p;
      break;
    case Kind::Units:
      if (!(r.p = get_units<Form>(r.p, limit, static_cast<uint16_t *>(storage), rooms[c])))
        return -10;
      break;
    default:
      std::fprintf(stderr, "SB_get_row()::Invalid data column type (%ld)\n",
                   static_cast<long>(row->columns[c].vlm_type));
      return -1;
    }
    values[c] = storage;
    p = r.p;
  }
  if (layout.has_large_object) {
    const VL_ERROR_CODE rc = find_pieces<Form>(p, end, buffer, row);
    if (rc != 0)
      return rc;
  }
  buffer->position = static_cast<int32_t>(p - buffer->data);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE SB_get_row(SB_Buffer *buffer, Row_Pointers *row)
{
  if (!buffer || !row ||
      (row->num_columns > 0 &&
       (!row->columns || !row->indicators || !row->values || !row->storage)) ||
      (row->num_row_ids > 0 && !row->row_ids))
    return -66;
  VL_ERROR_CODE rc = rowbuffer::check_readable(buffer);
  if (rc != 0)
    return rc;
  // The list's types are checked as the row is read; a list long enough
  // to hold a large object that XDR cannot carry is checked before.
  const bool xdr = buffer->encoding == SB_XDR;
  rowlayout::Layout &layout = buffer->layout;
  if (!layout.counts_of(row) || (xdr && row->num_columns > SB_MAX_XDR_BLOB_COLUMNS)) {
    if (rowlayout::fit(layout, row, xdr, buffer->release) != 0)
      return VLS_NO_MEMORY_INTERNAL;
    if (xdr && layout.large_object_beyond_xdr)
      return -114;
  }
  rc = xdr ? get_row<rowforms::Xdr>(buffer, row) : get_row<rowforms::Native>(buffer, row);
  if (rc != 0)
    return rc;
  --buffer->row_count;
  return 0;
}
