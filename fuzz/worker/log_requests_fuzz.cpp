// The worker's handlers of the log-file requests, reading what a client
// sent: byte 0 picks the channel (bit 0: XDR) and whether id lists fit in
// one array (bit 1); the rest is a run of log requests, served until a read
// fails or another code arrives. The operations are scripted; the replies
// are drained.
#include "request_session.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "main/handlers/log_operations.h"

namespace
{

bool served(int32_t code)
{
  switch (code) {
  case 15:
  case 16:
  case 17:
  case 18:
  case 19:
  case 33:
  case 34:
  case 36:
  case 38:
  case 39:
  case 40:
  case 41:
  case 150:
  case 151:
  case 152:
  case 153:
  case 154:
  case 155:
  case 156:
  case 157:
  case 158:
  case 159:
  case 192:
  case 193:
    return true;
  default:
    return false;
  }
}

VL_ERROR_CODE listed(VL_LOGINFO **list, int32_t *count)
{
  *count = 2;
  *list = static_cast<VL_LOGINFO *>(std::calloc(2, sizeof(VL_LOGINFO)));
  return *list ? 0 : -12;
}

void script_operations()
{
  SV_LOG_OPERATIONS &o = SV_log_operations;
  o.open_logfile = [](Server_Connection *, const char *, char *table, const char *, int32_t,
                      int32_t, const char *, VL_LOG *descriptor) {
    std::strcpy(table, "PARCELS");
    *descriptor = 1;
    return VL_ERROR_CODE{0};
  };
  o.close_logfile = [](Server_Connection *, VL_LOG) { return VL_ERROR_CODE{0}; };
  o.log_delete = [](Server_Connection *, const char *) { return VL_ERROR_CODE{0}; };
  o.log_id_list = [](Server_Connection *, VL_LOG, const int32_t *, int32_t) {
    return VL_ERROR_CODE{0};
  };
  o.log_delete_id_list = o.log_id_list;
  o.sort_logfile = [](Server_Connection *, const char *, const char *, int32_t *count) {
    *count = 3;
    return VL_ERROR_CODE{0};
  };
  o.count_logfile = [](Server_Connection *, VL_LOG, int32_t *count) {
    *count = 3;
    return VL_ERROR_CODE{0};
  };
  o.log_calculate_envelope = [](Server_Connection *, const char *, const VL_SQL_CONSTRUCT *,
                                VL_ENVELOPE *, double *, double *) { return VL_ERROR_CODE{0}; };
  o.set_log_type = [](Server_Connection *, const char *, int32_t) { return VL_ERROR_CODE{0}; };
  o.log_combine = [](Server_Connection *, const char *, const char *, const char *, int32_t) {
    return VL_ERROR_CODE{5};
  };
  o.log_copy = [](Server_Connection *, const char *, const char *) { return VL_ERROR_CODE{0}; };
  o.make_log_name = [](Server_Connection *, char *name) {
    std::strcpy(name, "GIS.XX00000001_1");
    return VL_ERROR_CODE{0};
  };
  o.log_open_by_loginfo = [](Server_Connection *, VL_LOGINFO *, int32_t, VL_LOG *descriptor) {
    *descriptor = 2;
    return VL_ERROR_CODE{0};
  };
  o.log_get_by_name = [](Server_Connection *, const char *, VL_LOGINFO *) {
    return VL_ERROR_CODE{0};
  };
  o.log_get_by_owner = [](Server_Connection *, const char *, VL_LOGINFO **list, int32_t *count) {
    return listed(list, count);
  };
  o.log_get_by_table = [](Server_Connection *, const char *, const char *, VL_LOGINFO **list,
                          int32_t *count) { return listed(list, count); };
  o.log_get_open_loginfo = [](Server_Connection *, VL_LOG, VL_LOGINFO *) {
    return VL_ERROR_CODE{0};
  };
  o.log_create = [](Server_Connection *, VL_LOGINFO *) { return VL_ERROR_CODE{0}; };
  o.log_alter = [](Server_Connection *, const VL_LOGINFO *) { return VL_ERROR_CODE{0}; };
  o.log_count_ids = [](Server_Connection *, const VL_LOGINFO *, int32_t *count) {
    *count = 4;
    return VL_ERROR_CODE{0};
  };
  o.log_get_id_list = [](Server_Connection *, VL_LOG, int32_t most, int32_t *ids, int32_t *count) {
    *count = most < 3 ? (most < 0 ? 0 : most) : 3;
    for (int32_t i = 0; i < *count; ++i)
      ids[i] = i + 1;
    return VL_ERROR_CODE{-4};
  };
  o.log_grant_access = [](Server_Connection *, const char *, const char *) {
    return VL_ERROR_CODE{0};
  };
  o.log_revoke_access = o.log_grant_access;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool scripted = [] {
    script_operations();
    return true;
  }();
  (void)scripted;
  return vlm_fuzz::serve_requests(
      data, size,
      [](Server_Connection &conn, uint8_t flags) {
        conn.max_blob_size = (flags & 2) ? 1000000 : 0;
      },
      served);
}
