// Rows in and out of the row buffer: the image size of a row, packing it
// by column type and unpacking it into the row record.
#include "rows/row_buffer_state.h"
#include "rows/row_image.h"
#include "rows/row_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_compressed_feature_values.h"
#include "vlm_xmldoc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

using rowimage::NativeIo;
using rowimage::XdrIo;
using rowvalues::is_large_object;

namespace
{

constexpr int32_t kBandImageWords = 10;
constexpr int32_t kBandValuesSize = 10 * 4 + 2 * 8 + 2 * 4 + 4 * 8;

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

int32_t anno_length(const VL_SHAPE *shape)
{
  return text_length(shape->anno->text, VL_ANNO_TEXT_SIZE - 1);
}

// Bytes of an XML value that travel: its length, plus 8 when bit 0x02 of
// its sixth byte is set and its own buffer holds those 8 bytes.
int32_t xml_bytes(const VL_XMLDOC *doc)
{
  if (!doc || !doc->text || doc->length <= 0)
    return 0;
  const bool extended = doc->length >= 6 && (doc->text[5] & 0x02) != 0 &&
                        static_cast<int64_t>(doc->capacity) >= int64_t{doc->length} + 8;
  return doc->length + (extended ? 8 : 0);
}

int32_t band_count(const VL_ROW_RASTER *raster)
{
  return raster && raster->bands ? std::max(raster->num_bands, 0) : 0;
}

// Image size of one present value, or -1 for a type outside the table.
template <typename Io> int64_t value_size(int32_t type, const void *value, int32_t release)
{
  switch (type) {
  case VL_COLUMN_INT16:
    return Io::short_size;
  case VL_COLUMN_INT32:
  case VL_COLUMN_FLOAT32:
    return 4;
  case VL_COLUMN_FLOAT64:
  case VL_COLUMN_INT64:
    return 8;
  case VL_COLUMN_STRING:
    return Io::text_size(text_length(static_cast<const char *>(value), INT32_MAX - 8));
  case VL_COLUMN_DATE:
    return Io::date_size;
  case VL_COLUMN_SHAPE: {
    const auto *shape = static_cast<const VL_SHAPE *>(value);
    int64_t size = 4 + 4 + Io::short_size + 4;
    if (!shape)
      return size; // refused when it is packed
    if (shape->anno)
      size += Io::text_size(anno_length(shape));
    return size + Io::raw_size(VLS_get_compressed_buffer_size(shape));
  }
  case VL_COLUMN_RASTER:
    if (release < rowvalues::kBandListRelease)
      return 4;
    return 4 + int64_t{band_count(static_cast<const VL_ROW_RASTER *>(value))} *
                   (kBandValuesSize + Io::band_name_size);
  case VL_COLUMN_XML:
    return 4 + Io::raw_size(xml_bytes(static_cast<const VL_XMLDOC *>(value)));
  case VL_COLUMN_UUID:
    return Io::uuid_size;
  case VL_COLUMN_NSTRING:
    return 4 + Io::units_size(units_length(static_cast<const uint16_t *>(value)) + 1);
  case VL_COLUMN_BLOB:
  case VL_COLUMN_CLOB:
  case VL_COLUMN_NCLOB:
    return 0;
  default:
    return -1;
  }
}

template <typename Io> int64_t row_size(const Row_Pointers *row, int32_t release)
{
  int64_t size = int64_t{row->num_columns} * Io::short_size + int64_t{row->num_row_ids} * 4;
  for (int16_t c = 0; c < row->num_columns; ++c) {
    const int32_t type = row->columns[c].vlm_type;
    if (type < VL_COLUMN_INT16 || type > VL_COLUMN_NCLOB) {
      std::fprintf(stderr, "S_stream_row_calc_size()::Invalid data column type (%ld)\n",
                   static_cast<long>(type));
      return -1;
    }
    if (row->indicators[c] == VL_IND_VALUE)
      size += value_size<Io>(type, row->values[c], release);
  }
  return size;
}

template <typename Io> bool put_band(Io &io, const VL_RASBANDINFO &band)
{
  const int32_t words[kBandImageWords] = {
      band.band_id,    band.sequence_nbr, band.cdate,      band.mdate,      band.band_flags,
      band.band_types, band.band_width,   band.band_height, band.tile_width, band.tile_height};
  for (int32_t word : words)
    if (!io.i32(word))
      return false;
  return io.f64(band.block_origin_x) && io.f64(band.block_origin_y) && io.i32(band.raster_id) &&
         io.i32(band.rastercolumn_id) && io.f64(band.extent.minx) && io.f64(band.extent.miny) &&
         io.f64(band.extent.maxx) && io.f64(band.extent.maxy) && io.band_name(band.band_name);
}

template <typename Io> bool get_band(Io &io, VL_RASBANDINFO *band)
{
  int32_t *words[kBandImageWords] = {
      &band->band_id,    &band->sequence_nbr, &band->cdate,       &band->mdate,
      &band->band_flags, &band->band_types,   &band->band_width,  &band->band_height,
      &band->tile_width, &band->tile_height};
  for (int32_t *word : words)
    if (!io.get_i32(word))
      return false;
  return io.get_f64(&band->block_origin_x) && io.get_f64(&band->block_origin_y) &&
         io.get_i32(&band->raster_id) && io.get_i32(&band->rastercolumn_id) &&
         io.get_f64(&band->extent.minx) && io.get_f64(&band->extent.miny) &&
         io.get_f64(&band->extent.maxx) && io.get_f64(&band->extent.maxy) &&
         io.get_band_name(band->band_name);
}

// Packs one present value; -66 for a value that must exist and does not,
// -10 when it cannot be written.
template <typename Io> VL_ERROR_CODE put_value(Io &io, int32_t type, const void *value,
                                               int32_t release)
{
  const bool optional = type == VL_COLUMN_STRING || type == VL_COLUMN_XML || type == VL_COLUMN_NSTRING;
  if (!value && !optional)
    return -66;
  bool ok = true;
  switch (type) {
  case VL_COLUMN_INT16:
    ok = io.i16(*static_cast<const int16_t *>(value));
    break;
  case VL_COLUMN_INT32:
    ok = io.i32(*static_cast<const int32_t *>(value));
    break;
  case VL_COLUMN_FLOAT32:
    ok = io.f32(*static_cast<const float *>(value));
    break;
  case VL_COLUMN_FLOAT64:
    ok = io.f64(*static_cast<const double *>(value));
    break;
  case VL_COLUMN_INT64:
    ok = io.i64(*static_cast<const int64_t *>(value));
    break;
  case VL_COLUMN_STRING: {
    const char *text = value ? static_cast<const char *>(value) : "";
    ok = io.text(text, text_length(text, INT32_MAX - 8));
    break;
  }
  case VL_COLUMN_DATE:
    ok = io.date(static_cast<const struct tm *>(value));
    break;
  case VL_COLUMN_SHAPE: {
    const auto *shape = static_cast<const VL_SHAPE *>(value);
    const int32_t size = VLS_get_compressed_buffer_size(shape);
    if (size > shape->compressed_capacity)
      return -66;
    ok = io.u32(shape->geometry.reserved[1]) && io.i32(shape->geometry.numPoints) &&
         io.i16(static_cast<int16_t>(shape->geometry.kind)) &&
         (!shape->anno || io.text(shape->anno->text, anno_length(shape))) && io.i32(size) &&
         io.raw(shape->compressed, size);
    break;
  }
  case VL_COLUMN_RASTER: {
    const auto *raster = static_cast<const VL_ROW_RASTER *>(value);
    if (release < rowvalues::kBandListRelease) {
      ok = io.i32(raster->band_capacity);
      break;
    }
    const int32_t count = band_count(raster);
    ok = io.i32(count);
    for (int32_t i = 0; ok && i < count; ++i)
      ok = put_band(io, raster->bands[i]);
    break;
  }
  case VL_COLUMN_XML: {
    const auto *doc = static_cast<const VL_XMLDOC *>(value);
    if (doc && doc->length > 0 && !doc->text)
      return -66;
    const int32_t count = xml_bytes(doc);
    ok = io.i32(count) && io.raw(count > 0 ? doc->text : nullptr, count);
    break;
  }
  case VL_COLUMN_UUID:
    ok = io.uuid(static_cast<const char *>(value));
    break;
  case VL_COLUMN_NSTRING: {
    static const uint16_t empty = 0;
    const auto *units = value ? static_cast<const uint16_t *>(value) : &empty;
    const int32_t count = units_length(units) + 1;
    ok = io.i32(count) && io.units(units, count);
    break;
  }
  default:
    return -1;
  }
  return ok ? 0 : -10;
}

template <typename Io> VL_ERROR_CODE put_row_image(Io &io, const Row_Pointers *row,
                                                   int32_t release)
{
  for (int16_t c = 0; c < row->num_columns; ++c)
    if (!io.i16(row->indicators[c]))
      return -10;
  for (int16_t r = 0; r < row->num_row_ids; ++r)
    if (!io.i32(row->row_ids[r]))
      return -10;
  for (int16_t c = 0; c < row->num_columns; ++c) {
    const int32_t type = row->columns[c].vlm_type;
    if (is_large_object(type) || row->indicators[c] != VL_IND_VALUE)
      continue;
    const VL_ERROR_CODE rc = put_value(io, type, row->values[c], release);
    if (rc != 0) {
      if (rc == -1)
        std::fprintf(stderr, "SB_put_row()::Invalid data column type (%ld)\n",
                     static_cast<long>(type));
      return rc;
    }
  }
  return 0;
}

// A counted text read into `room` bytes of the reader's own storage.
template <typename Io> bool get_text(Io &io, char *storage, int32_t room)
{
  int32_t count = 0;
  if (!io.get_i32(&count) || count < 1 || count > room)
    return false;
  if constexpr (std::is_same_v<Io, NativeIo>) {
    if (!io.get(storage, count))
      return false;
    return storage[count - 1] == '\0';
  } else {
    char *cursor = storage;
    return xdr_string(io.xdrs, &cursor, static_cast<u_int>(count - 1)) != 0;
  }
}

template <typename Io> VL_ERROR_CODE get_shape(Io &io, VL_SHAPE *shape, int32_t entity_flags)
{
  GkShape &g = shape->geometry;
  int16_t kind = 0;
  if (!io.get_u32(&g.reserved[1]) || !io.get_i32(&g.numPoints) || !io.get_i16(&kind))
    return -10;
  g.kind = static_cast<GK_SHAPE_KIND>(kind);
  if (shape->anno && !get_text(io, shape->anno->text, VL_ANNO_TEXT_SIZE))
    return -10;
  g.envelope = GkSysEnvelope{};
  g.zRange[0] = g.zRange[1] = 0;
  g.mRange[0] = g.mRange[1] = 0;
  g.area = 0;
  g.length = 0;
  int32_t size = 0;
  if (!io.get_i32(&size) || size < 0 || size > VLS_COMPRESSED_MAX_SIZE || size > io.left())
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
  return io.get_raw(shape->compressed, size) ? 0 : -10;
}

template <typename Io> VL_ERROR_CODE get_raster(Io &io, VL_ROW_RASTER *raster, int32_t release)
{
  int32_t count = 0;
  if (!io.get_i32(&count))
    return -10;
  if (release < rowvalues::kBandListRelease)
    return 0; // an older peer's word says nothing about our band array
  const int32_t smallest_band = kBandValuesSize + 4;
  if (count < 0 || count > io.left() / smallest_band)
    return -10;
  const VL_ERROR_CODE rc = rowvalues::reserve_bands(raster, count);
  if (rc != 0)
    return rc;
  raster->num_bands = 0;
  for (int32_t i = 0; i < count; ++i) {
    raster->bands[i] = VL_RASBANDINFO{};
    if (!get_band(io, &raster->bands[i]))
      return -10;
  }
  raster->num_bands = count;
  return 0;
}

template <typename Io> VL_ERROR_CODE get_xml(Io &io, SB_Buffer *buffer, VL_XMLDOC *doc)
{
  int32_t count = 0;
  if (!io.get_i32(&count) || count < 0 || count > io.left())
    return -10;
  if constexpr (std::is_same_v<Io, NativeIo>) {
    if (doc->capacity > 0)
      std::free(doc->text);
    doc->capacity = 0;
    doc->text = count > 0 ? reinterpret_cast<char *>(buffer->data + io.at) : nullptr;
    doc->length = count;
    return io.skip(count) ? 0 : -10;
  } else {
    (void)buffer;
    if (doc->capacity < count || doc->capacity == 0) {
      void *grown = doc->capacity > 0 ? std::realloc(doc->text, std::max(count, 1))
                                      : std::malloc(std::max(count, 1));
      if (!grown)
        return VLS_NO_MEMORY_INTERNAL;
      doc->text = static_cast<char *>(grown);
      doc->capacity = std::max(count, 1);
    }
    doc->length = 0;
    if (!io.get_raw(doc->text, count))
      return -10;
    doc->length = count;
    return 0;
  }
}

template <typename Io> VL_ERROR_CODE get_value(Io &io, SB_Buffer *buffer, Row_Pointers *row,
                                               int16_t c)
{
  const VL_COLUMN_DEF &column = row->columns[c];
  void *storage = row->storage ? row->storage[c] : nullptr;
  if (!storage)
    return -66;
  bool ok = true;
  switch (column.vlm_type) {
  case VL_COLUMN_INT16:
    ok = io.get_i16(static_cast<int16_t *>(storage));
    break;
  case VL_COLUMN_INT32:
    ok = io.get_i32(static_cast<int32_t *>(storage));
    break;
  case VL_COLUMN_FLOAT32:
    ok = io.get_f32(static_cast<float *>(storage));
    break;
  case VL_COLUMN_FLOAT64:
    ok = io.get_f64(static_cast<double *>(storage));
    break;
  case VL_COLUMN_INT64:
    ok = io.get_i64(static_cast<int64_t *>(storage));
    break;
  case VL_COLUMN_STRING:
    if constexpr (std::is_same_v<Io, NativeIo>) {
      // In place: the text stays in the block.
      int32_t count = 0;
      if (!io.get_i32(&count) || count < 1 || count > io.left() ||
          buffer->data[io.at + count - 1] != '\0')
        return -10;
      row->values[c] = buffer->data + io.at;
      return io.skip(count) ? 0 : -10;
    } else {
      ok = get_text(io, static_cast<char *>(storage),
                    VLS_row_value_size(VL_COLUMN_STRING, column.size));
    }
    break;
  case VL_COLUMN_DATE:
    ok = io.get_date(static_cast<struct tm *>(storage));
    break;
  case VL_COLUMN_SHAPE: {
    const int32_t flags = row->entity_flags ? row->entity_flags[c] : 0;
    const VL_ERROR_CODE rc = get_shape(io, static_cast<VL_SHAPE *>(storage), flags);
    if (rc != 0)
      return rc;
    break;
  }
  case VL_COLUMN_RASTER: {
    const VL_ERROR_CODE rc =
        get_raster(io, static_cast<VL_ROW_RASTER *>(storage), buffer->release);
    if (rc != 0)
      return rc;
    break;
  }
  case VL_COLUMN_XML: {
    const VL_ERROR_CODE rc = get_xml(io, buffer, static_cast<VL_XMLDOC *>(storage));
    if (rc != 0)
      return rc;
    break;
  }
  case VL_COLUMN_UUID:
    ok = io.get_uuid(static_cast<char *>(storage));
    break;
  case VL_COLUMN_NSTRING: {
    const int32_t room = VLS_row_value_size(VL_COLUMN_NSTRING, column.size) / 2;
    int32_t count = 0;
    auto *units = static_cast<uint16_t *>(storage);
    ok = io.get_i32(&count) && count >= 1 && count <= room && io.get_units(units, count) &&
         units[count - 1] == 0;
    break;
  }
  default:
    std::fprintf(stderr, "SB_get_row()::Invalid data column type (%ld)\n",
                 static_cast<long>(column.vlm_type));
    return -1;
  }
  if (!ok)
    return -10;
  row->values[c] = storage;
  return 0;
}

template <typename Io> VL_ERROR_CODE get_row_image(Io &io, SB_Buffer *buffer, Row_Pointers *row)
{
  for (int16_t c = 0; c < row->num_columns; ++c)
    if (!io.get_i16(&row->indicators[c]))
      return -10;
  for (int16_t r = 0; r < row->num_row_ids; ++r)
    if (!io.get_i32(&row->row_ids[r]))
      return -10;
  bool has_blob = false;
  for (int16_t c = 0; c < row->num_columns; ++c) {
    const int32_t type = row->columns[c].vlm_type;
    if (is_large_object(type)) {
      has_blob = true;
      continue;
    }
    const int16_t indicator = row->indicators[c];
    if (indicator == VL_IND_NULL) {
      row->values[c] = nullptr;
      continue;
    }
    if (indicator != VL_IND_VALUE)
      continue; // nothing travelled: the reader keeps what it has
    const VL_ERROR_CODE rc = get_value(io, buffer, row, c);
    if (rc != 0)
      return rc;
  }
  if (!has_blob)
    return 0;
  for (int16_t c = 0; c < row->num_columns; ++c) {
    if (!is_large_object(row->columns[c].vlm_type) || row->indicators[c] == VL_IND_NULL)
      continue;
    if (io.left() <= 0)
      break; // the rest of the row's large objects travel outside the buffer
    int32_t count = 0;
    const int32_t place = io.position();
    if (!io.get_i32(&count) || count < 0 || count > io.left() || !io.skip_raw(count))
      return -10;
    buffer->blob_places[c] = place;
  }
  return 0;
}

} // namespace

int64_t rowbuffer::row_image_size(const Row_Pointers *row, const SB_Buffer *buffer)
{
  return buffer->encoding == SB_XDR ? row_size<XdrIo>(row, buffer->release)
                                    : row_size<NativeIo>(row, buffer->release);
}

extern "C" VL_ERROR_CODE SB_put_row(const Row_Pointers *row, int32_t check, SB_Buffer *buffer)
{
  if (!row || !buffer || (row->num_columns > 0 && (!row->columns || !row->indicators ||
                                                   !row->values)) ||
      (row->num_row_ids > 0 && !row->row_ids))
    return -66;
  VL_ERROR_CODE rc = rowbuffer::start_row(buffer);
  if (rc != 0)
    return rc;
  const bool xdr = buffer->encoding == SB_XDR;
  const int64_t size = rowbuffer::row_image_size(row, buffer);
  if (size < 0)
    return -1;
  if ((rc = rowbuffer::check_room(buffer, size, check)) != 0)
    return rc;
  bool has_blob = false;
  for (int16_t c = 0; c < row->num_columns; ++c) {
    if (!is_large_object(row->columns[c].vlm_type))
      continue;
    if (xdr && c >= SB_MAX_XDR_BLOB_COLUMNS)
      return -114;
    has_blob = true;
  }
  if (xdr) {
    XdrIo io{&buffer->xdr, buffer->capacity};
    rc = put_row_image(io, row, buffer->release);
    buffer->bytes_used = rc == 0 ? io.position() : buffer->bytes_used;
    io.set_position(buffer->bytes_used);
  } else {
    // After a coordinate-reference prefix the row follows it.
    NativeIo io{buffer->data, buffer->position, buffer->capacity};
    rc = put_row_image(io, row, buffer->release);
    if (rc == 0)
      buffer->bytes_used = io.at;
    buffer->position = buffer->bytes_used;
  }
  if (rc != 0)
    return rc;
  ++buffer->row_count;
  return has_blob ? SB_BLOBS_FOLLOW : 0;
}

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
  try {
    buffer->blob_places.assign(static_cast<size_t>(std::max<int16_t>(row->num_columns, 0)), -1);
  } catch (const std::bad_alloc &) {
    return VLS_NO_MEMORY_INTERNAL;
  }
  if (buffer->encoding == SB_XDR) {
    for (int16_t c = SB_MAX_XDR_BLOB_COLUMNS; c < row->num_columns; ++c)
      if (is_large_object(row->columns[c].vlm_type))
        return -114;
    XdrIo io{&buffer->xdr, buffer->bytes_used};
    rc = get_row_image(io, buffer, row);
  } else {
    NativeIo io{buffer->data, buffer->position, buffer->read_limit};
    rc = get_row_image(io, buffer, row);
    buffer->position = io.at;
  }
  if (rc != 0)
    return rc;
  --buffer->row_count;
  return 0;
}
