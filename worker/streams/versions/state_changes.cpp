// Locks, records, table lists and log lines of the state tree's changes.
#include "streams/versions/state_changes.h"

#include <cstdlib>

#include "schema/registration_lists.h"
#include "streams/versions/state_locks.h"
#include "vlm_compressed_feature.h"
#include "vlm_dbnames.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"
#include "vlm_smlocks.h"
#include "vlm_smserver.h"

namespace state_changes
{

HeldState::HeldState(HeldState &&other) noexcept : conn_(other.conn_), state_id_(other.state_id_)
{
  other.conn_ = nullptr;
}

HeldState &HeldState::operator=(HeldState &&other) noexcept
{
  if (this != &other) {
    release();
    conn_ = other.conn_;
    state_id_ = other.state_id_;
    other.conn_ = nullptr;
  }
  return *this;
}

HeldState::~HeldState()
{
  release();
}

VL_ERROR_CODE HeldState::take(Server_Connection *conn, int32_t state_id, int32_t lock_type,
                              bool in_use)
{
  release();
  const VL_ERROR_CODE status =
      sv_dbms_status(SM_state_lock_add(conn->sm_server, state_id, lock_type));
  if (status != 0)
    return in_use && status == kLockConflict ? kStateInUse : status;
  conn_ = conn;
  state_id_ = state_id;
  return 0;
}

void HeldState::release()
{
  if (conn_)
    SM_state_lock_delete(conn_->sm_server, state_id_, 1, 0);
  conn_ = nullptr;
}

OwnedState::~OwnedState()
{
  drop_lineage();
}

void OwnedState::drop_lineage()
{
  std::free(state.lineage);
  state.lineage = nullptr;
}

std::vector<int32_t> lineage_ids(const VL_STATEINFO &state)
{
  std::vector<int32_t> ids;
  if (!state.lineage)
    return ids;
  int32_t length = 0;
  const unsigned char *at = VLS_decode_varLONG(state.lineage, &length);
  const unsigned char *end = at + length;
  while (at < end) {
    int32_t id = 0;
    at = VLS_decode_varLONG(at, &id);
    ids.push_back(id);
  }
  return ids;
}

ModifiedTables::~ModifiedTables()
{
  registration_free_list(count, list);
}

VLS_Bitmap *registration_bitmap(Server_Connection *conn)
{
  const auto highest =
      static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_MAX_REGISTRATION_ID));
  return VLS_Bitmap_Create(highest > 0 ? highest : 1, 0);
}

VL_ERROR_CODE tables_of_bitmap(Server_Connection *conn, VLS_Bitmap *bitmap, ModifiedTables *tables)
{
  const VL_ERROR_CODE status =
      registration_get_list(conn->registry, bitmap, 1, &tables->list, &tables->count);
  VLS_Bitmap_Destroy(bitmap);
  return status;
}

std::string table_name(const VL_REGINFO &registration)
{
  char name[DB_QUALIFIED_NAME_SIZE] = "";
  DB_table_make_name(registration.owner, registration.table_name, name);
  return name;
}

std::string current_user(Server_Connection *conn)
{
  char user[SV_NAME_SIZE] = "";
  DB_instance_get_current_user(conn->dbms, user);
  return user;
}

bool is_administrator(Server_Connection *conn, const std::string &user)
{
  return DB_instance_user_is_vlm_admin(conn->dbms, user.c_str()) != 0;
}

void warn(Server_Connection *conn, const char *text)
{
  VLS_print_vlmerr(&conn->error_log, 0, "%s", text);
  if (conn->error.ext_error != 0)
    VLS_print_vlmerr(&conn->error_log, 0, "DBMS error code: %d\n%s\n%s\n", conn->error.ext_error,
                     conn->error.err_msg1, conn->error.err_msg2);
}

void record_dbms_error(Server_Connection *conn)
{
  conn->error = DB_instance_get_xerr(conn->dbms);
}

VL_ERROR_CODE state_has_versions(Server_Connection *conn, int32_t state_id)
{
  int32_t answer = 0;
  const VL_ERROR_CODE status = DB_state_has_versions(conn->dbms, state_id, &answer);
  if (status != 0) {
    record_dbms_error(conn);
    return sv_dbms_status(status);
  }
  return answer != 0 ? 1 : 0;
}

} // namespace state_changes
