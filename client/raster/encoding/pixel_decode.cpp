// A stored pixel block decoded into the caller's buffer.
#include "raster/encoding/codec_state.h"
#include "raster/encoding/pixel_frame.h"
#include "vlm_errlog.h"

#include <cstdio>
#include <cstring>

using namespace pixel_codec;

namespace
{

constexpr VL_ERROR_CODE kInvalidCompression = -316;

VL_ERROR_CODE inflate_into(VLS_CODEC_STATE *state, unsigned char *out, int32_t *size,
                           const unsigned char *in, int32_t in_length)
{
  if (VL_ERROR_CODE rc = VLS_inflate(state->inflater, out, size, in, in_length); rc != 0) {
    VLS_print_debug(stderr, "VLS_inflate: %d\n", rc);
    return -1;
  }
  return 0;
}

// Multi-byte pixels outside JPEG 2000: stored big-endian, inflated first
// when the block is a zlib stream.
VL_ERROR_CODE decode_reversed(VLS_CODEC_STATE *state, const PixelWord &word,
                              const unsigned char *stored, int32_t *length,
                              unsigned char *destination, int32_t destination_size,
                              int32_t pixel_bytes, unsigned char *work, int32_t work_size)
{
  const unsigned char *source = stored;
  int32_t decoded = *length;
  if (word.compression == VL_COMPRESSION_ZLIB) {
    if (work == nullptr)
      return -65;
    decoded = work_size;
    if (VL_ERROR_CODE rc = inflate_into(state, work, &decoded, stored, *length); rc != 0)
      return rc;
    source = work;
  }
  if (pixel_bytes % word.pixel_size() != 0) {
    VLS_print_debug(stderr, "VLS_pixel_data_decode: invalid pixel data length.\n");
    return -1;
  }
  if (pixel_bytes > decoded || decoded > destination_size)
    return -1;
  copy_reversed(destination, source, pixel_bytes, word.pixel_size());
  std::memcpy(destination + pixel_bytes, source + pixel_bytes,
              static_cast<size_t>(decoded - pixel_bytes));
  *length = decoded;
  return 0;
}

VL_ERROR_CODE decompress_stream(VLS_CODEC_STATE *state, const PixelWord &word,
                                unsigned char *destination, int32_t *size,
                                const unsigned char *stream, int32_t stream_length)
{
  if (word.compression == VL_COMPRESSION_JPEG) {
    if (VL_ERROR_CODE rc = ensure(&state->jpeg_decoder, VLS_jpeg_decompress_init); rc != 0)
      return rc;
    if (VL_ERROR_CODE rc =
            VLS_jpeg_decompress(state->jpeg_decoder, destination, size, stream, stream_length);
        rc != 0) {
      VLS_print_debug(stderr, "VLS_jpeg_decompress: %d\n", rc);
      return -1;
    }
    return 0;
  }
  if (VL_ERROR_CODE rc = ensure(&state->jp2_decoder, VLS_jp2_decompress_init); rc != 0)
    return rc;
  if (VL_ERROR_CODE rc =
          VLS_jp2_decompress(state->jp2_decoder, destination, size, stream, stream_length);
      rc != 0) {
    VLS_print_debug(stderr, "VLS_jp2_decompress: %d\n", rc);
    return -1;
  }
  return 0;
}

VL_ERROR_CODE decode_frame(VLS_CODEC_STATE *state, const PixelWord &word,
                           const unsigned char *stored, int32_t *length, unsigned char *destination,
                           int32_t destination_size)
{
  const int32_t total = *length;
  if (total < 1)
    return -1;
  const bool trailing = stored[0] == kWithTrailingPart;
  const unsigned char *stream = stored + 1;
  int32_t stream_length = total - 1;
  if (trailing) {
    const int64_t announced = total < kFrameHeader ? INT64_MAX : int64_t{get_le32(stored + 1)};
    if (announced > int64_t{total} - kFrameHeader) {
      VLS_print_debug(stderr, "VLS_pixel_data_decode: data buffer too small.\n");
      return -1;
    }
    stream = stored + kFrameHeader;
    stream_length = static_cast<int32_t>(announced);
  }
  int32_t decoded = destination_size;
  if (VL_ERROR_CODE rc =
          decompress_stream(state, word, destination, &decoded, stream, stream_length);
      rc != 0)
    return rc;
  if (trailing) {
    int32_t unpacked = destination_size - decoded;
    const int32_t packed = total - kFrameHeader - stream_length;
    if (VL_ERROR_CODE rc =
            inflate_into(state, destination + decoded, &unpacked, stream + stream_length, packed);
        rc != 0)
      return rc;
    decoded += unpacked;
  }
  *length = decoded;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_pixel_data_decode(VLS_CODEC_STATE *state, const void *stored,
                                               int32_t *length, void *destination,
                                               int32_t destination_size, int32_t pixel_bytes,
                                               int32_t pixel_word, void *work, int32_t work_size)
{
  if (state == nullptr || stored == nullptr || length == nullptr || destination == nullptr)
    return -65;
  if (*length < 0 || destination_size < 0 || pixel_bytes < 0 || work_size < 0)
    return -66;
  const PixelWord word(pixel_word);
  if (word.compression > kHighestCompression)
    return kInvalidCompression;
  if (word.compression != VL_COMPRESSION_NONE)
    if (VL_ERROR_CODE rc = ensure(&state->inflater, VLS_inflate_init); rc != 0)
      return rc;
  const auto *in = static_cast<const unsigned char *>(stored);
  auto *out = static_cast<unsigned char *>(destination);
  if (word.reversed())
    return decode_reversed(state, word, in, length, out, destination_size, pixel_bytes,
                           static_cast<unsigned char *>(work), work_size);
  switch (word.compression) {
  case VL_COMPRESSION_NONE:
    if (*length > destination_size)
      return -1;
    std::memcpy(out, in, static_cast<size_t>(*length));
    return 0;
  case VL_COMPRESSION_ZLIB: {
    int32_t decoded = destination_size;
    if (VL_ERROR_CODE rc = inflate_into(state, out, &decoded, in, *length); rc != 0)
      return rc;
    *length = decoded;
    return 0;
  }
  default:
    return decode_frame(state, word, in, length, out, destination_size);
  }
}
