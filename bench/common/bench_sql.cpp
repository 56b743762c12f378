#include "bench_sql.h"

#include "bench_login.h"
#include "core/db_sda.h"

namespace bench
{

void run_sql(DB_INSTANCE *instance, const std::string &sql)
{
  if (db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_COMMIT) != 0)
    fail("cannot run: " + sql);
}

void drop_table(DB_INSTANCE *instance, const std::string &table)
{
  db_execute_ddlsql(instance, ("DROP TABLE " + table).c_str(), 0, DB_EXEC_COMMIT);
}

} // namespace bench
