// The plain libpq session a database bench compares against.
#pragma once

#include <libpq-fe.h>

namespace bench
{

// A libpq session from the environment's settings with its search path set
// to `user`'s schema (the user's name in lower case), so unqualified names
// reach the same tables the bench's login does; fails the bench otherwise.
PGconn *libpq_in_schema_of(const char *user);

} // namespace bench
