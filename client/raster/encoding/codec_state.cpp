// Creation and end of the codec contexts that encode and decode share.
#include "raster/encoding/codec_state.h"

#include <new>

extern "C" VL_ERROR_CODE VLS_codec_init(VLS_CODEC_STATE **state)
{
  if (state == nullptr)
    return -65;
  *state = new (std::nothrow) VLS_CODEC_STATE{};
  return *state != nullptr ? 0 : VLS_NO_MEMORY_INTERNAL;
}

extern "C" VL_ERROR_CODE VLS_codec_end(VLS_CODEC_STATE *state)
{
  if (state == nullptr)
    return -65;
  if (state->inflater != nullptr)
    VLS_inflate_end(state->inflater);
  if (state->deflater != nullptr)
    VLS_deflate_end(state->deflater);
  if (state->jpeg_encoder != nullptr)
    VLS_jpeg_compress_end(state->jpeg_encoder);
  if (state->jpeg_decoder != nullptr)
    VLS_jpeg_decompress_end(state->jpeg_decoder);
  if (state->jp2_encoder != nullptr)
    VLS_jp2_compress_end(state->jp2_encoder);
  if (state->jp2_decoder != nullptr)
    VLS_jp2_decompress_end(state->jp2_decoder);
  delete state;
  return 0;
}
