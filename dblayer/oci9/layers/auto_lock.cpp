#include "layers/auto_lock.h"

#include <atomic>

namespace
{

std::atomic<DB_AUTO_LOCK_FUNC> auto_lock{nullptr};

} // namespace

void db_set_auto_lock_func(DB_AUTO_LOCK_FUNC callback)
{
  auto_lock.store(callback);
}

DB_AUTO_LOCK_FUNC db_auto_lock_func()
{
  return auto_lock.load();
}
