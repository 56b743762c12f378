#include "client/read_only_transaction.h"

#include <algorithm>

#include "client/connection.h"

namespace vlmoci
{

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
