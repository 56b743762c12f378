// Statements the database benches run to set up and clear their tables.
#pragma once

#include <string>

#include "vlm_dbinstance.h"

namespace bench
{

// Runs `sql` and commits; a failure ends the bench naming the statement.
void run_sql(DB_INSTANCE *instance, const std::string &sql);

// Drops `table`, whether or not it exists.
void drop_table(DB_INSTANCE *instance, const std::string &table);

} // namespace bench
