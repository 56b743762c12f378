// The instance's lock, user and statistics lists and its status.
#include "schema/instance_lists.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "schema/schema_errors.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dbprocess.h"
#include "vlm_smlocks.h"

namespace
{

constexpr VL_ERROR_CODE kOutOfMemory = -12;
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kEndOfRows = -4;
// Version locks are the object locks of this type and application.
constexpr int32_t kVersionObjectType = 1;
constexpr int32_t kVersionApplication = 999;

enum PinfoScan : int32_t { kFirstRow = 1, kNextRow = 2, kCloseScan = 3 };

// Every process row of the instance.
VL_ERROR_CODE process_rows(Server_Connection *conn, std::vector<pinfo_record_t> &rows)
{
  pinfo_record_t row{};
  VL_ERROR_CODE status = SM_pinfo_scan(conn->sm_server, kFirstRow, &row);
  while (status == 0) {
    rows.push_back(row);
    status = SM_pinfo_scan(conn->sm_server, kNextRow, &row);
  }
  if (status == kEndOfRows)
    return 0;
  SM_pinfo_scan(conn->sm_server, kCloseScan, &row);
  return status;
}

// The worker process serving a connection id; 0 without a process row.
int32_t worker_of(const std::vector<pinfo_record_t> &owners, int32_t vlm_id)
{
  for (const pinfo_record_t &owner : owners)
    if (owner.vlm_id == vlm_id)
      return owner.server_id;
  return 0;
}

// The cache's visitors: each keeps the row it is handed (-12 stops the
// listing when memory runs out).
template <typename Row> int32_t keep_row(void *context, const Row *row)
{
  try {
    static_cast<std::vector<Row> *>(context)->push_back(*row);
  } catch (const std::bad_alloc &) {
    return kOutOfMemory;
  }
  return 0;
}

int32_t keep_object_lock(SM_SERVER *, void *context, const object_lock_t *row)
{
  return keep_row(context, row);
}

// The entries made of the rows, handed over as one malloc'ed array (none
// for an empty list). A failure keeps the instance's extended error and
// leaves the list empty.
template <typename Entry>
VL_ERROR_CODE hand_over(Server_Connection *conn, VL_ERROR_CODE status,
                        const std::vector<Entry> &entries, Entry **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  if (status == 0 && !entries.empty()) {
    auto *array = static_cast<Entry *>(std::malloc(sizeof(Entry) * entries.size()));
    if (!array)
      return kOutOfMemory;
    std::memcpy(static_cast<void *>(array), entries.data(), sizeof(Entry) * entries.size());
    *list = array;
    *count = static_cast<int32_t>(entries.size());
  }
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

// One kind of lock rows with the process rows of their holders.
template <typename Row> struct LockRows {
  std::vector<Row> rows;
  std::vector<pinfo_record_t> owners;
};

template <typename Row, typename Listing>
VL_ERROR_CODE lock_rows(Server_Connection *conn, LockRows<Row> &found, Listing listing)
{
  VL_ERROR_CODE status = process_rows(conn, found.owners);
  if (status == 0)
    status = listing(static_cast<void *>(&found.rows));
  return status;
}

void copy_text(char *field, size_t size, const char *text)
{
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

} // namespace

extern "C" {

VL_ERROR_CODE get_all_layer_locks(Server_Connection *conn, VL_INSTANCE_LOCK **list, int32_t *count)
{
  LockRows<layer_lock_t> found;
  const VL_ERROR_CODE status = lock_rows(conn, found, [&](void *rows) {
    return SM_layer_locks_get_all(conn->dbms, conn->sm_server, rows, keep_row<layer_lock_t>);
  });
  std::vector<VL_INSTANCE_LOCK> entries;
  for (const layer_lock_t &row : found.rows)
    entries.push_back({worker_of(found.owners, row.vlm_id), static_cast<int16_t>(row.layer_id),
                       row.lock_type});
  return hand_over(conn, status, entries, list, count);
}

VL_ERROR_CODE get_all_state_locks(Server_Connection *conn, VL_INSTANCE_STATE_LOCK **list,
                                  int32_t *count)
{
  LockRows<state_lock_t> found;
  const VL_ERROR_CODE status = lock_rows(conn, found, [&](void *rows) {
    return SM_state_locks_get_all(conn->dbms, conn->sm_server, rows, keep_row<state_lock_t>);
  });
  std::vector<VL_INSTANCE_STATE_LOCK> entries;
  for (const state_lock_t &row : found.rows)
    entries.push_back({worker_of(found.owners, row.vlm_id), row.state_id, row.lock_type});
  return hand_over(conn, status, entries, list, count);
}

VL_ERROR_CODE get_all_table_locks(Server_Connection *conn, VL_INSTANCE_TABLE_LOCK **list,
                                  int32_t *count)
{
  LockRows<table_lock_t> found;
  const VL_ERROR_CODE status = lock_rows(conn, found, [&](void *rows) {
    return SM_table_locks_get_all(conn->dbms, conn->sm_server, rows, keep_row<table_lock_t>);
  });
  std::vector<VL_INSTANCE_TABLE_LOCK> entries;
  for (const table_lock_t &row : found.rows)
    entries.push_back({worker_of(found.owners, row.vlm_id), row.registration_id, row.lock_type});
  return hand_over(conn, status, entries, list, count);
}

VL_ERROR_CODE get_all_objectlocks(Server_Connection *conn, VL_OBJECTLOCKINFO **list,
                                  int32_t *count)
{
  LockRows<object_lock_t> found;
  const VL_ERROR_CODE status = lock_rows(conn, found, [&](void *rows) {
    return SM_object_locks_get_all(conn->dbms, conn->sm_server, rows, keep_object_lock);
  });
  std::vector<VL_OBJECTLOCKINFO> entries;
  for (const object_lock_t &row : found.rows) {
    VL_OBJECTLOCKINFO entry{};
    std::memcpy(entry.tag, "ObL", 4);
    entry.pid = worker_of(found.owners, row.vlm_id);
    for (const pinfo_record_t &owner : found.owners)
      if (owner.vlm_id == row.vlm_id)
        copy_text(entry.owner, sizeof entry.owner, owner.owner);
    entry.object_id = row.object_id;
    entry.object_type = row.object_type;
    entry.application = row.application_id;
    entry.lock_type = row.lock_type;
    entries.push_back(entry);
  }
  return hand_over(conn, status, entries, list, count);
}

VL_ERROR_CODE get_all_version_locks(Server_Connection *conn, VL_INSTANCE_VERSION_LOCK **list,
                                    int32_t *count)
{
  LockRows<object_lock_t> found;
  const VL_ERROR_CODE status = lock_rows(conn, found, [&](void *rows) {
    return SM_object_locks_get_all(conn->dbms, conn->sm_server, rows, keep_object_lock);
  });
  std::vector<VL_INSTANCE_VERSION_LOCK> entries;
  for (const object_lock_t &row : found.rows)
    if (row.object_type == kVersionObjectType && row.application_id == kVersionApplication)
      entries.push_back({worker_of(found.owners, row.vlm_id), row.object_id, row.lock_type});
  return hand_over(conn, status, entries, list, count);
}

VL_ERROR_CODE get_all_users(Server_Connection *conn, VL_INSTANCE_USER **list, int32_t *count)
{
  std::vector<pinfo_record_t> rows;
  const VL_ERROR_CODE status = process_rows(conn, rows);
  std::vector<VL_INSTANCE_USER> entries;
  for (const pinfo_record_t &row : rows) {
    VL_INSTANCE_USER user{};
    user.svrpid = row.server_id;
    user.cstime = row.start_time;
    user.xdr_needed = row.xdr_needed;
    copy_text(user.sysname, sizeof user.sysname, row.sysname);
    copy_text(user.nodename, sizeof user.nodename, row.nodename);
    copy_text(user.username, sizeof user.username, row.owner);
    entries.push_back(user);
  }
  return hand_over(conn, status, entries, list, count);
}

VL_ERROR_CODE get_all_stats_locks(Server_Connection *conn, VL_INSTANCE_STATS **list,
                                  int32_t *count)
{
  std::vector<pinfo_record_t> rows;
  const VL_ERROR_CODE status = process_rows(conn, rows);
  std::vector<VL_INSTANCE_STATS> entries;
  for (const pinfo_record_t &row : rows)
    entries.push_back({row.server_id, row.rcount, row.wcount, row.opcount, row.numlocks,
                       row.fb_partial, row.fb_count, row.fb_fcount, row.fb_kbytes});
  return hand_over(conn, status, entries, list, count);
}

void instance_list_free(void *list)
{
  std::free(list);
}

VL_ERROR_CODE get_status(Server_Connection *conn, VL_INSTANCE_STATUS *status)
{
  *status = VL_INSTANCE_STATUS{};
  uint32_t connections = 0;
  DB_instance_get_process_count(conn->dbms, &connections);
  int32_t mode = 0;
  if (const VL_ERROR_CODE failed = DB_instance_get_status(conn->dbms, &mode); failed != 0) {
    schema_copy_dbms_error(conn);
    return failed;
  }
  status->release = conn->server_release;
  status->connections = static_cast<int32_t>(connections);
  status->system_mode = mode;
  return 0;
}

VL_ERROR_CODE alter_instance_status(Server_Connection *conn, int32_t option)
{
  if (!schema_user_is_admin(conn))
    return kInsufficientPermissions;
  const VL_ERROR_CODE status = DB_instance_set_status(conn->dbms, option);
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

} // extern "C"
