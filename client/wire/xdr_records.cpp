#include "vlm_xdr_records.h"

#include "wire/xdr_value_io.h"

using vlm::xdrio::read_record;
using vlm::xdrio::write_record;

#define XDR_RECORD_PAIR(NAME, TYPE, FILTER)                                                         \
  int XDR_read_##NAME(XDR *xdrs, TYPE *record)                                                     \
  {                                                                                                \
    return read_record(xdrs, record, FILTER);                                                      \
  }                                                                                                \
  int XDR_write_##NAME(XDR *xdrs, const TYPE *record)                                              \
  {                                                                                                \
    return write_record(xdrs, record, FILTER);                                                     \
  }

extern "C" {

XDR_RECORD_PAIR(message, VL_MESSAGE, xdr_MESSAGE)
XDR_RECORD_PAIR(request, VL_REQUEST, xdr_REQUEST)
XDR_RECORD_PAIR(vl_si_stats, VL_SI_STATS, xdr_S_INDEX_STATS)
XDR_RECORD_PAIR(vl_layer_stats, VL_LAYER_STATS, xdr_LAYER_STATS)
XDR_RECORD_PAIR(vl_instance_config, VL_INSTANCE_CONFIG, xdr_VL_INSTANCE_CONFIG)
XDR_RECORD_PAIR(vl_instance_config_83, VL_INSTANCE_CONFIG, xdr_VL_INSTANCE_CONFIG_83)
XDR_RECORD_PAIR(vl_instance_config_801, VL_INSTANCE_CONFIG, xdr_VL_INSTANCE_CONFIG_801)
XDR_RECORD_PAIR(vl_instance_status, VL_INSTANCE_STATUS, xdr_VL_INSTANCE_STATUS)
XDR_RECORD_PAIR(vl_instance_status_83, VL_INSTANCE_STATUS, xdr_VL_INSTANCE_STATUS_83)
XDR_RECORD_PAIR(vl_instance_stats, VL_INSTANCE_STATS, xdr_VL_INSTANCE_STATS)
XDR_RECORD_PAIR(vl_instance_user, VL_INSTANCE_USER, xdr_VL_INSTANCE_USER)
XDR_RECORD_PAIR(vl_instance_lock, VL_INSTANCE_LOCK, xdr_VL_INSTANCE_LOCK)
XDR_RECORD_PAIR(vl_instance_state_lock, VL_INSTANCE_STATE_LOCK, xdr_VL_INSTANCE_STATE_LOCK)
XDR_RECORD_PAIR(vl_instance_table_lock, VL_INSTANCE_TABLE_LOCK, xdr_VL_INSTANCE_TABLE_LOCK)
XDR_RECORD_PAIR(vl_instance_version_lock, VL_INSTANCE_VERSION_LOCK, xdr_VL_INSTANCE_VERSION_LOCK)
XDR_RECORD_PAIR(registration, VL_REGINFO, xdr_REGISTRATION)
XDR_RECORD_PAIR(metadata, VL_METADATAINFO, xdr_METADATA)
XDR_RECORD_PAIR(metadata_811, VL_METADATAINFO, xdr_METADATA_811)
XDR_RECORD_PAIR(logfile, VL_LOGINFO, xdr_LOGFILE)
XDR_RECORD_PAIR(spatialref, VL_SPATIALREF, xdr_VL_SPATIALREF)
XDR_RECORD_PAIR(spatialref_83, VL_SPATIALREF, xdr_VL_SPATIALREF_83)
XDR_RECORD_PAIR(object_lock, VL_OBJECTLOCKINFO, xdr_VL_OBJECT_LOCK)
XDR_RECORD_PAIR(registered_column, VL_COLUMNINFO, xdr_REGISTERED_COLUMN)
XDR_RECORD_PAIR(serverInfo, VL_SERVERINFO, xdr_SERVERINFO)
XDR_RECORD_PAIR(serverInfo_TechPrv, VL_SERVERINFO, xdr_SERVERINFO_TechPrv)

int XDR_read_vl_instance_config_30(XDR *xdrs, VL_INSTANCE_CONFIG *config)
{
  return read_record(xdrs, config, xdr_VL_INSTANCE_CONFIG_30);
}

int XDR_read_serverConfig(XDR *xdrs, int32_t release, VL_SERVERINFO *info)
{
  return release < XDR_SERVERINFO_CURRENT_RELEASE ? XDR_read_serverInfo_TechPrv(xdrs, info)
                                                  : XDR_read_serverInfo(xdrs, info);
}

int XDR_write_serverConfig(XDR *xdrs, int32_t release, const VL_SERVERINFO *info)
{
  return release < XDR_SERVERINFO_CURRENT_RELEASE ? XDR_write_serverInfo_TechPrv(xdrs, info)
                                                  : XDR_write_serverInfo(xdrs, info);
}

} // extern "C"
