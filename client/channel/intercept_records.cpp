// Intercept printers of records: a heading line, then the record's dump
// indented by one tab.
#include "channel/intercept_settings.h"
#include "vlm_intercept.h"
#include "vlm_list.h"

namespace
{

using vlm::intercept::end_item;

constexpr const char *body_prefix = "\t";

// Prints the heading with the tag in place of its first "%s" (and the
// count in place of a "%d").
void heading(FILE *stream, const char *format, const char *direction, int32_t count = 0)
{
  char tag[VLS_INTERCEPT_TAG_SIZE];
  fprintf(stream, format, INTERCEPT_make_tag(direction, tag), count);
}

} // namespace

extern "C" void INTERCEPT_envp(FILE *stream, const VL_ENVELOPE *envelope, const char *direction)
{
  heading(stream, "%s Envelope:\n", direction);
  VL_list_envelope(stream, envelope, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_feature(FILE *stream, GkShape *shape, const char *direction)
{
  heading(stream, "%s Feature:\n", direction);
  VL_list_feature(stream, shape, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_registration(FILE *stream, const VL_REGINFO *registration,
                                       const char *direction)
{
  heading(stream, "%s Registration:\n", direction);
  VL_list_registration_list(stream, registration, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_registration_list(FILE *stream, const VL_REGINFO *registrations,
                                            int32_t count, const char *direction)
{
  heading(stream, "%s Regist_List:  [%d]\n", direction, count);
  VL_list_registration_list(stream, registrations, count, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_logfile(FILE *stream, const VL_LOGINFO *logfile, const char *direction)
{
  heading(stream, "%s Logfile:\n", direction);
  VL_list_logfile_list(stream, logfile, 1, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_logfile_list(FILE *stream, const VL_LOGINFO *logfiles, int32_t count,
                                       const char *direction)
{
  heading(stream, "%s Logfile_List:  [%d]\n", direction, count);
  VL_list_logfile_list(stream, logfiles, count, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_layer_stats(FILE *stream, const VL_LAYER_STATS *stats,
                                      const char *direction)
{
  heading(stream, "%s Layer Stats:\n", direction);
  VL_list_layer_stats(stream, stats, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_layer_locks_list(FILE *stream, const VL_LAYER_LOCKS *locks, int32_t count,
                                           const char *direction)
{
  heading(stream, "%s Layer Locks:  [%d]\n", direction, count);
  VL_list_layer_locks_list(stream, locks, count, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_si_stats(FILE *stream, const VL_SI_STATS *stats, const char *direction)
{
  heading(stream, "%s Spatial Index Statistics:\n", direction);
  VL_list_si_stats(stream, stats, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_filter_array(FILE *stream, const VL_FILTER *filters, int32_t count,
                                       const char *direction)
{
  heading(stream, "%s Filter Array: [%d]\n", direction, count);
  VL_list_filter_array(stream, filters, count, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_coordref(FILE *stream, const VL_COORDREF *coordref, const char *direction)
{
  heading(stream, "%s CoordRef:\n", direction);
  VL_list_coord_ref(stream, coordref, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_layer(FILE *stream, const VL_LAYERINFO *layer, const char *direction)
{
  heading(stream, "%s Layer:\n", direction);
  VL_list_layer_info_list(stream, layer, 1, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_layer_list(FILE *stream, const VL_LAYERINFO *layers, int32_t count,
                                     const char *direction)
{
  heading(stream, "%s Layer List:   [%d]\n", direction, count);
  VL_list_layer_info_list(stream, layers, count, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_spatialref(FILE *stream, const VL_SPATIALREF *spatialref,
                                     const char *direction)
{
  heading(stream, "%s SpatialRef:\n", direction);
  VL_list_spatialref_list(stream, spatialref, 1, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_spatialref_list(FILE *stream, const VL_SPATIALREF *spatialrefs,
                                          int32_t count, const char *direction)
{
  heading(stream, "%s SpatialRef_List:  [%d]\n", direction, count);
  VL_list_spatialref_list(stream, spatialrefs, count, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_compressed_feature(FILE *stream, const VL_SHAPE *shape,
                                             const char *direction)
{
  heading(stream, "%s Compress_feat:\n", direction);
  VL_list_compressed_feature(stream, shape, body_prefix);
  end_item(stream);
}
