#include "client/read_only_transaction.h"

#include <algorithm>

#include "client/connection.h"

namespace vlmoci
{

const char *const kHoldsNothing =
    "CASE WHEN pg_current_xact_id_if_assigned() IS NULL"
    " AND current_setting('transaction_isolation') = 'read committed'"
    " AND coalesce(current_setting('vlm.transaction_advisory_locks', true), '') <> 'on'"
    " THEN NOT EXISTS (SELECT FROM pg_locks l WHERE l.pid = pg_backend_pid()"
    " AND l.locktype = 'relation' AND l.mode <> 'AccessShareLock'"
    " AND NOT EXISTS (SELECT FROM pg_class s WHERE s.oid = l.relation AND s.relkind = 'S'))"
    " AND NOT EXISTS (SELECT FROM pg_cursors WHERE NOT is_holdable AND name <> '') ELSE false END";

void ReadOnlyTransaction::cursor_ended(const std::string &name)
{
  if (const auto found = std::find(open_.begin(), open_.end(), name); found != open_.end())
    open_.erase(found);
}

void end_read_only_transaction(Connection &c)
{
  if (c.read_only().may_end() && c.in_transaction())
    c.commit();
}

} // namespace vlmoci
