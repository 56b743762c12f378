#include "vlm_xdrbuf.h"

#include "vlm_errlog.h"
#include "vlm_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

struct XDRBUF {
  int32_t size = 0;
  char *buffer = nullptr;
  XDR stream{};
  uint32_t start = 0;
  uint32_t limit = 0;
  uint32_t read_pos = 0; /* decode: next unread byte; encode: the start */
  uint32_t data_end = 0; /* end of the bytes loaded or encoded */
  uint32_t threshold = 0;
  int32_t reserve_size = 0;
  char *reserve = nullptr;
  void *context = nullptr;
  XDRBUF_READ_CALLBACK read_callback = nullptr;
  XDRBUF_WRITE_CALLBACK write_callback = nullptr;
};

namespace
{

bool encoding(const XDRBUF *h)
{
  return h->stream.x_op == XDR_ENCODE;
}

bool decoding(const XDRBUF *h)
{
  return h->stream.x_op == XDR_DECODE;
}

uint32_t round4(uint32_t n)
{
  return (n + 3u) & ~3u;
}

void seek(XDRBUF *h, uint32_t position)
{
  xdr_setpos(&h->stream, position);
}

void release(XDRBUF *h)
{
  if (h->buffer) {
    if (h->stream.x_ops && h->stream.x_ops->x_destroy)
      xdr_destroy(&h->stream);
    VLS_buffer_free(h->buffer, h->size);
  }
  if (h->reserve)
    VLS_buffer_free(h->reserve, h->reserve_size);
  delete h;
}

/* Room for `width` more encoded bytes, flushing when it runs short. */
bool make_room(XDRBUF *h, uint32_t width)
{
  return h->limit - h->data_end >= width || XDRBUF_flush(h) == 0;
}

/* After an encode: records the end and flushes past the threshold. */
bool after_encode(XDRBUF *h)
{
  h->data_end = xdr_getpos(&h->stream);
  return h->data_end - h->start < h->threshold || XDRBUF_flush(h) == 0;
}

/* At least `width` decodable bytes loaded. */
bool make_loaded(XDRBUF *h, uint32_t width)
{
  uint32_t loaded = h->data_end > h->read_pos ? h->data_end - h->read_pos : 0;
  return loaded >= width || XDRBUF_load(h, static_cast<int>(width - loaded)) == 0;
}

template <typename T> bool scalar(XDRBUF *h, T *value, bool_t (*filter)(XDR *, T *), uint32_t width)
{
  if (!h || !value)
    return FALSE;
  if (encoding(h)) {
    return make_room(h, width) && filter(&h->stream, value) && after_encode(h);
  }
  if (decoding(h)) {
    if (!make_loaded(h, width) || !filter(&h->stream, value))
      return FALSE;
    h->read_pos = xdr_getpos(&h->stream);
    return TRUE;
  }
  return FALSE;
}

bool_t encode_opaque(XDRBUF *h, char *bytes, uint32_t count)
{
  uint32_t padded = round4(count);
  if (((h->limit - h->data_end) & ~3u) < padded) {
    if (XDRBUF_flush(h) != 0)
      return FALSE;
    uint32_t done = 0;
    while (done < count) {
      uint32_t room = (h->limit - h->data_end) & ~3u;
      if (room == 0) {
        if (XDRBUF_flush(h) != 0)
          return FALSE;
        continue;
      }
      uint32_t piece = std::min(room, count - done);
      if (!xdr_opaque(&h->stream, bytes + done, piece))
        return FALSE;
      h->data_end = xdr_getpos(&h->stream);
      done += piece;
    }
  } else if (!xdr_opaque(&h->stream, bytes, count)) {
    return FALSE;
  }
  return after_encode(h);
}

/* Copies the padded bytes out of the buffer; only the first `count` land
 * in `bytes`, the padding is skipped. */
bool_t decode_opaque(XDRBUF *h, char *bytes, uint32_t count)
{
  uint32_t padded = round4(count);
  uint32_t done = 0;
  while (done < padded) {
    if (!make_loaded(h, 4))
      return FALSE;
    uint32_t loaded = (h->data_end - h->read_pos) & ~3u;
    uint32_t piece = std::min(loaded, padded - done);
    if (done < count)
      std::memcpy(bytes + done, h->buffer + h->read_pos, std::min(piece, count - done));
    h->read_pos += piece;
    done += piece;
    seek(h, h->read_pos);
  }
  return TRUE;
}

} // namespace

extern "C" {

int XDRBUF_create(XDRBUF **handle, int size, int mode, void *context,
                  XDRBUF_READ_CALLBACK read_callback, XDRBUF_WRITE_CALLBACK write_callback,
                  int reserve_size)
{
  if (!handle)
    return -65;
  if ((size >= -63 && size <= 0) || (mode != XDRBUF_ENCODE && mode != XDRBUF_DECODE))
    return -66;
  if ((mode == XDRBUF_ENCODE && !write_callback) || (mode == XDRBUF_DECODE && !read_callback))
    return -65;
  auto *h = new (std::nothrow) XDRBUF;
  if (!h)
    return -13;
  int64_t bytes = size > 0 ? std::max<int64_t>(round4(static_cast<uint32_t>(size)), XDRBUF_MIN_SIZE)
                           : round4(static_cast<uint32_t>(-static_cast<int64_t>(size)));
  if (bytes > INT32_MAX - 3) {
    delete h;
    return -13;
  }
  h->size = static_cast<int32_t>(bytes);
  h->buffer = static_cast<char *>(VLS_buffer_alloc(h->size));
  if (!h->buffer) {
    delete h;
    return -13;
  }
  xdrmem_create(&h->stream, h->buffer, static_cast<u_int>(h->size),
                mode == XDRBUF_ENCODE ? XDR_ENCODE : XDR_DECODE);
  h->start = xdr_getpos(&h->stream);
  h->limit = h->start + static_cast<uint32_t>(h->size);
  h->read_pos = h->data_end = h->start;
  if (context) {
    h->context = context;
    h->stream.x_public = static_cast<char *>(context);
  }
  h->threshold = mode == XDRBUF_ENCODE ? static_cast<uint32_t>(0.75 * h->size + 3) : 0;
  h->read_callback = read_callback;
  h->write_callback = write_callback;
  h->reserve_size = std::max(reserve_size, XDRBUF_MIN_SIZE);
  h->reserve = static_cast<char *>(VLS_buffer_alloc(h->reserve_size));
  if (!h->reserve) {
    release(h);
    return -13;
  }
  *handle = h;
  return 0;
}

int XDRBUF_destroy(XDRBUF *handle)
{
  if (!handle)
    return -65;
  int rc = XDRBUF_send_end_of_file(handle);
  if (rc != 0)
    return rc;
  if (handle->stream.x_ops && handle->stream.x_ops->x_destroy)
    xdr_destroy(&handle->stream);
  handle->stream.x_ops = nullptr;
  rc = VLS_buffer_free(handle->buffer, handle->size);
  if (rc != 0)
    return rc;
  handle->buffer = nullptr;
  rc = VLS_buffer_free(handle->reserve, handle->reserve_size);
  if (rc != 0)
    return rc;
  handle->reserve = nullptr;
  delete handle;
  return 0;
}

int XDRBUF_send_end_of_file(XDRBUF *handle)
{
  if (!handle)
    return -65;
  if (encoding(handle)) {
    int rc = XDRBUF_flush(handle);
    if (rc != 0)
      return rc;
    return handle->write_callback(handle->context, nullptr, -1);
  }
  if (decoding(handle))
    return handle->read_callback(handle->context, nullptr, -1);
  return 0;
}

int XDRBUF_flush(XDRBUF *handle)
{
  if (!handle || !encoding(handle))
    return -1;
  if (handle->data_end > handle->read_pos) {
    int pending = static_cast<int>(handle->data_end - handle->read_pos);
    if (handle->write_callback(handle->context, handle->buffer + handle->read_pos, pending) !=
        pending)
      return -1;
  }
  handle->read_pos = handle->data_end = handle->start;
  seek(handle, handle->start);
  return 0;
}

int XDRBUF_load(XDRBUF *handle, int needed)
{
  if (!handle || !decoding(handle))
    return -1;
  if (handle->read_pos > handle->data_end)
    handle->data_end = handle->read_pos;
  // Compact when the room left cannot take what is needed: a value must
  // lie whole between the read position and the limit to decode.
  if (handle->limit - handle->data_end < static_cast<uint32_t>(std::max(needed, 4))) {
    uint32_t unread = handle->data_end - handle->read_pos;
    std::memmove(handle->buffer + handle->start, handle->buffer + handle->read_pos, unread);
    handle->read_pos = handle->start;
    handle->data_end = handle->start + unread;
  }
  int rc = 0;
  int added = 0;
  while (added < needed && handle->data_end < handle->limit) {
    int got = handle->read_callback(handle->context, handle->buffer + handle->data_end,
                                    static_cast<int>(handle->limit - handle->data_end));
    if (got <= 0) {
      rc = -1;
      break;
    }
    got = std::min(got, static_cast<int>(handle->limit - handle->data_end));
    handle->data_end += static_cast<uint32_t>(got);
    added += got;
  }
  seek(handle, handle->read_pos);
  return rc;
}

int XDRBUF_trash(XDRBUF *handle)
{
  if (!handle)
    return -65;
  handle->read_pos = handle->data_end = handle->start;
  seek(handle, handle->start);
  return 0;
}

int XDRBUF_get_unread(XDRBUF *handle, int32_t *count)
{
  if (!handle || !count)
    return -65;
  *count = decoding(handle) && handle->data_end > handle->read_pos
               ? static_cast<int32_t>(handle->data_end - handle->read_pos)
               : 0;
  return 0;
}

int XDRBUF_get_operation_code(XDRBUF *handle, int *mode)
{
  if (!handle || !mode)
    return -1;
  int op = static_cast<int>(handle->stream.x_op);
  if (op < 0 || op > 2) {
    *mode = 0;
    return -1;
  }
  *mode = op;
  return 0;
}

int XDRBUF_is_encode(XDRBUF *handle)
{
  return handle && encoding(handle) ? 1 : 0;
}

int XDRBUF_is_decode(XDRBUF *handle)
{
  return handle && decoding(handle) ? 1 : 0;
}

bool_t XDRBUF_double(XDRBUF *handle, double *value)
{
  return scalar(handle, value, xdr_double, 8);
}

bool_t XDRBUF_float(XDRBUF *handle, float *value)
{
  return scalar(handle, value, xdr_float, 4);
}

bool_t XDRBUF_int64(XDRBUF *handle, int64_t *value)
{
  return scalar(handle, value, xdr_int64_t, 8);
}

bool_t XDRBUF_long(XDRBUF *handle, int32_t *value)
{
  return scalar(handle, value, xdr_int32_t, 4);
}

bool_t XDRBUF_u_long(XDRBUF *handle, uint32_t *value)
{
  return scalar(handle, value, xdr_uint32_t, 4);
}

bool_t XDRBUF_int(XDRBUF *handle, int32_t *value)
{
  return scalar(handle, value, xdr_int32_t, 4);
}

bool_t XDRBUF_u_int(XDRBUF *handle, uint32_t *value)
{
  return scalar(handle, value, xdr_uint32_t, 4);
}

bool_t XDRBUF_short(XDRBUF *handle, int16_t *value)
{
  return scalar(handle, value, xdr_int16_t, 4);
}

bool_t XDRBUF_bool(XDRBUF *handle, bool_t *value)
{
  if (!value)
    return FALSE;
  int32_t wire = *value ? 1 : 0;
  if (!XDRBUF_long(handle, &wire))
    return FALSE;
  if (handle->stream.x_op == XDR_DECODE)
    *value = wire ? TRUE : FALSE;
  return TRUE;
}

bool_t XDRBUF_opaque(XDRBUF *handle, char *bytes, uint32_t count)
{
  if (!handle || (!bytes && count > 0))
    return FALSE;
  if (count == 0)
    return TRUE;
  if (count > UINT32_MAX - 3)
    return FALSE;
  if (encoding(handle))
    return encode_opaque(handle, bytes, count);
  if (decoding(handle))
    return decode_opaque(handle, bytes, count);
  return FALSE;
}

bool_t XDRBUF_string(XDRBUF *handle, char **text, uint32_t maximum)
{
  if (!handle || !text || !*text)
    return FALSE;
  if (encoding(handle)) {
    size_t length = std::strlen(*text);
    if (length > maximum)
      return FALSE;
    uint32_t count = static_cast<uint32_t>(length);
    if (((handle->limit - handle->data_end) & ~3u) >= round4(count) + 4) {
      return xdr_string(&handle->stream, text, maximum) && after_encode(handle);
    }
    return XDRBUF_flush(handle) == 0 && XDRBUF_u_int(handle, &count) &&
           encode_opaque(handle, *text, count);
  }
  if (!decoding(handle))
    return FALSE;
  if (handle->read_pos > handle->data_end) {
    VLS_print_peer_fault(nullptr, "XDRBUF_rd_string: (cur_rd_pos > cur_wr_pos)");
    return FALSE;
  }
  uint32_t length = 0;
  if (!XDRBUF_u_int(handle, &length))
    return FALSE;
  char *out = *text;
  if (length > maximum) {
    VLS_print_peer_fault(nullptr, "XDRBUF_rd_string: %u > %u", length, maximum);
    out[0] = '\0';
    return FALSE;
  }
  if (length > 0 && !decode_opaque(handle, out, length))
    return FALSE;
  out[length] = '\0';
  return TRUE;
}

void *XDRBUF_mem_alloc(int size)
{
  if (size > INT32_MAX - 4 || size + 4 < 1)
    return nullptr;
  return std::malloc(static_cast<size_t>(size) + 4);
}

void *XDRBUF_mem_realloc(void *pointer, int size)
{
  if (size > INT32_MAX - 4 || size + 4 < 1)
    return pointer;
  return std::realloc(pointer, static_cast<size_t>(size) + 4);
}

} // extern "C"
