#include "schema/tables/registered_changes.h"

#include "schema/connection_services.h"
#include "schema/tables/table_steps.h"

namespace tables
{

VL_ERROR_CODE change_table(Server_Connection *conn, const char *table, ChangeRules rules,
                           const std::function<VL_ERROR_CODE(const VL_REGINFO &, bool)> &change)
{
  VL_REGINFO registration{};
  bool registered = false;
  if (VL_ERROR_CODE status = find_registration(conn, table, &registration, &registered))
    return failed(conn, status);
  if (!registered)
    return change(registration, false);
  if (rules.refuse_views && (registration.flags & kFlagView))
    return kNotOnView;
  if (operation_restricted(conn, &registration, kFlagSchemaRestricted) != 0)
    return -289;
  ExclusiveTableLock lock(conn);
  if (rules.take_lock) {
    if (VL_ERROR_CODE status = lock.take(registration.reg_id); status != 0)
      return status;
  }
  return change(registration, true);
}

} // namespace tables
