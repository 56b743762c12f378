// The server configuration record: its values in a new record, the check
// before it is sent, and its constructor and free.
#include "connection/serverinfo/serverinfo_checks.h"
#include "vlm_serverinfo_api.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

using namespace serverinfo;

namespace
{

constexpr int32_t unset = -1;

void fill_unset(std::initializer_list<int32_t *> fields)
{
  for (int32_t *field : fields)
    *field = unset;
}

// The numbers a record must hold before it is sent, in the order they are
// checked after the time-out and the connections.
struct Limit {
  const char *property;
  int32_t VL_SERVERINFO::*field;
};
constexpr Limit limits[] = {
    {"MINBUFSIZE", &VL_SERVERINFO::Min_net_block_size},
    {"MAXBUFSIZE", &VL_SERVERINFO::Max_net_block_size},
    {"MINBUFOBJECTS", &VL_SERVERINFO::Min_net_obj_count},
    {"MAXBLOBSIZE", &VL_SERVERINFO::Max_blob_size},
    {"BLOBMEM", &VL_SERVERINFO::Max_mem_blob},
    {"AUTOCOMMIT", &VL_SERVERINFO::Auto_commit_freq},
    {"MAXINITIALFEATS", &VL_SERVERINFO::Max_init_feats},
    {"MAXDISTINCT", &VL_SERVERINFO::Max_distinct},
    {"STREAMPOOLSIZE", &VL_SERVERINFO::Stream_pool_size},
    {"SHAPEPTSBUFSIZE", &VL_SERVERINFO::ShPts_buf_size},
    {"ATTRBUFSIZE", &VL_SERVERINFO::Attr_buf_size},
    {"RASTERBUFSIZE", &VL_SERVERINFO::Raster_buf_size},
    {"MAXARRAYSIZE", &VL_SERVERINFO::Max_array_size},
    {"MAXARRAYBYTES", &VL_SERVERINFO::Max_array_bytes},
};

VL_ERROR_CODE refuse(VL_SERVERCONFIG_ERROR *error, const char *property, int32_t value)
{
  if (error != nullptr) {
    std::memset(error->property_name, 0, sizeof error->property_name);
    std::strncpy(error->property_name, property, sizeof error->property_name - 1);
    error->text[0] = '\0';
    error->value = value;
  }
  return invalid_value;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_server_info_ok(const VL_SERVERINFO *svrInfo)
{
  return svrInfo == nullptr ? not_initialized : 0;
}

extern "C" VL_ERROR_CODE VLS_initialize_serverinfo(VL_SERVERINFO *svrInfo)
{
  if (svrInfo == nullptr)
    return not_initialized;
  std::memset(svrInfo, 0, sizeof *svrInfo);
  VL_SERVERINFO &r = *svrInfo;
  fill_unset(
      {&r.Max_connections,   &r.Child_timeout,       &r.Min_net_block_size,  &r.Max_net_block_size,
       &r.Min_net_obj_count, &r.Max_blob_size,       &r.Max_mem_blob,        &r.Auto_commit_freq,
       &r.Max_init_feats,    &r.Max_distinct,        &r.Stream_pool_size,    &r.ShPts_buf_size,
       &r.Attr_buf_size,     &r.Raster_buf_size,     &r.Max_array_size,      &r.Max_array_bytes,
       &r.Logfile_pool_size, &r.Min_standalone_logs, &r.Max_standalone_logs, &r.client_count,
       &r.dbms_id,           &r.dbms_properties});
  r.Max_time_diff = VL_SERVERINFO_TIMEDIFF_UNSET;
  r.Status = VL_INSTANCE_ACCEPTING;
  r.State_caching = 1;
  r.Default_precision = 32;
  r.Allow_session_logfile = 1;
  r.Hold_log_pool_tables = 1;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_serverinfo_verify(const VL_SERVERINFO *svrInfo,
                                               VL_SERVERCONFIG_ERROR *error)
{
  if (svrInfo == nullptr)
    return not_initialized;
  if (svrInfo->Child_timeout < 0)
    return refuse(error, "TIMEOUT", svrInfo->Child_timeout);
  if (svrInfo->Max_connections < 0)
    return refuse(error, "CONNECTIONS", svrInfo->Max_connections);
  for (const Limit &limit : limits)
    if (svrInfo->*limit.field < 0)
      return refuse(error, limit.property, svrInfo->*limit.field);
  if (svrInfo->Max_time_diff <= VL_SERVERINFO_TIMEDIFF_UNSET)
    return refuse(error, "MAXTIMEDIFF", svrInfo->Max_time_diff);
  if (svrInfo->Status != VL_INSTANCE_ACCEPTING && svrInfo->Status != VL_INSTANCE_BLOCKING)
    return refuse(error, "STATUS", svrInfo->Status);
  if (svrInfo->tmp_path[0] == '\0')
    return refuse(error, "TEMP", 0);
  return 0;
}

extern "C" VL_ERROR_CODE VL_serverinfo_create_API(VL_SERVERINFO **svrInfo)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (svrInfo == nullptr)
    return not_initialized;
  auto *record = static_cast<VL_SERVERINFO *>(std::calloc(1, sizeof(VL_SERVERINFO)));
  if (record == nullptr)
    return client_memory;
  VLS_initialize_serverinfo(record);
  *svrInfo = record;
  return 0;
}

extern "C" void VL_serverinfo_free_API(VL_SERVERINFO *svrInfo)
{
  std::free(svrInfo);
}
