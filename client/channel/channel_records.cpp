// Single records on a channel, each in the form its peer knows.
#include "vlm_channel_records.h"

#include "channel/channel_dispatch.h"
#include "vlm_construct_values.h"
#include "vlm_native_records.h"
#include "vlm_xdr_coordref.h"
#include "vlm_xdr_layer.h"
#include "vlm_xdr_raster_values.h"
#include "vlm_xdr_records.h"
#include "vlm_xdr_table_values.h"
#include "vlm_xdr_values.h"

VLS_CHANNEL_FORWARD(write_layer)
VLS_CHANNEL_FORWARD(read_layer)
VLS_CHANNEL_FORWARD(write_layer_83)
VLS_CHANNEL_FORWARD(read_layer_83)
VLS_CHANNEL_FORWARD(write_layer_30)
VLS_CHANNEL_FORWARD(read_layer_30)
VLS_CHANNEL_FORWARD(write_coordref)
VLS_CHANNEL_FORWARD(read_coordref)
VLS_CHANNEL_FORWARD(write_coordref_83)
VLS_CHANNEL_FORWARD(read_coordref_83)
VLS_CHANNEL_FORWARD(write_coordref_30)
VLS_CHANNEL_FORWARD(read_coordref_30)
VLS_CHANNEL_FORWARD(write_release)
VLS_CHANNEL_FORWARD(read_release)
VLS_CHANNEL_FORWARD(write_release_83)
VLS_CHANNEL_FORWARD(read_release_83)
VLS_CHANNEL_FORWARD_NATIVE(read_release_30)
VLS_CHANNEL_FORWARD(write_construct)
VLS_CHANNEL_FORWARD(read_construct)
VLS_CHANNEL_FORWARD(write_vl_si_stats)
VLS_CHANNEL_FORWARD(read_vl_si_stats)
VLS_CHANNEL_FORWARD(write_vl_layer_stats)
VLS_CHANNEL_FORWARD(read_vl_layer_stats)
VLS_CHANNEL_FORWARD(write_metadata)
VLS_CHANNEL_FORWARD(read_metadata)
VLS_CHANNEL_FORWARD(write_metadata_811)
VLS_CHANNEL_FORWARD(read_metadata_811)
VLS_CHANNEL_FORWARD(write_registration)
VLS_CHANNEL_FORWARD(read_registration)
VLS_CHANNEL_FORWARD(write_registered_column)
VLS_CHANNEL_FORWARD(read_registered_column)
VLS_CHANNEL_FORWARD(write_rastercolumn)
VLS_CHANNEL_FORWARD(read_rastercolumn)
VLS_CHANNEL_FORWARD(write_rastercolumn_83)
VLS_CHANNEL_FORWARD(read_rastercolumn_83)
VLS_CHANNEL_FORWARD(write_rasterband)
VLS_CHANNEL_FORWARD(read_rasterband)
VLS_CHANNEL_FORWARD(write_rasterband_83)
VLS_CHANNEL_FORWARD(read_rasterband_83)
VLS_CHANNEL_FORWARD(write_raster)
VLS_CHANNEL_FORWARD(read_raster)
VLS_CHANNEL_FORWARD(write_rasterattr)
VLS_CHANNEL_FORWARD(read_rasterattr)
VLS_CHANNEL_FORWARD(write_rasterattr_82)
VLS_CHANNEL_FORWARD(read_rasterattr_82)
VLS_CHANNEL_FORWARD(write_rasconstraint)
VLS_CHANNEL_FORWARD(read_rasconstraint)
VLS_CHANNEL_FORWARD(write_state)
VLS_CHANNEL_FORWARD(read_state)
VLS_CHANNEL_FORWARD(write_state_811)
VLS_CHANNEL_FORWARD(read_state_811)
VLS_CHANNEL_FORWARD(write_version)
VLS_CHANNEL_FORWARD(read_version)
VLS_CHANNEL_FORWARD(write_spatialref)
VLS_CHANNEL_FORWARD(read_spatialref)
VLS_CHANNEL_FORWARD(write_spatialref_83)
VLS_CHANNEL_FORWARD(read_spatialref_83)
VLS_CHANNEL_FORWARD(write_locator)
VLS_CHANNEL_FORWARD(read_locator)
VLS_CHANNEL_FORWARD(write_object_lock)
VLS_CHANNEL_FORWARD(read_object_lock)
VLS_CHANNEL_FORWARD_NATIVE(write_logfile)
VLS_CHANNEL_FORWARD_NATIVE(read_logfile)
VLS_CHANNEL_FORWARD_NATIVE(write_serverInfo)
VLS_CHANNEL_FORWARD_NATIVE(read_serverInfo)
VLS_CHANNEL_FORWARD_NATIVE(write_serverInfo_TechPrv)
VLS_CHANNEL_FORWARD_NATIVE(read_serverInfo_TechPrv)
VLS_CHANNEL_FORWARD(write_vl_instance_status)
VLS_CHANNEL_FORWARD(read_vl_instance_status)

using namespace vlm::channel;

// A record in one form.
#define CH_ONE_FORM(NAME, TYPE, PRINT)                                                             \
  extern "C" VL_ERROR_CODE CH_write_##NAME(CHANLSYS *channel, const TYPE *record)                  \
  {                                                                                                \
    log_write(channel, [&](FILE *log, const char *dir) { PRINT(log, record, dir); });              \
    return on_transport(channel, [&](auto *io) { return transport::write_##NAME(io, record); });   \
  }                                                                                                \
  extern "C" VL_ERROR_CODE CH_read_##NAME(CHANLSYS *channel, TYPE *record)                         \
  {                                                                                                \
    const int status =                                                                             \
        on_transport(channel, [&](auto *io) { return transport::read_##NAME(io, record); });       \
    return log_read(channel, status,                                                               \
                    [&](FILE *log, const char *dir) { PRINT(log, record, dir); });                 \
  }

// A record with an older form for the peers that OLDER(channel) selects.
#define CH_TWO_FORMS(NAME, TYPE, PRINT, SUFFIX, OLDER)                                             \
  extern "C" VL_ERROR_CODE CH_write_##NAME(CHANLSYS *channel, const TYPE *record)                  \
  {                                                                                                \
    log_write(channel, [&](FILE *log, const char *dir) { PRINT(log, record, dir); });              \
    const bool older = OLDER(channel);                                                             \
    return on_transport(channel, [&](auto *io) {                                                   \
      return older ? transport::write_##NAME##SUFFIX(io, record)                                   \
                   : transport::write_##NAME(io, record);                                          \
    });                                                                                            \
  }                                                                                                \
  extern "C" VL_ERROR_CODE CH_read_##NAME(CHANLSYS *channel, TYPE *record)                         \
  {                                                                                                \
    const bool older = OLDER(channel);                                                             \
    const int status = on_transport(channel, [&](auto *io) {                                       \
      return older ? transport::read_##NAME##SUFFIX(io, record)                                    \
                   : transport::read_##NAME(io, record);                                           \
    });                                                                                            \
    return log_read(channel, status,                                                               \
                    [&](FILE *log, const char *dir) { PRINT(log, record, dir); });                 \
  }

// A record with a 3.0 form and an 8.3 form.
#define CH_THREE_FORMS(NAME, TYPE, PRINT)                                                          \
  extern "C" VL_ERROR_CODE CH_write_##NAME(CHANLSYS *channel, const TYPE *record)                  \
  {                                                                                                \
    log_write(channel, [&](FILE *log, const char *dir) { PRINT(log, record, dir); });              \
    return on_transport(channel, [&](auto *io) {                                                   \
      if (channel->vlm30 != 0)                                                                     \
        return transport::write_##NAME##_30(io, record);                                           \
      if (older_83(channel))                                                                       \
        return transport::write_##NAME##_83(io, record);                                           \
      return transport::write_##NAME(io, record);                                                  \
    });                                                                                            \
  }                                                                                                \
  extern "C" VL_ERROR_CODE CH_read_##NAME(CHANLSYS *channel, TYPE *record)                         \
  {                                                                                                \
    const int status = on_transport(channel, [&](auto *io) {                                       \
      if (channel->vlm30 != 0)                                                                     \
        return transport::read_##NAME##_30(io, record);                                            \
      if (older_83(channel))                                                                       \
        return transport::read_##NAME##_83(io, record);                                            \
      return transport::read_##NAME(io, record);                                                   \
    });                                                                                            \
    return log_read(channel, status,                                                               \
                    [&](FILE *log, const char *dir) { PRINT(log, record, dir); });                 \
  }

CH_THREE_FORMS(layer, VL_LAYERINFO, INTERCEPT_layer)
CH_THREE_FORMS(coordref, VL_COORDREF, INTERCEPT_coordref)
CH_ONE_FORM(vl_si_stats, VL_SI_STATS, INTERCEPT_si_stats)
CH_ONE_FORM(vl_layer_stats, VL_LAYER_STATS, INTERCEPT_layer_stats)
CH_TWO_FORMS(metadata, VL_METADATAINFO, INTERCEPT_metadata, _811, older_811)
CH_ONE_FORM(registration, VL_REGINFO, INTERCEPT_registration)
CH_ONE_FORM(registered_column, VL_COLUMNINFO, INTERCEPT_registered_column)
CH_TWO_FORMS(rastercolumn, VL_RASCOLINFO, INTERCEPT_rastercolumn, _83, older_83)
CH_TWO_FORMS(rasterband, VL_RASBANDINFO, INTERCEPT_rasterband, _83, older_83)
CH_ONE_FORM(raster, VL_RASTERINFO, INTERCEPT_raster)
CH_TWO_FORMS(rasterattr, VL_RASTERATTR, INTERCEPT_rasterattr, _82, older_82)
CH_TWO_FORMS(state, VL_STATEINFO, INTERCEPT_state, _811, older_811)
CH_ONE_FORM(version, VL_VERSIONINFO, INTERCEPT_version)
CH_TWO_FORMS(spatialref, VL_SPATIALREF, INTERCEPT_spatialref, _83, older_83)
CH_ONE_FORM(locator, VL_LOCATORINFO, INTERCEPT_locator)
CH_ONE_FORM(vl_instance_status, VL_INSTANCE_STATUS, INTERCEPT_instance_status)

// One object lock is logged as a list of one.
static void print_object_lock(FILE *log, const VL_OBJECTLOCKINFO *lock, const char *dir)
{
  INTERCEPT_object_lock_list(log, lock, 1, dir);
}
CH_ONE_FORM(object_lock, VL_OBJECTLOCKINFO, print_object_lock)

// The release record: the write has one form; a native 3.0 peer's record
// is read in the 3.0 form, XDR reads never change form.
extern "C" VL_ERROR_CODE CH_write_release(CHANLSYS *channel, const VL_RELEASE *release)
{
  log_write(channel, [&](FILE *log, const char *dir) { INTERCEPT_release(log, release, dir); });
  return on_transport(channel, [&](auto *io) { return transport::write_release(io, release); });
}

extern "C" VL_ERROR_CODE CH_read_release(CHANLSYS *channel, VL_RELEASE *release)
{
  const int status = on_transport(channel, [&](auto *io) {
    if constexpr (!is_xdr<decltype(io)>)
      if (channel->vlm30 != 0)
        return transport::read_release_30(io, release);
    return transport::read_release(io, release);
  });
  return log_read(channel, status,
                  [&](FILE *log, const char *dir) { INTERCEPT_release(log, release, dir); });
}

extern "C" VL_ERROR_CODE CH_write_release_83(CHANLSYS *channel, const VL_RELEASE *release)
{
  log_write(channel, [&](FILE *log, const char *dir) { INTERCEPT_release(log, release, dir); });
  return on_transport(channel, [&](auto *io) { return transport::write_release_83(io, release); });
}

extern "C" VL_ERROR_CODE CH_read_release_83(CHANLSYS *channel, VL_RELEASE *release)
{
  const int status = on_transport(channel, [&](auto *io) {
    if constexpr (!is_xdr<decltype(io)>)
      if (channel->vlm30 != 0)
        return transport::read_release_30(io, release);
    return transport::read_release_83(io, release);
  });
  return log_read(channel, status,
                  [&](FILE *log, const char *dir) { INTERCEPT_release(log, release, dir); });
}

// The SQL construct has a 3.0 form on XDR channels only.
extern "C" VL_ERROR_CODE CH_write_construct(CHANLSYS *channel, const VL_SQL_CONSTRUCT *construct)
{
  log_write(channel, [&](FILE *log, const char *dir) { INTERCEPT_construct(log, construct, dir); });
  return on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      if (channel->vlm30 != 0)
        return XDR_write_construct_30(io, construct);
    return transport::write_construct(io, construct);
  });
}

extern "C" int CH_construct_fits(const CHANLSYS *channel, const VL_SQL_CONSTRUCT *construct)
{
  const int xdr = CH_is_xdr_type(channel);
  return VLS_construct_fits(construct, xdr, xdr != 0 && channel->vlm30 != 0);
}

extern "C" VL_ERROR_CODE CH_read_construct(CHANLSYS *channel, VL_SQL_CONSTRUCT *construct)
{
  const int status = on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      if (channel->vlm30 != 0)
        return XDR_read_construct_30(io, construct);
    return transport::read_construct(io, construct);
  });
  return log_read(channel, status,
                  [&](FILE *log, const char *dir) { INTERCEPT_construct(log, construct, dir); });
}

// Log files: the native transports pick the form from the peer release.
extern "C" VL_ERROR_CODE CH_write_logfile(CHANLSYS *channel, const VL_LOGINFO *logfile)
{
  log_write(channel, [&](FILE *log, const char *dir) { INTERCEPT_logfile(log, logfile, dir); });
  return on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      return XDR_write_logfile(io, logfile);
    else
      return transport::write_logfile(io, channel->release, logfile);
  });
}

extern "C" VL_ERROR_CODE CH_read_logfile(CHANLSYS *channel, VL_LOGINFO *logfile)
{
  const int status = on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      return XDR_read_logfile(io, logfile);
    else
      return transport::read_logfile(io, channel->release, logfile);
  });
  return log_read(channel, status,
                  [&](FILE *log, const char *dir) { INTERCEPT_logfile(log, logfile, dir); });
}

// Server configuration: the older form natively for peers up to 89001;
// the XDR transport picks its form from the release.
extern "C" VL_ERROR_CODE CH_write_serverInfo(CHANLSYS *channel, const VL_SERVERINFO *info)
{
  log_write(channel, [&](FILE *log, const char *dir) { INTERCEPT_serverInfo(log, info, dir); });
  return on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      return XDR_write_serverConfig(io, channel->release, info);
    else
      return older_config(channel) ? transport::write_serverInfo_TechPrv(io, info)
                                   : transport::write_serverInfo(io, info);
  });
}

extern "C" VL_ERROR_CODE CH_read_serverInfo(CHANLSYS *channel, VL_SERVERINFO *info)
{
  const int status = on_transport(channel, [&](auto *io) {
    if constexpr (is_xdr<decltype(io)>)
      return XDR_read_serverConfig(io, channel->release, info);
    else
      return older_config(channel) ? transport::read_serverInfo_TechPrv(io, info)
                                   : transport::read_serverInfo(io, info);
  });
  return log_read(channel, status,
                  [&](FILE *log, const char *dir) { INTERCEPT_serverInfo(log, info, dir); });
}

// The reader allocates the constraint; only a received one is logged.
extern "C" VL_ERROR_CODE CH_write_rasconstraint(CHANLSYS *channel,
                                                const VL_RASCONSTRAINT *constraint)
{
  log_write(channel,
            [&](FILE *log, const char *dir) { INTERCEPT_rasconstraint(log, constraint, dir); });
  return on_transport(channel,
                      [&](auto *io) { return transport::write_rasconstraint(io, constraint); });
}

extern "C" VL_ERROR_CODE CH_read_rasconstraint(CHANLSYS *channel, VL_RASCONSTRAINT **constraint)
{
  const int status = on_transport(
      channel, [&](auto *io) { return transport::read_rasconstraint(io, constraint); });
  return log_read(channel, status, [&](FILE *log, const char *dir) {
    INTERCEPT_rasconstraint(log, *constraint, dir);
  });
}
