// The codec contexts of a VLS_CODEC_STATE, each made on first need.
#ifndef VLM_RASTER_CODEC_STATE_H
#define VLM_RASTER_CODEC_STATE_H

#include "vlm_pixel_codec.h"
#include "vlm_tile_codecs.h"

struct VLS_CODEC_STATE {
  VLS_ZSTREAM *inflater = nullptr;
  VLS_ZSTREAM *deflater = nullptr;
  VLS_JPEG_STATE *jpeg_encoder = nullptr;
  VLS_JPEG_STATE *jpeg_decoder = nullptr;
  VLS_JP2_STATE *jp2_encoder = nullptr;
  VLS_JP2_STATE *jp2_decoder = nullptr;
};

namespace pixel_codec
{

// Makes the context in `slot` when it is empty; 0 or the maker's status.
template <typename Context> VL_ERROR_CODE ensure(Context **slot, VL_ERROR_CODE (*make)(Context **))
{
  return *slot != nullptr ? 0 : make(slot);
}

} // namespace pixel_codec

#endif
