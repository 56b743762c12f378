// The worker's automatic-lock callback, one for the whole process, which
// the feature writers call around each batch of features unless the
// stream's layer auto-locking is off.
#pragma once

#include "vlm_dbinserts.h"

void db_set_auto_lock_func(DB_AUTO_LOCK_FUNC callback);
// The callback set last; null before any.
DB_AUTO_LOCK_FUNC db_auto_lock_func();
