#include "transport/xdr_record_stream.h"

#include "vlm_fdio.h"
#include "vlm_xdr_transport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/uio.h>
#include <type_traits>
#include <vector>

namespace
{

constexpr uint32_t kLastFragment = 0x80000000u;

u_int area_size(u_int size)
{
  return ((size < 100 ? 4000 : size) + 3) & ~3u;
}

// The writing side: one area, the current fragment's header word at
// `header`, the next byte at `finger`.
struct Stream {
  int *cell;
  char *base;
  char *finger;
  char *boundary;
  char *header;
  bool fragment_sent; // a fragment of the current record already went out
  XDR reader;         // the system's record stream, used for reading only

  u_int size() const
  {
    return static_cast<u_int>(boundary - base);
  }
};

Stream *stream_of(XDR *xdrs)
{
  return static_cast<Stream *>(xdrs->x_private);
}

void put_word(char *at, uint32_t value)
{
  value = __builtin_bswap32(value);
  std::memcpy(at, &value, 4);
}

// Sends the area as it is, the current fragment closed (with the last
// bit when `last`); a fresh fragment starts at the base.
bool flush(Stream *s, bool last)
{
  put_word(s->header,
           static_cast<uint32_t>(s->finger - s->header - 4) | (last ? kLastFragment : 0));
  const auto length = static_cast<int>(s->finger - s->base);
  if (XDR_socket_write(s->cell, s->base, length) != length)
    return false;
  s->header = s->base;
  s->finger = s->base + 4;
  return true;
}

bool_t put_long(XDR *xdrs, const long *value)
{
  Stream *s = stream_of(xdrs);
  if (s->finger + 4 > s->boundary) {
    s->fragment_sent = true;
    if (!flush(s, false))
      return FALSE;
  }
  put_word(s->finger, static_cast<uint32_t>(*value));
  s->finger += 4;
  return TRUE;
}

// Bytes that fill the area go out with the area, as whole fragments of
// the area's size, in one gathered write; what is left stays in the area.
bool_t put_bytes(XDR *xdrs, const char *bytes, u_int count)
{
  Stream *s = stream_of(xdrs);
  const auto room = static_cast<u_int>(s->boundary - s->finger);
  if (count == 0)
    return TRUE;
  if (count < room) {
    std::memcpy(s->finger, bytes, count);
    s->finger += count;
    return TRUE;
  }
  std::memcpy(s->finger, bytes, room);
  s->finger = s->boundary;
  bytes += room;
  count -= room;
  s->fragment_sent = true;
  put_word(s->header, static_cast<uint32_t>(s->finger - s->header - 4));
  const u_int whole = s->size() - 4; // bytes of a fragment that fills the area
  char mark[4];
  put_word(mark, whole);
  std::vector<iovec> parts;
  try {
    parts.reserve(1 + 2 * (count / whole));
  } catch (const std::bad_alloc &) {
    return FALSE;
  }
  parts.push_back({s->base, s->size()});
  for (; count >= whole; bytes += whole, count -= whole) {
    parts.push_back({mark, 4});
    parts.push_back({const_cast<char *>(bytes), whole});
  }
  if (CH_writevn(*s->cell, parts.data(), static_cast<int>(parts.size())) != 0)
    return FALSE;
  s->header = s->base;
  std::memcpy(s->base + 4, bytes, count);
  s->finger = s->base + 4 + count;
  return TRUE;
}

bool_t get_long(XDR *xdrs, long *value)
{
  XDR *reader = &stream_of(xdrs)->reader;
  reader->x_op = XDR_DECODE;
  return XDR_GETLONG(reader, value);
}

bool_t get_bytes(XDR *xdrs, char *bytes, u_int count)
{
  XDR *reader = &stream_of(xdrs)->reader;
  reader->x_op = XDR_DECODE;
  return XDR_GETBYTES(reader, bytes, count);
}

u_int get_position(XDR *xdrs)
{
  Stream *s = stream_of(xdrs);
  switch (xdrs->x_op) {
  case XDR_ENCODE:
    return static_cast<u_int>(s->finger - s->base - 4);
  case XDR_DECODE:
    s->reader.x_op = XDR_DECODE;
    return xdr_getpos(&s->reader);
  default:
    return static_cast<u_int>(-1);
  }
}

// Writing: within the current fragment of the area only.
bool_t set_position(XDR *xdrs, u_int position)
{
  Stream *s = stream_of(xdrs);
  switch (xdrs->x_op) {
  case XDR_ENCODE: {
    char *at = s->finger - (static_cast<int>(get_position(xdrs)) - static_cast<int>(position));
    if (at > s->header && at < s->boundary) {
      s->finger = at;
      return TRUE;
    }
    return FALSE;
  }
  case XDR_DECODE:
    s->reader.x_op = XDR_DECODE;
    return xdr_setpos(&s->reader, position);
  default:
    return FALSE;
  }
}

int32_t *inline_place(XDR *xdrs, u_int count)
{
  Stream *s = stream_of(xdrs);
  switch (xdrs->x_op) {
  case XDR_ENCODE:
    if (s->finger + count <= s->boundary) {
      auto *place = reinterpret_cast<int32_t *>(s->finger);
      s->finger += count;
      return place;
    }
    return nullptr;
  case XDR_DECODE:
    s->reader.x_op = XDR_DECODE;
    return xdr_inline(&s->reader, static_cast<int>(count));
  default:
    return nullptr;
  }
}

void destroy(XDR *xdrs)
{
  Stream *s = stream_of(xdrs);
  xdr_destroy(&s->reader);
  std::free(s->base);
  delete s;
  xdrs->x_private = nullptr;
}

// The operation table's type is nested in the stream record.
using Operations = std::remove_const_t<std::remove_pointer_t<decltype(XDR::x_ops)>>;

const Operations kOperations = {get_long,     put_long,     get_bytes, put_bytes, get_position,
                                set_position, inline_place, destroy,   nullptr};

} // namespace

namespace xdrrecord
{

bool create(XDR *xdrs, int *cell, u_int send_size, u_int receive_size)
{
  auto *s = new (std::nothrow) Stream{};
  if (!s)
    return false;
  const u_int size = area_size(send_size);
  s->base = static_cast<char *>(std::malloc(size));
  // The reader's own send area is never used: the smallest it takes.
  xdrrec_create(&s->reader, 100, receive_size, cell, XDR_socket_read, XDR_socket_write);
  if (!s->base || !s->reader.x_ops) {
    if (s->reader.x_ops)
      xdr_destroy(&s->reader);
    std::free(s->base);
    delete s;
    return false;
  }
  s->cell = cell;
  s->boundary = s->base + size;
  s->header = s->base;
  s->finger = s->base + 4;
  xdrs->x_ops = &kOperations;
  xdrs->x_private = s;
  return true;
}

bool end_record(XDR *xdrs, bool send_now)
{
  Stream *s = stream_of(xdrs);
  if (send_now || s->fragment_sent || s->finger + 4 >= s->boundary) {
    s->fragment_sent = false;
    return flush(s, true);
  }
  put_word(s->header, static_cast<uint32_t>(s->finger - s->header - 4) | kLastFragment);
  s->header = s->finger;
  s->finger += 4;
  return true;
}

bool skip_record(XDR *xdrs)
{
  XDR *reader = &stream_of(xdrs)->reader;
  reader->x_op = XDR_DECODE;
  return xdrrec_skiprecord(reader) != 0;
}

} // namespace xdrrecord
