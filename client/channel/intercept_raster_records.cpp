// Intercept printers of raster records and XML tag arrays.
#include "channel/intercept_heading.h"
#include "channel/intercept_settings.h"
#include "vlm_intercept.h"
#include "vlm_list.h"

using vlm::intercept::body_prefix;
using vlm::intercept::end_item;
using vlm::intercept::heading;

extern "C" void INTERCEPT_rastercolumn(FILE *stream, const VL_RASCOLINFO *column,
                                       const char *direction)
{
  heading(stream, "%s Raster Column:\n", direction);
  VL_list_rastercolumn_list(stream, column, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_rastercolumn_list(FILE *stream, const VL_RASCOLINFO *columns,
                                            int32_t count, const char *direction)
{
  heading(stream, "%s Raster Column List:  [%d]\n", direction, count);
  VL_list_rastercolumn_list(stream, columns, count, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_rasterband(FILE *stream, const VL_RASBANDINFO *band,
                                     const char *direction)
{
  heading(stream, "%s Raster Band:\n", direction);
  VL_list_rasterband_list(stream, band, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_rasterband_list(FILE *stream, const VL_RASBANDINFO *bands, int32_t count,
                                          const char *direction)
{
  heading(stream, "%s Raster Band List:  [%d]\n", direction, count);
  VL_list_rasterband_list(stream, bands, count, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_raster(FILE *stream, const VL_RASTERINFO *raster, const char *direction)
{
  heading(stream, "%s Raster:\n", direction);
  VL_list_raster(stream, raster, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_rasterattr(FILE *stream, const VL_RASTERATTR *attr, const char *direction)
{
  heading(stream, "%s RasterAttr:\n", direction);
  VL_list_rasterattr(stream, attr, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_rasconstraint(FILE *stream, const VL_RASCONSTRAINT *constraint,
                                        const char *direction)
{
  heading(stream, "%s Raster Constraint:\n", direction);
  VL_list_rasconstraint(stream, constraint, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_xml_tag_array(FILE *stream, const VL_XMLTAGINFO *tags, int32_t count,
                                        const char *direction)
{
  heading(stream, "%s XML tag array:\n", direction);
  VL_list_xml_tag_array(stream, tags, count, body_prefix);
  end_item(stream);
}
