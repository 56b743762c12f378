// zlib wrappers: a kept stream per state, one complete stream per block.
#include "vlm_errlog.h"
#include "vlm_tile_codecs.h"

#include <cstdio>
#include <new>
#include <zlib.h>

struct VLS_ZSTREAM {
  int32_t kind; // 1 deflate, 0 inflate
  z_stream stream;
};

namespace
{

constexpr int32_t DEFLATE = 1;
constexpr int32_t INFLATE = 0;

VL_ERROR_CODE make_state(VLS_ZSTREAM **state, int32_t kind)
{
  if (state == nullptr)
    return -65;
  *state = nullptr;
  auto *made = new (std::nothrow) VLS_ZSTREAM{};
  if (made == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  made->kind = kind;
  const int result = kind == DEFLATE ? deflateInit(&made->stream, Z_DEFAULT_COMPRESSION)
                                     : inflateInit(&made->stream);
  if (result != Z_OK) {
    VLS_print_debug(
        stderr, kind == DEFLATE ? "ZLIB deflateInit error: %d\n" : "ZLIB inflateInit error: %d\n",
        result);
    delete made;
    return result == Z_MEM_ERROR ? VLS_NO_MEMORY_INTERNAL : -1;
  }
  *state = made;
  return 0;
}

VL_ERROR_CODE run(VLS_ZSTREAM *state, int32_t kind, void *output, int32_t *output_length,
                  const void *input, int32_t input_length)
{
  if (state == nullptr || state->kind != kind)
    return -66;
  if (output_length == nullptr || (output == nullptr && *output_length > 0) ||
      (input == nullptr && input_length > 0))
    return -65;
  if (*output_length < 0 || input_length < 0)
    return -66;
  z_stream &stream = state->stream;
  stream.next_in = static_cast<Bytef *>(const_cast<void *>(input));
  stream.avail_in = static_cast<uInt>(input_length);
  stream.next_out = static_cast<Bytef *>(output);
  stream.avail_out = static_cast<uInt>(*output_length);
  const bool deflating = kind == DEFLATE;
  const int result = deflating ? deflate(&stream, Z_FINISH) : inflate(&stream, Z_FINISH);
  if (result != Z_STREAM_END) {
    VLS_print_debug(stderr, deflating ? "ZLIB deflate error: %d\n" : "ZLIB inflate error: %d\n",
                    result);
    // A later block must not continue this one.
    deflating ? deflateReset(&stream) : inflateReset(&stream);
    return -1;
  }
  const auto produced = static_cast<int32_t>(stream.total_out);
  const int reset = deflating ? deflateReset(&stream) : inflateReset(&stream);
  if (reset != Z_OK) {
    VLS_print_debug(stderr,
                    deflating ? "ZLIB deflateReset error: %d\n" : "ZLIB inflateReset error: %d\n",
                    reset);
    return -1;
  }
  *output_length = produced;
  return 0;
}

VL_ERROR_CODE finish(VLS_ZSTREAM *state, int32_t kind)
{
  if (state == nullptr || state->kind != kind)
    return -66;
  const int result = kind == DEFLATE ? deflateEnd(&state->stream) : inflateEnd(&state->stream);
  delete state;
  // deflateEnd reports a stream left mid-block as Z_DATA_ERROR; every
  // block here is finished or reset, so only Z_STREAM_ERROR is a fault.
  if (result != Z_OK && result != Z_DATA_ERROR) {
    VLS_print_debug(stderr,
                    kind == DEFLATE ? "ZLIB deflateEnd error: %d\n" : "ZLIB inflateEnd error: %d\n",
                    result);
    return -1;
  }
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_deflate_init(VLS_ZSTREAM **state)
{
  return make_state(state, DEFLATE);
}

extern "C" VL_ERROR_CODE VLS_deflate(VLS_ZSTREAM *state, void *output, int32_t *output_length,
                                     const void *input, int32_t input_length)
{
  return run(state, DEFLATE, output, output_length, input, input_length);
}

extern "C" VL_ERROR_CODE VLS_deflate_end(VLS_ZSTREAM *state)
{
  return finish(state, DEFLATE);
}

extern "C" VL_ERROR_CODE VLS_inflate_init(VLS_ZSTREAM **state)
{
  return make_state(state, INFLATE);
}

extern "C" VL_ERROR_CODE VLS_inflate(VLS_ZSTREAM *state, void *output, int32_t *output_length,
                                     const void *input, int32_t input_length)
{
  return run(state, INFLATE, output, output_length, input, input_length);
}

extern "C" VL_ERROR_CODE VLS_inflate_end(VLS_ZSTREAM *state)
{
  return finish(state, INFLATE);
}

extern "C" VL_ERROR_CODE VLS_compress_lz77(void *output, int32_t *output_length, const void *input,
                                           int32_t input_length)
{
  if (output_length == nullptr || *output_length < 0 || input_length < 0)
    return -1;
  uLongf produced = static_cast<uLongf>(*output_length);
  const int result = compress(static_cast<Bytef *>(output), &produced,
                              static_cast<const Bytef *>(input), static_cast<uLong>(input_length));
  if (result != Z_OK) {
    VLS_print_debug(stderr, "ZLIB compress error: %d\n", result);
    return -1;
  }
  *output_length = static_cast<int32_t>(produced);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_uncompress_lz77(void *output, int32_t *output_length,
                                             const void *input, int32_t input_length)
{
  if (output_length == nullptr || *output_length < 0 || input_length < 0)
    return -1;
  uLongf produced = static_cast<uLongf>(*output_length);
  const int result =
      uncompress(static_cast<Bytef *>(output), &produced, static_cast<const Bytef *>(input),
                 static_cast<uLong>(input_length));
  if (result != Z_OK) {
    VLS_print_debug(stderr, "ZLIB uncompress error: %d\n", result);
    return -1;
  }
  *output_length = static_cast<int32_t>(produced);
  return 0;
}
