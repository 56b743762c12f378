// Feeds arbitrary bytes as a peer's stream to the native and XDR readers of
// values and records, and as a volume to the buffered XDR stream. The first
// byte picks the reader; the rest is what the peer sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "vlm_column_def_values.h"
#include "vlm_compressed_feature_values.h"
#include "vlm_construct_values.h"
#include "vlm_native_values.h"
#include "vlm_xdr_transport.h"
#include "vlm_xdr_values.h"
#include "vlm_xdrbuf.h"

namespace
{

void read_native(int reader, SO_IO *io)
{
  switch (reader % 7) {
  case 0: {
    char buffer[VLS_NATIVE_MAX_STRING + 1];
    SO_read_string(io, buffer);
    break;
  }
  case 1: {
    char *text = nullptr;
    SO_read_dynamic_string(io, &text);
    std::free(text);
    break;
  }
  case 2: {
    VL_SQL_CONSTRUCT construct{};
    SO_read_construct(io, &construct);
    std::free(construct.tables);
    std::free(construct.where);
    break;
  }
  case 3: {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    SO_read_column_def(io, &count, &columns);
    std::free(columns);
    break;
  }
  case 4: {
    VL_SHAPE shape{};
    SO_read_compressed_feature(io, &shape);
    std::free(shape.compressed);
    break;
  }
  case 5: {
    int16_t values[16];
    int16_t count = 16;
    SO_read_short_array(io, &count, values);
    break;
  }
  default: {
    char buffer[64];
    int32_t length = 0, last = 0;
    SO_read_blob_seg(io, buffer, sizeof buffer, &length, &last);
    break;
  }
  }
}

void read_xdr(int reader, XDR *xdrs)
{
  switch (reader % 5) {
  case 0: {
    char *text = nullptr;
    XDR_read_dynamic_string(xdrs, &text);
    std::free(text);
    break;
  }
  case 1: {
    VL_SQL_CONSTRUCT construct{};
    XDR_read_construct(xdrs, &construct);
    std::free(construct.tables);
    std::free(construct.where);
    break;
  }
  case 2: {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    XDR_read_column_def_30(xdrs, &count, &columns);
    std::free(columns);
    break;
  }
  case 3: {
    VL_SHAPE shape{};
    XDR_read_compressed_feature(xdrs, &shape);
    std::free(shape.compressed);
    break;
  }
  default: {
    int32_t ids[8];
    XDR_read_fid_array_90(xdrs, ids, 8);
    break;
  }
  }
}

struct Volume {
  const uint8_t *data;
  size_t size;
  size_t at;
};

int volume_read(void *context, char *buffer, int length)
{
  auto *v = static_cast<Volume *>(context);
  if (!buffer)
    return 0;
  size_t n = v->size - v->at < static_cast<size_t>(length) ? v->size - v->at : length;
  std::memcpy(buffer, v->data + v->at, n);
  v->at += n;
  return static_cast<int>(n);
}

void read_volume(const uint8_t *data, size_t size)
{
  Volume volume{data, size, 0};
  XDRBUF *h = nullptr;
  if (XDRBUF_create(&h, -64, XDRBUF_DECODE, &volume, volume_read, nullptr, 0) != 0)
    return;
  char text[101];
  char bytes[40];
  for (int i = 0; i < 8; ++i) {
    char *p = text;
    uint32_t count = 0;
    if (!XDRBUF_string(h, &p, 100) || !XDRBUF_u_int(h, &count) ||
        !XDRBUF_opaque(h, bytes, count % sizeof bytes))
      break;
  }
  XDRBUF_destroy(h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  // The peer's bytes must fit the socket buffer: nobody reads while they go in.
  if (size < 1 || size > 32768)
    return 0;
  int reader = data[0];
  if (reader >= 192) {
    read_volume(data + 1, size - 1);
    return 0;
  }
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
    return 0;
  if (size > 1 && write(fds[1], data + 1, size - 1) != static_cast<ssize_t>(size - 1)) {
    close(fds[0]);
    close(fds[1]);
    return 0;
  }
  close(fds[1]);
  if (reader < 96) {
    SO_IO *io = SO_create(&fds[0], 0, SO_RECEIVE_SIZE, nullptr);
    if (io) {
      read_native(reader, io);
      SO_destroy(io);
    }
  } else {
    XDR *xdrs = XDR_create(&fds[0], XDR_CHANNEL_SEND_SIZE, XDR_CHANNEL_RECEIVE_SIZE);
    if (xdrs) {
      read_xdr(reader, xdrs);
      XDR_destroy(xdrs, 0);
    }
  }
  close(fds[0]);
  return 0;
}
