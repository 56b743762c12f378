// Dumps of a raster band's type word and flag word.
#include "vlm_list.h"

namespace
{

const char *compression_name(uint32_t types)
{
  switch ((types >> 10) & 0x3F) {
  case 0:
    return "None";
  case 1:
    return "LZ77";
  case 2:
    return "JPEG";
  default:
    return "Unknown";
  }
}

} // namespace

extern "C" void VL_list_raster_band_types(FILE *stream, uint32_t types, int32_t show_hex,
                                          const char *prefix)
{
  if (prefix == nullptr)
    prefix = "";
  if (show_hex != 0)
    fprintf(stream, "%sBand Types (Hex):     %8.8Xx\n", prefix, types);
  else
    fprintf(stream, "%sBand Types:\n", prefix);
  fprintf(stream, "%s Pixel Type:          %s \n", prefix,
          VLS_get_pixel_type_str(static_cast<int32_t>(types >> 16)));
  fprintf(stream, "%s Compression Type:    %s\n", prefix, compression_name(types));
}

extern "C" void VL_list_raster_band_flags(FILE *stream, uint32_t flags, int32_t show_hex,
                                          const char *prefix)
{
  if (prefix == nullptr)
    prefix = "";
  if (show_hex != 0)
    fprintf(stream, "%sBand Flags (Hex):     %8.8Xx\n", prefix, flags);
  else
    fprintf(stream, "%sBand Flags:\n", prefix);
  fprintf(stream, "%s Max Level:           %d\n", prefix, static_cast<int32_t>(flags >> 16));
  fprintf(stream, "%s Skip Level One:      %s\n", prefix, (flags & 0x4000) != 0 ? "Yes" : "No");
  fprintf(stream, "%s Interpolation:       %s\n", prefix,
          VLS_get_interpolation_type_str(static_cast<int32_t>(flags & 7)));
  if ((flags & 0x2000) != 0)
    fprintf(stream, "%s Colormap:            Yes\n", prefix);
}
