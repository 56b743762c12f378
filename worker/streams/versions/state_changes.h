// What the operations that change the state tree share: automatic locks
// held for a request, state records that own their lineage, the lists of
// the versioned tables some states modified, and their log lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/server_connection.h"
#include "vlm_bitmap.h"
#include "vlm_reginfo.h"
#include "vlm_table_records.h"

namespace state_changes
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNoRights = -25;
constexpr VL_ERROR_CODE kLockConflict = -49;
constexpr VL_ERROR_CODE kStateNotFound = -172;
constexpr VL_ERROR_CODE kHasChildren = -175;
constexpr VL_ERROR_CODE kParentOpen = -176;
constexpr VL_ERROR_CODE kUsedByVersion = -179;
constexpr VL_ERROR_CODE kOtherBranch = -190;
constexpr VL_ERROR_CODE kStateInUse = -191;

// Privilege masks of the tables a change of states rewrites.
constexpr int32_t kInsertDelete = 0x08 | 0x10;
constexpr int32_t kUpdateInsertDelete = 0x04 | 0x08 | 0x10;

// An automatic lock on a state taken through the lock service, released
// when the holder ends (unless handed over). A conflict is -49 as the
// service gives it; `in_use` turns it into -191.
class HeldState
{
public:
  HeldState() = default;
  HeldState(const HeldState &) = delete;
  HeldState &operator=(const HeldState &) = delete;
  HeldState(HeldState &&other) noexcept;
  HeldState &operator=(HeldState &&other) noexcept;
  ~HeldState();
  VL_ERROR_CODE take(Server_Connection *conn, int32_t state_id, int32_t lock_type, bool in_use);
  void release();
  bool held() const
  {
    return conn_ != nullptr;
  }
  int32_t state_id() const
  {
    return state_id_;
  }

private:
  Server_Connection *conn_ = nullptr;
  int32_t state_id_ = -1;
};

// A state record whose lineage goes with it.
struct OwnedState {
  VL_STATEINFO state{};
  OwnedState() = default;
  OwnedState(const OwnedState &) = delete;
  OwnedState &operator=(const OwnedState &) = delete;
  ~OwnedState();
  void drop_lineage();
};

// The lineage ids of a record, root first.
std::vector<int32_t> lineage_ids(const VL_STATEINFO &state);

// A registration list with the caller's privileges, freed at its end.
struct ModifiedTables {
  VL_REGINFO *list = nullptr;
  int32_t count = 0;
  ModifiedTables() = default;
  ModifiedTables(const ModifiedTables &) = delete;
  ModifiedTables &operator=(const ModifiedTables &) = delete;
  ~ModifiedTables();
};

// A bitmap of registration ids sized by the highest id of the instance;
// null when it cannot be made.
VLS_Bitmap *registration_bitmap(Server_Connection *conn);
// The registrations of the bitmap, every table listed (none left out for
// missing privileges); the bitmap is destroyed.
VL_ERROR_CODE tables_of_bitmap(Server_Connection *conn, VLS_Bitmap *bitmap, ModifiedTables *tables);

// "owner.table" of a registration.
std::string table_name(const VL_REGINFO &registration);
// The current user and whether it is the administrator.
std::string current_user(Server_Connection *conn);
bool is_administrator(Server_Connection *conn, const std::string &user);

// A warning line of the worker's log, then the DBMS error line when the
// connection's error record carries an extended code.
void warn(Server_Connection *conn, const char *text);
// Copies the instance's extended error into the connection's record.
void record_dbms_error(Server_Connection *conn);

// 1 when a version uses the state, 0 when none; a failure (recorded on the
// connection) as its status.
VL_ERROR_CODE state_has_versions(Server_Connection *conn, int32_t state_id);

} // namespace state_changes
