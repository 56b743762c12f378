// Intercept printers of records: a heading line, then the record's dump
// indented by one tab.
#include "channel/intercept_heading.h"
#include "channel/intercept_settings.h"
#include "vlm_intercept.h"
#include "vlm_list.h"

using vlm::intercept::body_prefix;
using vlm::intercept::end_item;
using vlm::intercept::heading;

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

extern "C" void INTERCEPT_registered_column(FILE *stream, const VL_COLUMNINFO *column,
                                            const char *direction)
{
  heading(stream, "%s Registered_Column:\n", direction);
  VL_list_registered_column_list(stream, column, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_registered_column_list(FILE *stream, const VL_COLUMNINFO *columns,
                                                 int32_t count, const char *direction)
{
  heading(stream, "%s Regist_List:  [%d]\n", direction, count);
  VL_list_registered_column_list(stream, columns, count, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_metadata(FILE *stream, const VL_METADATAINFO *record,
                                   const char *direction)
{
  heading(stream, "%s Metadata Record:\n", direction);
  VL_list_metadata_list(stream, record, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_metadata_list(FILE *stream, const VL_METADATAINFO *records, int32_t count,
                                        const char *direction)
{
  heading(stream, "%s Metadata Record List:  [%d]\n", direction, count);
  VL_list_metadata_list(stream, records, count, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_state(FILE *stream, const VL_STATEINFO *state, const char *direction)
{
  heading(stream, "%s State:\n", direction);
  VL_list_state_list(stream, state, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_state_list(FILE *stream, const VL_STATEINFO *states, int32_t count,
                                     const char *direction)
{
  heading(stream, "%s StateList:  [%d]\n", direction, count);
  VL_list_state_list(stream, states, count, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_version(FILE *stream, const VL_VERSIONINFO *version,
                                  const char *direction)
{
  heading(stream, "%s Version:\n", direction);
  VL_list_version_list(stream, version, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_version_list(FILE *stream, const VL_VERSIONINFO *versions, int32_t count,
                                       const char *direction)
{
  heading(stream, "%s VersionList:  [%d]\n", direction, count);
  VL_list_version_list(stream, versions, count, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_table_lock_list(FILE *stream, const VL_TABLE_LOCK *locks, int32_t count,
                                          const char *direction)
{
  heading(stream, "%s Table Locks:  [%d]\n", direction, count);
  VL_list_table_lock_list(stream, locks, count, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_version_lock_list(FILE *stream, const VL_TABLE_LOCK *locks, int32_t count,
                                            const char *direction)
{
  heading(stream, "%s Version Locks:  [%d]\n", direction, count);
  VL_list_version_lock_list(stream, locks, count, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_object_lock_list(FILE *stream, const VL_OBJECTLOCKINFO *locks,
                                           int32_t count, const char *direction)
{
  heading(stream, "%s Object Locks:  [%d]\n", direction, count);
  VL_list_object_lock_list(stream, locks, count, 0, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_locator(FILE *stream, const VL_LOCATORINFO *locator,
                                  const char *direction)
{
  heading(stream, "%s Locator Record:\n", direction);
  VL_list_locator_list(stream, locator, 1, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_locator_list(FILE *stream, const VL_LOCATORINFO *locators, int32_t count,
                                       const char *direction)
{
  heading(stream, "%s Locator  Record List:  [%d]\n", direction, count);
  VL_list_locator_list(stream, locators, count, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_column_def(FILE *stream, const VL_COLUMN_DEF *columns, int32_t count,
                                     const char *direction)
{
  heading(stream, "%s Col_Defines:  [%d]\n", direction, count);
  VL_list_column_defs(stream, count, columns, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_release(FILE *stream, const VL_RELEASE *release, const char *direction)
{
  heading(stream, "%s Release:\n", direction);
  VL_list_release(stream, release, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_construct(FILE *stream, const VL_SQL_CONSTRUCT *construct,
                                    const char *direction)
{
  heading(stream, "%s SQL Construct:\n", direction);
  VL_list_sql_construct(stream, construct, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_input_desc(FILE *stream, const VL_INPUT_DESC *descs, int32_t count,
                                     const char *direction)
{
  heading(stream, "%s Col_Defines:  [%d]\n", direction, count);
  VL_list_input_descs(stream, count, descs, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_index_def(FILE *stream, const VL_INDEX_DEF *defs, int32_t count,
                                    const char *direction)
{
  heading(stream, "%s INDEX_Defines:  [%d]\n", direction, count);
  VL_list_index_defs(stream, count, defs, body_prefix);
  end_item(stream);
}

extern "C" void INTERCEPT_query_info(FILE *stream, const VL_QUERYINFO *info, const char *direction)
{
  heading(stream, "%s Query Info: \n", direction);
  VL_list_query_info(stream, info, body_prefix);
  end_item(stream);
}
