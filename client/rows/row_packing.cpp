// Rows into the row buffer. The column list's layout gives the fixed
// sizes. A row at the end of the buffer whose list the layout describes
// goes in one pass: each value is measured and stored at once, and the row
// is kept when the bytes so far still fit. Any other row, and one that
// pass gives up on, is measured first: one pass over the row checks the
// list against the layout, adds the fixed sizes of the present values and
// measures each text, shape, band list, XML value and national string
// once; the whole row is checked against the room once; then the image is
// stored without further checks.
#include "records/compressed_header.h"
#include "rows/forms/native.h"
#include "rows/forms/xdr.h"
#include "rows/row_buffer_state.h"
#include "rows/row_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_xmldoc.h"

#include <algorithm>
#include <cstdio>

using rowlayout::Kind;
using rowlayout::Layout;
using rowlayout::Measured;

namespace
{

constexpr int32_t kAnnoLimit = VL_ANNO_TEXT_SIZE - 1;

int32_t text_length(const char *text, int32_t limit)
{
  return text ? static_cast<int32_t>(strnlen(text, static_cast<size_t>(limit))) : 0;
}

int32_t units_length(const uint16_t *units)
{
  int32_t n = 0;
  if (units)
    while (units[n] != 0 && n < INT32_MAX / 4 - 2)
      ++n;
  return n;
}

// Bytes of an XML value that travel: exactly its length, whatever its
// bytes hold and however large its buffer has grown.
int32_t xml_bytes(const VL_XMLDOC *doc)
{
  return doc && doc->text && doc->length > 0 ? doc->length : 0;
}

int32_t band_count(const VL_ROW_RASTER *raster)
{
  return raster && raster->bands ? std::max(raster->num_bands, 0) : 0;
}

// Variable part of a present value; what it measures goes into `m`.
template <typename Form>
inline __attribute__((always_inline)) int64_t measure_value(Kind kind, const void *value,
                                                             Measured &m)
{
  switch (kind) {
  case Kind::Text:
    m.length = text_length(static_cast<const char *>(value), INT32_MAX - 8);
    return Form::text_size(m.length) - Form::text_size(0);
  case Kind::Shape: {
    const auto *shape = static_cast<const VL_SHAPE *>(value);
    if (!shape)
      return 0; // refused when it is stored
    m.extra = compressedheader::buffer_size(shape);
    int64_t size = Form::raw_size(m.extra);
    if (shape->anno) {
      m.length = text_length(shape->anno->text, kAnnoLimit);
      size += Form::text_size(m.length);
    }
    return size;
  }
  case Kind::Bands:
    m.length = band_count(static_cast<const VL_ROW_RASTER *>(value));
    return int64_t{m.length} * (rowforms::kBandValuesSize + Form::band_name_size);
  case Kind::Xml:
    m.length = xml_bytes(static_cast<const VL_XMLDOC *>(value));
    return Form::raw_size(m.length);
  case Kind::Units:
    m.length = units_length(static_cast<const uint16_t *>(value)) + 1;
    return Form::units_size(m.length);
  default:
    return 0;
  }
}

// One pass over a row whose counts the layout has: whether the layout
// still describes its list (a value is only looked at while it does), and
// the bytes of the row's image.
template <typename Form> bool measure(Layout &layout, const Row_Pointers *row, int64_t *bytes)
{
  // Locals throughout: the compiler keeps them in registers.
  const int n = layout.num_columns;
  const VL_COLUMN_DEF *list = row->columns;
  const uint64_t *keys = layout.keys.data();
  const int16_t *indicators = row->indicators;
  void *const *values = row->values;
  const Kind *kinds = layout.kinds.data();
  const int32_t *sizes = layout.sizes.data();
  Measured *measured = layout.measured.data();
  int64_t size = layout.head;
  for (int c = 0; c < n; ++c) {
    if (rowlayout::column_key(list[c]) != keys[c])
      return false;
    if (indicators[c] != VL_IND_VALUE)
      continue;
    size += sizes[c];
    if (rowlayout::is_variable(kinds[c]))
      size += measure_value<Form>(kinds[c], values[c], measured[c]);
  }
  *bytes = size;
  return true;
}

template <typename Writer> void put_band(Writer &w, const VL_RASBANDINFO &band)
{
  const int32_t words[rowforms::kBandWords] = {
      band.band_id,    band.sequence_nbr, band.cdate,       band.mdate,      band.band_flags,
      band.band_types, band.band_width,   band.band_height, band.tile_width, band.tile_height};
  w.words(words, rowforms::kBandWords);
  w.f64(band.block_origin_x);
  w.f64(band.block_origin_y);
  w.i32(band.raster_id);
  w.i32(band.rastercolumn_id);
  w.f64(band.extent.minx);
  w.f64(band.extent.miny);
  w.f64(band.extent.maxx);
  w.f64(band.extent.maxy);
  w.band_name(band.band_name);
}

// Stores one present value at `w`, `m` being what measuring it learnt.
// 0; -66 for a value that must exist and does not; -10 for an annotation
// text that XDR cannot carry.
template <typename Form, typename Writer>
inline __attribute__((always_inline)) VL_ERROR_CODE store_value(Writer &w, Kind kind,
                                                                const void *value,
                                                                const Measured &m)
{
  switch (kind) {
  case Kind::Int16:
    if (!value)
      return -66;
    w.i16(*static_cast<const int16_t *>(value));
    break;
  case Kind::Int32:
    if (!value)
      return -66;
    w.i32(*static_cast<const int32_t *>(value));
    break;
  case Kind::Float32:
    if (!value)
      return -66;
    w.f32(*static_cast<const float *>(value));
    break;
  case Kind::Float64:
    if (!value)
      return -66;
    w.f64(*static_cast<const double *>(value));
    break;
  case Kind::Int64:
    if (!value)
      return -66;
    w.i64(*static_cast<const int64_t *>(value));
    break;
  case Kind::Date:
    if (!value)
      return -66;
    w.date(static_cast<const struct tm *>(value));
    break;
  case Kind::Uuid:
    if (!value)
      return -66;
    w.uuid(static_cast<const char *>(value));
    break;
  case Kind::RasterWord:
    if (!value)
      return -66;
    w.i32(static_cast<const VL_ROW_RASTER *>(value)->band_capacity);
    break;
  case Kind::Text:
    w.text(value ? static_cast<const char *>(value) : "", m.length);
    break;
  case Kind::Xml: {
    const auto *doc = static_cast<const VL_XMLDOC *>(value);
    if (doc && doc->length > 0 && !doc->text)
      return -66;
    w.i32(m.length);
    w.raw(m.length > 0 ? doc->text : nullptr, m.length);
    break;
  }
  case Kind::Units: {
    static const uint16_t empty = 0;
    w.i32(m.length);
    w.units(value ? static_cast<const uint16_t *>(value) : &empty, m.length);
    break;
  }
  case Kind::Bands: {
    if (!value)
      return -66;
    const auto *raster = static_cast<const VL_ROW_RASTER *>(value);
    w.i32(m.length);
    for (int32_t i = 0; i < m.length; ++i)
      put_band(w, raster->bands[i]);
    break;
  }
  case Kind::Shape: {
    const auto *shape = static_cast<const VL_SHAPE *>(value);
    if (!shape || m.extra > shape->compressed_capacity)
      return -66;
    w.u32(shape->geometry.reserved[1]);
    w.i32(shape->geometry.numPoints);
    w.i16(static_cast<int16_t>(shape->geometry.kind));
    if (shape->anno) {
      // An XDR string is the text up to its NUL, which must lie inside
      // the field.
      if (Form::short_size == 4 && m.length == kAnnoLimit && shape->anno->text[kAnnoLimit] != 0)
        return -10;
      w.text(shape->anno->text, m.length);
    }
    w.i32(m.extra);
    w.raw(shape->compressed, m.extra);
    break;
  }
  default: // large objects follow the row
    break;
  }
  return 0;
}

// Stores the measured row at `out`: 0 or store_value's status.
template <typename Form>
VL_ERROR_CODE store(unsigned char *&out, const Layout &layout, const Row_Pointers *row)
{
  // Locals throughout: stores through the cursor could alias anything read
  // through the records.
  typename Form::Writer w{out};
  const int16_t *indicators = row->indicators;
  void *const *values = row->values;
  const int n = layout.num_columns;
  const Kind *kinds = layout.kinds.data();
  const Measured *measured = layout.measured.data();
  w.shorts(indicators, n);
  if (layout.num_row_ids > 0)
    w.words(row->row_ids, layout.num_row_ids);
  for (int c = 0; c < n; ++c) {
    if (indicators[c] != VL_IND_VALUE)
      continue;
    const VL_ERROR_CODE rc = store_value<Form>(w, kinds[c], values[c], measured[c]);
    if (rc != 0)
      return rc;
  }
  out = w.p;
  return 0;
}

// Measures and stores one present value of kind K: whether it was stored
// with the row's bytes, `size`, still within `room`.
template <typename Form, Kind K, typename Writer>
inline __attribute__((always_inline)) bool put_value_of(Writer &w, const void *value,
                                                       int64_t &size, int64_t room)
{
  Measured m{};
  if (rowlayout::is_variable(K))
    size += measure_value<Form>(K, value, m);
  return size <= room && store_value<Form>(w, K, value, m) == 0;
}

// put_value_of for the column's kind: one dispatch for both steps.
template <typename Form, typename Writer>
inline __attribute__((always_inline)) bool put_value(Writer &w, Kind kind, const void *value,
                                                    int64_t &size, int64_t room)
{
  switch (kind) {
  case Kind::Int16:
    return put_value_of<Form, Kind::Int16>(w, value, size, room);
  case Kind::Int32:
    return put_value_of<Form, Kind::Int32>(w, value, size, room);
  case Kind::Float32:
    return put_value_of<Form, Kind::Float32>(w, value, size, room);
  case Kind::Float64:
    return put_value_of<Form, Kind::Float64>(w, value, size, room);
  case Kind::Int64:
    return put_value_of<Form, Kind::Int64>(w, value, size, room);
  case Kind::Date:
    return put_value_of<Form, Kind::Date>(w, value, size, room);
  case Kind::Uuid:
    return put_value_of<Form, Kind::Uuid>(w, value, size, room);
  case Kind::RasterWord:
    return put_value_of<Form, Kind::RasterWord>(w, value, size, room);
  case Kind::Text:
    return put_value_of<Form, Kind::Text>(w, value, size, room);
  case Kind::Shape:
    return put_value_of<Form, Kind::Shape>(w, value, size, room);
  case Kind::Bands:
    return put_value_of<Form, Kind::Bands>(w, value, size, room);
  case Kind::Xml:
    return put_value_of<Form, Kind::Xml>(w, value, size, room);
  case Kind::Units:
    return put_value_of<Form, Kind::Units>(w, value, size, room);
  default: // large objects follow the row
    return size <= room;
  }
}

// The common row in one pass: each value is measured and stored at once,
// the bytes counted as measuring counts them. Taken only when the buffer
// is filled at its end, its layout is for the row's counts and has no
// column it refuses, and the check (when asked) passes; it keeps the row
// only when every column still matches the layout, every value is stored
// and the whole row fits. Otherwise nothing is kept and false sends the row
// the measured road, which then gives the status.
template <typename Form> bool put_in_one_pass(SB_Buffer *buffer, const Row_Pointers *row,
                                              int32_t check, VL_ERROR_CODE *status)
{
  const Layout &layout = buffer->layout;
  if (buffer->position != buffer->bytes_used || !layout.counts_of(row) ||
      layout.first_invalid >= 0 || (Form::short_size == 4 && layout.large_object_beyond_xdr) ||
      (check != 0 &&
       (buffer->bytes_used > buffer->fill_threshold || buffer->row_count >= buffer->row_limit)))
    return false;
  const int64_t room = int64_t{buffer->capacity} - buffer->bytes_used;
  int64_t size = layout.head;
  if (size > room)
    return false;
  const int n = layout.num_columns;
  const VL_COLUMN_DEF *list = row->columns;
  const uint64_t *keys = layout.keys.data();
  const int16_t *indicators = row->indicators;
  void *const *values = row->values;
  const Kind *kinds = layout.kinds.data();
  const int32_t *sizes = layout.sizes.data();
  typename Form::Writer w{buffer->data + buffer->position};
  w.shorts(indicators, n);
  if (layout.num_row_ids > 0)
    w.words(row->row_ids, layout.num_row_ids);
  for (int c = 0; c < n; ++c) {
    if (rowlayout::column_key(list[c]) != keys[c])
      return false;
    if (indicators[c] != VL_IND_VALUE)
      continue;
    size += sizes[c];
    if (!put_value<Form>(w, kinds[c], values[c], size, room))
      return false;
  }
  buffer->position = buffer->bytes_used = static_cast<int32_t>(w.p - buffer->data);
  ++buffer->row_count;
  *status = layout.has_large_object ? SB_BLOBS_FOLLOW : 0;
  return true;
}

template <typename Form>
VL_ERROR_CODE put_row(SB_Buffer *buffer, const Row_Pointers *row, int64_t size, int32_t check)
{
  const Layout &layout = buffer->layout;
  VL_ERROR_CODE rc = rowbuffer::check_room(buffer, size, check);
  if (rc != 0)
    return rc;
  if (Form::short_size == 4 && layout.large_object_beyond_xdr)
    return -114;
  // A row placed by hand past the used bytes may not fit after all.
  if (size > buffer->capacity - buffer->position) {
    buffer->position = buffer->bytes_used;
    return -10;
  }
  unsigned char *end = buffer->data + buffer->position;
  rc = store<Form>(end, layout, row);
  if (rc != 0) {
    buffer->position = buffer->bytes_used;
    return rc;
  }
  buffer->position = buffer->bytes_used = static_cast<int32_t>(end - buffer->data);
  ++buffer->row_count;
  return layout.has_large_object ? SB_BLOBS_FOLLOW : 0;
}

// Measures the row, the buffer's layout fitted to its list first when it
// does not describe it: 0 with the image bytes, -1 (a column type outside
// 1-15) or -999.
template <typename Form>
VL_ERROR_CODE prepare(SB_Buffer *buffer, const Row_Pointers *row, int64_t *size)
{
  Layout &layout = buffer->layout;
  if (!layout.counts_of(row) || !measure<Form>(layout, row, size)) {
    if (rowlayout::build(layout, row, Form::short_size == 4, buffer->release) != 0)
      return VLS_NO_MEMORY_INTERNAL;
    measure<Form>(layout, row, size);
  }
  const int16_t invalid = layout.first_invalid;
  if (invalid < 0)
    return 0;
  std::fprintf(stderr, "S_stream_row_calc_size()::Invalid data column type (%ld)\n",
               static_cast<long>(row->columns[invalid].vlm_type));
  return -1;
}

template <typename Form>
VL_ERROR_CODE put(SB_Buffer *buffer, const Row_Pointers *row, int32_t check)
{
  VL_ERROR_CODE status = 0;
  if (put_in_one_pass<Form>(buffer, row, check, &status))
    return status;
  int64_t size = 0;
  const VL_ERROR_CODE rc = prepare<Form>(buffer, row, &size);
  return rc != 0 ? rc : put_row<Form>(buffer, row, size, check);
}

} // namespace

int64_t rowbuffer::row_image_size(SB_Buffer *buffer, const Row_Pointers *row)
{
  int64_t size = 0;
  const VL_ERROR_CODE rc = buffer->encoding == SB_XDR
                               ? prepare<rowforms::Xdr>(buffer, row, &size)
                               : prepare<rowforms::Native>(buffer, row, &size);
  return rc != 0 ? rc : size;
}

extern "C" VL_ERROR_CODE SB_put_row(const Row_Pointers *row, int32_t check, SB_Buffer *buffer)
{
  if (!row || !buffer ||
      (row->num_columns > 0 && (!row->columns || !row->indicators || !row->values)) ||
      (row->num_row_ids > 0 && !row->row_ids))
    return -66;
  const VL_ERROR_CODE rc = rowbuffer::start_row(buffer);
  if (rc != 0)
    return rc;
  return buffer->encoding == SB_XDR ? put<rowforms::Xdr>(buffer, row, check)
                                    : put<rowforms::Native>(buffer, row, check);
}
