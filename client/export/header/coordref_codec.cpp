// The coordinate reference block: origins, units, rounding, half units,
// the coordinate system's text and, from 8.1 on, the spatial reference id.
#include "export/header/block_coder.h"
#include "export/header/header_access.h"

#include "gk_coordref.h"

#include <cstring>
#include <vector>

namespace
{

bool code_numbers(vlmx_header::Coder &coder, VL_COORDREF &c)
{
  for (double *value : {&c.falseX, &c.falseY, &c.falseZ, &c.falseM, &c.xyUnits, &c.zUnits,
                        &c.mUnits, &c.xyRound, &c.zRound, &c.mRound, &c.xyHalf, &c.zHalf, &c.mHalf})
    coder.double_value(*value);
  return coder.ok();
}

} // namespace

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_write_coordref(VL_VLMXINFO *handle,
                                                         const VL_COORDREF *coordref)
{
  if (vlmx_header::check_direction(handle, true) != 0)
    return -1;
  if (coordref == nullptr)
    return -65;
  bool current_form = handle->image.version >= 810;
  if (!current_form && handle->image.version_major != 3)
    return -66;
  std::vector<char> text(GK_DESCRIPTION_SIZE, '\0');
  GK_ERROR_CODE status = GkCoordRefGetDescription(coordref, text.data());
  if (status != 0)
    return VLS_map_shape_error_to_client(status);
  VL_COORDREF numbers = *coordref;
  vlmx_header::Coder coder(vlmx_header::stream_of(handle));
  code_numbers(coder, numbers);
  int32_t length = static_cast<int32_t>(std::strlen(text.data()));
  coder.long_value(length);
  if (length > 0)
    coder.text(text.data(), text.size(), static_cast<uint32_t>(length) + 1);
  if (current_form) {
    int32_t srid = coordref->srid;
    coder.long_value(srid);
  }
  return coder.ok() ? 0 : -1;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_read_coordref(VL_VLMXINFO *handle, VL_COORDREF **coordref)
{
  if (vlmx_header::check_direction(handle, false) != 0)
    return -1;
  if (coordref == nullptr)
    return -65;
  bool current_form = handle->image.version >= 810;
  if (!current_form && handle->image.version_major != 3)
    return -66;
  if (*coordref == nullptr && GkCoordRefCreate(coordref) != 0)
    return -141;
  VL_COORDREF &target = **coordref;
  vlmx_header::Coder coder(vlmx_header::stream_of(handle));
  int32_t length = 0;
  if (!code_numbers(coder, target) || !coder.long_value(length))
    return -1;
  if (length < 0 || length >= GK_DESCRIPTION_SIZE)
    return -156;
  std::vector<char> text(static_cast<size_t>(length) + 2, '\0');
  if (length > 0 && !coder.text(text.data(), text.size(), static_cast<uint32_t>(length) + 1))
    return -1;
  int32_t srid = target.srid;
  if (current_form && !coder.long_value(srid))
    return -1;
  if (length > 0) {
    GK_ERROR_CODE status = GkCoordRefSetByDescription(&target, text.data());
    if (status != 0)
      return VLS_map_shape_error_to_client(status);
  }
  if (current_form)
    target.srid = srid;
  return 0;
}
