// Getters and setters of the server configuration record, each setter with
// the range its parameter accepts.
#include "connection/serverinfo/serverinfo_checks.h"
#include "vlm_serverinfo_api.h"

#include <cstring>

using namespace serverinfo;

namespace
{

// Range checks: true when the value may be stored.
bool non_negative(const VL_SERVERINFO &, int32_t value)
{
  return value >= 0;
}
bool any_value(const VL_SERVERINFO &, int32_t)
{
  return true;
}
bool time_difference(const VL_SERVERINFO &, int32_t value)
{
  return value > VL_SERVERINFO_TIMEDIFF_UNSET;
}
bool precision(const VL_SERVERINFO &, int32_t value)
{
  return value == 32 || value == 64;
}
bool tlm_interval(const VL_SERVERINFO &, int32_t value)
{
  return value > 0 || value == -1;
}
bool standalone_logs(const VL_SERVERINFO &record, int32_t value)
{
  return value >= 0 && value >= record.Min_standalone_logs;
}
bool zero_or_one(const VL_SERVERINFO &, int32_t value)
{
  return value == 0 || value == 1;
}
bool minus_one_or_more(const VL_SERVERINFO &, int32_t value)
{
  return value >= -1;
}

// Every record operation but the free first asks for a connection in the
// process, then for the record.
VL_ERROR_CODE usable(const VL_SERVERINFO *record)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_server_info_ok(record);
}

VL_ERROR_CODE get_field(const VL_SERVERINFO *record, int32_t VL_SERVERINFO::*field, int32_t *out)
{
  if (const VL_ERROR_CODE status = usable(record); status != 0)
    return status;
  if (out == nullptr)
    return invalid_pointer;
  *out = record->*field;
  return 0;
}

VL_ERROR_CODE set_field(VL_SERVERINFO *record, int32_t VL_SERVERINFO::*field, int32_t value,
                        bool (*accepts)(const VL_SERVERINFO &, int32_t))
{
  if (const VL_ERROR_CODE status = usable(record); status != 0)
    return status;
  if (!accepts(*record, value))
    return invalid_value;
  record->*field = value;
  return 0;
}

} // namespace

#define VLS_SERVERINFO_PAIR(PREFIX, NAME, FIELD, CHECK)                                            \
  extern "C" VL_ERROR_CODE PREFIX##_get_##NAME##_API(const VL_SERVERINFO *svrInfo, int32_t *value) \
  {                                                                                                \
    return get_field(svrInfo, &VL_SERVERINFO::FIELD, value);                                       \
  }                                                                                                \
  extern "C" VL_ERROR_CODE PREFIX##_set_##NAME##_API(VL_SERVERINFO *svrInfo, int32_t value)        \
  {                                                                                                \
    return set_field(svrInfo, &VL_SERVERINFO::FIELD, value, CHECK);                                \
  }

VLS_SERVERINFO_PAIR(VL_serverinfo, maxconnections, Max_connections, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, minbufsize, Min_net_block_size, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, maxbufsize, Max_net_block_size, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, minbufobjects, Min_net_obj_count, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, maxblobsize, Max_blob_size, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, blobmem, Max_mem_blob, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, autocommit, Auto_commit_freq, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, maxinitialfeats, Max_init_feats, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, maxdistinct, Max_distinct, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, streampoolsize, Stream_pool_size, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, shapeptsbufsize, ShPts_buf_size, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, attrbufsize, Attr_buf_size, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, rasterbufsize, Raster_buf_size, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, maxarraysize, Max_array_size, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, maxarraybytes, Max_array_bytes, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, maxtimediff, Max_time_diff, time_difference)
VLS_SERVERINFO_PAIR(VL_serverinfo, stateautolocking, State_autolocking, any_value)
VLS_SERVERINFO_PAIR(VL_serverinfo, tcpkeepalive, TCP_keepalive, any_value)
VLS_SERVERINFO_PAIR(VL_serverinfo, readonly, Instance_read_only, any_value)
VLS_SERVERINFO_PAIR(VL_serverinfo, defaultprecision, Default_precision, precision)
VLS_SERVERINFO_PAIR(VL_serverinfo, tlm_interval, Tlm_interval, tlm_interval)
VLS_SERVERINFO_PAIR(VL_serverinfo, logfilepoolsize, Logfile_pool_size, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, maxstandalonelogs, Max_standalone_logs, standalone_logs)
VLS_SERVERINFO_PAIR(VL_serverinfo, allowsessionlogfile, Allow_session_logfile, zero_or_one)
VLS_SERVERINFO_PAIR(VL_serverinfo, holdlogpooltables, Hold_log_pool_tables, zero_or_one)
VLS_SERVERINFO_PAIR(VL_serverinfo, largeidblock, LargeIdBlock, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, smallidblock, SmallIdBlock, non_negative)
VLS_SERVERINFO_PAIR(VL_serverinfo, procstats, Procstats, minus_one_or_more)
VLS_SERVERINFO_PAIR(VL_serverinfo, precision10, Precision10, any_value)
VLS_SERVERINFO_PAIR(VL_serverinfo, detect8Xnullshape, Detect8XNullShape, any_value)
VLS_SERVERINFO_PAIR(VL_serverinfo, disableautoreg, DisableAutoReg, any_value)
VLS_SERVERINFO_PAIR(VL_serverinfo, errlogmode, Errlog_mode, minus_one_or_more)
VLS_SERVERINFO_PAIR(VL_serverinfo, layerautolocking, Layer_autolocking, any_value)
VLS_SERVERINFO_PAIR(VL_serverinfo, int64types, Int64_types, any_value)

#undef VLS_SERVERINFO_PAIR

extern "C" VL_ERROR_CODE VLS_serverinfo_get_timeout(const VL_SERVERINFO *svrInfo, int32_t *timeout)
{
  return get_field(svrInfo, &VL_SERVERINFO::Child_timeout, timeout);
}

extern "C" VL_ERROR_CODE VLS_serverinfo_set_timeout(VL_SERVERINFO *svrInfo, int32_t timeout)
{
  return set_field(svrInfo, &VL_SERVERINFO::Child_timeout, timeout, non_negative);
}

extern "C" VL_ERROR_CODE VLS_serverinfo_get_statecaching(const VL_SERVERINFO *svrInfo,
                                                         int32_t *statecaching)
{
  return get_field(svrInfo, &VL_SERVERINFO::State_caching, statecaching);
}

extern "C" VL_ERROR_CODE VLS_serverinfo_set_statecaching(VL_SERVERINFO *svrInfo,
                                                         int32_t statecaching)
{
  return set_field(svrInfo, &VL_SERVERINFO::State_caching, statecaching, any_value);
}

extern "C" VL_ERROR_CODE VLS_serverinfo_get_disabledc(const VL_SERVERINFO *svrInfo,
                                                      int32_t *DisableDC)
{
  return get_field(svrInfo, &VL_SERVERINFO::DisableDC, DisableDC);
}

extern "C" VL_ERROR_CODE VLS_serverinfo_set_disabledc(VL_SERVERINFO *svrInfo, int32_t DisableDC)
{
  return set_field(svrInfo, &VL_SERVERINFO::DisableDC, DisableDC, any_value);
}

extern "C" VL_ERROR_CODE VL_serverinfo_get_tempdir_API(const VL_SERVERINFO *svrInfo, char *tempdir)
{
  if (const VL_ERROR_CODE status = usable(svrInfo); status != 0)
    return status;
  if (tempdir == nullptr)
    return invalid_pointer;
  const size_t length = strnlen(svrInfo->tmp_path, sizeof svrInfo->tmp_path - 1);
  std::memcpy(tempdir, svrInfo->tmp_path, length);
  tempdir[length] = '\0';
  return 0;
}

extern "C" VL_ERROR_CODE VL_serverinfo_set_tempdir_API(VL_SERVERINFO *svrInfo, const char *tempdir)
{
  if (const VL_ERROR_CODE status = usable(svrInfo); status != 0)
    return status;
  if (tempdir == nullptr)
    return invalid_pointer;
  const size_t length = strnlen(tempdir, sizeof svrInfo->tmp_path);
  if (length == 0 || length >= sizeof svrInfo->tmp_path)
    return invalid_value;
  std::memset(svrInfo->tmp_path, 0, sizeof svrInfo->tmp_path);
  std::memcpy(svrInfo->tmp_path, tempdir, length);
  return 0;
}
