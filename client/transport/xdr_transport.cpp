// XDR transport over a record-marking stream, driven by two callbacks
// over the socket.
#include "vlm_xdr_transport.h"

#include "transport/xdr_record_stream.h"

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

XDR_SIDE *side_of(XDR *xdrs)
{
  return reinterpret_cast<XDR_SIDE *>(xdrs->x_public);
}

} // namespace

extern "C" int XDR_socket_read(void *cell, void *buffer, int length)
{
  const int descriptor = *static_cast<int *>(cell);
  ssize_t got = 0;
  do
    got = read(descriptor, buffer, static_cast<size_t>(length));
  while (got < 0 && errno == EINTR);
  return got > 0 ? static_cast<int>(got) : -1;
}

extern "C" int XDR_socket_write(void *cell, void *buffer, int length)
{
  if (length == 0)
    return 0;
  const int descriptor = *static_cast<int *>(cell);
  const char *rest = static_cast<const char *>(buffer);
  int remaining = length;
  while (remaining > 0) {
    // A lost peer must fail the write, not raise SIGPIPE; send() only
    // applies to sockets, so other descriptors fall back to write().
    ssize_t put = send(descriptor, rest, static_cast<size_t>(remaining), MSG_NOSIGNAL);
    if (put < 0 && errno == ENOTSOCK)
      put = write(descriptor, rest, static_cast<size_t>(remaining));
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return -1;
    rest += put;
    remaining -= static_cast<int>(put);
  }
  return length;
}

extern "C" XDR *XDR_create(int *descriptor, int send_size, int receive_size)
{
  if (descriptor == nullptr || send_size < 0 || receive_size < 0)
    return nullptr;
  auto *xdrs = static_cast<XDR *>(std::calloc(1, sizeof(XDR)));
  auto *side = static_cast<XDR_SIDE *>(std::calloc(1, sizeof(XDR_SIDE)));
  if (xdrs == nullptr || side == nullptr) {
    std::free(xdrs);
    std::free(side);
    return nullptr;
  }
  if (!xdrrecord::create(xdrs, descriptor, static_cast<u_int>(send_size),
                         static_cast<u_int>(receive_size))) {
    std::free(xdrs);
    std::free(side);
    return nullptr;
  }
  side->descriptor = *descriptor;
  side->in_blob = 0;
  xdrs->x_public = reinterpret_cast<char *>(side);
  xdrs->x_op = XDR_DECODE;
  xdrrecord::skip_record(xdrs); // reads nothing on a fresh stream
  return xdrs;
}

extern "C" void XDR_destroy(XDR *xdrs, int flush)
{
  if (xdrs == nullptr)
    return;
  if (flush != 0)
    XDR_flush(xdrs);
  std::free(side_of(xdrs));
  xdrs->x_public = nullptr;
  xdr_destroy(xdrs);
  std::free(xdrs);
}

extern "C" int XDR_flush(XDR *xdrs)
{
  if (xdrs->x_op != XDR_ENCODE)
    return 0;
  const bool sent = xdrrecord::end_record(xdrs, true);
  xdrs->x_op = XDR_DECODE;
  return sent ? 0 : -1;
}

extern "C" void XDR_set_read_mode(XDR *xdrs)
{
  xdrs->x_op = XDR_DECODE;
}

extern "C" void XDR_set_write_mode(XDR *xdrs)
{
  xdrs->x_op = XDR_ENCODE;
}

extern "C" int XDR_data_waiting(XDR *xdrs)
{
  pollfd entry{side_of(xdrs)->descriptor, POLLIN, 0};
  int result = 0;
  do
    result = poll(&entry, 1, 0);
  while (result < 0 && errno == EINTR);
  return result < 0 ? -1 : result;
}

extern "C" int XDR_skip_record(XDR *xdrs)
{
  return xdrrecord::skip_record(xdrs) ? 0 : -1;
}

extern "C" int XDR_prepare_write(XDR *xdrs)
{
  if (xdrs->x_op != XDR_ENCODE) {
    xdrs->x_op = XDR_ENCODE;
    return 0;
  }
  XDR_SIDE *side = side_of(xdrs);
  if (side->in_blob != 0)
    return 0;
  return xdrrecord::end_record(xdrs, false) ? 0 : -1;
}

extern "C" int XDR_prepare_read(XDR *xdrs)
{
  if (xdrs->x_op != XDR_ENCODE)
    return 0;
  return XDR_flush(xdrs);
}

extern "C" void XDR_set_in_blob(XDR *xdrs, int in_blob)
{
  side_of(xdrs)->in_blob = in_blob != 0 ? 1 : 0;
}
