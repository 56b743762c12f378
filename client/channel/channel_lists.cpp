// Lists and arrays of records on a channel, each in the form its peer
// knows.
#include "vlm_channel_records.h"

#include "channel/channel_dispatch.h"
#include "vlm_column_def_values.h"
#include "vlm_construct_values.h"
#include "vlm_filter_values.h"
#include "vlm_native_records.h"
#include "vlm_query_values.h"
#include "vlm_xdr_layer.h"
#include "vlm_xdr_raster_values.h"
#include "vlm_xdr_record_lists.h"
#include "vlm_xdr_table_values.h"

VLS_CHANNEL_FORWARD(write_layer_list)
VLS_CHANNEL_FORWARD(read_layer_list)
VLS_CHANNEL_FORWARD(write_layer_list_83)
VLS_CHANNEL_FORWARD(read_layer_list_83)
VLS_CHANNEL_FORWARD(write_layer_list_30)
VLS_CHANNEL_FORWARD(read_layer_list_30)
VLS_CHANNEL_FORWARD(write_metadata_list)
VLS_CHANNEL_FORWARD(read_metadata_list)
VLS_CHANNEL_FORWARD(write_metadata_list_811)
VLS_CHANNEL_FORWARD(read_metadata_list_811)
VLS_CHANNEL_FORWARD(write_registration_list)
VLS_CHANNEL_FORWARD(read_registration_list)
VLS_CHANNEL_FORWARD(write_rastercolumn_list)
VLS_CHANNEL_FORWARD(read_rastercolumn_list)
VLS_CHANNEL_FORWARD(write_rastercolumn_list_83)
VLS_CHANNEL_FORWARD(read_rastercolumn_list_83)
VLS_CHANNEL_FORWARD(write_rasterband_list)
VLS_CHANNEL_FORWARD(read_rasterband_list)
VLS_CHANNEL_FORWARD(write_rasterband_list_83)
VLS_CHANNEL_FORWARD(read_rasterband_list_83)
VLS_CHANNEL_FORWARD(write_state_list)
VLS_CHANNEL_FORWARD(read_state_list)
VLS_CHANNEL_FORWARD(write_state_list_811)
VLS_CHANNEL_FORWARD(read_state_list_811)
VLS_CHANNEL_FORWARD(write_version_list)
VLS_CHANNEL_FORWARD(read_version_list)
VLS_CHANNEL_FORWARD_NATIVE(write_logfile_list)
VLS_CHANNEL_FORWARD_NATIVE(read_logfile_list)
VLS_CHANNEL_FORWARD(write_spatialref_list)
VLS_CHANNEL_FORWARD(read_spatialref_list)
VLS_CHANNEL_FORWARD(write_spatialref_list_83)
VLS_CHANNEL_FORWARD(read_spatialref_list_83)
VLS_CHANNEL_FORWARD(write_locator_list)
VLS_CHANNEL_FORWARD(read_locator_list)
VLS_CHANNEL_FORWARD(write_object_lock_list)
VLS_CHANNEL_FORWARD(read_object_lock_list)
VLS_CHANNEL_FORWARD(write_vl_layer_locks_list)
VLS_CHANNEL_FORWARD(read_vl_layer_locks_list)
VLS_CHANNEL_FORWARD(write_vl_table_lock_list)
VLS_CHANNEL_FORWARD(read_vl_table_lock_list)
VLS_CHANNEL_FORWARD(write_vl_version_lock_list)
VLS_CHANNEL_FORWARD(read_vl_version_lock_list)
VLS_CHANNEL_FORWARD_NATIVE(write_vl_instance_layer_lock_list)
VLS_CHANNEL_FORWARD(read_vl_instance_layer_lock_list)
VLS_CHANNEL_FORWARD(write_vl_instance_table_lock_list)
VLS_CHANNEL_FORWARD(read_vl_instance_table_lock_list)
VLS_CHANNEL_FORWARD(write_vl_instance_state_lock_list)
VLS_CHANNEL_FORWARD(read_vl_instance_state_lock_list)
VLS_CHANNEL_FORWARD(write_vl_instance_version_lock_list)
VLS_CHANNEL_FORWARD(read_vl_instance_version_lock_list)
VLS_CHANNEL_FORWARD(write_vl_instance_user_list)
VLS_CHANNEL_FORWARD(read_vl_instance_user_list)
VLS_CHANNEL_FORWARD(write_vl_instance_stats_lock_list)
VLS_CHANNEL_FORWARD(read_vl_instance_stats_lock_list)
VLS_CHANNEL_FORWARD(write_registered_column_list)
VLS_CHANNEL_FORWARD(read_registered_column_list)
VLS_CHANNEL_FORWARD(write_xml_tag_array)
VLS_CHANNEL_FORWARD(read_xml_tag_array)
VLS_CHANNEL_FORWARD(write_column_def)
VLS_CHANNEL_FORWARD(read_column_def)
VLS_CHANNEL_FORWARD(write_column_def_30)
VLS_CHANNEL_FORWARD(read_column_def_30)
VLS_CHANNEL_FORWARD(write_filter_array)
VLS_CHANNEL_FORWARD(read_filter_array)
VLS_CHANNEL_FORWARD(write_filter_array_83)
VLS_CHANNEL_FORWARD(read_filter_array_83)
VLS_CHANNEL_FORWARD(write_filter_array_30)
VLS_CHANNEL_FORWARD(read_filter_array_30)
VLS_CHANNEL_FORWARD(write_input_desc)
VLS_CHANNEL_FORWARD(read_input_desc)
VLS_CHANNEL_FORWARD(write_index_def)
VLS_CHANNEL_FORWARD(read_index_def)

using namespace vlm::channel;

// The transport call of a list, whose count comes first.
#define CH_LIST_CALL(OP, NAME) transport::OP##_##NAME(io, count, array)

// A list in one form; TRANSPORT names the transports' operation.
#define CH_LIST_AS(NAME, TRANSPORT, TYPE, PRINT)                                                   \
  extern "C" VL_ERROR_CODE CH_write_##NAME(CHANLSYS *channel, const TYPE *array, int32_t count)    \
  {                                                                                                \
    log_write(channel, [&](FILE *log, const char *dir) { PRINT(log, array, count, dir); });        \
    return on_transport(channel, [&](auto *io) { return CH_LIST_CALL(write, TRANSPORT); });        \
  }                                                                                                \
  extern "C" VL_ERROR_CODE CH_read_##NAME(CHANLSYS *channel, TYPE *array, int32_t *count)          \
  {                                                                                                \
    const int status =                                                                             \
        on_transport(channel, [&](auto *io) { return CH_LIST_CALL(read, TRANSPORT); });            \
    return log_read(channel, status,                                                               \
                    [&](FILE *log, const char *dir) { PRINT(log, array, *count, dir); });          \
  }
#define CH_LIST(NAME, TYPE, PRINT) CH_LIST_AS(NAME, NAME, TYPE, PRINT)

// A list with an older form for the peers that OLDER(channel) selects.
#define CH_LIST_TWO_FORMS(NAME, TYPE, PRINT, SUFFIX, OLDER)                                        \
  extern "C" VL_ERROR_CODE CH_write_##NAME(CHANLSYS *channel, const TYPE *array, int32_t count)    \
  {                                                                                                \
    log_write(channel, [&](FILE *log, const char *dir) { PRINT(log, array, count, dir); });        \
    const bool older = OLDER(channel);                                                             \
    return on_transport(channel, [&](auto *io) {                                                   \
      return older ? CH_LIST_CALL(write, NAME##SUFFIX) : CH_LIST_CALL(write, NAME);                \
    });                                                                                            \
  }                                                                                                \
  extern "C" VL_ERROR_CODE CH_read_##NAME(CHANLSYS *channel, TYPE *array, int32_t *count)          \
  {                                                                                                \
    const bool older = OLDER(channel);                                                             \
    const int status = on_transport(channel, [&](auto *io) {                                       \
      return older ? CH_LIST_CALL(read, NAME##SUFFIX) : CH_LIST_CALL(read, NAME);                  \
    });                                                                                            \
    return log_read(channel, status,                                                               \
                    [&](FILE *log, const char *dir) { PRINT(log, array, *count, dir); });          \
  }

CH_LIST_TWO_FORMS(metadata_list, VL_METADATAINFO, INTERCEPT_metadata_list, _811, older_811)
CH_LIST(registration_list, VL_REGINFO, INTERCEPT_registration_list)
CH_LIST_TWO_FORMS(rastercolumn_list, VL_RASCOLINFO, INTERCEPT_rastercolumn_list, _83, older_83)
CH_LIST_TWO_FORMS(rasterband_list, VL_RASBANDINFO, INTERCEPT_rasterband_list, _83, older_83)
CH_LIST_TWO_FORMS(state_list, VL_STATEINFO, INTERCEPT_state_list, _811, older_811)
CH_LIST(version_list, VL_VERSIONINFO, INTERCEPT_version_list)
CH_LIST_TWO_FORMS(spatialref_list, VL_SPATIALREF, INTERCEPT_spatialref_list, _83, older_83)
CH_LIST(locator_list, VL_LOCATORINFO, INTERCEPT_locator_list)
CH_LIST(object_lock_list, VL_OBJECTLOCKINFO, INTERCEPT_object_lock_list)
CH_LIST(vl_layer_locks_list, VL_LAYER_LOCKS, INTERCEPT_layer_locks_list)
CH_LIST(vl_table_lock_list, VL_TABLE_LOCK, INTERCEPT_table_lock_list)
CH_LIST(vl_version_lock_list, VL_VERSION_LOCK, INTERCEPT_version_lock_list)
CH_LIST(vl_instance_table_lock_list, VL_INSTANCE_TABLE_LOCK, INTERCEPT_instance_table_lock_list)
CH_LIST(vl_instance_state_lock_list, VL_INSTANCE_STATE_LOCK, INTERCEPT_instance_state_lock_list)
CH_LIST(vl_instance_version_lock_list, VL_INSTANCE_VERSION_LOCK,
        INTERCEPT_instance_version_lock_list)
CH_LIST(vl_instance_user_list, VL_INSTANCE_USER, INTERCEPT_instance_user_list)
CH_LIST_AS(vl_instance_statistics_lock_list, vl_instance_stats_lock_list, VL_INSTANCE_STATS,
           INTERCEPT_stats_lock_list)

// Layers: the 3.0 form for 3.0 peers, the 8.3 form up to 89000.
extern "C" VL_ERROR_CODE CH_write_layer_list(CHANLSYS *channel, const VL_LAYERINFO *array,
                                             int32_t count)
{
  log_write(channel,
            [&](FILE *log, const char *dir) { INTERCEPT_layer_list(log, array, count, dir); });
  return on_transport(channel, [&](auto *io) {
    if (channel->vlm30 != 0)
      return CH_LIST_CALL(write, layer_list_30);
    if (older_83(channel))
      return CH_LIST_CALL(write, layer_list_83);
    return CH_LIST_CALL(write, layer_list);
  });
}

extern "C" VL_ERROR_CODE CH_read_layer_list(CHANLSYS *channel, VL_LAYERINFO *array, int32_t *count)
{
  const int status = on_transport(channel, [&](auto *io) {
    if (channel->vlm30 != 0)
      return CH_LIST_CALL(read, layer_list_30);
    if (older_83(channel))
      return CH_LIST_CALL(read, layer_list_83);
    return CH_LIST_CALL(read, layer_list);
  });
  return log_read(channel, status, [&](FILE *log, const char *dir) {
    INTERCEPT_layer_list(log, array, *count, dir);
  });
}

// Log files: the native transports pick the form from the peer release.
extern "C" VL_ERROR_CODE CH_write_logfile_list(CHANLSYS *channel, const VL_LOGINFO *array,
                                               int32_t count)
{
  log_write(channel,
            [&](FILE *log, const char *dir) { INTERCEPT_logfile_list(log, array, count, dir); });
  return on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      return XDR_write_logfile_list(io, count, array);
    else
      return transport::write_logfile_list(io, channel->release, count, array);
  });
}

extern "C" VL_ERROR_CODE CH_read_logfile_list(CHANLSYS *channel, VL_LOGINFO *array, int32_t *count)
{
  const int status = on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      return XDR_read_logfile_list(io, count, array);
    else
      return transport::read_logfile_list(io, channel->release, count, array);
  });
  return log_read(channel, status, [&](FILE *log, const char *dir) {
    INTERCEPT_logfile_list(log, array, *count, dir);
  });
}

// The XDR transport names its instance layer lock write apart.
extern "C" VL_ERROR_CODE CH_write_vl_instance_layer_lock_list(CHANLSYS *channel,
                                                              const VL_INSTANCE_LOCK *array,
                                                              int32_t count)
{
  log_write(channel, [&](FILE *log, const char *dir) {
    INTERCEPT_instance_layer_lock_list(log, array, count, dir);
  });
  return on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      return XDR_write_vl_instance_lock_list(io, count, array);
    else
      return CH_LIST_CALL(write, vl_instance_layer_lock_list);
  });
}

extern "C" VL_ERROR_CODE
CH_read_vl_instance_layer_lock_list(CHANLSYS *channel, VL_INSTANCE_LOCK *array, int32_t *count)
{
  const int status = on_transport(
      channel, [&](auto *io) { return CH_LIST_CALL(read, vl_instance_layer_lock_list); });
  return log_read(channel, status, [&](FILE *log, const char *dir) {
    INTERCEPT_instance_layer_lock_list(log, array, *count, dir);
  });
}

extern "C" VL_ERROR_CODE CH_write_registered_column_list(CHANLSYS *channel,
                                                         const VL_COLUMNINFO *array, int16_t count)
{
  log_write(channel, [&](FILE *log, const char *dir) {
    INTERCEPT_registered_column_list(log, array, count, dir);
  });
  return on_transport(channel,
                      [&](auto *io) { return CH_LIST_CALL(write, registered_column_list); });
}

extern "C" VL_ERROR_CODE CH_read_registered_column_list(CHANLSYS *channel, VL_COLUMNINFO *array,
                                                        int16_t *count)
{
  const int status =
      on_transport(channel, [&](auto *io) { return CH_LIST_CALL(read, registered_column_list); });
  return log_read(channel, status, [&](FILE *log, const char *dir) {
    INTERCEPT_registered_column_list(log, array, *count, dir);
  });
}

extern "C" VL_ERROR_CODE CH_write_xml_tag_array(CHANLSYS *channel, const VL_XMLTAGINFO *array,
                                                int32_t count)
{
  log_write(channel,
            [&](FILE *log, const char *dir) { INTERCEPT_xml_tag_array(log, array, count, dir); });
  return on_transport(channel,
                      [&](auto *io) { return transport::write_xml_tag_array(io, array, count); });
}

extern "C" VL_ERROR_CODE CH_read_xml_tag_array(CHANLSYS *channel, VL_XMLTAGINFO *array,
                                               int32_t count)
{
  const int status = on_transport(
      channel, [&](auto *io) { return transport::read_xml_tag_array(io, array, count); });
  return log_read(channel, status, [&](FILE *log, const char *dir) {
    INTERCEPT_xml_tag_array(log, array, count, dir);
  });
}

// Arrays with a 16-bit count whose read allocates; WRITE_CALL and
// READ_CALL are the transport calls of the form the peer knows.
#define CH_ALLOCATED_ARRAY(NAME, TYPE, PRINT, WRITE_CALL, READ_CALL)                               \
  extern "C" VL_ERROR_CODE CH_write_##NAME(CHANLSYS *channel, int16_t count, const TYPE *array)    \
  {                                                                                                \
    log_write(channel, [&](FILE *log, const char *dir) { PRINT(log, array, count, dir); });        \
    return on_transport(channel, [&](auto *io) { return WRITE_CALL; });                            \
  }                                                                                                \
  extern "C" VL_ERROR_CODE CH_read_##NAME(CHANLSYS *channel, int16_t *count, TYPE **array)         \
  {                                                                                                \
    const int status = on_transport(channel, [&](auto *io) { return READ_CALL; });                 \
    return log_read(channel, status,                                                               \
                    [&](FILE *log, const char *dir) { PRINT(log, *array, *count, dir); });         \
  }

CH_ALLOCATED_ARRAY(column_def, VL_COLUMN_DEF, INTERCEPT_column_def,
                   channel->vlm30 != 0 ? CH_LIST_CALL(write, column_def_30)
                                       : CH_LIST_CALL(write, column_def),
                   channel->vlm30 != 0 ? CH_LIST_CALL(read, column_def_30)
                                       : CH_LIST_CALL(read, column_def))
CH_ALLOCATED_ARRAY(filter_array, VL_FILTER, INTERCEPT_filter_array,
                   channel->vlm30 != 0 ? CH_LIST_CALL(write, filter_array_30)
                   : older_83(channel) ? CH_LIST_CALL(write, filter_array_83)
                                       : CH_LIST_CALL(write, filter_array),
                   channel->vlm30 != 0 ? CH_LIST_CALL(read, filter_array_30)
                   : older_83(channel) ? CH_LIST_CALL(read, filter_array_83)
                                       : CH_LIST_CALL(read, filter_array))
CH_ALLOCATED_ARRAY(input_desc, VL_INPUT_DESC, INTERCEPT_input_desc, CH_LIST_CALL(write, input_desc),
                   CH_LIST_CALL(read, input_desc))
CH_ALLOCATED_ARRAY(index_def, VL_INDEX_DEF, INTERCEPT_index_def, CH_LIST_CALL(write, index_def),
                   CH_LIST_CALL(read, index_def))
