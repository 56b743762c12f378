// The tables the workers of one database share in the administrator's
// schema: lock tables, process information and times of last change; their
// creation (core/systables/shared_tables_create.h), the purges of rows
// that dead connections left, the clean-up at disconnect and the test of
// the built-in packages the server packages use.
//
// A connection is alive while it holds the exclusive lock named
// vlm.pinfo_util.C_connection_lock_prefix and its id; a connection whose
// lock can be taken at once is gone.
#pragma once

#include <stdint.h>

#include "core/systables/shared_tables_create.h"
#include "vlm_dbinstance.h"

// Takes one start token from the start-up pipe, without waiting, and has
// the process package clean up what it names; an empty pipe changes
// nothing.
int32_t DBS_lock_and_process_tables_purge(DB_INSTANCE *instance);
// Logs off every connection of the process table whose lock is free. The
// locks taken stay held until the caller's next commit.
int32_t DBS_shared_tables_purge_unused(DB_INSTANCE *instance);
// Deletes this connection's own process row when it is a direct
// connection, and logs off the gone connections of the same user.
int32_t DBS_cleanup_for_disconnect(DB_INSTANCE *instance);

// Size of the package name DBS_system_privileges_check writes.
constexpr int32_t DB_BUILTIN_PACKAGE_NAME_SIZE = 16;
// 0 when the user may run DBMS_PIPE and DBMS_LOCK; -404 when one is not
// visible; -403 when the administrator holds one only through a role
// (stored procedures need it granted directly); the package's name goes
// into `package` for both. -51 (recorded and logged).
int32_t DBS_system_privileges_check(DB_INSTANCE *instance, char *package);
