#include "export/header/block_coder.h"

#include <cstring>
#include <vector>

namespace vlmx_header
{

bool Coder::decoding() const
{
  return XDRBUF_is_decode(stream_) != 0;
}

bool Coder::long_value(int32_t &value)
{
  return (ok_ && XDRBUF_long(stream_, &value)) || fail();
}

bool Coder::u_long_value(uint32_t &value)
{
  return (ok_ && XDRBUF_u_long(stream_, &value)) || fail();
}

bool Coder::short_value(int16_t &value)
{
  return (ok_ && XDRBUF_short(stream_, &value)) || fail();
}

bool Coder::int_value(int32_t &value)
{
  return (ok_ && XDRBUF_int(stream_, &value)) || fail();
}

bool Coder::bool_value(int32_t &value)
{
  bool_t flag = value != 0;
  if (!ok_ || !XDRBUF_bool(stream_, &flag))
    return fail();
  value = flag ? 1 : 0;
  return true;
}

bool Coder::double_value(double &value)
{
  return (ok_ && XDRBUF_double(stream_, &value)) || fail();
}

bool Coder::text(char *field, size_t field_size, uint32_t maximum)
{
  if (!ok_)
    return false;
  if (!decoding()) {
    if (strnlen(field, field_size) == field_size)
      return fail();
    char *pointer = field;
    return XDRBUF_string(stream_, &pointer, maximum) || fail();
  }
  std::vector<char> room(maximum + 1u, '\0');
  char *pointer = room.data();
  if (!XDRBUF_string(stream_, &pointer, maximum))
    return fail();
  size_t length = std::strlen(room.data());
  if (length >= field_size)
    return fail();
  std::memcpy(field, room.data(), length + 1);
  return true;
}

bool Coder::fixed_text(char *field, uint32_t size)
{
  if (!ok_)
    return false;
  uint32_t length = size;
  if (!XDRBUF_u_int(stream_, &length))
    return fail();
  if (!decoding())
    return XDRBUF_opaque(stream_, field, size) || fail();
  if (length > size)
    return fail();
  std::vector<char> room(size + 1u, '\0');
  if (!XDRBUF_opaque(stream_, room.data(), length))
    return fail();
  std::memcpy(field, room.data(), size);
  return true;
}

} // namespace vlmx_header
