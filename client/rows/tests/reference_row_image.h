// The row image written value by value through checked primitives (the
// XDR form through the system's XDR routines): the reference that the row
// buffer's packing must match byte for byte.
#ifndef VLM_ROWS_TESTS_REFERENCE_ROW_IMAGE_H
#define VLM_ROWS_TESTS_REFERENCE_ROW_IMAGE_H

#include "gk_coordref.h"
#include "reference_io.h"
#include "rows/row_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_row.h"
#include "vlm_row_buffer.h"
#include "vlm_wire.h"
#include "vlm_xmldoc.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace reference
{

inline int32_t text_length(const char *text, int32_t limit)
{
  return text ? static_cast<int32_t>(strnlen(text, static_cast<size_t>(limit))) : 0;
}

inline int32_t units_length(const uint16_t *units)
{
  int32_t n = 0;
  if (units)
    while (units[n] != 0)
      ++n;
  return n;
}

inline int32_t xml_bytes(const VL_XMLDOC *doc)
{
  return doc && doc->text && doc->length > 0 ? doc->length : 0;
}

inline int32_t band_count(const VL_ROW_RASTER *raster)
{
  return raster && raster->bands ? std::max(raster->num_bands, 0) : 0;
}

constexpr int32_t kBandValuesSize = 10 * 4 + 2 * 8 + 2 * 4 + 4 * 8;

template <typename Io> int64_t value_size(int32_t type, const void *value, int32_t release)
{
  switch (type) {
  case VL_INT16_TYPE:
    return Io::short_size;
  case VL_INT32_TYPE:
  case VL_FLOAT32_TYPE:
    return 4;
  case VL_FLOAT64_TYPE:
  case VL_INT64_TYPE:
    return 8;
  case VL_STRING_TYPE:
    return Io::text_size(text_length(static_cast<const char *>(value), INT32_MAX - 8));
  case VL_DATE_TYPE:
    return Io::date_size;
  case VL_SHAPE_TYPE: {
    const auto *shape = static_cast<const VL_SHAPE *>(value);
    int64_t size = 4 + 4 + Io::short_size + 4;
    if (!shape)
      return size;
    if (shape->anno)
      size += Io::text_size(text_length(shape->anno->text, VL_ANNO_TEXT_SIZE - 1));
    return size + Io::raw_size(VLS_get_compressed_buffer_size(shape));
  }
  case VL_RASTER_TYPE:
    if (release < rowvalues::kBandListRelease)
      return 4;
    return 4 + int64_t{band_count(static_cast<const VL_ROW_RASTER *>(value))} *
                   (kBandValuesSize + Io::band_name_size);
  case VL_XML_TYPE:
    return 4 + Io::raw_size(xml_bytes(static_cast<const VL_XMLDOC *>(value)));
  case VL_UUID_TYPE:
    return Io::uuid_size;
  case VL_NSTRING_TYPE:
    return 4 + Io::units_size(units_length(static_cast<const uint16_t *>(value)) + 1);
  default:
    return 0; // large objects
  }
}

template <typename Io> int64_t row_size(const Row_Pointers *row, int32_t release)
{
  int64_t size = int64_t{row->num_columns} * Io::short_size + int64_t{row->num_row_ids} * 4;
  for (int16_t c = 0; c < row->num_columns; ++c) {
    const int32_t type = row->columns[c].vlm_type;
    if (type < VL_INT16_TYPE || type > VL_NCLOB_TYPE)
      return -1;
    if (row->indicators[c] == VL_IND_VALUE)
      size += value_size<Io>(type, row->values[c], release);
  }
  return size;
}

template <typename Io> bool put_band(Io &io, const VL_RASBANDINFO &b)
{
  const int32_t words[10] = {b.band_id,    b.sequence_nbr, b.cdate,      b.mdate,
                             b.band_flags, b.band_types,   b.band_width, b.band_height,
                             b.tile_width, b.tile_height};
  for (int32_t word : words)
    if (!io.i32(word))
      return false;
  return io.f64(b.block_origin_x) && io.f64(b.block_origin_y) && io.i32(b.raster_id) &&
         io.i32(b.rastercolumn_id) && io.f64(b.extent.minx) && io.f64(b.extent.miny) &&
         io.f64(b.extent.maxx) && io.f64(b.extent.maxy) && io.band_name(b.band_name);
}

// 0, -66 (a value that must exist does not) or -10.
template <typename Io>
VL_ERROR_CODE put_value(Io &io, int32_t type, const void *value, int32_t release)
{
  const bool optional =
      type == VL_STRING_TYPE || type == VL_XML_TYPE || type == VL_NSTRING_TYPE;
  if (!value && !optional)
    return -66;
  bool ok = true;
  switch (type) {
  case VL_INT16_TYPE:
    ok = io.i16(*static_cast<const int16_t *>(value));
    break;
  case VL_INT32_TYPE:
    ok = io.i32(*static_cast<const int32_t *>(value));
    break;
  case VL_FLOAT32_TYPE:
    ok = io.f32(*static_cast<const float *>(value));
    break;
  case VL_FLOAT64_TYPE:
    ok = io.f64(*static_cast<const double *>(value));
    break;
  case VL_INT64_TYPE:
    ok = io.i64(*static_cast<const int64_t *>(value));
    break;
  case VL_STRING_TYPE: {
    const char *text = value ? static_cast<const char *>(value) : "";
    ok = io.text(text, text_length(text, INT32_MAX - 8));
    break;
  }
  case VL_DATE_TYPE:
    ok = io.date(static_cast<const struct tm *>(value));
    break;
  case VL_SHAPE_TYPE: {
    const auto *shape = static_cast<const VL_SHAPE *>(value);
    const int32_t size = VLS_get_compressed_buffer_size(shape);
    ok = io.u32(shape->geometry.reserved[1]) && io.i32(shape->geometry.numPoints) &&
         io.i16(static_cast<int16_t>(shape->geometry.kind)) &&
         (!shape->anno ||
          io.text(shape->anno->text, text_length(shape->anno->text, VL_ANNO_TEXT_SIZE - 1))) &&
         io.i32(size) && io.raw(shape->compressed, size);
    break;
  }
  case VL_RASTER_TYPE: {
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
  case VL_XML_TYPE: {
    const auto *doc = static_cast<const VL_XMLDOC *>(value);
    if (doc && doc->length > 0 && !doc->text)
      return -66;
    const int32_t count = xml_bytes(doc);
    ok = io.i32(count) && io.raw(count > 0 ? doc->text : nullptr, count);
    break;
  }
  case VL_UUID_TYPE:
    ok = io.uuid(static_cast<const char *>(value));
    break;
  case VL_NSTRING_TYPE: {
    static const uint16_t empty = 0;
    const auto *units = value ? static_cast<const uint16_t *>(value) : &empty;
    const int32_t count = units_length(units) + 1;
    ok = io.i32(count) && io.units(units, count);
    break;
  }
  default:
    break;
  }
  return ok ? 0 : -10;
}

template <typename Io> VL_ERROR_CODE put_row_image(Io &io, const Row_Pointers *row, int32_t release)
{
  for (int16_t c = 0; c < row->num_columns; ++c)
    if (!io.i16(row->indicators[c]))
      return -10;
  for (int16_t r = 0; r < row->num_row_ids; ++r)
    if (!io.i32(row->row_ids[r]))
      return -10;
  for (int16_t c = 0; c < row->num_columns; ++c) {
    const int32_t type = row->columns[c].vlm_type;
    if (rowvalues::is_large_object(type) || row->indicators[c] != VL_IND_VALUE)
      continue;
    const VL_ERROR_CODE rc = put_value(io, type, row->values[c], release);
    if (rc != 0)
      return rc;
  }
  return 0;
}

// A fill buffer written through the reference: the bytes, where the next
// row goes and the bytes counted as used.
class Buffer
{
public:
  Buffer(int32_t capacity, bool xdr, int32_t release)
      : bytes_(static_cast<size_t>(capacity)), xdr_(xdr), release_(release)
  {
    xdrmem_create(&stream_, reinterpret_cast<char *>(bytes_.data()), static_cast<u_int>(capacity),
                  XDR_ENCODE);
  }
  ~Buffer()
  {
    xdr_destroy(&stream_);
  }
  Buffer(const Buffer &) = delete;
  Buffer &operator=(const Buffer &) = delete;

  int32_t used() const
  {
    return used_;
  }
  const unsigned char *data() const
  {
    return bytes_.data();
  }

  // SB_put_row's statuses for what the reference can write.
  VL_ERROR_CODE put_row(const Row_Pointers *row)
  {
    const int64_t size = xdr_ ? row_size<XdrIo>(row, release_) : row_size<NativeIo>(row, release_);
    if (size < 0)
      return -1;
    VL_ERROR_CODE rc = check_room(size);
    if (rc != 0)
      return rc;
    rc = write([&](auto &io) { return put_row_image(io, row, release_); });
    if (rc != 0)
      return rc;
    used_ = at_;
    for (int16_t c = 0; c < row->num_columns; ++c)
      if (rowvalues::is_large_object(row->columns[c].vlm_type))
        return SB_BLOBS_FOLLOW;
    return 0;
  }

  // A whole large object as one last piece.
  VL_ERROR_CODE put_blob(const std::string &bytes)
  {
    const auto length = static_cast<int32_t>(bytes.size());
    if (int64_t{length} + 4 + (xdr_ ? 3 : 0) > capacity() - at_)
      return SB_FULL;
    const VL_ERROR_CODE rc =
        write([&](auto &io) { return io.i32(length) && io.raw(bytes.data(), length) ? 0 : -10; });
    used_ = at_;
    return rc;
  }

  // The prefix word and, when it says so, the reference and its text.
  VL_ERROR_CODE put_coordref(const Row_Pointers *row, int32_t prefix, const VL_COORDREF *ref)
  {
    const bool follows = (prefix & SB_COORDREF_FOLLOWS) != 0;
    const int32_t length = text_length(ref->text, GK_DESCRIPTION_SIZE);
    int64_t needed = 4;
    if (follows)
      needed += xdr_ ? static_cast<int64_t>(xdr_sizeof(reinterpret_cast<xdrproc_t>(xdr_COORDREF),
                                                       const_cast<VL_COORDREF *>(ref))) +
                           XdrIo::text_size(length)
                     : VLS_COORDREF_IMAGE_SIZE + 4 + (length > 0 ? length + 1 : 0);
    const int64_t size = xdr_ ? row_size<XdrIo>(row, release_) : row_size<NativeIo>(row, release_);
    if (size < 0)
      return -1;
    const VL_ERROR_CODE rc = check_room(size + needed);
    if (rc != 0)
      return rc;
    return write([&](auto &io) {
      bool ok = io.i32(prefix);
      if (ok && follows) {
        if constexpr (std::is_same_v<std::decay_t<decltype(io)>, XdrIo>) {
          ok = xdr_COORDREF(io.xdrs, const_cast<VL_COORDREF *>(ref)) &&
               io.text(ref->text ? ref->text : "", length);
        } else {
          unsigned char image[VLS_COORDREF_IMAGE_SIZE];
          VLS_put_coordref_image(ref, image);
          ok =
              io.put(image, sizeof image) && (length == 0 ? io.i32(0) : io.text(ref->text, length));
        }
      }
      return ok ? 0 : -10;
    });
  }

private:
  int32_t capacity() const
  {
    return static_cast<int32_t>(bytes_.size());
  }

  VL_ERROR_CODE check_room(int64_t needed) const
  {
    if (needed <= capacity() - used_)
      return 0;
    return used_ != 0 ? SB_FULL : SB_OUT_OF_BAND;
  }

  // Runs `put` over the form's primitives from the next row's place; the
  // place moves on when it succeeds and returns to the end of the used
  // bytes (dropping a reference written before the row) when it fails.
  template <typename Put> VL_ERROR_CODE write(Put put)
  {
    VL_ERROR_CODE rc;
    int32_t end;
    if (xdr_) {
      xdr_setpos(&stream_, static_cast<u_int>(at_));
      XdrIo io{&stream_};
      rc = put(io);
      end = io.position();
    } else {
      NativeIo io{bytes_.data(), at_, capacity()};
      rc = put(io);
      end = io.at;
    }
    at_ = rc == 0 ? end : used_;
    return rc;
  }

  std::vector<unsigned char> bytes_;
  bool xdr_;
  int32_t release_;
  XDR stream_{};
  int32_t used_ = 0;
  int32_t at_ = 0;
};

} // namespace reference

#endif
