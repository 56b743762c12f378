#include "vlm_xdr_record_lists.h"

#include "wire/xdr_value_io.h"

#define XDR_LIST_PAIR(READ, WRITE, TYPE, FILTER, MAXIMUM)                                          \
  int XDR_read_##READ(XDR *xdrs, int32_t *count, TYPE *array)                                      \
  {                                                                                                \
    return vlm::xdrio::read_list<TYPE>(xdrs, count, array, FILTER, MAXIMUM);                       \
  }                                                                                                \
  int XDR_write_##WRITE(XDR *xdrs, int32_t count, const TYPE *array)                               \
  {                                                                                                \
    return vlm::xdrio::write_list<TYPE>(xdrs, count, array, FILTER, MAXIMUM);                      \
  }

extern "C" {

XDR_LIST_PAIR(registration_list, registration_list, VL_REGINFO, xdr_REGISTRATION,
              XDR_MAX_RECORD_LIST)
XDR_LIST_PAIR(metadata_list, metadata_list, VL_METADATAINFO, xdr_METADATA, XDR_MAX_RECORD_LIST)
XDR_LIST_PAIR(metadata_list_811, metadata_list_811, VL_METADATAINFO, xdr_METADATA_811,
              XDR_MAX_RECORD_LIST)
XDR_LIST_PAIR(spatialref_list, spatialref_list, VL_SPATIALREF, xdr_VL_SPATIALREF,
              XDR_MAX_RECORD_LIST)
XDR_LIST_PAIR(spatialref_list_83, spatialref_list_83, VL_SPATIALREF, xdr_VL_SPATIALREF_83,
              XDR_MAX_RECORD_LIST)
XDR_LIST_PAIR(logfile_list, logfile_list, VL_LOGINFO, xdr_LOGFILE, XDR_MAX_RECORD_LIST)
XDR_LIST_PAIR(vl_layer_locks_list, vl_layer_locks_list, VL_LAYER_LOCKS, xdr_VL_LAYER_LOCKS,
              XDR_MAX_LOCK_LIST)
XDR_LIST_PAIR(vl_table_lock_list, vl_table_lock_list, VL_TABLE_LOCK, xdr_VL_TABLE_LOCK,
              XDR_MAX_LOCK_LIST)
XDR_LIST_PAIR(vl_version_lock_list, vl_version_lock_list, VL_VERSION_LOCK, xdr_VL_VERSION_LOCK,
              XDR_MAX_LOCK_LIST)
XDR_LIST_PAIR(object_lock_list, object_lock_list, VL_OBJECTLOCKINFO, xdr_VL_OBJECT_LOCK,
              XDR_MAX_LOCK_LIST)
XDR_LIST_PAIR(vl_instance_layer_lock_list, vl_instance_lock_list, VL_INSTANCE_LOCK,
              xdr_VL_INSTANCE_LOCK, XDR_MAX_LOCK_LIST)
XDR_LIST_PAIR(vl_instance_table_lock_list, vl_instance_table_lock_list, VL_INSTANCE_TABLE_LOCK,
              xdr_VL_INSTANCE_TABLE_LOCK, XDR_MAX_LOCK_LIST)
XDR_LIST_PAIR(vl_instance_state_lock_list, vl_instance_state_lock_list, VL_INSTANCE_STATE_LOCK,
              xdr_VL_INSTANCE_STATE_LOCK, XDR_MAX_LOCK_LIST)
XDR_LIST_PAIR(vl_instance_version_lock_list, vl_instance_version_lock_list,
              VL_INSTANCE_VERSION_LOCK, xdr_VL_INSTANCE_VERSION_LOCK, XDR_MAX_LOCK_LIST)
XDR_LIST_PAIR(vl_instance_user_list, vl_instance_user_list, VL_INSTANCE_USER, xdr_VL_INSTANCE_USER,
              XDR_MAX_LOCK_LIST)
XDR_LIST_PAIR(vl_instance_stats_lock_list, vl_instance_stats_lock_list, VL_INSTANCE_STATS,
              xdr_VL_INSTANCE_STATS, XDR_MAX_LOCK_LIST)
XDR_LIST_PAIR(version_list, version_list, VL_VERSIONINFO, xdr_VERSION, XDR_MAX_VERSION_LIST)

int XDR_read_registered_column_list(XDR *xdrs, int16_t *count, VL_COLUMNINFO *array)
{
  if (!count)
    return -1;
  int32_t wide = *count;
  int rc = vlm::xdrio::read_list<VL_COLUMNINFO>(xdrs, &wide, array, xdr_REGISTERED_COLUMN,
                                                XDR_MAX_RECORD_LIST);
  if (rc == 0)
    *count = static_cast<int16_t>(wide);
  return rc;
}

int XDR_write_registered_column_list(XDR *xdrs, int16_t count, const VL_COLUMNINFO *array)
{
  return vlm::xdrio::write_list<VL_COLUMNINFO>(xdrs, count, array, xdr_REGISTERED_COLUMN,
                                               XDR_MAX_RECORD_LIST);
}

} // extern "C"
