// The record checks the band and raster requests run before they send.
#ifndef VLM_CONNECTION_RASTER_RECORD_CHECKS_H
#define VLM_CONNECTION_RASTER_RECORD_CHECKS_H

#include "vlm_raster_band_api.h"
#include "vlm_raster_info_api.h"
#include "vlm_record_checks.h"

namespace raster_checks
{

// The tag, then the raster column id and the changed attachments.
inline VL_ERROR_CODE band(const VL_RASBANDINFO *band)
{
  if (const VL_ERROR_CODE status = VLS_rasterband_info_ok(band); status != 0)
    return status;
  return VLS_verify_rasterband(band);
}

// The tag, then the raster and raster column ids.
inline VL_ERROR_CODE raster(const VL_RASTERINFO *raster)
{
  if (const VL_ERROR_CODE status = VLS_raster_info_ok(raster); status != 0)
    return status;
  return VLS_verify_raster(raster);
}

} // namespace raster_checks

#endif
