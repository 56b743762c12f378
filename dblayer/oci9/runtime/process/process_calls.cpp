// The connection id and the connection's process row, written through
// vlm.pinfo_util.
#include <string>

#include "core/cache/cursor_cache.h"
#include "core/dbms/dbms_session.h"
#include "core/package_call.h"
#include "vlm_dbprocess.h"

namespace
{

constexpr const char *kGetIdBlock =
    "BEGIN /* Velmor plsql */ :vlm_id := vlm.pinfo_util.get_vlm_id;:sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kInsertBlock =
    "BEGIN /* Velmor plsql */ vlm.pinfo_util.insert_pinfo "
    "(:vlm_id,:server_id,:direct_connect,:SysName,:NodeName,:xdr_needed); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
constexpr const char *kUpdateBlock =
    "DECLARE pinfo  vlm.pinfo_util.pinfo_record_t; BEGIN /* Velmor plsql */ pinfo.vlm_id     := "
    ":vlm_id; pinfo.rcount     := :rcount; pinfo.wcount     := :wcount; pinfo.opcount    := "
    ":opcount; pinfo.numlocks   := :numlocks; pinfo.fb_partial := :fb_partial; pinfo.fb_count   "
    ":= :fb_count; pinfo.fb_fcount  := :fb_fcount; pinfo.fb_kbytes  := :fb_kbytes; "
    "vlm.pinfo_util.update_pinfo (pinfo);:sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN "
    "OTHERS THEN :sql_code := SQLCODE; :error_string := SQLERRM; END;";

constexpr const char *kVlmId[] = {":vlm_id"};
constexpr int32_t kTraceDelete = 9;

constexpr DB_HELD_CALL kDelete = {
    DB_HELD_DELETE_PINFO,
    "BEGIN /* Velmor plsql */ vlm.pinfo_util.delete_pinfo (:vlm_id); :sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;",
    kVlmId,
    1,
    nullptr,
    0,
    kTraceDelete,
    "Error executing stored procedure vlm.pinfo_util.delete_pinfo"};

char flag_char(int32_t flag)
{
  return flag ? 'Y' : 'F';
}

} // namespace

extern "C" {

int32_t DBS_vlm_id_get(DB_INSTANCE *instance)
{
  int32_t id = 0;
  const DB_PACKAGE_BIND inputs[] = {{":vlm_id", &id, sizeof id, SQLT_INT, nullptr, nullptr}};
  if (int32_t status = db_package_call(instance, kGetIdBlock, inputs, 1,
                                       "Error executing stored procedure vlm.pinfo_util.get_vlm_id",
                                       "DBS_vlm_id_get");
      status != 0) {
    return status;
  }
  db_set_vlm_id(instance, id);
  return id;
}

VL_ERROR_CODE DBS_pinfo_add(DB_INSTANCE *instance, int32_t vlm_id, int32_t server_id,
                            int32_t direct_connect, const char *sysname, const char *nodename,
                            int32_t xdr_needed)
{
  char direct = flag_char(direct_connect), xdr = flag_char(xdr_needed);
  // Bound buffers may be written back: the names go in as copies.
  std::string system = sysname ? sysname : "", node = nodename ? nodename : "";
  const DB_PACKAGE_BIND inputs[] = {
      {":vlm_id", &vlm_id, sizeof vlm_id, SQLT_INT, nullptr, nullptr},
      {":server_id", &server_id, sizeof server_id, SQLT_INT, nullptr, nullptr},
      {":direct_connect", &direct, 1, SQLT_CHR, nullptr, nullptr},
      {":SysName", system.data(), static_cast<int32_t>(system.size()), SQLT_CHR, nullptr, nullptr},
      {":NodeName", node.data(), static_cast<int32_t>(node.size()), SQLT_CHR, nullptr, nullptr},
      {":xdr_needed", &xdr, 1, SQLT_CHR, nullptr, nullptr},
  };
  return db_package_call(instance, kInsertBlock, inputs, 6,
                         "Error executing stored procedure vlm.pinfo_util.insert_pinfo");
}

VL_ERROR_CODE DBS_pinfo_update(DB_INSTANCE *instance, const pinfo_record_t *row)
{
  pinfo_record_t values = *row;
  const DB_PACKAGE_BIND inputs[] = {
      {":vlm_id", &values.vlm_id, sizeof(int32_t), SQLT_INT, nullptr, nullptr},
      {":rcount", &values.rcount, sizeof(int32_t), SQLT_INT, nullptr, nullptr},
      {":wcount", &values.wcount, sizeof(int32_t), SQLT_INT, nullptr, nullptr},
      {":opcount", &values.opcount, sizeof(int32_t), SQLT_INT, nullptr, nullptr},
      {":numlocks", &values.numlocks, sizeof(int32_t), SQLT_INT, nullptr, nullptr},
      {":fb_partial", &values.fb_partial, sizeof(int32_t), SQLT_INT, nullptr, nullptr},
      {":fb_count", &values.fb_count, sizeof(int32_t), SQLT_INT, nullptr, nullptr},
      {":fb_fcount", &values.fb_fcount, sizeof(int32_t), SQLT_INT, nullptr, nullptr},
      {":fb_kbytes", &values.fb_kbytes, sizeof(int32_t), SQLT_INT, nullptr, nullptr},
  };
  return db_package_call(instance, kUpdateBlock, inputs, 9,
                         "Error executing stored procedure vlm.pinfo_util.update_pinfo",
                         "DBS_pinfo_update");
}

VL_ERROR_CODE DBS_pinfo_delete(DB_INSTANCE *instance, int32_t vlm_id)
{
  return db_package_call_held(instance, kDelete, &vlm_id, nullptr);
}

} // extern "C"
