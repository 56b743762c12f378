// A raw pixel block turned into its stored form in place.
#include "raster/encoding/codec_state.h"
#include "raster/encoding/pixel_frame.h"
#include "vlm_errlog.h"

#include <cstdio>
#include <cstring>

using namespace pixel_codec;

namespace
{

constexpr VL_ERROR_CODE kInvalidCompression = -316;

VL_ERROR_CODE too_small()
{
  VLS_print_debug(stderr, "VLS_pixel_data_encode: data buffer too small.\n");
  return -1;
}

// The codec stream of the pixel part into `work`; its size in `*size`.
VL_ERROR_CODE compress_pixels(VLS_CODEC_STATE *state, const PixelWord &word,
                              const unsigned char *data, int32_t pixel_bytes, int32_t quality,
                              int32_t columns, int32_t rows, unsigned char *work, int32_t *size)
{
  if (columns < 1 || rows < 1 || int64_t{columns} * rows * word.pixel_size() > int64_t{pixel_bytes})
    return -66;
  if (word.compression == VL_COMPRESSION_JPEG) {
    if (VL_ERROR_CODE rc = ensure(&state->jpeg_encoder, VLS_jpeg_compress_init); rc != 0)
      return rc;
    if (VL_ERROR_CODE rc = VLS_jpeg_compress(state->jpeg_encoder, work, size, data, pixel_bytes,
                                             columns, rows, quality);
        rc != 0) {
      VLS_print_debug(stderr, "VLS_jpeg_compress: %d\n", rc);
      return -1;
    }
    return 0;
  }
  if (VL_ERROR_CODE rc = ensure(&state->jp2_encoder, VLS_jp2_compress_init); rc != 0)
    return rc;
  if (VL_ERROR_CODE rc = VLS_jp2_compress(state->jp2_encoder, work, size, data, pixel_bytes,
                                          columns, rows, word.type, quality);
      rc != 0) {
    VLS_print_debug(stderr, "VLS_jp2_compress: %d\n", rc);
    return -1;
  }
  return 0;
}

// The JPEG or JPEG 2000 frame of the block, written over it.
VL_ERROR_CODE encode_frame(VLS_CODEC_STATE *state, const PixelWord &word, unsigned char *data,
                           int32_t *length, int32_t pixel_bytes, int32_t quality, int32_t columns,
                           int32_t rows, unsigned char *work, int32_t work_size)
{
  int32_t stream = work_size;
  if (VL_ERROR_CODE rc =
          compress_pixels(state, word, data, pixel_bytes, quality, columns, rows, work, &stream);
      rc != 0)
    return rc;
  const int32_t raw = *length;
  const int32_t trailing = raw - pixel_bytes;
  if (trailing == 0) {
    if (int64_t{stream} + 1 > raw)
      return too_small();
    data[0] = kNoTrailingPart;
    std::memmove(data + 1, work, static_cast<size_t>(stream));
    *length = stream + 1;
    return 0;
  }
  int32_t packed = work_size - stream;
  if (VL_ERROR_CODE rc =
          VLS_deflate(state->deflater, work + stream, &packed, data + pixel_bytes, trailing);
      rc != 0) {
    VLS_print_debug(stderr, "VLS_deflate: %d\n", rc);
    return -1;
  }
  if (int64_t{stream} + packed + kFrameHeader > raw)
    return too_small();
  data[0] = kWithTrailingPart;
  put_le32(data + 1, static_cast<uint32_t>(stream));
  std::memmove(data + kFrameHeader, work, static_cast<size_t>(stream) + packed);
  *length = stream + packed + kFrameHeader;
  return 0;
}

VL_ERROR_CODE check_depth(const PixelWord &word)
{
  if (word.compression == VL_COMPRESSION_JPEG && word.bits != 8) {
    VLS_print_debug(stderr,
                    "VLS_pixel_data_encode: Invalid pixel depth (%d) for JPEG compression.\n",
                    word.bits);
    return -66;
  }
  if (word.compression == VL_COMPRESSION_JP2 && word.bits != 8 && word.bits != 16) {
    VLS_print_debug(stderr,
                    "VLS_pixel_data_encode: Invalid pixel depth (%d) for JP2 compression.\n",
                    word.bits);
    return -66;
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_pixel_data_encode(VLS_CODEC_STATE *state, void *data, int32_t *length,
                                               int32_t pixel_bytes, int32_t pixel_word,
                                               int32_t quality, int32_t columns, int32_t rows,
                                               void *work, int32_t work_size)
{
  if (state == nullptr || data == nullptr || length == nullptr)
    return -65;
  const int32_t raw = *length;
  if (raw < 0 || pixel_bytes < 0 || pixel_bytes > raw)
    return -66;
  const PixelWord word(pixel_word);
  if (word.compression > kHighestCompression)
    return kInvalidCompression;
  if (VL_ERROR_CODE rc = check_depth(word); rc != 0)
    return rc;
  auto *bytes = static_cast<unsigned char *>(data);
  if (word.reversed() && pixel_bytes % word.pixel_size() != 0) {
    VLS_print_debug(stderr, "VLS_pixel_data_encode: invalid pixel data length.\n");
    return -1;
  }
  if (word.compression == VL_COMPRESSION_NONE) {
    if (word.reversed())
      reverse_pixels(bytes, pixel_bytes, word.pixel_size());
    return 0;
  }
  if (work == nullptr)
    return -65;
  if (work_size < 0)
    return -66;
  if (VL_ERROR_CODE rc = ensure(&state->deflater, VLS_deflate_init); rc != 0)
    return rc;
  auto *scratch = static_cast<unsigned char *>(work);
  if (word.compression != VL_COMPRESSION_ZLIB)
    return encode_frame(state, word, bytes, length, pixel_bytes, quality, columns, rows, scratch,
                        work_size);
  if (word.reversed())
    reverse_pixels(bytes, pixel_bytes, word.pixel_size());
  int32_t packed = work_size;
  if (VL_ERROR_CODE rc = VLS_deflate(state->deflater, scratch, &packed, bytes, raw); rc != 0) {
    VLS_print_debug(stderr, "VLS_deflate: %d\n", rc);
    if (word.reversed())
      reverse_pixels(bytes, pixel_bytes, word.pixel_size()); // the caller's block as it was
    return -1;
  }
  std::memmove(bytes, scratch, static_cast<size_t>(packed));
  *length = packed;
  return 0;
}
