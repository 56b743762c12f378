// Rows out of a received row buffer. The indicator and row-id block is
// checked once; then, from the indicators, the fixed-size values and the
// constant parts of the variable ones are checked once together, and each
// variable part is checked against what is left beyond them before it is
// read. A failed row leaves the cursor where the row starts.
#include "rows/row_buffer_state.h"
#include "rows/row_forms.h"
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

// A cursor over the received bytes that knows how many of them the rest
// of the row's checked parts still claims.
template <typename Form> struct Cursor {
  typename Form::Reader r;
  const unsigned char *end;
  int64_t claimed; // bytes of checked parts not yet read

  // Bytes left beyond what the checked parts claim.
  int64_t spare() const
  {
    return (end - r.p) - claimed;
  }
  // Takes `count` unclaimed bytes for a part about to be read.
  bool take(int64_t count) const
  {
    return count >= 0 && count <= spare();
  }
};

template <typename Form> int64_t opaque_size(int64_t count)
{
  return Form::short_size == 4 ? (count + 3) & ~int64_t{3} : count;
}

// A counted text read into `room` bytes of storage whose count word (and
// XDR length word) are known to be there: natively the bytes with their
// NUL, in XDR a string of at most count - 1 characters.
template <typename Form> bool get_text(Cursor<Form> &in, char *storage, int32_t room)
{
  const int32_t count = in.r.i32();
  if (count < 1 || count > room)
    return false;
  if constexpr (Form::short_size == 4) {
    const uint32_t length = in.r.u32();
    if (length > static_cast<uint32_t>(count - 1) || !in.take(opaque_size<Form>(length)))
      return false;
    in.r.raw(storage, static_cast<int32_t>(length));
    storage[length] = '\0';
    return true;
  } else {
    if (!in.take(count))
      return false;
    in.r.bytes(storage, count);
    return storage[count - 1] == '\0';
  }
}

template <typename Form>
VL_ERROR_CODE get_shape(Cursor<Form> &in, VL_SHAPE *shape, int32_t entity_flags)
{
  GkShape &g = shape->geometry;
  g.reserved[1] = in.r.u32();
  g.numPoints = in.r.i32();
  g.kind = static_cast<GK_SHAPE_KIND>(in.r.i16());
  if (shape->anno) {
    // The annotation comes before the size word, which stays claimed.
    in.claimed += 4;
    const bool ok = in.take(Form::text_size(0) - (Form::short_size == 4 ? 0 : 1)) &&
                    get_text(in, shape->anno->text, VL_ANNO_TEXT_SIZE);
    in.claimed -= 4;
    if (!ok)
      return -10;
  }
  g.envelope = GkSysEnvelope{};
  g.zRange[0] = g.zRange[1] = 0;
  g.mRange[0] = g.mRange[1] = 0;
  g.area = 0;
  g.length = 0;
  const int32_t size = in.r.i32();
  if (size < 0 || size > VLS_COMPRESSED_MAX_SIZE || !in.take(opaque_size<Form>(size)))
    return -10;
  if (size == 0) {
    if (shape->compressed && shape->compressed_capacity >= VLS_COMP_HEADER_SIZE)
      std::memset(shape->compressed, 0, VLS_COMP_HEADER_SIZE);
    return 0;
  }
  if (size < VLS_COMP_HEADER_SIZE)
    return -10;
  const VL_ERROR_CODE rc = VLS_comp_feature_alloc_by_size(shape, entity_flags, size);
  if (rc != 0)
    return rc;
  in.r.raw(shape->compressed, size);
  return 0;
}

template <typename Form> bool get_band(Cursor<Form> &in, VL_RASBANDINFO *band)
{
  int32_t words[rowforms::kBandWords];
  in.r.words(words, rowforms::kBandWords);
  int32_t *fields[rowforms::kBandWords] = {
      &band->band_id,    &band->sequence_nbr, &band->cdate,      &band->mdate,
      &band->band_flags, &band->band_types,   &band->band_width, &band->band_height,
      &band->tile_width, &band->tile_height};
  for (int32_t i = 0; i < rowforms::kBandWords; ++i)
    *fields[i] = words[i];
  band->block_origin_x = in.r.f64();
  band->block_origin_y = in.r.f64();
  band->raster_id = in.r.i32();
  band->rastercolumn_id = in.r.i32();
  band->extent.minx = in.r.f64();
  band->extent.miny = in.r.f64();
  band->extent.maxx = in.r.f64();
  band->extent.maxy = in.r.f64();
  if (in.r.i32() != rowforms::kBandNameSize)
    return false;
  if constexpr (Form::short_size == 4) {
    const uint32_t length = in.r.u32();
    if (length > rowforms::kBandNameSize - 1 || !in.take(opaque_size<Form>(length)))
      return false;
    in.r.raw(band->band_name, static_cast<int32_t>(length));
    band->band_name[length] = '\0';
  } else {
    in.r.bytes(band->band_name, rowforms::kBandNameSize);
    band->band_name[rowforms::kBandNameSize - 1] = '\0';
  }
  return true;
}

template <typename Form> VL_ERROR_CODE get_bands(Cursor<Form> &in, VL_ROW_RASTER *raster)
{
  const int32_t count = in.r.i32();
  // Natively a band is of one size; in XDR its name's length varies.
  const int64_t fixed = rowforms::kBandValuesSize + (Form::short_size == 4 ? 8 : 4 + 64);
  if (count < 0 || count > in.spare() / fixed)
    return -10;
  const VL_ERROR_CODE rc = rowvalues::reserve_bands(raster, count);
  if (rc != 0)
    return rc;
  raster->num_bands = 0;
  in.claimed += int64_t{count} * fixed;
  for (int32_t i = 0; i < count; ++i) {
    raster->bands[i] = VL_RASBANDINFO{};
    in.claimed -= fixed;
    if (!get_band(in, &raster->bands[i]))
      return -10;
  }
  raster->num_bands = count;
  return 0;
}

template <typename Form> VL_ERROR_CODE get_xml(Cursor<Form> &in, VL_XMLDOC *doc)
{
  const int32_t count = in.r.i32();
  if (count < 0 || !in.take(opaque_size<Form>(count)))
    return -10;
  if constexpr (Form::short_size == 4) {
    if (doc->capacity < count || doc->capacity == 0) {
      void *grown = doc->capacity > 0 ? std::realloc(doc->text, std::max(count, 1))
                                      : std::malloc(std::max(count, 1));
      if (!grown)
        return VLS_NO_MEMORY_INTERNAL;
      doc->text = static_cast<char *>(grown);
      doc->capacity = std::max(count, 1);
    }
    in.r.raw(doc->text, count);
  } else {
    // In place: the value stays in the block.
    if (doc->capacity > 0)
      std::free(doc->text);
    doc->capacity = 0;
    doc->text = count > 0 ? reinterpret_cast<char *>(const_cast<unsigned char *>(in.r.p)) : nullptr;
    in.r.skip_raw(count);
  }
  doc->length = count;
  return 0;
}

template <typename Form>
VL_ERROR_CODE get_value(Cursor<Form> &in, Row_Pointers *row, int c, Kind kind, int32_t size,
                        int32_t room)
{
  void *storage = row->storage[c];
  if (!storage)
    return -66;
  in.claimed -= size;
  bool ok = true;
  switch (kind) {
  case Kind::Int16:
    *static_cast<int16_t *>(storage) = in.r.i16();
    break;
  case Kind::Int32:
    *static_cast<int32_t *>(storage) = in.r.i32();
    break;
  case Kind::Float32:
    *static_cast<float *>(storage) = in.r.f32();
    break;
  case Kind::Float64:
    *static_cast<double *>(storage) = in.r.f64();
    break;
  case Kind::Int64:
    *static_cast<int64_t *>(storage) = in.r.i64();
    break;
  case Kind::Date:
    in.r.date(static_cast<struct tm *>(storage));
    break;
  case Kind::Uuid:
    in.r.uuid(static_cast<char *>(storage));
    break;
  case Kind::RasterWord:
    in.r.i32(); // an older peer's word says nothing about our band array
    break;
  case Kind::Text:
    if constexpr (Form::short_size == 2) {
      // In place: the text stays in the block.
      const int32_t count = in.r.i32();
      if (count < 1 || !in.take(count) || in.r.p[count - 1] != '\0')
        return -10;
      row->values[c] = const_cast<unsigned char *>(in.r.p);
      in.r.skip_raw(count);
      return 0;
    } else {
      ok = get_text(in, static_cast<char *>(storage), room);
    }
    break;
  case Kind::Shape: {
    const int32_t flags = row->entity_flags ? row->entity_flags[c] : 0;
    const VL_ERROR_CODE rc = get_shape(in, static_cast<VL_SHAPE *>(storage), flags);
    if (rc != 0)
      return rc;
    break;
  }
  case Kind::Bands: {
    const VL_ERROR_CODE rc = get_bands(in, static_cast<VL_ROW_RASTER *>(storage));
    if (rc != 0)
      return rc;
    break;
  }
  case Kind::Xml: {
    const VL_ERROR_CODE rc = get_xml(in, static_cast<VL_XMLDOC *>(storage));
    if (rc != 0)
      return rc;
    break;
  }
  case Kind::Units: {
    const int32_t count = in.r.i32();
    auto *units = static_cast<uint16_t *>(storage);
    ok = count >= 1 && count <= room && in.take(int64_t{count} * Form::units_size(1));
    if (ok) {
      in.r.units(units, count);
      ok = units[count - 1] == 0;
    }
    break;
  }
  default:
    std::fprintf(stderr, "SB_get_row()::Invalid data column type (%ld)\n",
                 static_cast<long>(row->columns[c].vlm_type));
    return -1;
  }
  if (!ok)
    return -10;
  row->values[c] = storage;
  return 0;
}

// The pieces of the row's large objects that are in this buffer.
template <typename Form>
VL_ERROR_CODE find_pieces(Cursor<Form> &in, SB_Buffer *buffer, Row_Pointers *row,
                          const Layout &layout)
{
  for (int c = 0; c < row->num_columns; ++c) {
    if (layout.kinds[static_cast<size_t>(c)] != Kind::LargeObject ||
        row->indicators[c] == VL_IND_NULL)
      continue;
    if (in.end - in.r.p <= 0)
      break; // the rest of the row's large objects travel outside the buffer
    const auto place = static_cast<int32_t>(in.r.p - buffer->data);
    if (!in.take(4))
      return -10;
    const int32_t count = in.r.i32();
    if (count < 0 || !in.take(opaque_size<Form>(count)))
      return -10;
    in.r.skip_raw(count);
    buffer->blob_places[static_cast<size_t>(c)] = place;
  }
  return 0;
}

// One pass over the row's list and the indicators just read: whether the
// layout still describes the list, and the claim of the present values'
// fixed parts on the bytes left.
template <typename Form> bool claim(Cursor<Form> &in, const Layout &layout, const Row_Pointers *row)
{
  const int n = layout.num_columns;
  const VL_COLUMN_DEF *list = row->columns;
  const uint64_t *keys = layout.keys.data();
  const int16_t *indicators = row->indicators;
  const int32_t *sizes = layout.sizes.data();
  int64_t claimed = 0;
  for (int c = 0; c < n; ++c) {
    if (rowlayout::column_key(list[c]) != keys[c])
      return false;
    claimed += indicators[c] == VL_IND_VALUE ? sizes[c] : 0;
  }
  in.claimed = claimed;
  return true;
}

template <typename Form> VL_ERROR_CODE get_row(SB_Buffer *buffer, Row_Pointers *row)
{
  Layout &layout = buffer->layout;
  Cursor<Form> in{{buffer->data + buffer->position}, buffer->data + buffer->bytes_used, 0};
  if (!in.take(layout.head))
    return -10;
  const int n = layout.num_columns;
  int16_t *indicators = row->indicators;
  in.r.shorts(indicators, n);
  in.r.words(row->row_ids, layout.num_row_ids);
  if (!claim(in, layout, row)) {
    if (rowlayout::build(layout, row, Form::short_size == 4, buffer->release) != 0)
      return VLS_NO_MEMORY_INTERNAL;
    claim(in, layout, row);
  }
  try {
    if (layout.has_large_object)
      buffer->blob_places.assign(static_cast<size_t>(n), -1);
    else
      buffer->blob_places.clear();
  } catch (const std::bad_alloc &) {
    return VLS_NO_MEMORY_INTERNAL;
  }
  if (in.spare() < 0)
    return -10;
  const Kind *kinds = layout.kinds.data();
  const int32_t *sizes = layout.sizes.data();
  const int32_t *rooms = layout.rooms.data();
  void **values = row->values;
  for (int c = 0; c < n; ++c) {
    const int16_t indicator = indicators[c];
    const Kind kind = kinds[c];
    if (kind == Kind::LargeObject)
      continue;
    if (indicator == VL_IND_VALUE) {
      const VL_ERROR_CODE rc = get_value(in, row, c, kind, sizes[c], rooms[c]);
      if (rc != 0)
        return rc;
    } else if (indicator == VL_IND_NULL) {
      values[c] = nullptr;
    } // otherwise nothing travelled: the reader keeps what it has
  }
  if (layout.has_large_object) {
    const VL_ERROR_CODE rc = find_pieces(in, buffer, row, layout);
    if (rc != 0)
      return rc;
  }
  buffer->position = static_cast<int32_t>(in.r.p - buffer->data);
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
  if (row->num_columns != layout.num_columns || row->num_row_ids != layout.num_row_ids ||
      (xdr && row->num_columns > SB_MAX_XDR_BLOB_COLUMNS)) {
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
