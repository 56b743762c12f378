// Native images and XDR items of table-described records.
#include "wire_fields.h"

#include "vlm_wire.h"

#include <cstring>

namespace wire
{

namespace
{

void put_u64(unsigned char *image, size_t offset, uint64_t value, int bytes)
{
  for (int i = 0; i < bytes; ++i)
    image[offset + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t get_u64(const unsigned char *image, size_t offset, int bytes)
{
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<uint64_t>(image[offset + static_cast<size_t>(i)]) << (8 * i);
  return value;
}

template <typename T> T &at(void *record, uint16_t offset)
{
  return *reinterpret_cast<T *>(static_cast<char *>(record) + offset);
}

template <typename T> const T &at(const void *record, uint16_t offset)
{
  return *reinterpret_cast<const T *>(static_cast<const char *>(record) + offset);
}

} // namespace

void put_i32(unsigned char *image, size_t offset, int32_t value)
{
  put_u64(image, offset, static_cast<uint32_t>(value), 4);
}
void put_i16(unsigned char *image, size_t offset, int16_t value)
{
  put_u64(image, offset, static_cast<uint16_t>(value), 2);
}
void put_i64(unsigned char *image, size_t offset, int64_t value)
{
  put_u64(image, offset, static_cast<uint64_t>(value), 8);
}
void put_f64(unsigned char *image, size_t offset, double value)
{
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  put_u64(image, offset, bits, 8);
}
int32_t get_i32(const unsigned char *image, size_t offset)
{
  return static_cast<int32_t>(static_cast<uint32_t>(get_u64(image, offset, 4)));
}
int16_t get_i16(const unsigned char *image, size_t offset)
{
  return static_cast<int16_t>(static_cast<uint16_t>(get_u64(image, offset, 2)));
}
int64_t get_i64(const unsigned char *image, size_t offset)
{
  return static_cast<int64_t>(get_u64(image, offset, 8));
}
double get_f64(const unsigned char *image, size_t offset)
{
  const uint64_t bits = get_u64(image, offset, 8);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void put_text(unsigned char *image, size_t offset, const char *text, size_t width)
{
  const size_t length = strnlen(text, width - 1);
  std::memcpy(image + offset, text, length);
  std::memset(image + offset + length, 0, width - length);
}

void get_text(const unsigned char *image, size_t offset, char *text, size_t width)
{
  std::memcpy(text, image + offset, width - 1);
  text[width - 1] = '\0';
}

size_t wire_size(const Field &f)
{
  switch (f.kind) {
  case Kind::I16:
    return 2;
  case Kind::I32:
  case Kind::U32:
  case Kind::Bool:
    return 4;
  case Kind::I64:
  case Kind::F64:
    return 8;
  case Kind::Text:
    return f.width;
  }
  return 0;
}

void put_fields(std::span<const Field> fields, const void *record, unsigned char *image)
{
  for (const Field &f : fields) {
    switch (f.kind) {
    case Kind::I32:
    case Kind::U32:
    case Kind::Bool:
      put_i32(image, f.wire, at<int32_t>(record, f.host));
      break;
    case Kind::I16:
      put_i16(image, f.wire, at<int16_t>(record, f.host));
      break;
    case Kind::I64:
      put_i64(image, f.wire, at<int64_t>(record, f.host));
      break;
    case Kind::F64:
      put_f64(image, f.wire, at<double>(record, f.host));
      break;
    case Kind::Text:
      put_text(image, f.wire, &at<char>(record, f.host), f.width);
      break;
    }
  }
}

void get_fields(std::span<const Field> fields, const unsigned char *image, size_t size,
                void *record)
{
  for (const Field &f : fields) {
    if (f.wire + wire_size(f) > size)
      continue;
    switch (f.kind) {
    case Kind::I32:
    case Kind::U32:
    case Kind::Bool:
      at<int32_t>(record, f.host) = get_i32(image, f.wire);
      break;
    case Kind::I16:
      at<int16_t>(record, f.host) = get_i16(image, f.wire);
      break;
    case Kind::I64:
      at<int64_t>(record, f.host) = get_i64(image, f.wire);
      break;
    case Kind::F64:
      at<double>(record, f.host) = get_f64(image, f.wire);
      break;
    case Kind::Text:
      get_text(image, f.wire, &at<char>(record, f.host), f.width);
      break;
    }
  }
}

bool_t xdr_i16(XDR *xdrs, int16_t *value)
{
  int32_t wide = *value;
  if (!xdr_int32_t(xdrs, &wide))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE) {
    if (wide < INT16_MIN || wide > INT16_MAX)
      return FALSE;
    *value = static_cast<int16_t>(wide);
  }
  return TRUE;
}

namespace
{

bool_t xdr_field(XDR *xdrs, const Field &f, void *record)
{
  switch (f.kind) {
  case Kind::I32:
    return xdr_int32_t(xdrs, &at<int32_t>(record, f.host));
  case Kind::U32:
    return xdr_u_int32_t(xdrs, &at<uint32_t>(record, f.host));
  case Kind::I16:
    return xdr_i16(xdrs, &at<int16_t>(record, f.host));
  case Kind::I64:
    return xdr_int64_t(xdrs, &at<int64_t>(record, f.host));
  case Kind::F64:
    return xdr_double(xdrs, &at<double>(record, f.host));
  case Kind::Bool:
    static_assert(sizeof(bool_t) == sizeof(int32_t));
    return xdr_bool(xdrs, &at<bool_t>(record, f.host));
  case Kind::Text:
    return VLS_xdr_text(xdrs, &at<char>(record, f.host), f.width, f.maximum);
  }
  return FALSE;
}

} // namespace

bool_t xdr_fields(XDR *xdrs, std::span<const Field> fields, void *record, int items)
{
  for (int item = 1; item <= items; ++item) {
    const Field *found = nullptr;
    for (const Field &f : fields)
      if (f.item == item)
        found = &f;
    if (found == nullptr || !xdr_field(xdrs, *found, record))
      return FALSE;
  }
  return TRUE;
}

} // namespace wire

extern "C" bool_t VLS_xdr_text(XDR *xdrs, char *field, u_int width, u_int maximum)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  u_int length = 0;
  if (xdrs->x_op == XDR_ENCODE)
    length = static_cast<u_int>(strnlen(field, width));
  const auto fits = [&] { return length <= maximum && length < width; };
  if (xdrs->x_op == XDR_ENCODE && !fits())
    return FALSE;
  if (!xdr_u_int(xdrs, &length) || !fits())
    return FALSE;
  if (!xdr_opaque(xdrs, field, length))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE)
    field[length] = '\0';
  return TRUE;
}
