// The XDR operations of the record stream: writing goes to its writer,
// reading to its reader, by the stream's direction.
#include "transport/xdr_record_stream.h"

#include "transport/xdr_record_parts.h"

#include <new>
#include <type_traits>

namespace
{

struct Stream {
  xdrrecord::Writer writer;
  xdrrecord::Reader reader;
};

Stream *stream_of(XDR *xdrs)
{
  return static_cast<Stream *>(xdrs->x_private);
}

bool_t get_long(XDR *xdrs, long *value)
{
  uint32_t word = 0;
  if (!stream_of(xdrs)->reader.get_word(&word))
    return FALSE;
  *value = static_cast<int32_t>(word);
  return TRUE;
}

bool_t put_long(XDR *xdrs, const long *value)
{
  return stream_of(xdrs)->writer.put_word(static_cast<uint32_t>(*value));
}

bool_t get_bytes(XDR *xdrs, char *bytes, u_int count)
{
  return stream_of(xdrs)->reader.get_bytes(bytes, count);
}

bool_t put_bytes(XDR *xdrs, const char *bytes, u_int count)
{
  return stream_of(xdrs)->writer.put_bytes(bytes, count);
}

u_int get_position(XDR *xdrs)
{
  switch (xdrs->x_op) {
  case XDR_ENCODE:
    return stream_of(xdrs)->writer.position();
  case XDR_DECODE:
    return stream_of(xdrs)->reader.position();
  default:
    return static_cast<u_int>(-1);
  }
}

bool_t set_position(XDR *xdrs, u_int position)
{
  switch (xdrs->x_op) {
  case XDR_ENCODE:
    return stream_of(xdrs)->writer.set_position(position);
  case XDR_DECODE:
    return stream_of(xdrs)->reader.set_position(position);
  default:
    return FALSE;
  }
}

int32_t *inline_place(XDR *xdrs, u_int count)
{
  switch (xdrs->x_op) {
  case XDR_ENCODE:
    return stream_of(xdrs)->writer.place(count);
  case XDR_DECODE:
    return stream_of(xdrs)->reader.place(count);
  default:
    return nullptr;
  }
}

void destroy(XDR *xdrs)
{
  delete stream_of(xdrs);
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
  if (!s->writer.open(cell, send_size) || !s->reader.open(cell, receive_size)) {
    delete s;
    return false;
  }
  xdrs->x_ops = &kOperations;
  xdrs->x_private = s;
  return true;
}

bool end_record(XDR *xdrs, bool send_now)
{
  return stream_of(xdrs)->writer.end_record(send_now);
}

bool skip_record(XDR *xdrs)
{
  return stream_of(xdrs)->reader.skip_record();
}

} // namespace xdrrecord
