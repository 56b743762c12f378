// Oracle errors for PostgreSQL failures.
#pragma once

#include <libpq-fe.h>

#include <string_view>

#include "client/ora_error.h"

namespace vlmoci {

// The Oracle error for a failed result. `sql` is the PostgreSQL text that
// failed (it tells a missing sequence from a missing table); `update` is
// set for UPDATE statements (a NULL into a NOT NULL column is 1407 there).
OraError ora_error_from_result(const PGresult* result, std::string_view sql = {},
                               bool update = false);

}  // namespace vlmoci
