// What the raster attribute operations share: the opening checks of each
// mode, the fetch of the bands on first use, the derivations of read-mode
// values from the band records, and the release of a band list.
#ifndef VLM_RASTER_ATTRIBUTE_ACCESS_H
#define VLM_RASTER_ATTRIBUTE_ACCESS_H

#include "vlm_raster_attr_api.h"

namespace raster_attribute
{

inline constexpr VL_ERROR_CODE kFailed = -1;
inline constexpr VL_ERROR_CODE kClientMemory = -13;
inline constexpr VL_ERROR_CODE kInvalidPointer = -65;
inline constexpr VL_ERROR_CODE kInvalidValue = -66;
inline constexpr VL_ERROR_CODE kNoCoordref = -278;
inline constexpr VL_ERROR_CODE kNotAllowed = -296;
inline constexpr VL_ERROR_CODE kNotInitialized = -297;
inline constexpr VL_ERROR_CODE kBadCompression = -316;

inline constexpr uint32_t kUnknownCompression = 0xFFFFFFFFu;
// Band flags read by the derivations.
inline constexpr uint32_t kBandInterpolation = 0x7;
inline constexpr uint32_t kBandAutoLevel = 0x200;
inline constexpr uint32_t kBandGridOnBlockOrigin = 0x800;
inline constexpr uint32_t kBandSkipLevelOne = 0x4000;

// A connection in the process and a live record.
VL_ERROR_CODE live(const VL_RASTERATTR *attr);
// A live input-mode record.
VL_ERROR_CODE input_record(const VL_RASTERATTR *attr);
// A live read-mode record with its connection.
VL_ERROR_CODE read_record(const VL_RASTERATTR *attr);
// The band records, fetched when the record holds none; -296 when the
// raster has none.
VL_ERROR_CODE with_bands(VL_RASTERATTR *attr);

// Each derivation fills its not yet known values from the bands (held by
// the record) when they agree, else -296 and nothing is stored.
VL_ERROR_CODE derive_pixel_type(VL_RASTERATTR *attr);
VL_ERROR_CODE derive_compression(VL_RASTERATTR *attr);
VL_ERROR_CODE derive_image_size(VL_RASTERATTR *attr);
VL_ERROR_CODE derive_tile_size(VL_RASTERATTR *attr);
VL_ERROR_CODE derive_pyramid(VL_RASTERATTR *attr);

// Frees the record's band list with the bands' attachments.
void release_bands(VL_RASTERATTR *attr);

} // namespace raster_attribute

#endif
