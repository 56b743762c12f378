// Plain values, strings, arrays and large-object segments on a channel.
#include "vlm_channel_values.h"

#include "channel/channel_dispatch.h"
#include "vlm_compressed_feature_values.h"
#include "vlm_native_values.h"
#include "vlm_xdr_values.h"

#include <algorithm>
#include <cstring>

VLS_CHANNEL_FORWARD(write_long)
VLS_CHANNEL_FORWARD(read_long)
VLS_CHANNEL_FORWARD(write_ulong)
VLS_CHANNEL_FORWARD(read_ulong)
VLS_CHANNEL_FORWARD(write_int64)
VLS_CHANNEL_FORWARD(read_int64)
VLS_CHANNEL_FORWARD(write_float)
VLS_CHANNEL_FORWARD(read_float)
VLS_CHANNEL_FORWARD(write_lfloat)
VLS_CHANNEL_FORWARD(read_lfloat)
VLS_CHANNEL_FORWARD(write_short)
VLS_CHANNEL_FORWARD(read_short)
VLS_CHANNEL_FORWARD(write_string)
VLS_CHANNEL_FORWARD(read_string)
VLS_CHANNEL_FORWARD(write_dynamic_string)
VLS_CHANNEL_FORWARD(read_dynamic_string)
VLS_CHANNEL_FORWARD(write_date)
VLS_CHANNEL_FORWARD(read_date)
VLS_CHANNEL_FORWARD(write_uuid)
VLS_CHANNEL_FORWARD(read_uuid)
VLS_CHANNEL_FORWARD(write_envp)
VLS_CHANNEL_FORWARD(read_envp)
VLS_CHANNEL_FORWARD(write_compressed_feature)
VLS_CHANNEL_FORWARD(read_compressed_feature)
VLS_CHANNEL_FORWARD(write_block)
VLS_CHANNEL_FORWARD(read_block)
VLS_CHANNEL_FORWARD(write_lfloat_array)
VLS_CHANNEL_FORWARD(read_lfloat_array)
VLS_CHANNEL_FORWARD(write_short_array)
VLS_CHANNEL_FORWARD(read_short_array)
VLS_CHANNEL_FORWARD(write_fid_array)
VLS_CHANNEL_FORWARD(read_fid_array)
VLS_CHANNEL_FORWARD(write_blob_seg)
VLS_CHANNEL_FORWARD(read_blob_seg)
VLS_CHANNEL_FORWARD(write_blob_end)
VLS_CHANNEL_FORWARD(read_blob_end)

using namespace vlm::channel;

// A value written as IN (the value, or its address) and read through a
// TYPE pointer; LOGGED is what the log takes of the read's pointer (`*`
// for a value, nothing for an address).
#define CH_VALUE_PAIR(NAME, IN, TYPE, LOGGED)                                                      \
  extern "C" VL_ERROR_CODE CH_write_##NAME(CHANLSYS *channel, IN value)                            \
  {                                                                                                \
    log_write(channel, [&](FILE *log, const char *dir) { INTERCEPT_##NAME(log, value, dir); });    \
    return on_transport(channel, [&](auto *io) { return transport::write_##NAME(io, value); });    \
  }                                                                                                \
  extern "C" VL_ERROR_CODE CH_read_##NAME(CHANLSYS *channel, TYPE *value)                          \
  {                                                                                                \
    const int status =                                                                             \
        on_transport(channel, [&](auto *io) { return transport::read_##NAME(io, value); });        \
    return log_read(channel, status, [&](FILE *log, const char *dir) {                             \
      INTERCEPT_##NAME(log, LOGGED value, dir);                                                    \
    });                                                                                            \
  }
#define CH_SCALAR_PAIR(NAME, TYPE)  CH_VALUE_PAIR(NAME, TYPE, TYPE, *)
#define CH_POINTER_PAIR(NAME, TYPE) CH_VALUE_PAIR(NAME, const TYPE *, TYPE, )

CH_SCALAR_PAIR(long, int32_t)
CH_SCALAR_PAIR(ulong, uint32_t)
CH_SCALAR_PAIR(int64, int64_t)
CH_SCALAR_PAIR(float, float)
CH_SCALAR_PAIR(lfloat, double)
CH_SCALAR_PAIR(short, int16_t)
CH_POINTER_PAIR(date, struct tm)
CH_POINTER_PAIR(uuid, char)
CH_POINTER_PAIR(envp, VL_ENVELOPE)
CH_POINTER_PAIR(compressed_feature, VL_SHAPE)
// The read allocates the text; NULL travels.
CH_VALUE_PAIR(dynamic_string, const char *, char *, *)

namespace
{

// A text must fit the reader's CH_STRING_BUFFER_SIZE buffer; no text
// travels as an empty one on every kind. PRINT logs it.
template <class Print> int write_text(CHANLSYS *channel, const char *text, Print &&print)
{
  if (text == nullptr)
    text = "";
  log_write(channel, [&](FILE *log, const char *dir) { print(log, text, dir); });
  if (strnlen(text, CH_STRING_BUFFER_SIZE) == CH_STRING_BUFFER_SIZE)
    return -1;
  return on_transport(channel, [&](auto *io) { return transport::write_string(io, text); });
}

template <class Print> int read_text(CHANLSYS *channel, char *buffer, Print &&print)
{
  const int status =
      on_transport(channel, [&](auto *io) { return transport::read_string(io, buffer); });
  return log_read(channel, status, [&](FILE *log, const char *dir) { print(log, buffer, dir); });
}

} // namespace

extern "C" VL_ERROR_CODE CH_write_string(CHANLSYS *channel, const char *text)
{
  return write_text(channel, text, INTERCEPT_string);
}

extern "C" VL_ERROR_CODE CH_read_string(CHANLSYS *channel, char *buffer)
{
  return read_text(channel, buffer, INTERCEPT_string);
}

extern "C" VL_ERROR_CODE CH_write_password(CHANLSYS *channel, const char *secret)
{
  return write_text(channel, secret, INTERCEPT_password);
}

extern "C" VL_ERROR_CODE CH_read_password(CHANLSYS *channel, char *buffer)
{
  return read_text(channel, buffer, INTERCEPT_password);
}

extern "C" VL_ERROR_CODE CH_write_nstring(CHANLSYS *channel, const uint16_t *text)
{
  static const uint16_t empty = 0;
  if (text == nullptr)
    text = &empty;
  log_write(channel, [&](FILE *log, const char *dir) { INTERCEPT_nstring(log, text, dir); });
  int32_t units = 1; // the terminator travels too
  while (text[units - 1] != 0) {
    if (++units > CH_MAX_NSTRING_UNITS)
      return -1;
  }
  const auto count = static_cast<int16_t>(units);
  const auto *array = reinterpret_cast<const int16_t *>(text);
  return on_transport(channel,
                      [&](auto *io) { return transport::write_short_array(io, count, array); });
}

extern "C" VL_ERROR_CODE CH_read_nstring(CHANLSYS *channel, uint16_t *buffer, int32_t room)
{
  if (buffer == nullptr || room < 1)
    return -1;
  auto count = static_cast<int16_t>(std::min<int32_t>(room, CH_MAX_NSTRING_UNITS));
  auto *array = reinterpret_cast<int16_t *>(buffer);
  const int status = on_transport(
      channel, [&](auto *io) { return transport::read_short_array(io, &count, array); });
  if (status == 0)
    buffer[count > 0 ? count - 1 : 0] = 0; // the text ends inside the buffer whatever arrived
  return log_read(channel, status,
                  [&](FILE *log, const char *dir) { INTERCEPT_nstring(log, buffer, dir); });
}

extern "C" VL_ERROR_CODE CH_write_block(CHANLSYS *channel, const void *bytes, int32_t length)
{
  log_write(channel, [&](FILE *log, const char *dir) { INTERCEPT_block(log, bytes, length, dir); });
  return on_transport(channel, [&](auto *io) { return transport::write_block(io, bytes, length); });
}

extern "C" VL_ERROR_CODE CH_read_block(CHANLSYS *channel, void *buffer, int32_t length)
{
  const int status =
      on_transport(channel, [&](auto *io) { return transport::read_block(io, buffer, length); });
  return log_read(channel, status,
                  [&](FILE *log, const char *dir) { INTERCEPT_block(log, buffer, length, dir); });
}

extern "C" VL_ERROR_CODE CH_write_lfloat_array(CHANLSYS *channel, const double *array,
                                               int32_t count)
{
  log_write(channel,
            [&](FILE *log, const char *dir) { INTERCEPT_lfloat_array(log, array, count, dir); });
  return on_transport(channel,
                      [&](auto *io) { return transport::write_lfloat_array(io, array, count); });
}

extern "C" VL_ERROR_CODE CH_read_lfloat_array(CHANLSYS *channel, double *array, int32_t count)
{
  const int status = on_transport(
      channel, [&](auto *io) { return transport::read_lfloat_array(io, array, count); });
  return log_read(channel, status, [&](FILE *log, const char *dir) {
    INTERCEPT_lfloat_array(log, array, count, dir);
  });
}

extern "C" VL_ERROR_CODE CH_write_short_array(CHANLSYS *channel, int16_t count,
                                              const int16_t *array)
{
  log_write(channel,
            [&](FILE *log, const char *dir) { INTERCEPT_short_array(log, array, count, dir); });
  return on_transport(channel,
                      [&](auto *io) { return transport::write_short_array(io, count, array); });
}

extern "C" VL_ERROR_CODE CH_read_short_array(CHANLSYS *channel, int16_t *count, int16_t *array)
{
  const int status = on_transport(
      channel, [&](auto *io) { return transport::read_short_array(io, count, array); });
  return log_read(channel, status, [&](FILE *log, const char *dir) {
    INTERCEPT_short_array(log, array, *count, dir);
  });
}

namespace
{

// XDR peers above release 83001 take feature ids in chunks.
bool chunked_fids(const CHANLSYS *channel)
{
  return !peer_at_most(channel, CH_RELEASE_FORM_90);
}

} // namespace

extern "C" VL_ERROR_CODE CH_write_fid_array(CHANLSYS *channel, const int32_t *array, int32_t count)
{
  log_write(channel,
            [&](FILE *log, const char *dir) { INTERCEPT_fid_array(log, array, count, dir); });
  return on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      if (chunked_fids(channel))
        return XDR_write_fid_array_90(io, array, count);
    return transport::write_fid_array(io, array, count);
  });
}

extern "C" VL_ERROR_CODE CH_read_fid_array(CHANLSYS *channel, int32_t *array, int32_t count)
{
  const int status = on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      if (chunked_fids(channel))
        return XDR_read_fid_array_90(io, array, count);
    return transport::read_fid_array(io, array, count);
  });
  return log_read(channel, status,
                  [&](FILE *log, const char *dir) { INTERCEPT_fid_array(log, array, count, dir); });
}

extern "C" VL_ERROR_CODE CH_write_blob_seg(CHANLSYS *channel, const void *bytes, int32_t length,
                                           int32_t last)
{
  log_write(channel,
            [&](FILE *log, const char *dir) { INTERCEPT_blob_seg(log, bytes, length, last, dir); });
  return on_transport(channel,
                      [&](auto *io) { return transport::write_blob_seg(io, bytes, length, last); });
}

extern "C" VL_ERROR_CODE CH_read_blob_seg(CHANLSYS *channel, void *buffer, int32_t room,
                                          int32_t *length, int32_t *last)
{
  if (length == nullptr || last == nullptr)
    return -1;
  const int status = on_transport(
      channel, [&](auto *io) { return transport::read_blob_seg(io, buffer, room, length, last); });
  return log_read(channel, status, [&](FILE *log, const char *dir) {
    INTERCEPT_blob_seg(log, buffer, *length, *last, dir);
  });
}

extern "C" VL_ERROR_CODE CH_write_blob_end(CHANLSYS *channel, int32_t total, int32_t flush)
{
  log_write(channel,
            [&](FILE *log, const char *dir) { INTERCEPT_blob_end(log, total, flush, dir); });
  return on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      return transport::write_blob_end(io, total, flush);
    else
      return transport::write_blob_end(io);
  });
}

extern "C" VL_ERROR_CODE CH_read_blob_end(CHANLSYS *channel, int32_t total, int32_t flag)
{
  const int status = on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      return transport::read_blob_end(io, total, flag);
    else
      return transport::read_blob_end(io);
  });
  return log_read(channel, status,
                  [&](FILE *log, const char *dir) { INTERCEPT_blob_end(log, total, flag, dir); });
}
