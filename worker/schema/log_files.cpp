// The worker's log-file operations over the DBMS layer's log files.
#include "schema/log_files.h"

#include <cstdlib>
#include <cstring>

#include "schema/schema_errors.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"

namespace
{

constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE end_of_ids = -4;
constexpr int32_t open_replace = 1;
constexpr int32_t open_append = 2;
constexpr int32_t open_create = 3;
constexpr int32_t type_persistent = 1;
constexpr int32_t type_not_persistent = 2;

// A DBMS-layer status: a failure carries the instance's extended error.
VL_ERROR_CODE checked(Server_Connection *conn, VL_ERROR_CODE status)
{
  if (status < 0)
    schema_copy_dbms_error(conn);
  return status;
}

void copy_text(char *field, size_t size, const char *text)
{
  const size_t length = strnlen(text, size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

// The distinct ids of a log file; only a negative status is a failure.
VL_ERROR_CODE count_ids(Server_Connection *conn, const VL_LOGINFO &loginfo, int32_t *count)
{
  *count = 0;
  const VL_ERROR_CODE status = DB_log_count(conn->dbms, &loginfo, count);
  return status < 0 ? checked(conn, status) : 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE open_logfile(Server_Connection *conn, const char *name, char *table,
                           const char *column, int32_t mode, int32_t type, const char *owner,
                           VL_LOG *descriptor)
{
  *descriptor = 0;
  VL_LOGINFO loginfo{};
  std::memcpy(loginfo.tag, "LoG", 4);
  copy_text(loginfo.logfile_name, sizeof loginfo.logfile_name, name);
  loginfo.flags = DB_LOG_LAYER_TARGET | (type == type_persistent ? DB_LOG_PERSISTENT : 0);
  if (mode == open_replace || mode == open_create) {
    VL_LAYERINFO *layer = nullptr;
    const VL_ERROR_CODE status =
        DB_layer_get_info_by_table_name(conn->dbms, nullptr, table, column, owner, &layer);
    if (status != 0)
      return checked(conn, status);
    copy_text(loginfo.table_name, sizeof loginfo.table_name, table);
    copy_text(loginfo.spatial_column, sizeof loginfo.spatial_column, layer->spatial_column);
  }
  VL_LOG opened = 0;
  if (const VL_ERROR_CODE status = DB_log_open(conn->dbms, &loginfo, mode, &opened); status != 0)
    return checked(conn, status);
  if (mode == open_append) {
    if (const VL_ERROR_CODE status = DB_log_get_by_fdes(conn->dbms, opened, &loginfo); status != 0)
      return checked(conn, status);
    copy_text(table, VL_LOG_NAME_SIZE, loginfo.table_name);
  }
  *descriptor = opened;
  return 0;
}

VL_ERROR_CODE close_logfile(Server_Connection *conn, VL_LOG descriptor)
{
  return checked(conn, DB_log_close(conn->dbms, descriptor));
}

VL_ERROR_CODE log_delete(Server_Connection *conn, const char *name)
{
  return checked(conn, DB_log_delete(conn->dbms, name));
}

VL_ERROR_CODE log_id_list(Server_Connection *conn, VL_LOG descriptor, const int32_t *ids,
                          int32_t count)
{
  return checked(conn, DB_log_add_id_list(conn->dbms, descriptor, ids, count));
}

VL_ERROR_CODE log_delete_id_list(Server_Connection *conn, VL_LOG descriptor, const int32_t *ids,
                                 int32_t count)
{
  return checked(conn, DB_log_delete_id_list(conn->dbms, descriptor, ids, count));
}

VL_ERROR_CODE sort_logfile(Server_Connection *conn, const char *name, const char *, int32_t *count)
{
  *count = 0;
  const VL_ERROR_CODE status = DB_log_sort(conn->dbms, name, count);
  return status < 0 ? checked(conn, status) : 0;
}

VL_ERROR_CODE count_logfile(Server_Connection *conn, VL_LOG descriptor, int32_t *count)
{
  *count = 0;
  VL_LOGINFO loginfo{};
  if (const VL_ERROR_CODE status = DB_log_get_by_fdes(conn->dbms, descriptor, &loginfo);
      status != 0)
    return checked(conn, status);
  return count_ids(conn, loginfo, count);
}

VL_ERROR_CODE set_log_type(Server_Connection *conn, const char *name, int32_t type)
{
  if (type != type_persistent && type != type_not_persistent)
    return invalid_value;
  VL_LOGINFO loginfo{};
  if (const VL_ERROR_CODE status = DB_log_get_by_name(conn->dbms, name, &loginfo); status != 0)
    return checked(conn, status);
  if (type == type_persistent)
    loginfo.flags |= DB_LOG_PERSISTENT;
  else
    loginfo.flags &= ~DB_LOG_PERSISTENT;
  return log_alter(conn, &loginfo);
}

VL_ERROR_CODE log_combine(Server_Connection *conn, const char *first, const char *second,
                          const char *result, int32_t operation)
{
  int32_t count = 0;
  const VL_ERROR_CODE status = DB_log_combine(conn->dbms, first, second, result, operation, &count);
  return status < 0 ? checked(conn, status) : count;
}

VL_ERROR_CODE log_copy(Server_Connection *conn, const char *old_name, const char *new_name)
{
  return checked(conn, DB_log_copy(conn->dbms, old_name, new_name));
}

VL_ERROR_CODE make_log_name(Server_Connection *conn, char *name)
{
  return checked(conn, DB_log_make_name(conn->dbms, name));
}

VL_ERROR_CODE log_open_by_loginfo(Server_Connection *conn, VL_LOGINFO *loginfo, int32_t mode,
                                  VL_LOG *descriptor)
{
  *descriptor = 0;
  VL_LOG opened = 0;
  if (const VL_ERROR_CODE status = DB_log_open(conn->dbms, loginfo, mode, &opened); status != 0)
    return checked(conn, status);
  if (const VL_ERROR_CODE status = DB_log_get_by_fdes(conn->dbms, opened, loginfo); status != 0)
    return checked(conn, status);
  *descriptor = opened;
  return 0;
}

VL_ERROR_CODE log_get_by_name(Server_Connection *conn, const char *name, VL_LOGINFO *loginfo)
{
  return checked(conn, DB_log_get_by_name(conn->dbms, name, loginfo));
}

VL_ERROR_CODE log_get_by_owner(Server_Connection *conn, const char *owner, VL_LOGINFO **list,
                               int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return checked(conn, DB_log_get_by_owner(conn->dbms, owner, list, count));
}

VL_ERROR_CODE log_get_by_table(Server_Connection *conn, const char *owner, const char *table,
                               VL_LOGINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  return checked(conn, DB_log_get_by_table(conn->dbms, owner, table, list, count));
}

void log_free_list(VL_LOGINFO *list)
{
  std::free(list);
}

VL_ERROR_CODE log_get_open_loginfo(Server_Connection *conn, VL_LOG descriptor, VL_LOGINFO *loginfo)
{
  return checked(conn, DB_log_get_by_fdes(conn->dbms, descriptor, loginfo));
}

VL_ERROR_CODE log_create(Server_Connection *conn, VL_LOGINFO *loginfo)
{
  return checked(conn, DB_log_create(conn->dbms, loginfo));
}

// The DBMS layer completes its own copy of the record (a new catalogue id).
VL_ERROR_CODE log_alter(Server_Connection *conn, const VL_LOGINFO *loginfo)
{
  VL_LOGINFO changed = *loginfo;
  return checked(conn, DB_log_alter(conn->dbms, &changed));
}

VL_ERROR_CODE log_count_ids(Server_Connection *conn, const VL_LOGINFO *loginfo, int32_t *count)
{
  *count = 0;
  VL_LOGINFO stored{};
  if (const VL_ERROR_CODE status = DB_log_get_by_name(conn->dbms, loginfo->logfile_name, &stored);
      status != 0)
    return checked(conn, status);
  return count_ids(conn, stored, count);
}

VL_ERROR_CODE log_get_id_list(Server_Connection *conn, VL_LOG descriptor, int32_t most,
                              int32_t *ids, int32_t *count)
{
  *count = 0;
  const VL_ERROR_CODE status = DB_log_get_id_list(conn->dbms, descriptor, most, ids, count);
  // The end of the log file is no failure.
  return status == end_of_ids ? status : checked(conn, status);
}

VL_ERROR_CODE log_grant_access(Server_Connection *conn, const char *owner, const char *user)
{
  return checked(conn, DB_log_grant_access(conn->dbms, owner, user));
}

VL_ERROR_CODE log_revoke_access(Server_Connection *conn, const char *owner, const char *user)
{
  return checked(conn, DB_log_revoke_access(conn->dbms, owner, user));
}

} // extern "C"
