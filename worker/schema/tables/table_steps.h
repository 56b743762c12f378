// Steps the business-table operations share: the table's registration,
// the exclusive table lock, the owner check and the registration flags
// that decide which parts of a table go with it.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"
#include "vlm_reginfo.h"

namespace tables
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kTableMissing = -37;
constexpr VL_ERROR_CODE kInvalidType = -53;
constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr VL_ERROR_CODE kNotRegistered = -220;
constexpr VL_ERROR_CODE kViewMissing = -239;
constexpr VL_ERROR_CODE kTableLocked = -248;
constexpr VL_ERROR_CODE kNotOnView = -251;

constexpr int32_t kFlagLayer = 0x4;
constexpr int32_t kFlagMultiversion = 0x8;
constexpr int32_t kFlagRowLocks = 0x20;
constexpr int32_t kFlagRaster = 0x40;
constexpr int32_t kFlagView = 0x80;
constexpr int32_t kFlagLocators = 0x100;
constexpr int32_t kFlagSchemaRestricted = 0x200;
constexpr int32_t kFlagHidden = 0x800;
constexpr int32_t kFlagXml = 0x2000;

// Records the DBMS layer's extended error and hands the status back.
VL_ERROR_CODE failed(Server_Connection *conn, VL_ERROR_CODE status);

// The registration of "[owner.]table": 0 with *registered set, or the
// look-up's status for anything but "not registered" (-220). A zeroed
// record when not registered.
VL_ERROR_CODE find_registration(Server_Connection *conn, const char *table,
                                VL_REGINFO *registration, bool *registered);

// The registered table's or view's column registry rows, one per column
// the database describes; a failure is logged and its DBMS error kept.
VL_ERROR_CODE record_registered_columns(Server_Connection *conn, const char *table);

// 0 when the user owns "[owner.]table" (an unqualified name is the
// user's) or is the administrator; -25 otherwise.
VL_ERROR_CODE check_table_owner(Server_Connection *conn, const char *table);

// The exclusive lock of a registered table in the per-process cache, held
// until the object goes: -49 from the cache is reported as -248, and the
// connection's error record takes the status.
class ExclusiveTableLock
{
public:
  explicit ExclusiveTableLock(Server_Connection *conn) : conn_(conn) {}
  VL_ERROR_CODE take(int32_t registration_id);
  void release();
  ~ExclusiveTableLock() { release(); }
  ExclusiveTableLock(const ExclusiveTableLock &) = delete;
  ExclusiveTableLock &operator=(const ExclusiveTableLock &) = delete;

private:
  Server_Connection *conn_;
  int32_t registration_id_ = 0;
};

// Commits the registration writes unless a user transaction is open; a
// failure is recorded and rolled back.
VL_ERROR_CODE commit_unless_user_transaction(Server_Connection *conn);

} // namespace tables
